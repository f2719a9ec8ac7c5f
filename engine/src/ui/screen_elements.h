#pragma once
// What screen images and texts share: their live lists (core/live_list.h) in
// drawing order, and the screen size as floats for the rectangle arithmetic.

#include <algorithm>
#include <vector>

#include "core/live_list.h"
#include "engine/screen.h"

namespace engine::ui {

/// The active and enabled elements of kind T, farthest first (ties keep their enabling order).
template <class T>
std::vector<T*> sortedBackToFront() {
  std::vector<T*> out;
  for (T* e : liveList<T>().items())
    if (e->isActiveAndEnabled()) out.push_back(e);
  std::stable_sort(out.begin(), out.end(), [](T* a, T* b) { return a->depth() < b->depth(); });
  return out;
}

inline float screenW() { return static_cast<float>(Screen::width()); }
inline float screenH() { return static_cast<float>(Screen::height()); }

}  // namespace engine::ui
