// The older results screen on its shipped scene "LegacyWin": its layout at 1280 x 720,
// the rating at the boundary times, what it leaves saved, and its buttons and keys.

#include "game/results/game_win.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/debug.h"
#include "engine/gui.h"
#include "engine/player_prefs.h"
#include "engine/transform.h"
#include "game/game_test_fixture.h"
#include "game/ride/camer.h"
#include "game/ride/destination_check.h"
#include "game/state/game_enums.h"

namespace gametest {
namespace {

using namespace engine;

// Fixture that opens the shipped scene with a chosen level time. The screen takes its input from
// static fields of the ride classes and leaves results in its own, so the tests set the first and
// read the second.
class LegacyWin : public GameTest {
 protected:
  // The menu and the level are one-object scenes: the buttons only have to arrive there, and
  // scene() then tells which one was loaded.
  std::map<std::string, std::string> extraScenes() override {
    return {{"LegacyWin", shippedSceneText("LegacyWin")},
            {"Menu", R"({"objects": [{"name": "stand-in menu"}]})"},
            {"TraxLevel-3", R"({"objects": [{"name": "stand-in level"}]})"}};
  }
  void SetUp() override {
    GameTest::SetUp();
    // These are statics that outlive a scene and a test, so they are set anew each time. Level 3
    // is what makes the retry target "TraxLevel-3" and the unlocked level 4.
    camer::LevelName = "TraxLevel-3";
    camer::currentlevel = 3;
    camer::savePoint1 = camer::savePoint2 = true;
    gameWin::levelscore = 0;
    gameWin::levelcomplete = false;
  }
  // The time must be stored before the scene loads, because the screen rates it in its first
  // frame. A settle time in seconds lets the entrance finish; with 0 the screen is returned while
  // its images are still moving.
  gameWin* open(int seconds, double settle = 0) {
    destinationCheck::totalSeconds = seconds;
    loadNamed("LegacyWin");
    frames(1);
    if (settle > 0) advance(settle);
    return obj("LegacyWin")->GetComponent<gameWin>();
  }
};

// The sizes hold for a screen 1280 wide. Most are cut to whole pixels, while the bike's height
// keeps its fraction: 1280 / 3.5 is about 365.71.
TEST_F(LegacyWin, LaysOutTenImagesByTheScreenWidth) {
  open(40);
  struct Case {
    const char* image;
    float w, h;
  };
  // integer divisions except the title's and the bike's
  for (Case c : {Case{"GWBG", 1280, 720}, Case{"Moregames", 128, 71}, Case{"GWTitle", 512, 128},
                 Case{"LBoard", 80, 64}, Case{"Achivements", 80, 64}, Case{"Google", 160, 36},
                 Case{"GWbike", 256, 1280 / 3.5f}, Case{"resetbutton", 128, 80}, Case{"ShareonFB", 256, 42},
                 Case{"Homebutton", 128, 80}}) {
    ScreenImage* img = image(c.image);
    ASSERT_NE(img, nullptr);
    EXPECT_EQ(img->pixelInset, (Rect{0, 0, c.w, c.h})) << c.image;
  }
}

// Positions are fractions of the screen, and 3 seconds are enough for all the moves and the fade
// to end. The small tolerance allows for float steps in the animation.
TEST_F(LegacyWin, EntranceBringsTheButtonsToTheirColumn) {
  open(40, 3);
  for (const char* b : {"Homebutton", "resetbutton", "Moregames"})
    EXPECT_NEAR(obj(b)->transform()->position().x, 0.75, 1e-4) << b;
  EXPECT_NEAR(obj("GWbike")->transform()->position().x, 0.13, 1e-4);
  EXPECT_NEAR(obj("GWTitle")->transform()->position().y, 0.72, 1e-4);
  EXPECT_NEAR(obj("LBoard")->transform()->position().y, 0.12, 1e-4);
  EXPECT_NEAR(image("ShareonFB")->color.a, 1, 1e-4);
}

TEST_F(LegacyWin, RatesTheLevelTimeLikeTheLevelCompleteScreenAndSavesNothing) {
  struct Case {
    int seconds, stars, points;
  };
  // Saved beforehand for two reasons: the screen must show this total, and it must still be 1234
  // after seven openings.
  PlayerPrefs::SetInt(GameEnums::Score, 1234);
  for (Case c : {Case{30, 5, 500}, Case{50, 3, 300}, Case{80, 3, 300}, Case{120, 2, 200}, Case{45, 4, 400},
                 Case{-45, 4, 400}, Case{121, 1, 100}}) {
    gameWin* w = open(c.seconds);
    const bool flags[] = {w->draw1Stars, w->draw2Stars, w->draw3Stars, w->draw4Stars, w->draw5Stars};
    // Exactly one flag may be set. For 45 seconds that is 4 stars, so only flags[3], draw4Stars,
    // is true.
    for (int s = 1; s <= 5; ++s) EXPECT_EQ(flags[s - 1], s == c.stars) << c.seconds << " s, flag " << s;
    // The static score is replaced at each opening, not added to: after 500 for 30 seconds, 50
    // seconds gives 300 and not 800.
    EXPECT_EQ(gameWin::levelscore, c.points) << c.seconds;
    EXPECT_EQ(w->_totalSecs, std::abs(c.seconds));
  }
  EXPECT_EQ(gameWin::unlocklevel, 4) << "the level after level 3";
  EXPECT_TRUE(gameWin::levelcomplete);
  // The level counts as complete in the statics only; neither points nor an unlocked level reach
  // the saved data.
  EXPECT_EQ(PlayerPrefs::GetInt(GameEnums::Score), 1234);
  EXPECT_FALSE(PlayerPrefs::HasKey(GameEnums::TotalUnlockedLevs));
  bool scoreLine = false;
  // The list holds what the last opening drew, and the label's top is 720 / 1.55, about 464.5.
  for (const GuiDrawCommand& c : state().gui.drawList())
    if (c.kind == GuiDrawCommand::Label && c.text == "Your Score 1234") {
      scoreLine = true;
      EXPECT_EQ(c.rect, (Rect{512, 720 / 1.55f, 100, 50}));
      EXPECT_EQ(c.style.fontSize, 25);
    }
  EXPECT_TRUE(scoreLine);
}

TEST_F(LegacyWin, RetryRidesTheLevelFromItsStart) {
  for (const char* how : {"tap", "R", "Return"}) {
    // A retry clears both save points, so they are set again for each way of asking; otherwise the
    // later rounds would prove nothing.
    camer::savePoint1 = camer::savePoint2 = true;
    open(40, 3);
    std::string(how) == "tap" ? tapImage("resetbutton") : pressKey(how);
    EXPECT_EQ(scene(), "TraxLevel-3") << how;
    EXPECT_FALSE(camer::savePoint1) << how;
    EXPECT_FALSE(camer::savePoint2) << how;
  }
  // With an empty level name there is no scene to load, so the tap must leave the screen as it is.
  camer::LevelName.clear();
  open(40, 3);
  tapImage("resetbutton");
  EXPECT_EQ(scene(), "LegacyWin") << "no level played yet: nothing to retry";
}

TEST_F(LegacyWin, HomeLeadsToTheOlderMenuAndTheRestOnlyLogsOrDoesNothing) {
  open(40, 3);
  Debug::ClearLog();
  tapImage("Moregames");
  EXPECT_EQ(Debug::Count("More Games"), 1);
  // Taken before the taps, to show that tapping the share image neither moves nor resizes it.
  const Rect before = image("ShareonFB")->screenRect();
  tapImage("ShareonFB");
  tapImage("Google");
  EXPECT_EQ(scene(), "LegacyWin");
  EXPECT_EQ(image("ShareonFB")->screenRect(), before);
  tapImage("Homebutton");
  EXPECT_EQ(scene(), "Menu");
  for (const char* k : {"Escape", "GamepadB"}) {
    // The key before has already left for the menu, so the screen is opened afresh. It is not
    // settled: the keys must work during the entrance as well.
    open(40);
    pressKey(k);
    EXPECT_EQ(scene(), "Menu") << k;
  }
}

}  // namespace
}  // namespace gametest
