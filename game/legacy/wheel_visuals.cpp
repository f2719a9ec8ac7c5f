/*
 * Places visuals from physics state: a wheel model is set from its collider once per frame, and
 * the shared air flag it leaves behind selects which fixed view the camera drifts to in the fixed
 * step.
 */
#include "game/legacy/wheel_visuals.h"

#include <cmath>

#include "engine/gui.h"
#include "engine/time.h"

using namespace engine;

void wheelalignment::Update() {
  if (!corresponding) return;
  WheelCollider* wheel = corresponding.get();
  Transform* t = wheel->transform();
  const Vector3 centre = t->TransformPoint(wheel->center);
  // With suspension 0.2 and radius 0.3 the ray is 0.5 long: a hit at 0.4 puts the model 0.1 below
  // the centre, a miss 0.2 below.
  if (Physics::Raycast(centre, -t->up(), ishit, wheel->suspensionDistance + wheel->radius))
    transform()->setPosition(ishit.point + t->up() * wheel->radius);
  else
    transform()->setPosition(centre - t->up() * wheel->suspensionDistance);
  // Kept to one turn, so a long ride never loses the angle's precision.
  rotationvalue = std::fmod(rotationvalue + wheel->rpm() * 6 * Time::deltaTime(), 360.0f);
  // fmod keeps the sign, so rolling backwards past zero gives, say, -30, which becomes 330.
  if (rotationvalue < 0) rotationvalue += 360;
  if (rotationvalue >= 360) rotationvalue = 0;  // -tiny + 360 rounds to 360
  transform()->setRotation(t->rotation() * Quaternion::Euler(0, wheel->steerAngle - 90, -rotationvalue));
  isair = !wheel->isGrounded();
}

void tireRevolve::Update() { transform()->Rotate(Vector3{_x, _y, _z}); }

void camera::FixedUpdate() {
  const float dt = Time::fixedDeltaTime();
  camview = wheelalignment::isair;
  Transform* t = transform();
  t->setPosition(Vector3::Lerp(t->position(), camview ? relcampos : notInAirPos, 0.5f * dt));
  if (!player) return;
  newPos = player->position() + relCameraPos;
  t->setPosition(Vector3::Lerp(t->position(), newPos, smooth * dt));
  const Vector3 toPlayer = player->position() - t->position();
  // Almost on top of the player there is no direction to look along, so the rotation stays.
  if (toPlayer.sqrMagnitude() < 1e-8f) return;
  t->setRotation(
      Quaternion::Lerp(t->rotation(), Quaternion::LookRotation(toPlayer, Vector3::up()), smooth * dt));
}

void camera::OnGUI() {
  GUI::Button(Rect{100, 100, 50, 50}, "Lerp");  // a leftover: it does nothing
}
