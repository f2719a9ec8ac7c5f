/*
 * Maps screen actions to key presses of the current frame and keeps no state. Escape and the
 * gamepad's B answer both back() and pause(), so the function a screen asks decides what they mean
 * there.
 */
#include "game/state/screen_keys.h"

#include "engine/input.h"

using engine::Input;

namespace screenKeys {
bool confirm() { return Input::GetKeyDown("Return") || Input::GetKeyDown("GamepadA"); }
bool back() { return Input::GetKeyDown("Escape") || Input::GetKeyDown("GamepadB"); }
bool pause() {
  return Input::GetKeyDown("Escape") || Input::GetKeyDown("P") || Input::GetKeyDown("GamepadStart") ||
         Input::GetKeyDown("GamepadB");
}
bool retry() { return Input::GetKeyDown("R"); }
bool home() { return Input::GetKeyDown("H") || Input::GetKeyDown("Home"); }
bool sound() { return Input::GetKeyDown("M"); }
bool closeCard() { return Input::GetKeyDown("Space") || confirm(); }
}  // namespace screenKeys
