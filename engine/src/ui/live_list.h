#pragma once
// The active and enabled screen elements of one kind, in the order they were
// enabled. Elements join in OnEnable and leave in OnDisable / OnDestroy, so the
// renderer and the press dispatcher never walk the whole object world.

#include <algorithm>
#include <vector>

#include "engine/application.h"

namespace engine::ui {

template <class T>
inline std::vector<T*>& liveList() {
  static std::vector<T*> list;
  return list;
}

template <class T>
void join(T* e) {
  auto& l = liveList<T>();
  if (std::find(l.begin(), l.end(), e) == l.end()) l.push_back(e);
}

template <class T>
void leave(T* e) {
  std::erase(liveList<T>(), e);
}

template <class T>
std::vector<T*> sortedBackToFront() {
  std::vector<T*> out;
  for (T* e : liveList<T>())
    if (e->isActiveAndEnabled()) out.push_back(e);
  std::stable_sort(out.begin(), out.end(), [](T* a, T* b) { return a->depth() < b->depth(); });
  return out;
}

inline float screenW() { return static_cast<float>(Screen::width()); }
inline float screenH() { return static_cast<float>(Screen::height()); }

}  // namespace engine::ui
