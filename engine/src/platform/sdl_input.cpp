/*
 * Routes each SDL event through one switch that normalises it, drops what the engine has already
 * been told, and passes the rest to the input system. Key and button names come from two stateless
 * lookups, positions from two conversions that rely on the stored window and pixel sizes, so the
 * sizes must be current before pointer events arrive. Held mouse buttons, held triggers and the
 * finger map persist between events, which is how repeated presses and unmatched releases are
 * filtered. The mouse and real fingers share one set of touch ids, so each checks that the other
 * does not hold id 0 before taking it. Releasing everything walks the same state and clears it.
 */
#include "platform/sdl_input.h"

#include <cmath>

namespace engine {

std::optional<std::string> keyNameFor(SDL_Keycode k) {
  // SDL's letter keycodes are contiguous lowercase ASCII, so the offset from SDLK_a picks the
  // capital: SDLK_c is 2 past it and gives "C".
  if (k >= SDLK_a && k <= SDLK_z) return std::string(1, static_cast<char>('A' + (k - SDLK_a)));
  if (k >= SDLK_0 && k <= SDLK_9) return std::string(1, static_cast<char>('0' + (k - SDLK_0)));
  // F1 to F12 are contiguous too: SDLK_F5 is 4 past SDLK_F1 and gives "F5". Higher function keys
  // lie outside this run and end in nullopt.
  if (k >= SDLK_F1 && k <= SDLK_F12) {
    std::string name = "F";
    name += std::to_string(1 + (k - SDLK_F1));
    return name;
  }
  switch (k) {
    case SDLK_SPACE:
      return "Space";
    case SDLK_RETURN:
    // The keypad's Enter shares the main key's name, so listeners cannot tell the two apart.
    case SDLK_KP_ENTER:
      return "Return";
    case SDLK_ESCAPE:
      return "Escape";
    case SDLK_TAB:
      return "Tab";
    case SDLK_BACKSPACE:
      return "Backspace";
    case SDLK_DELETE:
      return "Delete";
    case SDLK_INSERT:
      return "Insert";
    case SDLK_HOME:
      return "Home";
    case SDLK_END:
      return "End";
    case SDLK_PAGEUP:
      return "PageUp";
    case SDLK_PAGEDOWN:
      return "PageDown";
    case SDLK_UP:
      return "Up";
    case SDLK_DOWN:
      return "Down";
    case SDLK_LEFT:
      return "Left";
    case SDLK_RIGHT:
      return "Right";
    case SDLK_LSHIFT:
      return "LeftShift";
    case SDLK_RSHIFT:
      return "RightShift";
    case SDLK_LCTRL:
      return "LeftControl";
    case SDLK_RCTRL:
      return "RightControl";
    case SDLK_LALT:
      return "LeftAlt";
    case SDLK_RALT:
      return "RightAlt";
    default:
      return std::nullopt;
  }
}

// Buttons without a case, such as the guide button and the stick presses, give nullopt, and handle
// then consumes their events without sending a key.
std::optional<std::string> gamepadButtonName(Uint8 button) {
  switch (button) {
    case SDL_CONTROLLER_BUTTON_A:
      return "GamepadA";
    case SDL_CONTROLLER_BUTTON_B:
      return "GamepadB";
    case SDL_CONTROLLER_BUTTON_X:
      return "GamepadX";
    case SDL_CONTROLLER_BUTTON_Y:
      return "GamepadY";
    case SDL_CONTROLLER_BUTTON_START:
      return "GamepadStart";
    case SDL_CONTROLLER_BUTTON_BACK:
      return "GamepadBack";
    case SDL_CONTROLLER_BUTTON_DPAD_UP:
      return "GamepadUp";
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
      return "GamepadDown";
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
      return "GamepadLeft";
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
      return "GamepadRight";
    case SDL_CONTROLLER_BUTTON_LEFTSHOULDER:
      return "GamepadLeftShoulder";
    case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER:
      return "GamepadRightShoulder";
    default:
      return std::nullopt;
  }
}

void SdlInputMapper::setSizes(int windowW, int windowH, int pixelW, int pixelH) {
  // A size of 0 is raised to 1, because toScreen divides by the window size.
  winW_ = std::max(1, windowW);
  winH_ = std::max(1, windowH);
  pxW_ = std::max(1, pixelW);
  pxH_ = std::max(1, pixelH);
}

// With a 1280×720 window on 2560×1440 pixels both scales are 2, so the window point (100, 50)
// becomes (200, 1439 - 100) = (200, 1339).
Vector2 SdlInputMapper::toScreen(float x, float y) const {
  float sx = static_cast<float>(pxW_) / static_cast<float>(winW_),
        sy = static_cast<float>(pxH_) / static_cast<float>(winH_);
  // Row 0 of the window is the top; the engine's row 0 is the bottom.
  return {x * sx, static_cast<float>(pxH_ - 1) - y * sy};
}

Vector2 SdlInputMapper::fingerToScreen(float nx, float ny) const {
  // Finger positions are fractions of the window, so only the pixel size matters: at 1280×720,
  // (0.5, 0.25) becomes (640, 719 - 180) = (640, 539).
  return {nx * static_cast<float>(pxW_), static_cast<float>(pxH_ - 1) - ny * static_cast<float>(pxH_)};
}

int SdlInputMapper::fingerId(SDL_FingerID f, bool create) {
  if (auto it = fingers_.find(f); it != fingers_.end()) return it->second;
  // A motion or release from a finger not in the map, for instance one that releaseAll has
  // dropped, gets -1 and starts no touch.
  if (!create) return -1;
  // The lowest id not held by another finger (nor by the mouse standing in as touch 0).
  for (int id = 0;; ++id) {
    bool used = (id == 0 && mouseAsTouch_ && leftHeld_);
    // With ids 0 and 2 held, a new finger gets 1. The search ends because the map holds finitely
    // many ids.
    for (auto& [k, v] : fingers_) used = used || v == id;
    if (!used) return fingers_[f] = id;
  }
}

bool SdlInputMapper::handle(const SDL_Event& e, InputSystem& in) {
  switch (e.type) {
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      if (e.button.which == SDL_TOUCH_MOUSEID) return true;  // fingers arrive as finger events too
      // SDL numbers the buttons left 1, middle 2, right 3, while the engine wants left 0, right 1,
      // middle 2. Extra buttons just shift down by one, so SDL's 4 becomes 3.
      int b = e.button.button == SDL_BUTTON_LEFT     ? 0
              : e.button.button == SDL_BUTTON_RIGHT  ? 1
              : e.button.button == SDL_BUTTON_MIDDLE ? 2
                                                     : e.button.button - 1;
      // Keeps b a valid index into heldButtons_; buttons beyond the range are consumed without
      // effect.
      if (b < 0 || b >= InputSystem::kMouseButtons) return true;
      Vector2 p = toScreen(static_cast<float>(e.button.x), static_cast<float>(e.button.y));
      // Kept for releaseAll, which has no event to take a position from.
      lastMouse_ = p;
      bool down = e.type == SDL_MOUSEBUTTONDOWN;
      if (down == heldButtons_[b]) return true;  // a press we never saw released (or the reverse): ignore
      heldButtons_[b] = down;
      if (down)
        in.mouseDown(b, p);
      else
        in.mouseUp(b, p);
      if (b == 0 && mouseAsTouch_) {
        if (down) {
          // A real finger may hold id 0: the mouse then stays a mouse only.
          bool taken = false;
          for (auto& [k, v] : fingers_) taken = taken || v == 0;
          // leftHeld_ means the mouse owns touch 0, not merely that the left button is down, so
          // later moves and the release never disturb a finger holding that id.
          if (!taken) in.touchDown(0, p), leftHeld_ = true;
        } else if (leftHeld_) {
          in.touchUp(0);
          leftHeld_ = false;
        }
      }
      return true;
    }
    case SDL_MOUSEMOTION: {
      if (e.motion.which == SDL_TOUCH_MOUSEID) return true;
      Vector2 p = toScreen(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y));
      lastMouse_ = p;
      in.mouseMove(p);
      if (leftHeld_) in.touchMove(0, p);
      return true;
    }
    case SDL_FINGERDOWN: {
      int id = fingerId(e.tfinger.fingerId, true);
      in.touchDown(id, fingerToScreen(e.tfinger.x, e.tfinger.y));
      return true;
    }
    case SDL_FINGERMOTION: {
      int id = fingerId(e.tfinger.fingerId, false);
      if (id >= 0) in.touchMove(id, fingerToScreen(e.tfinger.x, e.tfinger.y));
      return true;
    }
    case SDL_FINGERUP: {
      int id = fingerId(e.tfinger.fingerId, false);
      if (id < 0) return true;
      in.touchUp(id);
      // Frees the id for the next finger, and must follow the lookup above, which needs the entry.
      fingers_.erase(e.tfinger.fingerId);
      return true;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      // Auto-repeat is dropped, so holding a key sends a single key down.
      if (e.key.repeat) return true;
      if (auto name = keyNameFor(e.key.keysym.sym)) {
        if (e.type == SDL_KEYDOWN)
          in.deviceKeyDown(*name);
        else
          in.deviceKeyUp(*name);
      }
      return true;
    }
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP: {
      if (auto name = gamepadButtonName(e.cbutton.button)) {
        if (e.type == SDL_CONTROLLERBUTTONDOWN)
          in.deviceKeyDown(*name);
        else
          in.deviceKeyUp(*name);
      }
      return true;
    }
    case SDL_CONTROLLERAXISMOTION: {
      if (e.caxis.axis == SDL_CONTROLLER_AXIS_TRIGGERLEFT ||
          e.caxis.axis == SDL_CONTROLLER_AXIS_TRIGGERRIGHT) {
        // Past half travel a trigger is a held key; the gap between the two thresholds stops chatter.
        const int side = e.caxis.axis == SDL_CONTROLLER_AXIS_TRIGGERRIGHT ? 1 : 0;
        const float travel = static_cast<float>(e.caxis.value) / 32767.0f;
        const char* name = side ? "GamepadRightTrigger" : "GamepadLeftTrigger";
        // A raw value of 16384 (just over 0.5) presses and 13106 (just under 0.4) releases; at
        // 0.45 the trigger keeps whatever state it had.
        if (!triggerHeld_[side] && travel > 0.5f) {
          triggerHeld_[side] = true;
          in.deviceKeyDown(name);
        } else if (triggerHeld_[side] && travel < 0.4f) {
          triggerHeld_[side] = false;
          in.deviceKeyUp(name);
        }
        return true;
      }
      // A small dead zone keeps a resting stick at exactly 0.
      float v = static_cast<float>(e.caxis.value) / 32767.0f;
      // Values outside the dead zone pass unscaled, so the output jumps from 0 to about 0.15 at
      // its edge.
      if (std::fabs(v) < 0.15f) v = 0;
      if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX)
        in.setGamepadAxis("Horizontal", v);
      else if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY)
        in.setGamepadAxis("Vertical", -v);  // stick up is +1
      return true;
    }
    case SDL_CONTROLLERSENSORUPDATE:
      if (e.csensor.sensor == SDL_SENSOR_ACCEL) {
        // SDL reports acceleration in m/s², so dividing by standard gravity gives multiples of g.
        const float g = SDL_STANDARD_GRAVITY;
        in.setAcceleration({e.csensor.data[0] / g, e.csensor.data[1] / g, e.csensor.data[2] / g});
      }
      return true;
    case SDL_SENSORUPDATE: {
      const float g = SDL_STANDARD_GRAVITY;
      in.setAcceleration({e.sensor.data[0] / g, e.sensor.data[1] / g, e.sensor.data[2] / g});
      return true;
    }
    default:
      return false;
  }
}

void SdlInputMapper::releaseAll(InputSystem& in) {
  // Clearing the held flag also makes handle ignore a release that arrives later for the same
  // button.
  for (int b = 0; b < InputSystem::kMouseButtons; ++b)
    if (heldButtons_[b]) in.mouseUp(b, lastMouse_), heldButtons_[b] = false;
  if (leftHeld_) in.touchUp(0), leftHeld_ = false;
  if (triggerHeld_[0]) in.deviceKeyUp("GamepadLeftTrigger"), triggerHeld_[0] = false;
  if (triggerHeld_[1]) in.deviceKeyUp("GamepadRightTrigger"), triggerHeld_[1] = false;
  // Fingers are cancelled rather than lifted, unlike the mouse's touch above, which ends with an
  // ordinary touch up.
  for (auto& [f, id] : fingers_) in.touchCancel(id);
  fingers_.clear();
}

}  // namespace engine
