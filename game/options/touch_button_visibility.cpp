/*
 * Remembers the last kind of input, shared by all TouchButtonVisibility objects, and applies the
 * touch-button option to a list of images. Input is read before the option is looked at, whatever
 * its value, so a switch to Auto acts on the latest input at once. A finger outranks keys within a
 * frame, and a frame with neither leaves the memory alone.
 */
#include "game/options/touch_button_visibility.h"

#include <cmath>

#include "engine/engine.h"
#include "engine/input.h"
#include "game/options/game_options.h"

using namespace engine;

namespace {
enum class Seen { Nothing, Touch, KeysOrPad };
struct LastSeen {
  uint64_t generation = 0;
  Seen what = Seen::Nothing;
};
LastSeen& lastSeen() {
  static LastSeen s;
  // A changed generation number drops the remembered input, so Auto hides the buttons until a
  // finger lands.
  if (s.generation != Engine::generation()) s = {Engine::generation(), Seen::Nothing};
  return s;
}

// A finger that went down this frame; the mouse standing in as touch 0 is the mouse, not a finger.
bool fingerDown() {
  const bool mouseTouch = Input::GetMouseButton(0) || Input::GetMouseButtonDown(0);
  for (const Touch& t : Input::touches())
    if (t.phase == TouchPhase::Began && !(mouseTouch && t.fingerId == 0)) return true;
  return false;
}

bool ridingWithKeys() {
  for (const char* k :
       {"Up", "Down", "Left", "Right", "W", "A", "S", "D", "GamepadRightTrigger", "GamepadLeftTrigger"})
    if (Input::GetKey(k)) return true;
  return std::fabs(Input::GetAxis("Horizontal")) > 0.5f || std::fabs(Input::GetAxis("Vertical")) > 0.5f;
}
}  // namespace

void TouchButtonVisibility::resetSeen() { lastSeen() = {Engine::generation(), Seen::Nothing}; }

void TouchButtonVisibility::update(const std::vector<ScreenImage*>& buttons) {
  LastSeen& seen = lastSeen();
  if (fingerDown())
    seen.what = Seen::Touch;
  else if (ridingWithKeys())
    seen.what = Seen::KeysOrPad;
  switch (options::values().touchButtons) {
    case options::TouchButtons::Always:
      shown_ = true;
      break;
    case options::TouchButtons::Never:
      shown_ = false;
      break;
    case options::TouchButtons::Auto:
      shown_ = seen.what == Seen::Touch;
      break;
  }
  // An entry in hiddenAlpha_ marks an image as already hidden, so 0.6 is saved once, later hidden
  // frames don't overwrite it with 0, and showing restores it.
  for (ScreenImage* img : buttons) {
    if (!img) continue;
    auto it = hiddenAlpha_.find(img);
    if (shown_ && it != hiddenAlpha_.end()) {
      img->color.a = it->second;
      hiddenAlpha_.erase(it);
    } else if (!shown_ && it == hiddenAlpha_.end()) {
      hiddenAlpha_[img] = img->color.a;
      img->color.a = 0;
    }
  }
}
