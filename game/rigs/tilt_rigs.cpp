/*
 * Turns presses by pointer or key into static flags that stay set until a release. Keys act only
 * on the frame they go down or up, so an idle key does not wipe out a flag that the pointer is
 * holding.
 */
#include "game/rigs/tilt_rigs.h"

#include "engine/input.h"
#include "game/legacy/bikemove.h"

using namespace engine;

void stop::Update() {
  if (Input::GetKeyDown("Down") || Input::GetKeyDown("GamepadLeftTrigger")) OnMouseDown();
  if (Input::GetKeyUp("Down") || Input::GetKeyUp("GamepadLeftTrigger")) OnMouseUp();
}
void stop::OnMouseDown() { bikemove::brake = true; }
void stop::OnMouseUp() { bikemove::brake = false; }
void stop::OnDisable() { bikemove::brake = false; }
// The flags are static and outlive the object, so destroying it has to clear them as disabling
// does; clearing twice does no harm.
void stop::OnDestroy() { OnDisable(); }

void tiltleft::Update() {
  if (Input::GetKeyDown("Left") || Input::GetKeyDown("GamepadLeft")) leftrot = true;
  if (Input::GetKeyUp("Left") || Input::GetKeyUp("GamepadLeft")) leftrot = false;
}
void tiltleft::OnMouseDown() { leftrot = true; }
void tiltleft::OnMouseUp() { leftrot = false; }
void tiltleft::OnDisable() { leftrot = false; }
void tiltleft::OnDestroy() { OnDisable(); }

void tiltrigth::Update() {
  if (Input::GetKeyDown("Right") || Input::GetKeyDown("GamepadRight")) rightrot = true;
  if (Input::GetKeyUp("Right") || Input::GetKeyUp("GamepadRight")) rightrot = false;
}
void tiltrigth::OnMouseDown() { rightrot = true; }
void tiltrigth::OnMouseUp() { rightrot = false; }
void tiltrigth::OnDisable() { rightrot = false; }
void tiltrigth::OnDestroy() { OnDisable(); }
