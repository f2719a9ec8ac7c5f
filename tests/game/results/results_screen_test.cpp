// The results screens on the shipped scenes "LevelComplete" and "gameWin": the
// rating table, unlocking levels and bikes, the buttons, the first second, and a
// screen opened on its own.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/application.h"
#include "engine/gui.h"
#include "engine/player_prefs.h"
#include "game/frontend/selected_bike_data.h"
#include "game/game_test_fixture.h"
#include "game/results/gamewinfinal.h"
#include "game/results/level_complete.h"
#include "game/ride/camer.h"
#include "game/ride/destination_check.h"
#include "game/state/game_enums.h"

namespace gametest {
namespace {

using namespace engine;

// Fixture for both results screens. A test sets the ride's statics through finish(), lets time
// pass, and then reads saved values, statics, log or draw list. Unlocks are saved in the first
// frame and points after one second, so how far a test advances decides what it sees.
class Results : public GameTest {
 protected:
  std::map<std::string, std::string> extraScenes() override {
    // A stand-in level: the retry button only has to reach it.
    return {{"TraxLevel-3", R"({"objects": [{"name": "stand-in level"}]})"},
            {"LevelComplete", shippedSceneText("LevelComplete")},
            {"gameWin", shippedSceneText("gameWin")}};
  }
  /// Opens a results scene as the finish of `level` after `seconds` does.
  void finish(int level, int seconds, const char* screen = "LevelComplete") {
    destinationCheck::levelName = "TraxLevel-" + std::to_string(level);
    // The time is stored negated and the rating uses its size: finish(4, 45) stores -45, which
    // rates as 4 stars and 400 points.
    destinationCheck::totalSeconds = -seconds;
    camer::currentlevel = level;
    camer::LevelName = destinationCheck::levelName;
    loadNamed(screen);
    // This frame starts the screen: the unlocks are written when finish() returns, the points not
    // yet.
    frames(1);
  }
  Vector2 centre(const std::string& image) {
    GameObject* go = obj(image);
    EXPECT_NE(go, nullptr) << image;
    // A function that returns a value can't use ASSERT, so a missing object is recorded as a
    // failure and a default point is returned to avoid a null dereference.
    return go ? go->GetComponent<ScreenImage>()->screenRect().center() : Vector2{};
  }
  // Keeps the order of drawing, so a test can compare the points and the new total as a list.
  std::vector<std::string> labels() {
    std::vector<std::string> out;
    for (const GuiDrawCommand& c : state().gui.drawList())
      if (c.kind == GuiDrawCommand::Label) out.push_back(c.text);
    return out;
  }
};

// Needs no fixture, as the rating is a plain function of the seconds. The limits 30, 80 and 120
// still belong to the better rating, but 50 already falls to 3 stars, so 49 is the last time worth
// 4.
TEST(RatingTable, BoundariesAndNegativeTimes) {
  struct Case {
    int seconds, stars, points;
  };
  for (Case c :
       {Case{0, 5, 500}, Case{30, 5, 500}, Case{31, 4, 400}, Case{49, 4, 400}, Case{50, 3, 300},
        Case{80, 3, 300}, Case{81, 2, 200}, Case{120, 2, 200}, Case{121, 1, 100}, Case{-45, 4, 400}}) {
    const Rating r = rateLevelTime(c.seconds);
    EXPECT_EQ(r.stars, c.stars) << c.seconds;
    EXPECT_EQ(r.points, c.points) << c.seconds;
  }
}

TEST_F(Results, OneSecondInTheLevelIsRatedScoredAndShown) {
  PlayerPrefs::SetInt(GameEnums::Score, 1000);
  finish(4, 45);
  EXPECT_EQ(PlayerPrefs::GetInt(GameEnums::Score), 1000) << "not scored before the first second";
  // Just past the one-second mark. 45 seconds earn 400 points, so the saved 1000 becomes 1400, and
  // the labels show the points first and then the total.
  advance(1.05);
  EXPECT_EQ(PlayerPrefs::GetInt(GameEnums::Score), 1400);
  EXPECT_EQ(LevelComplete::levelscore, 400);
  EXPECT_EQ(labels(), (std::vector<std::string>{"400", "1400"}));
  EXPECT_TRUE(logged("submit Score")) << "due in the same frame as the rating, and not cancelled by it";
  EXPECT_TRUE(logged("unlock achivement2"));
  EXPECT_EQ(LevelComplete::nextLevel, "TraxLevel-5");
  bool drewFour = false;
  // The rating is drawn as one texture named after the number of stars, so 4 stars must show up as
  // "stars/4".
  for (const GuiDrawCommand& c : state().gui.drawList())
    drewFour = drewFour || (c.kind == GuiDrawCommand::Texture && c.texture == "stars/4");
  EXPECT_TRUE(drewFour);
}

// What one completion writes, from what was saved before it.
TEST_F(Results, UnlockingLevelsAndBikes) {
  struct Case {
    int level, countBefore;
    const char* bike2Before;  // "bike1data" before ("" = absent)
    int countAfter;
    std::vector<std::string> trueKeys;  // the bike keys "true" afterwards
  };
  // The count grows only when the level just finished equals it: 2 becomes 3 and 13 becomes 14,
  // while level 1 with a count of 5 stays at 5. Bikes follow the level finished, so level 1 with 5
  // levels open sets just the first key.
  const Case cases[] = {
      {2, 2, "false", 3, {"bike1data"}},  // first completion of level 2 unlocks bike 2
      {1, 5, "true", 5, {"bike1data"}},   // a replay writes nothing new
      {1, 5, "false", 5, {"bike1data"}},  // an older save gets the bike it earned, and no other
      {13,
       13,
       "true",
       14,
       {"bike1data", "bike2data", "bike3data", "bike4data", "bike5data", "bike6data", "bike7data"}},
      {14,
       14,
       "",
       15,
       {"bike1data", "bike2data", "bike3data", "bike4data", "bike5data", "bike6data", "bike7data"}},
  };
  for (const Case& c : cases) {
    // Puts level and count into a failure message as one number: level 13 with a count of 13 reads
    // 1313.
    SCOPED_TRACE(c.level * 100 + c.countBefore);
    // Saved values last from one round to the next, so without this reset bikes unlocked by an
    // earlier case would be counted in a later one.
    for (const std::string* k :
         {&GameEnums::Bike2UnLocked, &GameEnums::Bike3UnLocked, &GameEnums::Bike4UnLocked,
          &GameEnums::Bike5UnLocked, &GameEnums::Bike6UnLocked, &GameEnums::Bike7UnLocked,
          &GameEnums::Bike8UnLocked})
      PlayerPrefs::SetString(*k, "false");
    if (*c.bike2Before) PlayerPrefs::SetString(GameEnums::Bike2UnLocked, c.bike2Before);
    PlayerPrefs::SetInt(GameEnums::TotalUnlockedLevs, c.countBefore);
    finish(c.level, 40);
    EXPECT_EQ(PlayerPrefs::GetInt(GameEnums::TotalUnlockedLevs), c.countAfter);
    std::vector<std::string> trueKeys;
    // The keys are collected in rising order, which is also the order of the expected lists, so
    // the vectors can be compared directly.
    for (int k = 1; k <= 7; ++k) {
      const std::string key = "bike" + std::to_string(k) + "data";
      if (PlayerPrefs::GetString(key) == "true") trueKeys.push_back(key);
    }
    EXPECT_EQ(trueKeys, c.trueKeys);
  }
}

TEST_F(Results, ATapInTheFirstSecondLeavesWithTheUnlocksButNoPoints) {
  PlayerPrefs::SetInt(GameEnums::TotalUnlockedLevs, 2);
  finish(2, 20);
  // No time is advanced after finish(), so the tap comes before the scoring. The 20 seconds would
  // have earned 500 points, yet the saved score stays 0.
  tapAt(centre("Lvlcompletemenubtn"));
  EXPECT_NE(scene(), "LevelComplete");
  // The menu is reached through a loading scene, so the destination is read from the loader's
  // static and not from scene().
  EXPECT_EQ(Loading::levelName, "MenuNew");
  EXPECT_EQ(PlayerPrefs::GetInt(GameEnums::TotalUnlockedLevs), 3);
  EXPECT_EQ(PlayerPrefs::GetString(GameEnums::Bike2UnLocked), "true");
  EXPECT_EQ(PlayerPrefs::GetInt(GameEnums::Score), 0);
}

TEST_F(Results, RetryStartsTheLevelFromItsBeginning) {
  finish(3, 20);
  // Set while the results screen is already open, so that it must be the retry which clears them.
  camer::savePoint1 = camer::savePoint2 = true;
  advance(2.6);  // the entrance is over
  tapAt(centre("Lvlcompletetrybtn"));
  EXPECT_EQ(scene(), "TraxLevel-3");
  EXPECT_FALSE(camer::savePoint1);
  EXPECT_FALSE(camer::savePoint2);
}

TEST_F(Results, NextLeadsToTheLevelPageAndMoreGamesOpensThePageOnceAndStays) {
  std::vector<std::string> opened;
  // The handler holds a reference to the local vector, so it has to be removed before this test
  // returns.
  Application::setUrlHandler([&](const std::string& u) { opened.push_back(u); });
  loadNamed("Startup");
  advance(1.1);  // the ads facade is up
  finish(3, 20);
  advance(2.6);
  tapAt(centre("Lvlcompletemgbtn"));
  EXPECT_EQ(scene(), "LevelComplete");
  EXPECT_EQ(opened.size(), 1u);
  EXPECT_TRUE(logged("More Games"));
  // Works only if the tap before left the screen open, so it also shows that the more-games page
  // does not block the other buttons.
  tapAt(centre("Lvlcompletenextbtn"));
  Application::setUrlHandler(nullptr);
  EXPECT_TRUE(selectedBikeData::cameFromLevelCompeter);
  EXPECT_EQ(Loading::levelName, "MenuNew");
  EXPECT_NE(scene(), "LevelComplete");
}

TEST_F(Results, KeysPressTheButtons) {
  struct Case {
    const char* key;
    const char* scene;  // where the key leads
  };
  for (Case c : {Case{"Return", "LoadingScene"}, Case{"GamepadA", "LoadingScene"}, Case{"R", "TraxLevel-3"},
                 Case{"Escape", "LoadingScene"}, Case{"GamepadB", "LoadingScene"}}) {
    SCOPED_TRACE(c.key);
    // The flag is static and the Return round sets it, so it would leak into the following rounds.
    selectedBikeData::cameFromLevelCompeter = false;
    finish(3, 20);
    // The key is held for exactly one frame and then released, so the next round starts with no
    // key down.
    state().input.keyDown(c.key);
    frames(1);
    state().input.keyUp(c.key);
    EXPECT_EQ(scene(), c.scene);
    // Next and menu both pass through "LoadingScene", so the scene name can't tell them apart;
    // this flag can.
    EXPECT_EQ(selectedBikeData::cameFromLevelCompeter,
              std::string(c.key) == "Return" || std::string(c.key) == "GamepadA")
        << "only next opens the level page";
  }
}

TEST_F(Results, TheLastLevelUnlocksSixteenAndItsScreenKeepsItsOwnStatics) {
  // A marker value: if the last level's screen shared this static, it would be overwritten by the
  // empty name expected below.
  LevelComplete::nextLevel = "TraxLevel-9";
  finish(15, 100, "gameWin");
  EXPECT_EQ(PlayerPrefs::GetInt(GameEnums::TotalUnlockedLevs), 16);
  EXPECT_EQ(gamewinfinal::nextLevel, "") << "no level after the last";
  EXPECT_EQ(gamewinfinal::unlocklevel, 15);
  EXPECT_EQ(LevelComplete::nextLevel, "TraxLevel-9");
  advance(1.05);
  // 100 seconds rate as 2 stars, so a score that started at 0 becomes 200.
  EXPECT_EQ(PlayerPrefs::GetInt(GameEnums::Score), 200) << "points are added after the last level too";
}

TEST_F(Results, OpenedOnItsOwnTheScreenHoldsTogether) {
  // Loaded without finish(), with the statics as they are when no level was ridden. Level 0 then
  // gives a count of 0 + 1 = 1 and "TraxLevel-1" as the next level.
  destinationCheck::levelName.clear();
  destinationCheck::totalSeconds = 0;
  camer::currentlevel = 0;
  loadNamed("LevelComplete");
  frames(1);
  EXPECT_EQ(PlayerPrefs::GetInt(GameEnums::TotalUnlockedLevs), 1) << "an empty level name counts as level 0";
  EXPECT_EQ(LevelComplete::nextLevel, "TraxLevel-1");
  advance(2.6);
  tapAt(centre("Lvlcompletetrybtn"));
  EXPECT_EQ(scene(), "LevelComplete") << "no level to retry: it stays";
  EXPECT_TRUE(logged("retry stays here"));
  Destroy(obj("Lvlcompletemgbtn"));
  // Lets the removal take effect before the tap. The menu button must still be reached although
  // the more-games image can no longer be found.
  frames(1);
  tapAt(centre("Lvlcompletemenubtn"));
  EXPECT_TRUE(logged("no object \"Lvlcompletemgbtn\"")) << "a missing image fails its own test only";
  EXPECT_NE(scene(), "LevelComplete");
}

}  // namespace
}  // namespace gametest
