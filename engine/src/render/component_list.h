#pragma once
// The lists of enabled render / audio components, kept by their OnEnable /
// OnDisable hooks so a frame visits only what is visible.

#include <algorithm>
#include <vector>

namespace engine {

template <class T>
void listAdd(std::vector<T*>& list, T* item) {
  if (std::find(list.begin(), list.end(), item) == list.end()) list.push_back(item);
}

// Keeps the order: camera and light lists are read in enabling order.
template <class T>
void listRemove(std::vector<T*>& list, T* item) {
  auto it = std::find(list.begin(), list.end(), item);
  if (it != list.end()) list.erase(it);
}

}  // namespace engine
