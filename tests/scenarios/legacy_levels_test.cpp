// The legacy levels on their real scenes, one row per bike controller and the rig
// that drives it: throttle from rest moves the bike, a fall stops the ride behind
// "Reset", a finish offers "NEXT LEVEL", and the "Time" text keeps the ride's time.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/legacy/legacy_fixture.h"

namespace legacytest {
namespace {

enum class Throttle { HoldPicture, PressGuiButton };

struct LevelRow {
  int number;
  const char* controller;  // the component that drives the bike
  Throttle how;
  const char* control;  // the picture held or the GUI button pressed
};

const LevelRow kLevels[] = {
    {1, "bikemove", Throttle::HoldPicture, "throttle picture"},  // multi's "btn1"
    {2, "bikemove_3", Throttle::HoldPicture, "drive button"},    // multitouchdemo's drive button
    {3, "newbike", Throttle::PressGuiButton, "Accelarate"},
    {4, "newbikecopy", Throttle::PressGuiButton, "Accelarate"},
    {5, "newbike1", Throttle::HoldPicture, "touch rig"},  // multipletouch's "Accelarate"
};

std::string levelName(int n) { return "LEVEL" + std::to_string(n); }

class LegacyLevel : public LegacyTest, public testing::WithParamInterface<LevelRow> {
 protected:
  void load() { loadLevel(levelName(GetParam().number)); }
  void throttle() {
    if (GetParam().how == Throttle::HoldPicture) {
      touchDown(0, centre(GetParam().control));
      frames(1);
    } else {
      pressGui(GetParam().control);
    }
  }
  void moveBikeTo(Vector3 p) {
    Rigidbody* rb = bikeBody();
    ASSERT_NE(rb, nullptr);
    rb->MovePosition(p);
    rb->setVelocity({0, 0, 0});
  }
};

TEST_P(LegacyLevel, CarriesItsControllerAndRestsUntilThrottled) {
  load();
  GameObject* bike = GameObject::Find("legacy bike");
  ASSERT_NE(bike, nullptr);
  EXPECT_NE(bike->GetComponent(GetParam().controller), nullptr) << GetParam().controller;
  const float x0 = bikeBody()->position().x;
  advance(1.5);
  EXPECT_NEAR(bikeBody()->position().x, x0, 0.3f) << "a bike left alone stays where it stands";
  throttle();
  advance(2.5);
  EXPECT_GT(bikeBody()->position().x, x0 + 3) << "throttle from rest moves the bike";
}

TEST_P(LegacyLevel, AFallStopsTheRideAndResetReloadsAtFullSpeed) {
  load();
  EXPECT_FALSE(shows("Reset") && GetParam().number != 2)
      << "no Reset before a fall (bikemove_3 always shows it)";
  moveBikeTo({5, -20, 0});
  frames(3);
  EXPECT_EQ(Time::timeScale(), 0.0f);
  ASSERT_TRUE(shows("Reset"));
  pressGui("Reset");
  frames(1);
  EXPECT_EQ(scene(), levelName(GetParam().number));
  EXPECT_EQ(Time::timeScale(), 1.0f);
  EXPECT_NEAR(bikeBody()->position().x, 0, 0.5f) << "back at the start";
  EXPECT_FALSE(GetParam().number != 2 && shows("Reset"));
}

TEST_P(LegacyLevel, AFinishOffersTheNextLevelAtFullSpeed) {
  load();
  GameObject* finish = GameObject::Find("Finish");
  ASSERT_NE(finish, nullptr);
  EXPECT_FALSE(shows("NEXT LEVEL"));
  moveBikeTo(finish->transform()->position() + Vector3{-0.2f, -1.5f, 0});
  frames(4);
  EXPECT_EQ(Time::timeScale(), 0.0f);
  ASSERT_TRUE(shows("NEXT LEVEL"));
  pressGui("NEXT LEVEL");
  frames(1);
  const int next = GetParam().number + 1;
  // after the last numbered level the list of levels comes next
  const std::string want =
      SceneManager::GetSceneByName(levelName(next)).isValid() ? levelName(next) : "LEVELS";
  EXPECT_TRUE(asked(want)) << "in " << scene();
  if (scene() == want) {
    EXPECT_EQ(Time::timeScale(), 1.0f);
  }
}

TEST_P(LegacyLevel, TheTimeTextCountsTheRide) {
  auto r = SceneManager::LoadSceneImmediately(levelName(GetParam().number));
  ASSERT_TRUE(r.ok()) << r.error();
  frames(60);
  EXPECT_EQ(text("Time"), "TIME :: 1.0");
  EXPECT_EQ(text("speed").rfind("SPEED ::", 0), 0u) << text("speed");
}

INSTANTIATE_TEST_SUITE_P(Levels, LegacyLevel, testing::ValuesIn(kLevels),
                         [](const testing::TestParamInfo<LevelRow>& i) {
                           return levelName(i.param.number) + "_" + i.param.controller;
                         });

}  // namespace
}  // namespace legacytest
