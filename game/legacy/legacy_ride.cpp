/*
 * Supplies gear choice, HUD texts, level order and buttons to the older bikes, and wraps the ride
 * rules in a component. In legacyRideRules, Update keeps the timer and raises levelfail,
 * OnTriggerEnter raises isfinish and advances the counter once, and OnGUI draws the buttons from
 * those flags. A fall or a finish sets the time scale to 0, so the buttons change scene through
 * loadAtFullSpeed, which restores it.
 */
#include "game/legacy/legacy_ride.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "engine/application.h"
#include "engine/collider.h"
#include "engine/debug.h"
#include "engine/game_object.h"
#include "engine/gui.h"
#include "engine/input.h"
#include "engine/resources.h"
#include "engine/scene_manager.h"
#include "engine/screen_text.h"
#include "engine/time.h"
#include "engine/transform.h"
#include "game/legacy/smooth_follow_cs.h"

using namespace engine;

namespace legacyRide {

int shiftgears(const std::vector<float>& ratios, int current, float engineRpm, float upper, float lower,
               float upshiftWheelRpm, float downshiftWheelRpm) {
  int gear = current;
  const int n = static_cast<int>(ratios.size());
  // Scans from gear 0 up and takes the first ratio that brings the engine below the limit. With
  // ratios 4, 2, 1, a limit of 3000 and the wheel at 800 rpm, gear 0 gives 3200 and gear 1 gives
  // 1600, so gear 1 wins.
  if (engineRpm >= upper) {
    for (int i = 0; i < n; ++i)
      if (upshiftWheelRpm * ratios[i] < upper) {
        gear = i;
        break;
      }
  }
  // Scans from the last gear down. With the same ratios, a limit of 1000 and the wheel at 400 rpm,
  // the products are 400, 800 and 1600, so gear 0 is taken. A standing wheel gives 0 throughout,
  // and with a positive limit the gear stays as it was.
  if (engineRpm <= lower) {
    for (int i = n - 1; i >= 0; --i)
      if (downshiftWheelRpm * ratios[i] > lower) {
        gear = i;
        break;
      }
  }
  return gear;
}

float ratioOf(const std::vector<float>& ratios, int gear) {
  return gear >= 0 && gear < static_cast<int>(ratios.size()) ? ratios[gear] : 1.0f;
}

std::string checkRatios(const std::vector<float>& ratios, const char* field) {
  if (ratios.empty()) return std::string("field \"") + field + "\": the gear table needs at least one ratio";
  // NaN compares unequal to 0, so only the isfinite test keeps it out. Negative ratios pass.
  for (size_t i = 0; i < ratios.size(); ++i)
    if (!(std::isfinite(ratios[i]) && ratios[i] != 0))
      return std::string("field \"") + field + "\" entry " + std::to_string(i) +
             ": a gear ratio must be a finite number other than 0 (the motor torque is divided by it)";
  return {};
}

namespace {
ScreenText* textNamed(const char* objName) {
  GameObject* go = GameObject::Find(objName);
  return go ? go->GetComponent<ScreenText>() : nullptr;
}
std::string oneDecimal(float v) {
  // The largest float takes 39 digits before the point; with sign, point, decimal and terminator
  // that is 43 bytes, so nothing is cut off.
  char buf[48];
  std::snprintf(buf, sizeof buf, "%.1f", static_cast<double>(v));
  return buf;
}
}  // namespace

ScreenText* showTime(float seconds) {
  ScreenText* t = textNamed("Time");
  if (t) t->text = "TIME :: " + oneDecimal(seconds);
  return t;
}

ScreenText* showSpeed(float speed) {
  ScreenText* t = textNamed("speed");
  if (t) t->text = "SPEED ::" + oneDecimal(speed) + "km/h";
  return t;
}

int counterAfterFinish(int counter) {
  const std::string scene = SceneManager::GetActiveScene().name;
  // The size test keeps a bare "LEVEL" from being read as a number, and the digit test below turns
  // away "LEVELS"; both fall through to the plain count.
  if (scene.size() > 5 && scene.compare(0, 5, "LEVEL") == 0) {
    const std::string digits = scene.substr(5);
    // At most five digits keeps atoi well inside int. "LEVEL7" gives 8 whatever the counter held.
    if (digits.find_first_not_of("0123456789") == std::string::npos && digits.size() < 6)
      return std::atoi(digits.c_str()) + 1;
  }
  return counter + 1;
}

std::string nextLevelScene(int counter) {
  const std::string next = "LEVEL" + std::to_string(counter);
  // After "LEVEL7" the counter is 8; if "LEVEL8" is not in the scene list, the player goes to the
  // level list instead.
  return SceneManager::GetSceneByName(next).isValid() ? next : "LEVELS";
}

void loadAtFullSpeed(const std::string& scene) {
  Time::setTimeScale(1);
  SceneManager::LoadScene(scene);
}

namespace {
// The buttons sit on the timer's plate in the bold face, so they read over any sky.
GUIStyle buttonStyle(int h) {
  const std::shared_ptr<Texture> plate = Resources::LoadTexture("hud/timer_plate");
  const std::shared_ptr<Font> bold = Resources::LoadFont("bold");
  GUIStyle s = GUI::defaultButtonStyle();
  s.background = plate;
  s.font = bold;
  // A 720-pixel-high screen gives size 24; below 390 pixels the floor of 12 applies.
  s.fontSize = std::max(12, h / 30);
  return s;
}
}  // namespace

void drawButtons(const Buttons& b) {
  const int w = Screen::width(), h = Screen::height();
  const float fh = static_cast<float>(h);
  const GUIStyle style = buttonStyle(h);
  // The escape keys belong to the follow camera's way out where there is one.
  const bool escapeIsHome = !SmoothFollowCs::instance;
  auto key = [](const char* a, const char* pad) { return Input::GetKeyDown(a) || Input::GetKeyDown(pad); };
  // The button call stands first in the condition, so it is drawn even in the frame its key is
  // pressed. At 1280 × 720 the rectangle is x 180, y 320, width 120, height 213.
  if (b.reset) {
    // Its x and width come from the screen height, its y and height from the width.
    if (GUI::Button(Rect{static_cast<float>(h / 4), static_cast<float>(w / 4), static_cast<float>(h / 6),
                         static_cast<float>(w / 6)},
                    "Reset", style) ||
        key("R", "GamepadX"))
      loadAtFullSpeed(SceneManager::GetActiveScene().name);
  }
  if (b.nextLevel) {
    if (GUI::Button(
            Rect{static_cast<float>(w / 3), fh / 3.5f, static_cast<float>(w / 6), static_cast<float>(h / 6)},
            "NEXT LEVEL", style) ||
        key("Return", "GamepadA"))
      loadAtFullSpeed(nextLevelScene(b.counter));
  }
  if (GUI::Button(Rect{static_cast<float>(w / 2), static_cast<float>(h / 128), static_cast<float>(w / 10),
                       static_cast<float>(h / 20)},
                  "HOME", style) ||
      key("H", "GamepadBack") || (escapeIsHome && key("Escape", "GamepadB")))
    loadAtFullSpeed("START");
  if (GUI::Button(Rect{static_cast<float>(w / 3), static_cast<float>(h / 128), static_cast<float>(w / 10),
                       static_cast<float>(h / 20)},
                  "LEVELS", style) ||
      key("L", "GamepadY"))
    loadAtFullSpeed("LEVELS");
}

}  // namespace legacyRide

// ---------------------------------------------------------------------------
// legacyRideRules
// ---------------------------------------------------------------------------

void legacyRideRules::Start() {
  // A body assigned beforehand wins over the one on this object. With neither, the fall check and
  // speed text are skipped, but the timer and finish still work.
  if (!bike) bike = gameObject()->GetComponent<Rigidbody>();
  if (!bike) Debug::Log("legacyRideRules on \"" + name() + "\": no rigid body to watch; no fall check");
  Time::setTimeScale(1);
}

void legacyRideRules::Update() {
  timer += Time::deltaTime();
  if (showTexts) {
    legacyRide::showTime(timer);
    if (bike) legacyRide::showSpeed(bike->velocity().magnitude());
  }
  // The flag is only ever raised here, so climbing back above failHeight does not undo a fall.
  if (checkFall && bike && bike->transform()->position().y < failHeight) levelfail = true;
  if (isfinish) {
    Time::setTimeScale(0);
    nextlevel = true;
  }
}

void legacyRideRules::OnGUI() {
  // Stopping time comes before the showButtons test, so a ride whose controller draws its own
  // buttons still freezes after a fall.
  if (levelfail) Time::setTimeScale(0);
  if (!showButtons) return;
  legacyRide::drawButtons({.reset = levelfail, .nextLevel = nextlevel, .counter = levecompletecheck});
}

void legacyRideRules::OnTriggerEnter(Collider* other) {
  if (!checkFinish || !other || other->gameObject()->name != "Finish") return;
  isfinish = true;
  if (counted_) return;  // one finish per ride, however often the trigger is entered
  counted_ = true;
  levecompletecheck = legacyRide::counterAfterFinish(levecompletecheck);
}
