// The older bikes' shared parts: the gear choice, the load checks of the gear
// table, the finish counter, the wheel models and the follow cameras.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/audio_source.h"
#include "engine/camera.h"
#include "engine/collider.h"
#include "engine/debug.h"
#include "engine/input.h"
#include "game/audio/mute.h"
#include "game/legacy/legacy_fixture.h"

namespace legacytest {
namespace {

TEST(LegacyGearbox, ShiftsAcrossTheThresholdsOrKeepsTheGear) {
  // Each row gives the index of the current gear, the engine speed, then separate wheel speeds for
  // the shift up and the shift down. The "stays" rows at the limits are failed searches: 4000×1 is
  // still over 3000, and 10×3 is still under 1000, so the current index comes back unchanged.
  const std::vector<float> ratios{3, 2, 1};
  struct Case {
    const char* what;
    int current;
    float engine, upWheel, downWheel;
    int want;
  } cases[] = {
      {"between the thresholds: stays", 1, 2000, 700, 700, 1},
      {"at the upper threshold: first gear below it", 0, 3000, 1200, 1200,
       1},  // 1200×3 ≥ 3000, 1200×2 < 3000
      {"above, no ratio brings it under: stays", 0, 9000, 4000, 4000, 0},
      {"at the lower threshold: highest gear above it", 0, 1000, 600, 600, 1},  // 600×1 < 1000, 600×2 > 1000
      {"below, no ratio brings it over: stays", 2, 100, 10, 10, 2},
  };
  for (const Case& c : cases)
    EXPECT_EQ(legacyRide::shiftgears(ratios, c.current, c.engine, 3000, 1000, c.upWheel, c.downWheel), c.want)
        << c.what;
  // The newbike family never updates its engine speed (0): only the shift down runs, on the rear wheel.
  // With its default table and thresholds of 30, a rear wheel at 20 rpm first clears 30 at 2.2, scanning
  // down.
  const std::vector<float> gears{2.7f, 1.88f, 2.2f, 1.44f, 1.11f, 0.93f, 0.63f};
  // The table is not sorted, so the direction of the scan decides the result. From the end, 20 rpm
  // gives 12.6, 18.6, 22.2, 28.8 and then 44 at index 2, the first over 30. Index 1 would also
  // clear it with 37.6, but the scan meets index 2 first.
  EXPECT_EQ(legacyRide::shiftgears(gears, 0, 0, 30, 30, 0, 20), 2);
}

class LegacyLoad : public LegacyTest {};

TEST_F(LegacyLoad, AnEmptyGearTableOrAZeroRatioIsALoadErrorNamingTheObject) {
  // The last column is the piece of the message that gives the reason. Entries are counted from
  // zero, so the 0 in "[2, 0]" is reported as entry 1.
  struct Case {
    const char* comp;
    const char* field;
    const char* table;
    const char* want;
  } cases[] = {
      {"bikemove", "gearratio", "[]", "at least one ratio"},
      {"bikemove_3", "gearratio", "[2, 0]", "entry 1"},
      {"newbike", "Gears", "[]", "at least one ratio"},
      {"newbike1", "Gears", "[1.5, 0]", "entry 1"},
  };
  for (const Case& c : cases) {
    // The type and field name are spliced in between quotes, while the table goes in bare so that
    // it parses as an array. The first row yields {"type": "bikemove", "gearratio": []}.
    const std::string json =
        std::string(R"({"objects": [{"name": "old bike", "components": [{"type": "Rigidbody"}, {"type": ")") +
        c.comp + R"(", ")" + c.field + R"(": )" + c.table + "}]}]}";
    auto r = SceneManager::LoadSceneFromString(json, "bad.json");
    // Stops the test if the scene loaded after all, because the checks below read an error that
    // exists only on failure.
    ASSERT_FALSE(r.ok()) << c.comp;
    EXPECT_NE(r.error().find("old bike"), std::string::npos) << r.error();
    EXPECT_NE(r.error().find(c.field), std::string::npos) << r.error();
    EXPECT_NE(r.error().find(c.want), std::string::npos) << r.error();
  }
  // the default table of the newbike family loads
  auto ok = SceneManager::LoadSceneFromString(
      R"({"objects": [{"name": "old bike", "components": [{"type": "Rigidbody"}, {"type": "newbike"}]}]})",
      "ok.json");
  EXPECT_TRUE(ok.ok()) << ok.error();
}

class LegacyFinish : public LegacyTest {};

TEST_F(LegacyFinish, CountsOncePerRideAndTheFirstFinishOffersLevelTwo) {
  loadLevel("LEVEL1");
  Rigidbody* rb = bikeBody();
  const Vector3 finish = GameObject::Find("Finish")->transform()->position();
  // The offset of -0.2 puts the bike at the line and -8 takes it well clear, so the second pass is
  // a fresh entry into the trigger within the same ride.
  for (int pass = 0; pass < 2; ++pass) {  // in, out and in again
    rb->MovePosition(finish + Vector3{-0.2f, -1.5f, 0});
    frames(3);
    // A ride that has stopped leaves the time scale at 0. Putting it back to 1 lets the next
    // frames carry out the move away from the line.
    Time::setTimeScale(1);
    rb->MovePosition(finish + Vector3{-8, -1.5f, 0});
    frames(3);
  }
  EXPECT_EQ(bikemove::levecompletecheck, 2);
  // The loop ends with the bike outside, so it has to enter once more before the button is
  // pressed. The count was checked before this third entry.
  rb->MovePosition(finish + Vector3{-0.2f, -1.5f, 0});
  frames(3);
  pressGui("NEXT LEVEL");
  frames(1);
  EXPECT_EQ(scene(), "LEVEL2");
}

TEST_F(LegacyFinish, OutsideTheNumberedLevelsEachRideAddsOne) {
  const char* json = R"({"objects": [
      {"name": "old bike", "components": [{"type": "Rigidbody"}, {"type": "bikemove", "gearratio": [1]},
                                          {"type": "legacyRideRules"}]},
      {"name": "Finish", "components": [{"type": "BoxCollider", "isTrigger": true}]}]})";
  // Both counters are static and outlive the scene, while loading the scene again starts a new
  // ride. Three entries on the first ride take each counter to 2, and three on the second take it
  // to 3.
  for (int ride = 1; ride <= 2; ++ride) {
    ASSERT_TRUE(SceneManager::LoadSceneFromString(json, "test.json").ok());
    GameObject* bike = GameObject::Find("old bike");
    Collider* finish = GameObject::Find("Finish")->GetComponent<Collider>();
    for (int entry = 0; entry < 3; ++entry) {
      // The handlers are called directly, so the test depends neither on physics steps nor on
      // where the two objects stand. Each component keeps its own counter, and both must ignore
      // the second and third entry.
      bike->GetComponent<bikemove>()->OnTriggerEnter(finish);
      bike->GetComponent<legacyRideRules>()->OnTriggerEnter(finish);
    }
    EXPECT_EQ(bikemove::levecompletecheck, 1 + ride)
        << "one count per ride, however often the line is crossed";
    EXPECT_EQ(legacyRideRules::levecompletecheck, 1 + ride);
  }
}

TEST_F(LegacyFinish, HomeAndLevelsLoadAtFullSpeedAfterTheRideStopped) {
  for (const char* button : {"HOME", "LEVELS"}) {
    loadLevel("LEVEL3");
    // A height of -20 is far below the track, whose top is at 0, and that ends the ride. The
    // assertion on the time scale matters: if time were still running, finding it at 1 after the
    // button would prove nothing.
    bikeBody()->MovePosition({4, -20, 0});
    frames(3);
    ASSERT_EQ(Time::timeScale(), 0.0f);
    pressGui(button);
    EXPECT_EQ(Time::timeScale(), 1.0f) << button;
    EXPECT_TRUE(asked(std::string(button) == "HOME" ? "START" : "LEVELS")) << button;
  }
}

TEST_F(LegacyFinish, TheButtonsAnswerTheirKeys) {
  // One frame down and one frame up, so that each call is a complete press and the next key starts
  // from a released state.
  auto key = [&](const char* k) {
    state().input.keyDown(k);
    frames(1);
    state().input.keyUp(k);
    frames(1);
  };
  loadLevel("LEVEL3");
  // The bike is left at x = 4, so a position within 0.5 of 0 after R shows that it really went
  // back to its start.
  bikeBody()->MovePosition({4, -20, 0});
  frames(3);
  key("R");  // Reset
  EXPECT_EQ(scene(), "LEVEL3");
  EXPECT_EQ(Time::timeScale(), 1.0f);
  EXPECT_NEAR(bikeBody()->position().x, 0, 0.5f);
  bikeBody()->MovePosition(GameObject::Find("Finish")->transform()->position() + Vector3{-0.2f, -1.5f, 0});
  frames(3);
  key("GamepadA");  // NEXT LEVEL
  EXPECT_EQ(scene(), "LEVEL4");
  key("L");
  EXPECT_TRUE(asked("LEVELS"));
  loadLevel("LEVEL4");
  key("Escape");  // HOME, where no follow camera takes Escape
  EXPECT_TRUE(asked("START"));
}

TEST_F(LegacyFinish, AMissingTextSkipsOnlyThatText) {
  for (const char* gone : {"Time", "speed"}) {
    loadLevel("LEVEL1");
    // Finding by name sees active objects only, so a hidden text is the same as a missing one to
    // the code that looks for it.
    GameObject::Find(gone)->SetActive(false);
    const std::string other = std::string(gone) == "Time" ? "speed" : "Time";
    state().input.keyDown("Up");
    advance(2);
    state().input.keyUp("Up");
    EXPECT_GT(bikeBody()->position().x, 2) << "without \"" << gone << "\" the bike still rides";
    // The comparison is with the text at zero, so the check passes as soon as the remaining
    // display has been written with some other value.
    EXPECT_NE(text(other.c_str()), other == "Time" ? "TIME :: 0.0" : "SPEED ::0.0km/h")
        << other << " still counts";
  }
}

class WheelModels : public LegacyTest {};

TEST_F(WheelModels, AWheelModelSitsOnTheGroundOrHangsAtFullTravel) {
  loadLevel("LEVEL1");
  advance(1);
  WheelCollider* rearCollider = wheel("rear wheel collider");
  Transform* rearModel = GameObject::Find("rear wheel")->transform();
  ASSERT_TRUE(rearCollider->isGrounded());
  // A wheel that rests on a surface at height 0 has its centre one radius above it.
  EXPECT_NEAR(rearModel->position().y, rearCollider->radius, 0.05f) << "resting on the track (top at 0)";
  EXPECT_FALSE(wheelalignment::isair);

  // lifted well clear of the ground
  Rigidbody* rb = bikeBody();
  rb->MovePosition(rb->position() + Vector3{0, 5, 0});
  frames(2);
  Transform* colliderT = rearCollider->transform();
  // The expected place is the collider's centre in world space, moved down by the whole suspension
  // travel along the collider's own up axis. Using that axis instead of the world's keeps the
  // result right when the bike is tilted.
  const Vector3 hang =
      colliderT->TransformPoint(rearCollider->center) - colliderT->up() * rearCollider->suspensionDistance;
  EXPECT_NEAR((rearModel->position() - hang).magnitude(), 0, 0.05f);
  EXPECT_TRUE(wheelalignment::isair);
}

TEST_F(WheelModels, SpinStaysWithinOneTurnOnALongRide) {
  loadLevel("LEVEL1");
  auto* align = GameObject::Find("rear wheel")->GetComponent<wheelalignment>();
  ASSERT_NE(align, nullptr);
  state().input.keyDown("Up");
  float turned = 0, last = align->rotationvalue;
  for (int i = 0; i < 240; ++i) {
    frames(1);
    EXPECT_GE(align->rotationvalue, 0.0f);
    EXPECT_LT(align->rotationvalue, 360.0f);
    // The shortest angle between two readings hides the wrap: from 350 to 10 it counts 20 degrees,
    // not 340. This holds as long as the wheel turns less than half a turn per frame.
    turned += std::abs(Mathf::DeltaAngle(last, align->rotationvalue));
    last = align->rotationvalue;
  }
  // More than 720 degrees within a range of 360 means that the value had to wrap, so the bounds
  // checked in the loop were really put to the test.
  EXPECT_GT(turned, 720.0f) << "the wheel did turn, more than twice";
}

TEST_F(WheelModels, TireRevolveTurnsByAFixedAmountEachFrame) {
  auto r = SceneManager::LoadSceneFromString(
      R"({"objects": [{"name": "spinner", "components": [{"type": "tireRevolve", "_z": 5}]}]})", "spin.json");
  ASSERT_TRUE(r.ok()) << r.error();
  // Ten frames at 5 degrees give 50, and ten more give 100. If the step were scaled by time, the
  // second batch, with frames a quarter as long, would add only a quarter as much.
  frames(10, 1.0 / 30);
  EXPECT_NEAR(GameObject::Find("spinner")->transform()->eulerAngles().z, 50, 1e-3);
  frames(10, 1.0 / 120);  // same per frame, whatever the frame time
  EXPECT_NEAR(GameObject::Find("spinner")->transform()->eulerAngles().z, 100, 1e-3);
}

TEST_F(WheelModels, CameraEasesTowardsTheAirViewWhileTheWheelIsUp) {
  auto r = SceneManager::LoadSceneFromString(
      R"({"objects": [{"name": "cam", "position": [1300, 23, 50], "components": [{"type": "camera"}]}]})",
      "cam.json");
  ASSERT_TRUE(r.ok()) << r.error();
  auto dist = [](Vector3 a, Vector3 b) { return (a - b).magnitude(); };
  Transform* t = GameObject::Find("cam")->transform();
  // The flag is static and this scene has no wheel to write it, so the test sets it by hand. Only
  // a shrinking distance to each view is required, which leaves the speed of the easing free.
  wheelalignment::isair = true;
  const float before = dist(t->position(), {1327, 23, 75});
  advance(1);
  EXPECT_LT(dist(t->position(), {1327, 23, 75}), before);
  wheelalignment::isair = false;
  const float ground = dist(t->position(), {1304, 23, 30});
  advance(1);
  EXPECT_LT(dist(t->position(), {1304, 23, 30}), ground);
}

class FollowCamera : public LegacyTest {
 protected:
  // The mute flag is static and would carry over into the next test, so it is cleared here before
  // the base fixture tears down.
  void TearDown() override {
    mute::mute1 = false;
    LegacyTest::TearDown();
  }
};

TEST_F(FollowCamera, TrailsTheBikeAndShowsTheChosenBikeOffTheRide) {
  loadLevel("LEVEL1");
  GameObject* shown = GameObject::Find("Playerbike1");
  ASSERT_NE(shown, nullptr) << "the chosen bike is created";
  // Two bikes are in play: the ridden one, and the chosen one shown at this point. The position is
  // copied before anything moves, so both later checks measure from the original stand.
  const Vector3 stand = GameObject::Find("playerPoint")->transform()->position();
  advance(2);
  EXPECT_LT((shown->transform()->position() - stand).magnitude(), 1.0f) << "it rests at its stand";
  state().input.keyDown("Up");
  advance(3);
  state().input.keyUp("Up");
  Transform* cam = Camera::main()->transform();
  const Vector3 bike = bikeBody()->position();
  EXPECT_GT(bike.x, 6);
  EXPECT_NEAR(cam->position().y, bike.y + 3.5f, 1.5f) << "at its height above the bike";
  // A dot product above 0.9 between two unit vectors allows the camera to look at most about 26
  // degrees past the bike.
  EXPECT_GT(Vector3::Dot(cam->forward(), (bike - cam->position()).normalized()), 0.9f)
      << "looking at the bike";
  EXPECT_LT(std::abs(shown->transform()->position().x - stand.x), 3.0f) << "the shown bike stays in its pen";
}

TEST_F(FollowCamera, PauseButtonPausesAndResumesWithTheSoundBack) {
  loadLevel("LEVEL1");
  pressGui("");  // the pause button has no text
  EXPECT_EQ(Time::timeScale(), 0.0f);
  EXPECT_TRUE(SmoothFollowCs::gamePause);
  EXPECT_NE(GameObject::Find("pauseScreen"), nullptr);
  EXPECT_EQ(AudioListener::volume(), 0.0f);
  pressGui("");
  EXPECT_EQ(Time::timeScale(), 1.0f);
  EXPECT_EQ(GameObject::Find("pauseScreen"), nullptr) << "hidden again";
  EXPECT_EQ(AudioListener::volume(), 1.0f);

  // left while paused: the next scene is neither frozen nor silent
  pressGui("");
  // The time scale, the pause flag and the listener volume are static and do not go away with the
  // scene. Without a reset on the way, the new level would start at scale 0 with no sound.
  loadLevel("LEVEL2");
  EXPECT_EQ(Time::timeScale(), 1.0f);
  EXPECT_FALSE(SmoothFollowCs::gamePause);
  EXPECT_EQ(AudioListener::volume(), 1.0f);
}

TEST_F(FollowCamera, LevelOneShowsOneClock) {
  loadLevel("LEVEL1");
  advance(2.2f);
  int labels = 0;
  for (const GuiDrawCommand& c : state().gui.drawList()) labels += c.kind == GuiDrawCommand::Label ? 1 : 0;
  EXPECT_EQ(labels, 0) << "no timer label beside the bike's own time";
  ScreenText* t = GameObject::Find("Time")->GetComponent<ScreenText>();
  // Searching backwards from position 0 can match only at the start, so this tests a prefix and
  // leaves the tenths open.
  EXPECT_EQ(t->text.rfind("TIME :: 2.", 0), 0u) << t->text;
  // The cast drops the fraction, so at about 2.2 s the timer must read -2: it runs down from zero.
  EXPECT_EQ(SmoothFollowCs::roundedRestSeconds, -static_cast<int>(Time::time())) << "the timer still runs";
}

TEST_F(FollowCamera, EscapeLeavesForTheMenu) {
  loadLevel("LEVEL1");
  state().input.keyDown("Escape");
  frames(1);
  state().input.keyUp("Escape");
  frames(1);
  EXPECT_TRUE(asked("Menu"));
  EXPECT_FALSE(logged("no scene \"START\"")) << "Escape is the follow camera's here, not HOME's";
}

TEST_F(FollowCamera, MissingPiecesLogOneLineEachAndTheRestRuns) {
  auto r = SceneManager::LoadSceneFromString(
      R"({"objects": [{"name": "Main Camera", "tag": "MainCamera", "position": [1, 2, 3],
                       "components": [{"type": "Camera"}, {"type": "SmoothFollowCs"}]}]})",
      "bare.json");
  ASSERT_TRUE(r.ok()) << r.error();
  frames(3);
  // A count of exactly 1 after three frames shows that the line is not repeated in every frame.
  EXPECT_EQ(Debug::Count("SmoothFollowCs: no player to follow; the camera stays where it is"), 1);
  for (const char* n : {"pauseScreen", "SavePoint1", "SavePoint2", "playerPoint"})
    EXPECT_EQ(Debug::Count(std::string("SmoothFollowCs: no object \"") + n + "\" in the scene; skipped"), 1)
        << n;
  EXPECT_EQ(Camera::main()->transform()->position(), (Vector3{1, 2, 3})) << "no player: the camera stays";
}

}  // namespace
}  // namespace legacytest
