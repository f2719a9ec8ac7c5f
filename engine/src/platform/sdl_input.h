#pragma once
// Turns SDL events into the input system's raw events: the mouse (left button
// also as touch 0 when "input.mouseAsTouch" is on), fingers as touches, keys by
// the engine's names, gamepad sticks as the "Horizontal" / "Vertical" axes, gamepad
// buttons and triggers as keys of their own ("GamepadA", "GamepadStart",
// "GamepadRightTrigger"…) and an accelerometer (gamepad or device sensor) as the
// acceleration. Positions become screen pixels with the origin at the lower left.

#include <SDL2/SDL.h>

#include <optional>
#include <string>
#include <unordered_map>

#include "input/input_system.h"

namespace engine {

/// The engine's name of an SDL key ("Space", "Left", "W", "F1"…), or nullopt for keys the engine does not
/// name.
std::optional<std::string> keyNameFor(SDL_Keycode key);
/// The engine's key name of a gamepad button ("GamepadA", "GamepadStart", "GamepadUp"…), or nullopt.
std::optional<std::string> gamepadButtonName(Uint8 button);

class SdlInputMapper {
 public:
  /// Mouse-as-touch on or off (the window reads the setting "input.mouseAsTouch", default on).
  void setMouseAsTouch(bool on) { mouseAsTouch_ = on; }
  /// The window's size in SDL coordinates and its framebuffer size in pixels (they differ on high-density
  /// screens).
  void setSizes(int windowW, int windowH, int pixelW, int pixelH);
  /// Feeds one event to `input`; true when it was an input event.
  bool handle(const SDL_Event& e, InputSystem& input);
  /// Drops every finger and button that is down (the window lost focus): releases them in `input`.
  void releaseAll(InputSystem& input);

 private:
  Vector2 toScreen(float x, float y) const;          // window coordinates → pixels, origin lower left
  Vector2 fingerToScreen(float nx, float ny) const;  // normalised finger position → pixels
  int fingerId(SDL_FingerID f, bool create);

  bool mouseAsTouch_ = true;
  bool leftHeld_ = false;
  int winW_ = 1280, winH_ = 720, pxW_ = 1280, pxH_ = 720;
  Vector2 lastMouse_;
  std::unordered_map<SDL_FingerID, int> fingers_;  // SDL finger → engine touch id
  bool heldButtons_[InputSystem::kMouseButtons] = {};
  bool triggerHeld_[2] = {};  // left, right: a trigger is a key held past half travel
};

}  // namespace engine
