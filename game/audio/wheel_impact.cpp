#include "game/audio/wheel_impact.h"

#include <cmath>

#include "engine/collider.h"
#include "game/audio/ride_sounds.h"

using namespace engine;

void WheelImpact::OnCollisionEnter(const Collision& c) {
  RideSounds* s = sounds.get();
  if (!s || c.collider == nullptr || c.collider->isTrigger) return;
  // Only the closing speed counts: sliding along the ground is no impact.
  float speed = c.relativeVelocity.magnitude();
  if (!c.contacts.empty()) speed = std::fabs(Vector3::Dot(c.relativeVelocity, c.contacts[0].normal));
  s->wheelImpact(speed);
}
