#pragma once
// LiveList<T>: the enabled components of one kind, in the order they were
// enabled. Components join in OnEnable and leave in OnDisable and their
// destructor, so the renderer, the audio mixer and the press dispatcher visit
// only what is live instead of walking the whole world. Each list lives in the
// context: two engines never see each other's cameras.

#include <algorithm>
#include <vector>

#include "core/context.h"

namespace engine {

template <class T>
class LiveList final : public ModuleState {
 public:
  /// Appends `e` unless it is already in.
  void join(T* e) {
    if (std::find(items_.begin(), items_.end(), e) == items_.end()) items_.push_back(e);
  }
  /// Removes `e`, keeping the others' order (cameras and lights are read in enabling order).
  void leave(T* e) {
    auto it = std::find(items_.begin(), items_.end(), e);
    if (it != items_.end()) items_.erase(it);
  }
  /// The live components, first enabled first.
  const std::vector<T*>& items() const { return items_; }

 private:
  std::vector<T*> items_;
};

/// The current context's live list of T.
template <class T>
LiveList<T>& liveList() {
  return context().module<LiveList<T>>();
}
/// `e` joins its kind's live list.
template <class T>
void joinLive(T* e) {
  liveList<T>().join(e);
}
/// `e` leaves its kind's live list; nothing to do when no engine runs any more.
template <class T>
void leaveLive(T* e) {
  if (Context* c = currentContext()) c->module<LiveList<T>>().leave(e);
}

}  // namespace engine
