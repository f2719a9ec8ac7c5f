/*
 * Runs a two-wheeled bike from throttle and brake flags held in statics. Each Update adds gravity,
 * derives the engine speed from the front wheel, picks a gear, sets motor and brake torque, and
 * then applies lean and the end-of-ride state. OnTriggerEnter raises isfinish, which Update turns
 * into a stopped time scale and the flag that makes OnGUI offer the next level. Self::kThree picks
 * the variant's branches at compile time.
 */
#include "game/legacy/bikemove.h"

#include "engine/collider.h"
#include "engine/debug.h"
#include "engine/game_object.h"
#include "engine/input.h"
#include "engine/physics.h"
#include "engine/time.h"
#include "engine/transform.h"
#include "game/legacy/legacy_ride.h"
#include "game/state/rig_flags.h"

using namespace engine;

// A ratio of 0 must be refused at load because Update divides engtorque by the current ratio.
template <class Self>
std::string BikemoveRide<Self>::validate() const {
  return legacyRide::checkRatios(gearratio, "gearratio");
}

template <class Self>
void BikemoveRide<Self>::shiftgears() {
  // The front wheel's speed feeds both the upshift and the downshift scan; a missing wheel counts
  // as standing still.
  const float wheel = frontwheel ? frontwheel->rpm() : 0;
  appropriategear =
      legacyRide::shiftgears(gearratio, currentgear, engrpm, maxengrpm, minengrpm, wheel, wheel);
  currentgear = appropriategear;
}

template <class Self>
void BikemoveRide<Self>::setMotor(float torque) {
  if (frontwheel) frontwheel->motorTorque = torque;
  if (rearwheel) rearwheel->motorTorque = torque;
}

template <class Self>
void BikemoveRide<Self>::Start() {
  if (Rigidbody* rb = body())
    rb->centerOfMass = rb->centerOfMass + Vector3{0, -1, 0};
  else
    Debug::Log("bikemove on \"" + name() + "\": no rigid body on the bike");
  if (!frontwheel || !rearwheel) Debug::Log("bikemove on \"" + name() + "\": a wheel collider is not set");
  // These flags outlive a scene, so a throttle held while leaving the last one would otherwise
  // still drive the bike here.
  accelarate = brake = false;
  Time::setTimeScale(1);
  if constexpr (Self::kThree) {
    for (WheelCollider* w : {frontwheel.get(), rearwheel.get()})
      if (w) w->brakeTorque = w->motorTorque = 0;
  }
}

template <class Self>
void BikemoveRide<Self>::Update() {
  const float dt = Time::deltaTime();
  Rigidbody* rb = body();
  timer += dt;
  auto showSpeed = [&] {
    if constexpr (!Self::kThree)
      static_cast<Self*>(this)->speedtext = legacyRide::showSpeed(rb ? rb->velocity().magnitude() : 0);
  };
  if constexpr (!Self::kThree) {
    tex = legacyRide::showTime(timer);
    rrvalue = tiltrigthFlags.rightrot;
    Lrvalue = tiltleftFlags.leftrot;
  } else {
    if (Input::GetKeyDown("Space")) accelarate = true;
    if (Input::GetKeyUp("Space")) accelarate = false;
  }
  if (rb) rb->AddForce(Physics::gravity() * rb->mass * (Self::kThree ? 4.0f : 1.0f));

  engrpm = (frontwheel ? frontwheel->rpm() : 0) * legacyRide::ratioOf(gearratio, currentgear);
  shiftgears();
  // Read again because shiftgears may have changed the gear. With ratios 4, 2, 1 and the wheel at
  // 800 rpm in gear 0, engrpm is 3200, gear 1 is chosen and each wheel gets 600 / 2 = 300.
  const float ratio = legacyRide::ratioOf(gearratio, currentgear);

  if (accelarate && !brake) {
    setMotor(engtorque / ratio);
    if (rearwheel) rearwheel->brakeTorque = 0;
    if constexpr (Self::kThree)
      if (frontwheel) frontwheel->brakeTorque = 0;
    showSpeed();
  }
  if (!accelarate && !brake) {
    setMotor(0);
    // Without throttle the drag on both wheels grows by 0.1 each frame; the throttle branch above
    // sets it back to 0.
    if constexpr (Self::kThree) {
      for (WheelCollider* w : {frontwheel.get(), rearwheel.get()})
        if (w) w->brakeTorque += 0.1f;
    }
    showSpeed();
  }
  if (brake) {
    setMotor(0);
    if (rearwheel) rearwheel->brakeTorque = mass * 0.5f;
    // The request lasts one frame, so a held brake must be set again each frame. The torque, 5000
    // at the default mass, stays on the rear wheel until the throttle branch clears it.
    brake = false;
  }

  if (rb) {
    if constexpr (!Self::kThree) {
      const float a = Input::acceleration().z;
      if (rb->angularVelocity().z <= 50) rb->AddRelativeTorque({0, 0, a * tiltvalue});
      // Scaling by dt gives 100 degrees per second at any frame rate, such as 2 degrees in a 0.02
      // s frame.
      if (rrvalue) rb->MoveRotation(rb->rotation() * Quaternion::Euler(0, 0, dt * 100));
      if (Lrvalue) rb->MoveRotation(rb->rotation() * Quaternion::Euler(0, 0, -(dt * 100)));
      if (rb->position().y < -15) levelfail = true;
    } else {
      const float a = Input::acceleration().x;
      if (rb->angularVelocity().x <= 50) rb->AddRelativeTorque({a * tiltvalue, 0, 0});
      if (a != 0) rb->MoveRotation(rb->rotation() * Quaternion::Euler(a * dt * 50, 0, 0));
    }
  }
  if (isfinish) {
    Time::setTimeScale(0);
    nextlevel = true;
  }
}

template <class Self>
void BikemoveRide<Self>::OnGUI() {
  if constexpr (!Self::kThree) {
    if (levelfail) Time::setTimeScale(0);
  }
  legacyRide::drawButtons(
      {.reset = Self::kThree || levelfail, .nextLevel = nextlevel, .counter = levecompletecheck});
}

template <class Self>
void BikemoveRide<Self>::OnTriggerEnter(Collider* other) {
  if (!other || other->gameObject()->name != "Finish") return;
  isfinish = true;
  if (counted_) return;  // one finish per ride, however often the trigger is entered
  counted_ = true;
  levecompletecheck = legacyRide::counterAfterFinish(levecompletecheck);
}

// The member bodies live in this source file, so another bike type needs its own instantiation
// here to link.
template class BikemoveRide<bikemove>;
template class BikemoveRide<bikemove_3>;
