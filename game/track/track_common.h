#pragma once
// Pieces shared by the track obstacles: the wheel-name test, the one-time log
// line of a missing reference, the drop push of falling blocks and the swing
// blend that pendulums and movers take from game time.

#include <string_view>

#include "engine/component.h"
#include "engine/math.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace track {

/// True for the names of the bike's two wheel objects, "front wheel" and "rear wheel" (exact).
bool isWheel(std::string_view name);

/// Logs one error line the first time (per `reported` flag) that `owner`, a `type`, skips `step`
/// because its reference `field` is unset or its object was destroyed.
void reportMissing(bool& reported, const engine::Component& owner, std::string_view type,
                   std::string_view field, std::string_view step);

/// Gives `go` a rigid body if it has none, spins it by a torque of (0, 10, 0) N·m in its own axes and
/// pushes it by (forceVals.x, draw, forceVals.z) N in world axes, both for one physics step. The draw
/// is a whole number in [−599, −200] from the engine's shared random source; it is returned.
float dropWithPush(engine::GameObject* go, engine::Vector3 forceVals);

/// The swing blend of pendulums and movers: (sin(gameTime × speed) × factor + 1) × 0.5, clamped to
/// [0, 1]; gameTime in seconds, speed in radians per second.
float swingBlend(double gameTime, float speed, float factor);

/// Moves `mover` the share `share` (clamped to [0, 1]) of the way to `target`'s world position and
/// turns it that share towards its world rotation (spherically): one step of an exponential approach.
void approach(engine::Transform* mover, const engine::Transform* target, float share);

}  // namespace track
