#include "game/track/pend.h"

#include "engine/debug.h"
#include "engine/game_object.h"
#include "engine/time.h"
#include "engine/transform.h"
#include "game/track/pendulum_trigger.h"
#include "game/track/track_common.h"

using namespace engine;

void Pend::Start() {
  if (Angles.sqrMagnitude() < 1e-12f) {
    // A zero axis has no rotation about it; swing nowhere rather than into NaN.
    Debug::LogError("Pend on \"" + name() + "\": Angles is the zero vector; the pendulum does not swing");
    qStart = qEnd = Quaternion::identity();
    return;
  }
  qStart = Quaternion::AngleAxis(angle, Angles);
  qEnd = Quaternion::AngleAxis(-angle, Angles);
}

void Pend::Update() {
  if (pendTrigger) {
    if (!pendulumTrigger::canMovePend) return;
  } else if (pendTrigger.handle().slot != 0) {
    // Given, but its object is gone: swing freely, as an empty one would.
    track::reportMissing(reportedPendTrigger_, *this, "Pend", "pendTrigger", "swinging without waiting");
  }
  float s = track::swingBlend(Time::timeAsDouble(), speed, factor);
  transform()->setRotation(Quaternion::Lerp(qStart, qEnd, s));
}
