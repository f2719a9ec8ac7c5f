// What each older controller does with its inputs on its own level: the pedal
// buttons of the newbike family, their air control, bikemove_3's coasting brake,
// the brake button held, and the accelerometer lean.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "game/legacy/legacy_fixture.h"

namespace legacytest {
namespace {

class LegacyControllers : public LegacyTest {};

TEST_F(LegacyControllers, PedalButtonsThrottleForGoodAndBrakeForOneFrame) {
  loadLevel("LEVEL3");
  auto* bike = GameObject::Find("legacy bike")->GetComponent<newbike>();
  WheelCollider* rear = wheel("rear wheel collider");
  pressGui("Accelarate");
  frames(5);
  EXPECT_TRUE(bike->accelarate) << "nothing clears the throttle";
  EXPECT_GT(rear->motorTorque, 0.0f);
  pressGui("Brake");  // a button acts as the press ends: the bike brakes in the next frame
  frames(1);
  EXPECT_FALSE(bike->brake) << "cleared after braking once";
  EXPECT_EQ(rear->brakeTorque, bike->mass * 0.5f);
  EXPECT_EQ(rear->motorTorque, 0.0f);
  frames(1);
  EXPECT_EQ(rear->brakeTorque, 0.0f) << "the throttle, still on, released the brake again";
  EXPECT_GT(rear->motorTorque, 0.0f);
}

TEST_F(LegacyControllers, AirControlTurnsTheBikeOnlyOffTheGround) {
  for (bool airborne : {false, true}) {
    loadLevel("LEVEL3");
    advance(1);  // settled on its wheels
    Rigidbody* rb = bikeBody();
    if (airborne) rb->MovePosition(rb->position() + Vector3{0, 6, 0});
    const Vector3 before = rb->rotation() * Vector3::up();
    state().input.keyDown("W");
    frames(12);
    state().input.keyUp("W");
    const Vector3 after = rb->rotation() * Vector3::up();
    const float turned = std::acos(std::min(1.0f, Vector3::Dot(before, after))) * Mathf::Rad2Deg;
    if (airborne)
      EXPECT_GT(turned, 2.0f) << "W pitches the bike in the air";
    else
      EXPECT_LT(turned, 1.0f) << "on both wheels W does nothing";
  }
}

TEST_F(LegacyControllers, Bikemove3CoastsToAStopOnAGrowingBrake) {
  loadLevel("LEVEL2");
  WheelCollider* front = wheel("front wheel collider");
  const float start = front->brakeTorque;
  frames(10);
  EXPECT_NEAR(front->brakeTorque - start, 1.0f, 1e-4f) << "0.1 more every frame without throttle";
  state().input.keyDown("Space");
  frames(1);
  EXPECT_EQ(front->brakeTorque, 0.0f) << "the throttle releases both brakes";
}

TEST_F(LegacyControllers, HoldingTheBrakeBrakesOnce) {
  loadLevel("LEVEL1");
  WheelCollider* rear = wheel("rear wheel collider");
  touchDown(0, centre("brake picture"));
  frames(1);
  EXPECT_GT(rear->brakeTorque, 0.0f);
  EXPECT_FALSE(bikemove::brake) << "applied, and cleared by the bike";
  frames(5);
  EXPECT_FALSE(bikemove::brake) << "still held, not set again";
  touchUp(0);
  frames(1);
  EXPECT_FALSE(bikemove::brake);
}

TEST_F(LegacyControllers, TheAccelerometerLeansBikemoveAboutItsOwnZ) {
  for (float tilt : {0.0f, 1.0f}) {
    loadLevel("LEVEL1");
    advance(0.5);
    Rigidbody* rb = bikeBody();
    rb->MovePosition(rb->position() + Vector3{0, 6, 0});  // in the air, where nothing holds it
    rb->setAngularVelocity({0, 0, 0});
    state().input.setAcceleration({0, 0, tilt});
    frames(15);
    if (tilt != 0)
      EXPECT_GT(std::abs(rb->angularVelocity().z), 0.05f) << "tilted: it turns";
    else
      EXPECT_LT(std::abs(rb->angularVelocity().z), 0.01f) << "level: it does not";
  }
  state().input.setAcceleration({0, 0, 0});
}

}  // namespace
}  // namespace legacytest
