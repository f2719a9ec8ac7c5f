#pragma once
// Hook delivery: the one path by which the engine calls a hook or a message on
// a set of components, and the one rule for a target that is going away.
//
// The rule: a target is called only if, at its own turn, it is still alive and
// neither it nor its object has had its destruction requested. Destroy defers the
// free to the end of the frame, so such a target still exists, but the game has
// already let go of it (lookups no longer find it); a hook that reached it would
// act for something that is gone, such as a trigger that fires twice.
//
// Targets are taken before the first call, so what a receiver does only ever
// narrows a delivery: a component it destroys (or disables) is skipped if its turn
// has not come, one it adds waits for the next delivery.

#include <algorithm>
#include <string_view>
#include <vector>

#include "engine/game_object.h"
#include "engine/reflection.h"

namespace engine {

/// What a target must be, beyond the one rule, to hear a delivery.
enum class Reach {
  ActiveAndEnabled,  ///< hooks: the component enabled and its object active in the hierarchy
  AnyState,          ///< messages: disabled components and inactive objects hear them too
};

/// True when `c` may be called at its turn of a delivery that asks for `reach`: the one rule (neither
/// `c` nor its object, which a destroyed parent marks too, has had its destruction requested), then `reach`.
inline bool mayHear(const Component& c, Reach reach) {
  if (c.destroyRequested()) return false;
  const GameObject& go = *c.gameObject();
  // isActiveAndEnabled() spelled out: the per-frame passes call this for every component.
  return !go.destroyRequested() && (reach == Reach::AnyState || (c.enabled() && go.activeInHierarchy()));
}

/// True when `c`'s type defines `hook`; a component of no registered type (tests) gets every hook.
inline bool definesHook(const Component& c, Hook hook) { return !c.type() || (c.type()->hooks & hook); }

/// The targets of one delivery, held as handles so a target freed meanwhile reads as gone.
class HookTargets {
 public:
  /// Takes the components of `go` whose type defines `hook`, in component order.
  void addDefining(const GameObject& go, Hook hook);
  /// Takes the components of `go` whose type has a method registered as `method`, in component order.
  void addReceivers(const GameObject& go, std::string_view method);

  /// Calls `call(Component*)` on each target taken, in order, that may hear it at its turn. With `seen`,
  /// a target already in it is passed over and every other is added to it at its turn, heard or not.
  template <class F>
  void deliver(Reach reach, F&& call, std::vector<Handle>* seen = nullptr) const {
    for (Handle h : handles_) {
      if (seen) {
        if (std::find(seen->begin(), seen->end(), h) != seen->end()) continue;
        seen->push_back(h);
      }
      auto* c = static_cast<Component*>(Object::Resolve(h));
      if (c && mayHear(*c, reach)) call(c);
    }
  }

 private:
  std::vector<Handle> handles_;
};

/// Delivers `hook` by `call(Component*)` to the active, enabled components of `go` that define it and
/// are not yet in `seen`; each is added to `seen` at its turn, heard or not, so a component reached
/// through two receivers of one event (a collider's object and its body's object) hears it once.
template <class F>
void deliverHookOnce(GameObject* go, Hook hook, std::vector<Handle>& seen, F&& call) {
  HookTargets targets;
  targets.addDefining(*go, hook);
  targets.deliver(Reach::ActiveAndEnabled, call, &seen);
}

/// Delivers to the first `list.size()` entries of a per-frame list as it stands on entry: the list is
/// its own snapshot (components join at its end and are freed only at the end of the frame), so the
/// hot passes take no handles and allocate nothing. Null entries (removed components) are skipped.
template <class F>
void deliverPass(const std::vector<Component*>& list, F&& call) {
  const size_t n = list.size();
  for (size_t i = 0; i < n; ++i) {
    Component* c = list[i];
    if (c && mayHear(*c, Reach::ActiveAndEnabled)) call(c);
  }
}

}  // namespace engine
