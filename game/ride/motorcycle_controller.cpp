/*
 * Turns player input into the motion of a jointed bike and ends the ride on a crash. Update
 * gathers touches, keys and stick into four held flags and follows the frame's roll to spot flips;
 * FixedUpdate turns those flags into wheel torques, forces on the rider's hips and frame spin,
 * then probes the ground for the next step. Once the shared crash flag is up, Update runs the
 * crash sequence a single time, which takes control away and so ends both reading and driving.
 * Start resets the static ride flags, since they outlive a scene load.
 */
#include "game/ride/motorcycle_controller.h"

// Sections: set-up · frame (controls, flips, crash) · physics step

#include <string>

#include "engine/application.h"
#include "engine/camera.h"
#include "engine/collider.h"
#include "engine/debug.h"
#include "engine/game_object.h"
#include "engine/input.h"
#include "engine/joints.h"
#include "engine/particle_system.h"
#include "engine/rigidbody.h"
#include "engine/screen_image.h"
#include "engine/time.h"
#include "engine/transform.h"
#include "engine/tween.h"
#include "game/audio/ride_sounds.h"
#include "game/bests/ride_log.h"
#include "game/ride/cam_trigger.h"
#include "game/ride/camer.h"

using namespace engine;

namespace {
// The bike was tuned with these single-precision quotients, not the round numbers they approach.
constexpr float kOneTwo = 1.2f;
constexpr float kAirFrontWithLean = -600.0f / kOneTwo;  // -499.99997
constexpr float kAirFront = -60.0f / kOneTwo;           // -49.999996
constexpr float kAirRear = -240.0f / kOneTwo;           // -199.99998
constexpr float kBrake = 50.0f / kOneTwo;               // 41.666664

// An impulse is not scaled by the step length, so callers multiply k by dt to keep the push per
// second independent of the physics rate.
void angularImpulse(Rigidbody* rb, float k) { rb->AddTorque({0, 0, k}, ForceMode::Impulse); }

// Half the collider's height from its bounds, used to start probe lengths at the wheel's rim
// rather than its centre; 0 without a transform or collider.
float halfHeight(Transform* t) {
  Collider* c = t ? t->gameObject()->GetComponent<Collider>() : nullptr;
  return c ? c->bounds().extents.y : 0.0f;
}

bool touchIn(const Ref<ScreenImage>& img, Vector2 p) { return img && img->screenRect().Contains(p); }
}  // namespace

// ---------------------------------------------------------------------------
// set-up
// ---------------------------------------------------------------------------

Rigidbody* Motorcycle_Controller::bodyOf(const Ref<Transform>& t) const {
  return t ? t->gameObject()->GetComponent<Rigidbody>() : nullptr;
}

// FixedUpdate relies on this check before it uses the body pointers unguarded. The hands and feet
// are left out because the crash sequence tests them itself.
bool Motorcycle_Controller::rigComplete() const {
  return body && bodyOf(frontFork) && bodyOf(rearFork) && bodyOf(frontWheel) && bodyOf(rearWheel) &&
         bodyOf(hips) && dirt;
}

void Motorcycle_Controller::Start() {
  Input::setMultiTouchEnabled(true);
  crash = false;
  crashed = false;
  isControllable = true;
  int bikeLayer = LayerMask::NameToLayer("Motorcycle");
  Physics::IgnoreLayerCollision(bikeLayer, bikeLayer, true);

  // Reported once per component. The rest of the set-up still runs, with each wheel tested on its
  // own, while FixedUpdate returns quietly on such a rig.
  if (!rigComplete() && !reportedRig) {
    // A rig without its bodies cannot be driven; say which asset is broken instead of crashing.
    reportedRig = true;
    std::string missing;
    auto need = [&](bool ok, const char* field) {
      if (!ok) missing += std::string(missing.empty() ? "" : ", ") + field;
    };
    need(static_cast<bool>(body), "body");
    need(bodyOf(frontFork), "frontFork");
    need(bodyOf(rearFork), "rearFork");
    need(bodyOf(frontWheel), "frontWheel");
    need(bodyOf(rearWheel), "rearWheel");
    need(bodyOf(hips), "hips");
    need(static_cast<bool>(dirt), "dirt");
    Debug::LogError("Motorcycle_Controller on \"" + name() +
                    "\": rig reference without a rigid body: " + missing);
  }
  // These caps set the top speed: the drive torque is added every step, and the wheel's spin stops
  // growing at the cap.
  if (Rigidbody* fw = bodyOf(frontWheel)) fw->maxAngularVelocity = static_cast<float>(frontTireSpeed);
  if (Rigidbody* rw = bodyOf(rearWheel)) rw->maxAngularVelocity = speed;

  int W = Screen::width();
  // Integer division comes first, so the side is a whole number of pixels: a width of 1280 gives
  // 142, not 142.2.
  float s = static_cast<float>(W / 9);
  for (const Ref<ScreenImage>* b : {&buttonDrive, &buttonDriveBackwards, &buttonTurnRight, &buttonTurnLeft})
    if (*b) (*b)->pixelInset = Rect{0, 0, s, s};

  Rect noticeRect{0, 0, W / 4.7f, W / 10.5f};
  auto setUpNotice = [&](const char* objName, Ref<GameObject>& obj, Ref<ScreenImage>& img) {
    GameObject* go = GameObject::Find(objName);
    obj = go;
    img = go ? go->GetComponent<ScreenImage>() : nullptr;
    if (!img) {
      Debug::LogError(std::string("Motorcycle_Controller: no screen image \"") + objName + "\" in the scene");
      return;
    }
    img->pixelInset = noticeRect;
    // Fades the notice out at the start, so that it stays unseen until showNotice raises its
    // alpha.
    Tween::FadeTo(go, {.alpha = 0, .time = 0.1f, .delay = 0, .easetype = "easeOutQuint"});
  };
  setUpNotice("backFlip", backFlipObj, backFlipText);
  setUpNotice("frontFlip", frontFlipObj, frontFlipText);
}

// ---------------------------------------------------------------------------
// frame
// ---------------------------------------------------------------------------

void Motorcycle_Controller::Update() {
  if (isControllable) {
    readControls();
    detectFlips();
  }
  // Comes after the controls, so the frame that sees the crash still reads them once; crashed then
  // keeps the sequence from running again.
  if (crash && !crashed) crashSequence();
  countFlips();
}

// Runs even without control, so that a crash within the second after a notice can still cancel the
// flip.
void Motorcycle_Controller::countFlips() {
  if (pendingFlip == 0) return;
  if (crash) {
    pendingFlip = 0;
  } else if (Time::time() - pendingFlipAt >= 1.0f) {
    RideLog::flipped(pendingFlip > 0);
    pendingFlip = 0;
  }
}

void Motorcycle_Controller::readControls() {
  // The flags are rebuilt from nothing each frame, so letting go needs no event of its own.
  // Several touches, or a touch and a key, can hold different flags together.
  accelerate = brake = left = right = false;
  for (const Touch& t : Input::touches()) {
    // A finger that has just lifted can still be listed for this frame and must not count as
    // holding a button.
    if (t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled) continue;
    if (touchIn(throttleTexture, t.position)) accelerate = true;
    if (touchIn(brakeTexture, t.position)) brake = true;
    if (touchIn(leftTexture, t.position)) left = true;
    if (touchIn(rightTexture, t.position)) right = true;
  }
  // Desktop: the keys and the gamepad stick hold the same four flags as the buttons.
  float v = Input::GetAxis("Vertical"), h = Input::GetAxis("Horizontal");
  if (Input::GetKey("Up") || Input::GetKey("W") || Input::GetKey("GamepadRightTrigger") || v > 0.5f)
    accelerate = true;
  if (Input::GetKey("Down") || Input::GetKey("S") || Input::GetKey("GamepadLeftTrigger") || v < -0.5f)
    brake = true;
  if (Input::GetKey("Left") || Input::GetKey("A") || h < -0.5f) left = true;
  if (Input::GetKey("Right") || Input::GetKey("D") || h > 0.5f) right = true;
}

void Motorcycle_Controller::detectFlips() {
  if (!body) return;
  float z = body->transform()->eulerAngles().z;
  // First half of the detection: the bike is nearly upside down. From here, a roll that rises past
  // 320 is a back flip and one that falls below 30 is a front flip, so 215, 270, 325 reads as back
  // and 215, 120, 25 as front. A frame has to land inside this 10 degree window for the turn to be
  // seen.
  if (z > 210 && z < 220) {
    flip = true;
    // Round a loop the wheels stay on the track: that turn is the loop's, not the rider's.
    flipInAir = inAir && !camTrigger::iscirclepoint;
  }
  auto noticed = [&](int which) {
    if (flipInAir && !camTrigger::iscirclepoint) {
      // A second flip within the waiting second replaces the first and restarts the wait, as there
      // is a single pending slot.
      pendingFlip = which;
      pendingFlipAt = Time::time();
    }
    flipInAir = false;
  };
  if (z > 320 && flip) {
    // Clearing the flag gives one notice per turn; the bike must pass through the window again
    // before another.
    flip = false;
    // Called before the text is checked, so a scene without the notice image still counts the
    // flip.
    noticed(1);
    if (backFlipText) {
      showNotice(backFlipText->gameObject());
      RideSounds::flipNotice(true);
    }
  }
  if (z < 30 && flip) {
    flip = false;
    noticed(-1);
    if (frontFlipText) {
      showNotice(frontFlipText->gameObject());
      RideSounds::flipNotice(false);
    }
  }
}

void Motorcycle_Controller::showNotice(GameObject* notice) {
  // The tweens overlap: fade in from 0 to 1 s, move from 0.5 to 1.5 s, fade out from 1 to 2 s.
  Tween::FadeTo(notice, {.alpha = 1, .time = 1, .delay = 0, .easetype = "easeOutQuint"});
  Tween::FadeTo(notice, {.alpha = 0, .time = 1, .delay = 1, .easetype = "easeOutQuint"});
  Tween::MoveTo(notice, {.y = 0.2f, .time = 1, .delay = 0.5f, .easetype = "easeOutQuint"});
}

void Motorcycle_Controller::crashSequence() {
  // The camera follows the rider's hips from now on, as the rider is about to part from the bike.
  if (Camera* cam = Camera::main())
    if (auto* level = cam->GetComponent<camer>()) level->player = hips;
  // Without these hinges the hands and feet let go of the bike.
  for (const Ref<Transform>* part : {&rightFoot, &leftFoot, &rightHand, &leftHand})
    if (*part)
      if (auto* joint = (*part)->gameObject()->GetComponent<HingeJoint>()) Destroy(joint);
  // Passing false turns collisions between the two layers on, so the loose rider can strike the
  // bike.
  Physics::IgnoreLayerCollision(LayerMask::NameToLayer("Motorcycle"), LayerMask::NameToLayer("Ragdoll"),
                                false);
  if (!is2D) {
    if (body) body->constraints = RigidbodyConstraints::None;
    for (const Ref<Transform>* part : {&hips, &frontFork, &frontWheel, &rearFork, &rearWheel})
      if (Rigidbody* rb = bodyOf(*part)) rb->constraints = RigidbodyConstraints::None;
  }
  isControllable = false;
  crashed = true;
  RideLog::crashed();
}

// ---------------------------------------------------------------------------
// physics step
// ---------------------------------------------------------------------------

void Motorcycle_Controller::FixedUpdate() {
  if (!isControllable) {
    if (dirt) dirt->Stop();
    return;
  }
  if (!rigComplete()) return;
  Rigidbody* rw = bodyOf(rearWheel);
  Rigidbody* fw = bodyOf(frontWheel);
  Rigidbody* hb = bodyOf(hips);
  const float dt = Time::fixedDeltaTime();
  const int d = direction;
  // The solver's iteration count scales several rider forces, so changing that physics setting
  // also changes the handling. N / 6 and N / 8 are integer divisions: 6 iterations give 1 and 0,
  // 12 give 2 and 1.
  const int N = Physics::solverIterationCount();
  const float fd = static_cast<float>(d);

  // 1. Drive
  if (accelerate) {
    // Clears just the rotation bits; position constraints stay as they are.
    rw->constraints &= ~RigidbodyConstraints::FreezeRotation;
    if (onGround) {
      // Drive torque is negative about z for direction 1: -120 a second, or -2.4 in a step of 0.02
      // s. The brake's torque has the opposite sign.
      angularImpulse(rw, static_cast<float>(d * -240 / 2) * dt);
      if (!dirt->isPlaying()) dirt->Play();
      dirt->transform()->setPosition(rearWheel->position() - Vector3{0.1f, 0.2f, -0.2f * fd});
    } else {
      dirt->Stop();
      // Leaning forward under throttle in the air puts about ten times the torque on the front
      // wheel, -500 a second against -50.
      if (right) {
        angularImpulse(rw, -260.0f * fd * dt);
        angularImpulse(fw, kAirFrontWithLean * dt * fd);
      } else {
        angularImpulse(fw, kAirFront * dt * fd);
        if (!stuntmode) hb->AddRelativeForce({0, 50, 10.0f * fd * static_cast<float>(N / 6)});
        angularImpulse(rw, kAirRear * dt * fd);
      }
    }
  } else {
    dirt->Stop();
  }

  // 2. Brake
  if (brake) {
    hb->AddRelativeForce({0, -100, -100.0f * fd * static_cast<float>(N / 6)});
    angularImpulse(rw, kBrake * dt * fd);
  } else {
    rw->constraints &= ~RigidbodyConstraints::FreezeRotation;
    fw->constraints &= ~RigidbodyConstraints::FreezeRotation;
    fw->isKinematic = false;
  }

  // 3. Lean: back wins over forward
  auto spin = [&](float w) { body->setAngularVelocity({0, 0, w}); };
  // Each branch below replaces the frame's whole angular velocity instead of adding to it, so
  // holding the button keeps a steady spin. Only the branches without inAir add a push up and
  // along x.
  if (left) {
    hb->AddRelativeForce({0, -100, -100.0f * fd * static_cast<float>(N / 6)});
    if (accelerate && inAir) {
      body->AddForce({-175.0f * fd, 100, 0});
      spin(inAirRotationSpeed * fd);
    } else if (accelerate) {
      body->AddForce({100.0f * fd, 200, 0});
      spin(ongroundRotationSpeed * fd);
    } else if (inAir) {
      spin(inAirRotationSpeed * fd);
    } else {
      body->AddForce({400.0f * fd, 300, 0});
      spin(ongroundRotationSpeed * fd);
    }
  } else if (right) {
    const float n15 = static_cast<float>(N) / 1.5f;
    const float n8 = static_cast<float>(N / 8);
    if (!stuntmode) hb->AddRelativeForce({0, n8 * 100.0f, n15 * 10.0f * fd});
    if (accelerate) {
      Vector3 down = -body->transform()->up();
      // The probe reaches 2 units beyond the wheel, so near the ground the lean becomes a forward
      // push and the nose is spun down only with more room below.
      if (Physics::Raycast(frontWheel->position(), down, hit, halfHeight(frontWheel) + 2))
        body->AddForce({300.0f * fd, 0, 0});
      else
        spin(-inAirRotationSpeed * fd);
    } else {
      // With 6 iterations this is -100 along the frame's x axis for direction 1 and nothing along
      // y; from 8 iterations a downward part joins in.
      body->AddRelativeForce({n15 * -25.0f * fd, n8 * -100.0f, 0});
    }
  }

  // 4. Ground probe under the rear wheel
  Vector3 down = -body->transform()->up();
  // Probed last, so the drive and lean code above works with the previous step's result. A hit on
  // a collider without the "Ground" tag leaves onGround and inAir both false: the throttle then
  // takes its airborne branch while the lean takes its grounded one.
  if (Physics::Raycast(rearWheel->position(), down, hit, halfHeight(rearWheel) + 0.2f)) {
    onGround = hit.collider->CompareTag("Ground");
    inAir = false;
  } else {
    onGround = false;
    inAir = true;
  }
}
