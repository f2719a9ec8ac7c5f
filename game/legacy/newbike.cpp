/*
 * Drives the older bikes: per frame it picks a gear and sets motor and brake torque, and per
 * physics step it moves the wheel models to match their colliders. The NewbikeRide base holds the
 * gear, motor and wheel-model code for all three bikes. newbike and newbikecopy share the function
 * templates below, where OnGUI sets the pedal flags that Update consumes. newbike1 has its own
 * Update, which copies its controls from multipletouchFlags instead.
 */
#include "game/legacy/newbike.h"

#include <algorithm>

#include "engine/application.h"
#include "engine/debug.h"
#include "engine/game_object.h"
#include "engine/gui.h"
#include "engine/input.h"
#include "engine/physics.h"
#include "engine/resources.h"
#include "engine/time.h"
#include "game/legacy/legacy_ride.h"
#include "game/state/rig_flags.h"

using namespace engine;

// ---------------------------------------------------------------------------
// shared
// ---------------------------------------------------------------------------

template <class Self>
std::string NewbikeRide<Self>::validate() const {
  return legacyRide::checkRatios(Gears, "Gears");
}

template <class Self>
float NewbikeRide<Self>::ratio() const {
  return legacyRide::ratioOf(Gears, currentgear);
}

// A missing wheel counts as 0 rpm. The chosen gear is kept in both fields, and ratio() reads
// currentgear.
template <class Self>
void NewbikeRide<Self>::shiftgears() {
  appropriategear = legacyRide::shiftgears(Gears, currentgear, engrpm, MaxTorque, Torque,
                                           WheelF ? WheelF->rpm() : 0, WheelR ? WheelR->rpm() : 0);
  currentgear = appropriategear;
}

// Each wheel receives the full torque; it is not split between them.
template <class Self>
void NewbikeRide<Self>::setMotor(float torque) {
  if (WheelF) WheelF->motorTorque = torque;
  if (WheelR) WheelR->motorTorque = torque;
}

namespace {
// A wheel model rests where its collider meets the ground, or hangs at full travel.
void placeWheel(WheelCollider* wheel, Transform* mesh, float& spin) {
  if (!wheel || !mesh) return;
  Transform* t = wheel->transform();
  // The ray runs down the wheel's own axis for the suspension travel plus the radius. With travel
  // 0.2 and radius 0.3 it is 0.5 long: ground 0.4 below the centre puts the model 0.1 below it,
  // one radius above the contact, while a miss leaves it hanging 0.2 below.
  const Vector3 centre = t->TransformPoint(wheel->center);
  RaycastHit hit;
  if (Physics::Raycast(centre, -t->up(), hit, wheel->suspensionDistance + wheel->radius))
    mesh->setPosition(hit.point + t->up() * wheel->radius);
  else
    mesh->setPosition(centre - t->up() * wheel->suspensionDistance);
  mesh->setRotation(t->rotation() * Quaternion::Euler(0, wheel->steerAngle - 90, -spin));
  // One rpm is 360 degrees in 60 seconds, or 6 degrees a second, so 100 rpm over a 0.02 s step
  // adds 12 degrees. The angle is advanced after the rotation is set, so the model shows it one
  // step later.
  spin += wheel->rpm() * 6 * Time::fixedDeltaTime();
}
}  // namespace

template <class Self>
void NewbikeRide<Self>::placeWheels() {
  placeWheel(WheelF.get(), WFmesh.get(), RotVal1);
  placeWheel(WheelR.get(), WRmesh.get(), RotVal2);
  // True means both wheels are on the ground, despite the name. A missing wheel makes it false.
  // The flag is static per bike type, so bikes of one type overwrite each other's value.
  isair = WheelF && WheelR && WheelF->isGrounded() && WheelR->isGrounded();
}

// The member bodies live in this source file and the header declares these instantiations extern,
// so another bike type needs a line in both places or it will not link.
template class NewbikeRide<newbike>;
template class NewbikeRide<newbikecopy>;
template class NewbikeRide<newbike1>;

// ---------------------------------------------------------------------------
// newbike and newbikecopy
// ---------------------------------------------------------------------------

namespace {
template <class Bike>
void startButtonBike(Bike& b) {
  Rigidbody* rb = b.gameObject()->template GetComponent<Rigidbody>();
  if (rb && b.CoM) rb->centerOfMass = b.CoM->localPosition();
  if (!rb) Debug::Log("newbike on \"" + b.name() + "\": no rigid body on the bike");
}

// The ratio argument is worked out by the caller before shiftgears runs here, so a gear change
// affects the torque from the next frame on.
template <class Bike, class SetMotor>
void updateButtonBike(Bike& b, SetMotor setMotor, float ratio) {
  Rigidbody* rb = b.gameObject()->template GetComponent<Rigidbody>();
  if (rb) rb->AddForce(Physics::gravity() * b.mass);
  b.shiftgears();
  // With the defaults in first gear each wheel gets 15 / 2.7, about 5.6. This branch is the only
  // place that releases the rear brake.
  if (b.accelarate && !b.brake) {
    setMotor(b.engtorque / ratio);
    if (b.WheelR) b.WheelR->brakeTorque = 0;
  }
  // Braking wins over the throttle: the motor is cut and the rear wheel gets half the mass value,
  // 800 for 1600.
  if (b.brake) {
    setMotor(0);
    if (b.WheelR) b.WheelR->brakeTorque = b.mass * 0.5f;
    b.brake = false;
  } else if (!b.accelarate) {
    setMotor(0);
  }
}

template <class Bike>
void airControl(Bike& b) {
  Rigidbody* rb = b.gameObject()->template GetComponent<Rigidbody>();
  if (!rb || !b.WheelF || !b.WheelR) return;
  // One wheel off the ground is enough to allow air control.
  if (b.WheelF->isGrounded() && b.WheelR->isGrounded()) return;
  const float v = Input::GetAxis("Vertical"), h = Input::GetAxis("Horizontal");
  // The axis supplies the sign: left times -100 equals right times 100, so W and S apply the same
  // formula and turn opposite ways because v changes sign. D and A do the same with h.
  if (Input::GetKey("W")) rb->AddRelativeTorque(Vector3::right() * 100 * v);
  if (Input::GetKey("S")) rb->AddRelativeTorque(Vector3::left() * -100 * v);
  if (Input::GetKey("D")) rb->AddRelativeTorque(Vector3::back() * 550 * h);
  if (Input::GetKey("A")) rb->AddRelativeTorque(Vector3::forward() * -550 * h);
}

// The two on-screen buttons; the arrow keys and the gamepad's triggers press them too.
template <class Bike>
void drawPedals(Bike& b) {
  const int w = Screen::width(), h = Screen::height();
  GUIStyle style = GUI::defaultButtonStyle();
  style.background = Resources::LoadTexture("hud/timer_plate");
  style.font = Resources::LoadFont("bold");
  // At 1920 by 1080 this is min(36, 27) = 27; tiny screens stop at 10.
  style.fontSize = std::max(10, std::min(h / 30, w / 70));  // "Accelarate" fits its w/10 button
  const float bw = static_cast<float>(w / 10), bh = static_cast<float>(h / 10);
  const float y = static_cast<float>(h - h / 6);
  // The button call comes first in the condition because it also draws the button; with a key test
  // ahead of it, a key press would skip the drawing.
  if (GUI::Button(Rect{static_cast<float>(w - w / 3), y, bw, bh}, "Accelarate", style) ||
      Input::GetKeyDown("Up") || Input::GetKeyDown("GamepadRightTrigger"))
    b.accelarate = true;
  if (GUI::Button(Rect{static_cast<float>(w - w / 5), y, bw, bh}, "Brake", style) ||
      Input::GetKeyDown("Down") || Input::GetKeyDown("GamepadLeftTrigger"))
    b.brake = true;
}
}  // namespace

void newbike::Start() { startButtonBike(*this); }
void newbike::Update() {
  updateButtonBike(
      *this, [this](float t) { setMotor(t); }, ratio());
}
void newbike::FixedUpdate() {
  airControl(*this);
  placeWheels();
}
void newbike::OnGUI() { drawPedals(*this); }

void newbikecopy::Start() { startButtonBike(*this); }
void newbikecopy::Update() {
  updateButtonBike(
      *this, [this](float t) { setMotor(t); }, ratio());
}
void newbikecopy::FixedUpdate() {
  airControl(*this);
  placeWheels();
}
void newbikecopy::OnGUI() { drawPedals(*this); }

// ---------------------------------------------------------------------------
// newbike1
// ---------------------------------------------------------------------------

void newbike1::Start() {
  Rigidbody* rb = body();
  if (rb && CoM) rb->centerOfMass = CoM->localPosition();
  if (!rb) Debug::Log("newbike1 on \"" + name() + "\": no rigid body on the bike");
}

void newbike1::Update() {
  const float dt = Time::deltaTime();
  accelarate = multipletouchFlags.acc;
  tiltRight = multipletouchFlags.right;
  tiltLeft = multipletouchFlags.left;
  shiftgears();
  const float rearRpm = WheelR ? WheelR->rpm() : 0, rearRadius = WheelR ? WheelR->radius : 0;
  // Roughly km/h, with 6 times the radius as the circumference: radius 0.3 at 500 rpm gives 0.3 *
  // 6 * 500 * 60 / 1000 = 54. Backward spin makes it negative.
  currentSpeed = Mathf::Round(rearRadius * 6 * rearRpm * 60 / 1000);
  if (accelarate && currentSpeed < MaxSpeed) {
    setMotor(engtorque / ratio() * inputValue);
  } else if (!accelarate) {
    // Coasting applies a counter-torque that fades with speed, -10 at speed 50. At zero or below
    // it is 0, so it does not push the bike backwards.
    deacclerationSpeed = currentSpeed / 5;
    setMotor(currentSpeed > 0 ? -deacclerationSpeed : 0);
  }
  if (currentSpeed < -maxReverseSpeed) {
    if (WheelF) WheelF->brakeTorque = 2;
    if (WheelR) WheelR->brakeTorque = 2;
  }
  if (Rigidbody* rb = body()) {
    // Multiplying on the right turns the body about its own x axis. The rate is scaled by frame
    // time: 10 degrees a second over 0.02 s is 0.2 degrees.
    if (tiltLeft) rb->MoveRotation(rb->rotation() * Quaternion::Euler(-tiltvalue * dt, 0, 0));
    if (tiltRight) rb->MoveRotation(rb->rotation() * Quaternion::Euler(tiltvalue * dt, 0, 0));
  }
}

void newbike1::FixedUpdate() { placeWheels(); }
