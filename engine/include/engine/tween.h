#pragma once
// Tweens: animate one object's position, scale or alpha over scaled game time.
//
//   Tween::FadeTo(notice, {.alpha = 0, .time = 0.1f, .easetype = "easeOutQuint"});
//   Tween::MoveTo(gate, {.y = 3.5f, .time = 0.2f, .easetype = "spring"});
//   Tween::ScaleFrom(title, {.x = 100, .y = 100, .time = 0.7f, .easetype = "easeOutBack"});
//
// A request waits `delay` seconds, then starts: it reads the current values and
// runs for `time` seconds (0: the end value at once). A "from" request puts the
// object at the given values the moment it is issued, even with a delay, and
// animates back to where it was. When a request starts, a running request of the
// same family (move, scale, fade) and direction (to, from) on the same object is
// stopped — unless both carry identical values, in which case the starting one is
// dropped. Requests on a destroyed object are dropped silently. Tweens stand
// still while the time scale is 0.

#include <optional>
#include <string>

#include "engine/math.h"
#include "engine/object.h"

namespace engine {

class GameObject;

/// What a tween request asks for. Unset values leave those components alone. Every member has an
/// initialiser so designated initialisers ({.y = 0.2f, .time = 1}) may name any subset, in this order.
struct TweenArgs {
  std::optional<float> x = std::nullopt;      ///< target x (move: m or screen fraction; scale: factor)
  std::optional<float> y = std::nullopt;      ///< target y
  std::optional<float> z = std::nullopt;      ///< target z
  std::optional<float> alpha = std::nullopt;  ///< target alpha (fade requests)
  std::optional<Vector3> position =
      std::nullopt;  ///< whole target (move: position; scale: scale); x, y, z override its parts
  float time = 1;    ///< duration (s of scaled game time); 0 applies the end value at once
  float delay = 0;   ///< wait before the request starts (s of scaled game time)
  std::string easetype =
      "easeOutExpo";            ///< easing curve name, any case ("easeInOutBounce", "linear", "spring")
  bool isLocal = false;         ///< move requests: local position instead of world
  std::string oncomplete = {};  ///< method sent (SendMessage) when the tween ends; empty for none
  Ref<GameObject> oncompletetarget = {};  ///< object that receives `oncomplete` (null: the tweened object)
};

/// Tween requests (the facade of the engine's tween system).
namespace Tween {
/// Moves the named position components to the given values.
void MoveTo(GameObject* target, const TweenArgs& args);
/// Puts the named position components at the given values at once, then moves them back.
void MoveFrom(GameObject* target, const TweenArgs& args);
/// Scales the named local-scale components to the given values.
void ScaleTo(GameObject* target, const TweenArgs& args);
/// Puts the named local-scale components at the given values at once, then scales them back.
void ScaleFrom(GameObject* target, const TweenArgs& args);
/// Fades the alpha of the screen images, screen texts and materials of the object and its children.
void FadeTo(GameObject* target, const TweenArgs& args);
/// Sets that alpha at once, then fades each element back to the alpha it had.
void FadeFrom(GameObject* target, const TweenArgs& args);
/// Stops every request on `target` (waiting or running) without completion calls.
void Stop(GameObject* target);
/// Number of requests on `target` that are waiting for their delay or running.
int Count(GameObject* target);
}  // namespace Tween

}  // namespace engine
