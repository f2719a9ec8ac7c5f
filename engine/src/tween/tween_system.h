#pragma once
// The tween system behind the static Tween facade. The engine owns one and
// advances it in the frame's tween phase with the scaled frame time.

#include <cstdint>
#include <string>
#include <vector>

#include "core/context.h"
#include "engine/easing.h"
#include "engine/game_object.h"
#include "engine/tween.h"

namespace engine {

/// How fade requests read and write the alpha of one kind of component.
struct AlphaAccessor {
  bool (*matches)(const Component*);  ///< true for components of this kind
  float (*get)(const Component*);     ///< current alpha
  void (*set)(Component*, float);     ///< writes an alpha (already limited to [0, 1])
};

/// The accessor of a component kind whose alpha is its `color.a`.
template <class T>
AlphaAccessor colorAlphaOf() {
  return {[](const Component* c) { return dynamic_cast<const T*>(c) != nullptr; },
          [](const Component* c) { return static_cast<const T*>(c)->color.a; },
          [](Component* c, float a) { static_cast<T*>(c)->color.a = a; }};
}

/// Runs tween requests; one per context (the engine's).
class TweenSystem final : public ModuleState {
 public:
  /// Which request.
  enum class Kind { MoveTo, MoveFrom, ScaleTo, ScaleFrom, FadeTo, FadeFrom };

  TweenSystem() = default;
  TweenSystem(const TweenSystem&) = delete;
  TweenSystem& operator=(const TweenSystem&) = delete;

  /// The current context's system (the one the Tween facade uses), or nullptr when no engine runs.
  static TweenSystem* current();
  /// Lets fade requests reach one more kind of component; the modules that own such kinds call it as they
  /// register their types (so this module knows none of them). First match wins.
  void addFadeable(AlphaAccessor kind);
  /// addFadeable on the current context's system; nothing without one (a bare type registry in a test).
  static void registerFadeable(AlphaAccessor kind);

  /// Takes a request; bad ones (null object, no or non-finite values) get one warning and are dropped.
  void issue(Kind kind, GameObject* target, const TweenArgs& args);
  /// Advances every request by `scaledDt` seconds, then makes the completion calls of those that ended.
  void update(float scaledDt);
  /// Drops the requests whose object has died, without advancing anything (runs every frame, paused or not).
  void purgeDead();
  /// Drops every request on `target` without completion calls.
  void stop(const GameObject* target);
  /// Requests on `target` still waiting or running.
  int count(const GameObject* target) const;
  /// Requests held (waiting, running or ended with a completion call still to make).
  size_t size() const { return requests_.size(); }

 private:
  enum class State : uint8_t { Waiting, Running, Ended, Dead };
  struct FadeElement {
    Ref<Component> component;
    uint8_t accessor = 0;
    float start = 0, end = 0;
  };
  struct Request {
    Kind kind = Kind::MoveTo;
    State state = State::Waiting;
    Ease ease = Ease::OutExpo;
    uint8_t mask = 0;  // bit i: component i of `values` is named
    bool isLocal = false;
    Ref<GameObject> target;
    Vector3 values;  // the named target (or "from") values
    float alpha = 0;
    double delay = 0, duration = 0, elapsed = 0;
    Vector3 start, end;  // move / scale: blended per named component
    std::vector<FadeElement> fades;
    std::string oncomplete;
    Ref<GameObject> completeTarget;
  };

  void start(Request& r);
  void advance(Request& r, double dt);
  void apply(Request& r, float f);
  bool sameValues(const Request& a, const Request& b) const;
  static Vector3 read(const Request& r, Transform* t);
  static void write(const Request& r, Transform* t, Vector3 v);
  void collectFades(Request& r, GameObject* go, bool from) const;

  std::vector<AlphaAccessor> fadeables_;
  std::vector<Request> requests_;
};

}  // namespace engine
