/*
 * Holds a camera at a fixed world offset from its target: Start snaps it there, LateUpdate eases
 * it along.
 */
#include "game/legacy/legacy_follow_cam.h"

#include "engine/time.h"

using namespace engine;

void legacyFollowCam::Start() {
  if (!target) return;
  transform()->setPosition(target->position() + offset);
  transform()->LookAt(target->position() + lookAhead);
}

void legacyFollowCam::LateUpdate() {
  if (!target) return;
  Transform* t = transform();
  // Unscaled time keeps the camera easing while a fall or finish holds the time scale at 0.
  t->setPosition(
      Vector3::Lerp(t->position(), target->position() + offset, smooth * Time::unscaledDeltaTime()));
  t->LookAt(target->position() + lookAhead);
}
