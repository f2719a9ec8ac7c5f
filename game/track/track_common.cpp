#include "game/track/track_common.h"

#include <cmath>
#include <string>

#include "engine/debug.h"
#include "engine/game_object.h"
#include "engine/random.h"
#include "engine/rigidbody.h"
#include "engine/transform.h"

namespace track {

bool isWheel(std::string_view name) { return name == "front wheel" || name == "rear wheel"; }

void reportMissing(bool& reported, const engine::Component& owner, std::string_view type,
                   std::string_view field, std::string_view step) {
  // Once per piece: a per-frame step would otherwise repeat the line every frame.
  if (reported) return;
  reported = true;
  engine::Debug::LogError(std::string(type) + " on \"" + owner.name() + "\": " + std::string(field) +
                          " is unset or destroyed; " + std::string(step));
}

float dropWithPush(engine::GameObject* go, engine::Vector3 forceVals) {
  auto* body = go->GetComponent<engine::Rigidbody>();
  if (!body) body = go->AddComponent<engine::Rigidbody>();
  // −200 inclusive, −600 exclusive: Range with a > b gives [b + 1, a].
  float draw = static_cast<float>(engine::Random::Range(-200, -600));
  body->AddRelativeTorque({0, 10, 0}, engine::ForceMode::Force);
  body->AddForce({forceVals.x, draw, forceVals.z}, engine::ForceMode::Force);
  return draw;
}

float swingBlend(double gameTime, float speed, float factor) {
  // Double precision keeps the phase exact late in a long run.
  double s = (std::sin(gameTime * static_cast<double>(speed)) * factor + 1.0) * 0.5;
  return static_cast<float>(s < 0 ? 0 : (s > 1 ? 1 : s));
}

void approach(engine::Transform* mover, const engine::Transform* target, float share) {
  using engine::Quaternion;
  using engine::Vector3;
  mover->setPositionAndRotation(Vector3::Lerp(mover->position(), target->position(), share),
                                Quaternion::Slerp(mover->rotation(), target->rotation(), share));
}

}  // namespace track
