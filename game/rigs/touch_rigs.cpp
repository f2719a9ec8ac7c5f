/*
 * Turns touches and held keys into static flags for the older bikes. The first two rigs cast a
 * camera ray under each finger and latch a flag when a touch begins on a named collider; the third
 * clears its flags every frame and sets them again from the picture rectangles. In all three the
 * keys are read last, so a held key wins over the clearing done earlier in the same frame.
 * Disabling or destroying a rig clears its flags, because statics outlive the component.
 */
#include "game/rigs/touch_rigs.h"

#include <string>

#include "engine/application.h"
#include "engine/camera.h"
#include "engine/collider.h"
#include "engine/game_object.h"
#include "engine/input.h"
#include "engine/physics.h"
#include "game/legacy/bikemove.h"

using namespace engine;

namespace {
// The name of the collider's object under a screen point, or "" when the ray meets nothing.
std::string pickedName(Vector2 screenPoint) {
  Camera* cam = Camera::main();
  // Without a main camera there is no ray to cast; the empty name makes the callers ignore the
  // touch.
  if (!cam) return {};
  RaycastHit hit;
  if (!Physics::Raycast(cam->ScreenPointToRay(screenPoint), hit, Physics::Infinity, Physics::AllLayers))
    return {};
  return hit.collider ? hit.collider->gameObject()->name : std::string();
}
bool throttleKey() { return Input::GetKey("Up") || Input::GetKey("GamepadRightTrigger"); }
}  // namespace

// ---------------------------------------------------------------------------
// multi
// ---------------------------------------------------------------------------

void multi::Update() {
  // The flags clear only when no finger is left. With one finger on btn1 and another on btn2,
  // lifting the first leaves one touch, so both flags hold until the second lifts too.
  if (Input::touchCount() == 0) {
    bikemove::accelarate = bikemove::brake = false;
  } else {
    for (const Touch& t : Input::touches()) {
      const std::string name = pickedName(t.position);
      if (name.empty()) continue;
      // Only the frame in which a touch begins counts, so a finger that slides onto the button
      // from elsewhere sets nothing.
      if (name == "btn1" && t.phase == TouchPhase::Began) bikemove::accelarate = true;
      if (name == "btn2" && t.phase == TouchPhase::Began) bikemove::brake = true;
    }
  }
  if (throttleKey()) bikemove::accelarate = true;
}

void multi::OnDisable() { bikemove::accelarate = bikemove::brake = false; }
void multi::OnDestroy() { OnDisable(); }

// ---------------------------------------------------------------------------
// multipletouch
// ---------------------------------------------------------------------------

void multipletouch::Update() {
  if (Input::touchCount() == 0) {
    acc = left = right = false;
  } else {
    // The throttle needs two matches: the touch must lie inside the picture on this same object
    // and the ray must meet "Accelarate". Without that picture only the keys set acc. Left and
    // Right need the ray alone.
    ScreenImage* own = gameObject()->GetComponent<ScreenImage>();
    for (const Touch& t : Input::touches()) {
      const std::string name = pickedName(t.position);
      if (name.empty()) continue;
      const bool began = t.phase == TouchPhase::Began;
      if (own && own->screenRect().Contains(t.position) && name == "Accelarate" && began) acc = true;
      if (name == "Left" && began) left = true;
      if (name == "Right" && began) right = true;
    }
  }
  if (throttleKey()) acc = true;
  if (Input::GetKey("Left") || Input::GetKey("GamepadLeft")) left = true;
  if (Input::GetKey("Right") || Input::GetKey("GamepadRight")) right = true;
}

void multipletouch::OnDisable() { acc = left = right = false; }
void multipletouch::OnDestroy() { OnDisable(); }

// ---------------------------------------------------------------------------
// multitouchdemo
// ---------------------------------------------------------------------------

void multitouchdemo::Start() {
  // Buttons are squares a twelfth of the screen's width: 1200 pixels give a side of 100.
  const float s = static_cast<float>(Screen::width() / 12);
  for (ScreenImage* b :
       {buttonDrive.get(), buttonDriveBackwards.get(), buttonTurnLeft.get(), buttonTurnRight.get()})
    if (b) b->pixelInset = Rect{0, 0, s, s};
}

void multitouchdemo::Update() {
  // Starting from false each frame makes a release take effect without looking at touch phases,
  // and a finger that slides off a button lets it go.
  Right = Left = accelG = deAccelG = false;
  Input::setMultiTouchEnabled(true);
  for (const Touch& t : Input::touches()) MovementControl(t.position.x, t.position.y);
  if (Input::GetMouseButtonDown(0)) {
    const Vector3 m = Input::mousePosition();
    MovementControl(m.x, m.y);
  }
  if (Input::GetKey("Up") || Input::GetKey("GamepadRightTrigger")) accelG = true;
  if (Input::GetKey("Down") || Input::GetKey("GamepadLeftTrigger")) deAccelG = true;
  if (Input::GetKey("Left") || Input::GetKey("GamepadLeft")) Left = true;
  if (Input::GetKey("Right") || Input::GetKey("GamepadRight")) Right = true;
}

// Only ever sets flags, so calls for several fingers add up within a frame. The tests are
// independent: a point inside two overlapping buttons sets both.
void multitouchdemo::MovementControl(float x, float y) {
  const Vector2 p{x, y};
  auto in = [&](const Ref<ScreenImage>& b) { return b && b->screenRect().Contains(p); };
  if (in(buttonTurnRight)) Right = true;
  if (in(buttonTurnLeft)) Left = true;
  if (in(buttonDrive)) accelG = true;
  if (in(buttonDriveBackwards)) deAccelG = true;
}

void multitouchdemo::OnDisable() { Right = Left = accelG = deAccelG = false; }
void multitouchdemo::OnDestroy() { OnDisable(); }
