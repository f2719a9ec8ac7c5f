#pragma once
// The ride fixture on the legacy levels: resets the older bikes' and rigs' statics
// around each test and reaches their HUD, pictures and bike.

#include <string>

#include "engine/application.h"
#include "engine/gui.h"
#include "engine/screen_text.h"
#include "engine/rigidbody.h"
#include "engine/wheel_collider.h"
#include "game/legacy/bikemove.h"
#include "game/legacy/legacy_ride.h"
#include "game/legacy/newbike.h"
#include "game/legacy/smooth_follow_cs.h"
#include "game/legacy/wheel_visuals.h"
#include "game/rigs/tilt_rigs.h"
#include "game/rigs/touch_rigs.h"
#include "game/ride/ride_fixture.h"

namespace legacytest {

using namespace engine;

class LegacyTest : public ridetest::RideTest {
 protected:
  void SetUp() override {
    RideTest::SetUp();
    resetLegacy();
  }
  void TearDown() override {
    resetLegacy();
    RideTest::TearDown();
  }
  static void resetLegacy() {
    bikemove::accelarate = bikemove::brake = false;
    bikemove_3::accelarate = bikemove_3::brake = false;
    bikemove::levecompletecheck = bikemove_3::levecompletecheck = legacyRideRules::levecompletecheck = 1;
    newbike1::accelarate = false;
    multipletouch::acc = multipletouch::left = multipletouch::right = false;
    multitouchdemo::accelG = multitouchdemo::deAccelG = multitouchdemo::Left = multitouchdemo::Right = false;
    tiltleft::leftrot = tiltrigth::rightrot = false;
    SmoothFollowCs::gamePause = false;
    wheelalignment::isair = false;
    Time::setTimeScale(1);
  }
  std::string scene() { return SceneManager::GetActiveScene().name; }
  /// The scene asked for last: the one loaded, or one the list does not hold yet (the load is logged).
  bool asked(const std::string& name) { return scene() == name || logged("no scene \"" + name + "\""); }
  Rigidbody* bikeBody() {
    GameObject* go = GameObject::Find("legacy bike");
    return go ? go->GetComponent<Rigidbody>() : nullptr;
  }
  WheelCollider* wheel(const char* n) {
    GameObject* go = GameObject::Find(n);
    return go ? go->GetComponent<WheelCollider>() : nullptr;
  }
  /// The GUI button drawn last frame with `text`, or a zero rectangle.
  Rect guiButton(const std::string& text) {
    for (const GuiDrawCommand& c : state().gui.drawList())
      if (c.kind == GuiDrawCommand::Button && c.text == text) return c.rect;
    return Rect{0, 0, 0, 0};
  }
  bool shows(const std::string& text) { return guiButton(text).width > 0; }
  /// A press at the middle of a GUI button (GUI rectangles have their origin at the top left).
  void pressGui(const std::string& text) {
    const Rect r = guiButton(text);
    ASSERT_GT(r.width, 0) << "no button \"" << text << "\"";
    tapAt({r.x + r.width / 2, static_cast<float>(Screen::height()) - (r.y + r.height / 2)});
  }
  void touchDown(int finger, Vector2 p) { state().input.touchDown(finger, p); }
  void touchMove(int finger, Vector2 p) { state().input.touchMove(finger, p); }
  void touchUp(int finger) { state().input.touchUp(finger); }
  std::string text(const char* objName) {
    GameObject* go = GameObject::Find(objName);
    ScreenText* t = go ? go->GetComponent<ScreenText>() : nullptr;
    return t ? t->text : "<no text>";
  }
};

}  // namespace legacytest
