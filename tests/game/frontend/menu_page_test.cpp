// The menu scene "MenuNew" as shipped: its start, the tap table, page transitions,
// level and bike paging, the hand-over to the ride, keys and the quit question, and
// its layout at three screen shapes. Levels are stand-in scenes here; the walk into
// a real ride is in the scenario tests.

#include "game/frontend/menu_page.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <thread>

#include "engine/application.h"
#include "engine/camera.h"
#include "engine/debug.h"
#include "engine/gui.h"
#include "engine/player_prefs.h"
#include "engine/routine.h"
#include "engine/scene_manager.h"
#include "engine/screen_image.h"
#include "engine/settings.h"
#include "engine/transform.h"
#include "game/audio/mute.h"
#include "game/frontend/loading.h"
#include "game/frontend/selected_bike_data.h"
#include "game/game_test_fixture.h"
#include "game/results/level_complete.h"
#include "game/ride/camer.h"
#include "game/ride/destination_check.h"
#include "game/services/ad_overlay.h"
#include "game/state/game_enums.h"

namespace gametest {
namespace {

using namespace engine;

// Drives the menu as a player would: the tests tap at screen positions or press keys, let game
// time pass with advance(), and read the result from the page's fields, the images, the log and
// the statics that carry a choice to the next scene. The waits matter, since a page that is still
// coming in does not answer yet.
class Menu : public GameTest {
 protected:
  // A level needs just one object here, as the tests check which scene was loaded and not what is
  // in it. The results scene is the real one, because a test presses its NEXT.
  std::map<std::string, std::string> extraScenes() override {
    std::map<std::string, std::string> m;
    for (const char* n : {"TraxLevel-1", "TraxLevel-2", "TraxLevel-5"})
      m[n] = R"({"objects": [{"name": "level"}]})";
    // The path starts at the parent of the test directory. A missing file would give an empty
    // scene text here rather than an error.
    std::ifstream real(std::filesystem::path(STUNTBIKE_TEST_DIR).parent_path() /
                       "assets/scenes/LevelComplete.json");
    std::stringstream ss;
    ss << real.rdbuf();
    m["LevelComplete"] = ss.str();
    return m;
  }
  void SetUp() override {
    GameTest::SetUp();
    // These statics outlive a scene and a test, so a bike or flag left by an earlier test would
    // change how the menu opens.
    selectedBikeData::selectedbike.clear();
    selectedBikeData::cameFromLevelCompeter = false;
    Screen::setSize(1280, 720);
  }
  void TearDown() override {
    // The layout test changes the screen size, which must not carry over to the next test.
    Screen::setSize(1280, 720);
    GameTest::TearDown();
  }
  // Opens the menu and waits until the main page's buttons have come in.
  void openMenu() {
    loadNamed("MenuNew");
    advance(2.2);
  }
  MenuPage& page() { return *obj("MenuPage")->GetComponent<MenuPage>(); }
  // A missing image fails the test but the test goes on, so the null result has to be checked
  // before use. An image that is not active counts as missing.
  ScreenImage* image(const std::string& name) {
    ScreenImage* img = ScreenImage::FindActive(name);
    EXPECT_NE(img, nullptr) << name;
    return img;
  }
  // Taps a point, not an object: whatever else lies under the centre of the image is tested for
  // the same tap. Some tests below rely on it.
  void tap(const std::string& name) {
    if (ScreenImage* img = image(name)) tapAt(img->screenRect().center());
  }
  // A missing image gives -1, which no real alpha equals.
  float alpha(const std::string& name) { return image(name) ? image(name)->color.a : -1; }
  std::string texture(const std::string& name) {
    ScreenImage* img = image(name);
    return img && img->texture ? img->texture->name : std::string();
  }
  // Main page → level page → (level `n` on page `lvlPage`) → bike page answering.
  void toBikePage(int n = 1) {
    openMenu();
    tap("Menubtn");
    advance(2.5);
    // There are three levels to a page, so level n is on page (n + 2) / 3 in whole numbers: level
    // 3 gives 5 / 3 = 1 and no turn, level 4 gives 6 / 3 = 2 and one turn. The 1.3 s wait outlasts
    // the time in which the arrow ignores taps.
    for (int p = 1; p < (n + 2) / 3; ++p) {
      tap("Lvlselectionrightarow");
      advance(1.3);
    }
    tap("Lvlselectionlvl" + std::to_string(n));
    advance(2.1);
    ASSERT_TRUE(page().upgradeactive);
  }
};

TEST_F(Menu, AFirstRunWritesTheDefaultsAndShowsTheMainPageALaterRunKeepsItsValues) {
  // Both are set beforehand, so the check below shows that opening the menu clears them.
  camer::savePoint1 = camer::savePoint2 = true;
  openMenu();
  EXPECT_EQ(PlayerPrefs::GetInt(GameEnums::TotalUnlockedLevs), 1);
  EXPECT_EQ(PlayerPrefs::GetString(GameEnums::Bike2UnLocked), "false");
  EXPECT_FALSE(camer::savePoint1 || camer::savePoint2) << "a ride chosen here starts at the level's start";
  EXPECT_TRUE(page().menuactive);
  EXPECT_FALSE(page().lvlselectionactive);
  EXPECT_EQ(ScreenImage::FindActive("Lvlselectionlvl1"), nullptr) << "the level panel is hidden";
  EXPECT_NEAR(obj("Menubtn")->transform()->position().x, 0.88f, 1e-3);
  EXPECT_EQ(page().focusedButton(), "Menubtn");

  // Values other than the defaults: if the start wrote its defaults each time, the second opening
  // would put back 1 and "false".
  PlayerPrefs::SetInt(GameEnums::TotalUnlockedLevs, 7);
  PlayerPrefs::SetString(GameEnums::Bike2UnLocked, "true");
  openMenu();
  EXPECT_EQ(PlayerPrefs::GetInt(GameEnums::TotalUnlockedLevs), 7);
  EXPECT_EQ(PlayerPrefs::GetString(GameEnums::Bike2UnLocked), "true");
}

TEST_F(Menu, PlayLevelOneBikeOneHandsBothToTheLoadingSceneWhichLoadsTheLevel) {
  toBikePage(1);
  EXPECT_EQ(Loading::levelName, "TraxLevel-1");
  EXPECT_FALSE(logged("no ad for \"levelselection\"")) << "level 1 asks for no ad";
  EXPECT_EQ(ScreenImage::FindActive("Lvlselectionlvl1"), nullptr)
      << "the level panel went when the bike page answered";
  // Choosing the level has already set Loading::levelName; PLAY adds the bike and starts the
  // loading scene, which then loads the level by that name.
  tap("Ugplaybtn");
  EXPECT_EQ(selectedBikeData::selectedbike, "Playerbike1");
  EXPECT_TRUE(logged("1playbtn"));
  EXPECT_TRUE(logged("no ad for \"busselection\""));
  frames(2);
  EXPECT_EQ(scene(), "TraxLevel-1");
}

TEST_F(Menu, ComingFromALevelCompleteOpensTheLevelPageAndTheFlagLastsUntilALevelIsChosen) {
  // Two unlocked levels put both kinds of icon on the first page: level 2 shows its picture and
  // level 3 its lock.
  PlayerPrefs::SetInt(GameEnums::TotalUnlockedLevs, 2);
  selectedBikeData::cameFromLevelCompeter = true;
  openMenu();
  EXPECT_FALSE(page().menuactive);
  EXPECT_TRUE(page().lvlselectionactive);
  EXPECT_EQ(texture("Lvlselectionlvl2"), "LEVELS/02");
  EXPECT_EQ(texture("Lvlselectionlvl3"), "LEVELS/LOCK3");
  EXPECT_NEAR(obj("MoreGamesRig/MoreGamesCamera")->transform()->localPosition().x, -30, 1e-4)
      << "the strip stays out of view";
  // Opening the page does not use up the flag; it is cleared by the tap on a level below.
  EXPECT_TRUE(selectedBikeData::cameFromLevelCompeter);
  EXPECT_EQ(page().focusedButton(), "Lvlselectionlvl1");
  tap("Lvlselectionlvl2");
  EXPECT_EQ(Loading::levelName, "TraxLevel-2");
  EXPECT_TRUE(logged("no ad for \"levelselection\""));
  EXPECT_FALSE(selectedBikeData::cameFromLevelCompeter);
}

TEST_F(Menu, NextOnTheResultsOfLevelOneOpensTheLevelPageWithLevelTwoUnlocked) {
  // Stands in for the ride: these are the values that the results scene finds when level 1 has
  // been finished.
  destinationCheck::levelName = camer::LevelName = "TraxLevel-1";
  camer::currentlevel = 1;
  destinationCheck::totalSeconds = -20;
  loadNamed("LevelComplete");
  advance(1.5);
  pressKey("Return");
  frames(3);
  ASSERT_EQ(scene(), "MenuNew");
  advance(2.5);
  EXPECT_TRUE(page().lvlselectionactive);
  EXPECT_FALSE(page().menuactive);
  EXPECT_EQ(texture("Lvlselectionlvl2"), "LEVELS/02");
  // 0.5 is the alpha of a button shown in full in this menu; a dimmed one has 0.1.
  EXPECT_NEAR(alpha("Lvlselectionlvl2"), 0.5f, 1e-3);
  tap("Lvlselectionlvl2");
  EXPECT_EQ(Loading::levelName, "TraxLevel-2");
  // The statics set here and by the results scene are put back, so that the next menu opens as if
  // no level had been finished.
  LevelComplete::nextLevel.clear();
  LevelComplete::unlocklevel = 0;
  destinationCheck::levelName.clear();
  camer::LevelName.clear();
  camer::currentlevel = 0;
}

TEST_F(Menu, LevelIconsAnswerOnlyOnTheirPageWhenUnlockedAndArrowsTurnOnePagePerLock) {
  // With four levels open, the second page has one unlocked icon, level 4, followed by the locked
  // levels 5 and 6.
  PlayerPrefs::SetInt(GameEnums::TotalUnlockedLevs, 4);
  openMenu();
  tap("Menubtn");
  advance(2.5);
  tap("Lvlselectionrightarow");
  EXPECT_EQ(texture("Lvldots"), "Dots/dot2");
  // 0.3 s here and 1.0 s after the ignored tap make 1.3 s since the first one, enough for its turn
  // to finish. A second turn would have made lvlcount 3.
  advance(0.3);
  tap("Lvlselectionrightarow");  // within 1.2 s: ignored
  advance(1.0);
  EXPECT_EQ(page().lvlcount, 2);
  EXPECT_TRUE(logged("2lvlcount++++"));
  EXPECT_EQ(texture("Lvldots"), "Dots/dot2");
  tap("Lvlselectionlvl5");  // its page, count 4: nothing
  EXPECT_TRUE(page().lvlselectionactive);
  EXPECT_EQ(Loading::levelName, "");
  // Changed while the page is showing: the tap reads the stored count at that moment, so level 5
  // opens without a reload.
  PlayerPrefs::SetInt(GameEnums::TotalUnlockedLevs, 5);
  tap("Lvlselectionlvl5");
  EXPECT_EQ(Loading::levelName, "TraxLevel-5");
  EXPECT_TRUE(logged("no ad for \"levelselection\""));
  EXPECT_FALSE(page().lvlselectionactive);
}

TEST_F(Menu, LevelOnesRowLogsOnEveryPageButChoosesOnlyOnPageOne) {
  openMenu();
  tap("Menubtn");
  advance(2.5);
  tap("Lvlselectionrightarow");
  advance(1.3);
  tap("Lvlselectionlvl4");  // level 4 is locked; level 1's icon lies beneath, faded out
  // The row writes its line before it looks at the page number, so the line alone does not mean
  // that a level was chosen.
  EXPECT_TRUE(logged("Level1btn"));
  EXPECT_EQ(Loading::levelName, "");
  EXPECT_TRUE(page().lvlselectionactive);
}

TEST_F(Menu, OnPageOneTheSharedSlotChoosesLevelTwoNeverLevelFive) {
  // Level 5 is unlocked too, so its lock cannot be what keeps it from being chosen; the page
  // number has to decide.
  PlayerPrefs::SetInt(GameEnums::TotalUnlockedLevs, 5);
  openMenu();
  tap("Menubtn");
  advance(2.5);
  tap("Lvlselectionlvl5");  // level 5's icon lies under level 2's, faded out
  EXPECT_EQ(Loading::levelName, "TraxLevel-2");
}

TEST_F(Menu, TheLeftArrowOnPageOnePlaysItsSoundAndTurnsNothing) {
  openMenu();
  tap("Menubtn");
  advance(2.5);
  tap("Lvlselectionleftarow");
  advance(1.3);
  EXPECT_EQ(page().lvlcount, 1);
  EXPECT_EQ(texture("Lvldots"), "Dots/dot1");
  // On the first page the arrow is drawn dimmed, since there is no page before it.
  EXPECT_NEAR(alpha("Lvlselectionleftarow"), 0.1f, 1e-3);
  tap("Lvlselectionmgbtn");  // like every more-games button, it asks for the developer page
  EXPECT_TRUE(logged("the developer page stays closed"));
}

TEST_F(Menu, BikeTwoAtCountTwoShowsTheHintAndADimmedPlayThatDoesNothing) {
  // Two unlocked levels are not enough for bike 2, and its key is still at the default "false".
  PlayerPrefs::SetInt(GameEnums::TotalUnlockedLevs, 2);
  toBikePage(1);
  tap("Ugnextbtn");
  advance(1.1);
  EXPECT_EQ(page().bikecount, 2);
  EXPECT_NEAR(alpha("Ugplaybtn"), 0.1f, 1e-3);
  EXPECT_NEAR(alpha("Ugbiketounlock"), 0.5f, 1e-3);
  EXPECT_EQ(texture("Ugbiketounlock"), "Details/SHARE ON FB UNLK");
  EXPECT_EQ(texture("Ugbikedetails"), "Details/BD02");
  EXPECT_TRUE(obj("MenuPage/UpgradePanel/Bikes/ugbike2")->activeSelf());
  // The lookup finds the model of the bike now on show and no longer finds the one before it.
  EXPECT_EQ(obj("MenuPage/UpgradePanel/Bikes/ugbike1"), nullptr);
  tap("Ugplaybtn");
  EXPECT_EQ(selectedBikeData::selectedbike, "");
  EXPECT_EQ(scene(), "MenuNew");
  EXPECT_EQ(page().focusedButton(), "Ugnextbtn") << "the focus never rests on a dimmed button";
}

TEST_F(Menu, BikeTwoUnlockedPlaysAfterOneSecondAndWithinItThePreviousBikePlays) {
  PlayerPrefs::SetInt(GameEnums::TotalUnlockedLevs, 3);
  PlayerPrefs::SetString(GameEnums::Bike2UnLocked, "true");
  toBikePage(1);
  tap("Ugnextbtn");
  // bikecount changes about a second after the arrow is tapped, while PLAY goes on answering in
  // between.
  advance(0.5);
  tap("Ugplaybtn");  // bikecount still names bike 1
  EXPECT_EQ(selectedBikeData::selectedbike, "Playerbike1");

  // Emptied so that the bike chosen in the first half cannot be taken for the result of the
  // second.
  selectedBikeData::selectedbike.clear();
  toBikePage(1);
  tap("Ugnextbtn");
  advance(1.1);
  EXPECT_NEAR(alpha("Ugplaybtn"), 0.5f, 1e-3);
  tap("Ugplaybtn");
  EXPECT_EQ(selectedBikeData::selectedbike, "Playerbike2");
}

TEST_F(Menu, BikeEightDimsItsNextArrowWhichNoLongerAnswersAndBackFromThreeReadsTheKey) {
  PlayerPrefs::SetInt(GameEnums::TotalUnlockedLevs, 15);
  toBikePage(1);
  // Seven taps lead from bike 1 to bike 8, each followed by a wait of more than a second so that
  // the next one is accepted.
  for (int k = 2; k <= 8; ++k) {
    tap("Ugnextbtn");
    advance(1.1);
  }
  ASSERT_EQ(page().bikecount, 8);
  EXPECT_NEAR(alpha("Ugnextbtn"), 0.1f, 1e-3);
  // The dimmed arrow neither goes past the last bike nor starts again at the first.
  tap("Ugnextbtn");
  advance(1.1);
  EXPECT_EQ(page().bikecount, 8);
  for (int k = 7; k >= 2; --k) {
    tap("Ugprevbtn");
    advance(1.1);
  }
  ASSERT_EQ(page().bikecount, 2);
  // the backward rule reads bike 2's key ("false" since the first run), not the count of 15
  EXPECT_NEAR(alpha("Ugplaybtn"), 0.1f, 1e-3);
  tap("Ugprevbtn");
  advance(1.1);
  EXPECT_EQ(page().bikecount, 1);
  EXPECT_NEAR(alpha("Ugprevbtn"), 0.1f, 1e-3);
  // The same at the other end: the count stays at 1.
  tap("Ugprevbtn");
  advance(1.1);
  EXPECT_EQ(page().bikecount, 1);
}

TEST_F(Menu, ALevelChosenJustAfterTheBikePagesBackKeepsTheBikePage) {
  toBikePage(1);
  tap("Ugbackbtn");
  // The level page answers at once after BACK, while the bike page is still on its way out. That
  // is what lets the next tap choose a level so early.
  EXPECT_TRUE(page().lvlselectionactive);
  advance(0.2);
  tap("Lvlselectionlvl1");
  // Long enough for both the exit that BACK started and the new entrance to finish. The earlier
  // exit must not hide the page that has been opened again.
  advance(2.2);
  EXPECT_TRUE(page().upgradeactive);
  EXPECT_NE(ScreenImage::FindActive("Ugplaybtn"), nullptr) << "the bike page is still shown";
  EXPECT_NEAR(alpha("Ugplaybtn"), 0.5f, 1e-3);
}

TEST_F(Menu, BackToTheBikePageShowsThatBikesPlayButtonAgain) {
  PlayerPrefs::SetInt(GameEnums::TotalUnlockedLevs, 3);
  PlayerPrefs::SetString(GameEnums::Bike2UnLocked, "true");
  toBikePage(1);
  tap("Ugnextbtn");
  advance(1.1);
  tap("Ugbackbtn");
  advance(1);
  tap("Lvlselectionlvl1");
  advance(2.2);
  // Going back and choosing a level again does not reset the bike, so the page returns with bike 2
  // and has to show the PLAY button for that one.
  EXPECT_EQ(page().bikecount, 2);
  EXPECT_NEAR(alpha("Ugplaybtn"), 0.5f, 1e-3) << "never invisible but live";
}

TEST_F(Menu, EveryTapOnTheMuteImageTogglesOnceOnEveryPage) {
  openMenu();
  tap("Mutetex");
  EXPECT_TRUE(mute::mute1);
  // Exactly one line: if two rows tested the same image, a tap would mute and unmute at once and
  // seem to do nothing.
  EXPECT_EQ(Debug::Count("Mute clicked"), 1);
  EXPECT_EQ(texture("Mutetex"), "buttons/sound_off");
  tap("Menubtn");
  advance(2.5);
  // The same image on another page, where other rows are being tested, must still toggle once.
  tap("Mutetex");
  EXPECT_FALSE(mute::mute1);
  EXPECT_EQ(Debug::Count("Mute clicked"), 1);
  EXPECT_EQ(Debug::Count("unMute clicked"), 1);
}

TEST_F(Menu, TransitionsEndWhereTheirTweensLeaveThem) {
  openMenu();
  tap("Menubtn");
  // The patches have arrived by 0.6 s, the camera half a second later, so the two are checked at
  // different times.
  advance(0.6);
  EXPECT_NEAR(obj("MenutopPatch")->transform()->position().y, 3, 1e-3);
  EXPECT_NEAR(obj("MenudownPatch")->transform()->position().y, -3, 1e-3);
  advance(0.5);
  // The camera's goal is read from the marker object, so moving the marker in the scene does not
  // break the test.
  const float mark = obj("lvlselectioncamposs")->transform()->position().z;
  EXPECT_NEAR(obj("Main Camera")->transform()->position().z, mark, 1e-3);
  // back: nothing answers for 1 s, then the main page comes back with the title left at scale 50
  advance(1.5);
  tap("Lvlselectionoptionsbtn");
  // Between the two pages neither is active, so a tap in that second reaches no page.
  EXPECT_FALSE(page().menuactive || page().lvlselectionactive);
  advance(1.1);
  EXPECT_TRUE(page().menuactive);
  advance(2);
  EXPECT_NEAR(obj("MenuVelkoraTitle")->transform()->localScale().x, 50, 1e-3);
  EXPECT_NEAR(alpha("MenuBlackPatch"), 1, 1e-3);
  EXPECT_NEAR(alpha("Menu3DTitle"), 0.5f, 1e-3);
  EXPECT_NEAR(obj("Main Camera")->transform()->position().z, obj("maincamposs")->transform()->position().z,
              1e-3);
}

TEST_F(Menu, TheSettingsOverlayAnswersAfterTwoSecondsAndTheMainPageThroughout) {
  openMenu();
  // Muted before the overlay opens, so its sound button has something other than the default to
  // show.
  tap("Mutetex");
  tap("settingbtn");
  EXPECT_EQ(texture("Optionssoundbtn"), "buttons/sound_off") << "it opens showing the sound state";
  // The main page's image still answers under the overlay and turns the sound on again. The
  // overlay's button later mutes it once more, which is why mute1 is true there.
  tap("Mutetex");
  EXPECT_TRUE(logged("Settingsbtn"));
  advance(1);
  // One second after opening is too early and the tap is dropped. With the 1.2 s that follow, the
  // overlay has passed its two seconds.
  tap("Optionsclosebtn");
  EXPECT_FALSE(logged("Settingshomebtn"));
  advance(1.2);
  EXPECT_TRUE(page().settingsactive);
  EXPECT_EQ(page().focusedButton(), "Optionsclosebtn");
  tap("Optionssoundbtn");
  EXPECT_TRUE(mute::mute1) << "the overlay's sound button toggles too";
  EXPECT_EQ(texture("Optionssoundbtn"), "buttons/sound_off");
  tap("Optionsclosebtn");
  EXPECT_TRUE(logged("Settingshomebtn"));
  advance(1);
  tap("settingbtn");  // a second opening brings the box back
  advance(1);
  EXPECT_NEAR(alpha("Optionsbgbox"), 0.5f, 1e-3);
}

TEST_F(Menu, AMissingImageFailsOnlyItsOwnRowWithOneLine) {
  openMenu();
  // An inactive object cannot be found as a screen image, which makes the row that tests it fail.
  obj("settingbtn")->SetActive(false);
  Debug::ClearLog();
  tap("Menubtn");
  // A single line for the one tap, and not a line for every row or frame.
  EXPECT_EQ(Debug::Count("menu: no screen image \"settingbtn\" to tap"), 1);
  EXPECT_TRUE(page().lvlselectionactive) << "the rows after it still ran";
}

TEST_F(Menu, KeysWalkTheFrontEndAndEscapeOnTheMainPageAsksBeforeQuitting) {
  openMenu();
  pressKey("Down");
  EXPECT_EQ(page().focusedButton(), "settingbtn");
  pressKey("Up");
  EXPECT_EQ(page().focusedButton(), "Menubtn");
  pressKey("Escape");
  ASSERT_TRUE(page().askingToQuit());
  // Without the question this tap would open the level page; menuactive shows that it did not.
  tap("Menubtn");  // the question is modal
  EXPECT_TRUE(page().menuactive);
  // A second Escape answers the question with staying.
  pressKey("Escape");
  EXPECT_FALSE(page().askingToQuit());
  EXPECT_FALSE(Application::isQuitting());

  pressKey("Return");
  EXPECT_TRUE(page().lvlselectionactive);
  advance(2.5);
  EXPECT_EQ(page().focusedButton(), "Lvlselectionlvl1");
  pressKey("Right");
  EXPECT_EQ(page().focusedButton(), "Lvlselectionrightarow") << "locked icons are skipped";
  pressKey("Return");
  advance(1.3);
  EXPECT_EQ(page().lvlcount, 2);
  pressKey("Escape");
  EXPECT_FALSE(page().lvlselectionactive);
  // Time for the exit of the level page and the return of the main page, which must be active
  // before Escape can ask again.
  advance(3.5);
  EXPECT_TRUE(page().menuactive);
  pressKey("Escape");
  pressKey("Return");
  EXPECT_FALSE(Application::isQuitting()) << "the question opens on STAY";
  EXPECT_FALSE(page().askingToQuit());
  pressKey("Escape");
  // Moves from STAY to the other answer, so quitting takes a deliberate step before Return.
  pressKey("Left");
  pressKey("Return");
  EXPECT_TRUE(Application::isQuitting());
}

// NEXT on the results leaves the level page's focus on the level after the one finished, turning
// pages with the right arrow's own operation; an Enter pressed on the way is kept for it.
TEST_F(Menu, NextFocusesTheLevelAfterTheOneFinishedAndKeepsAnEnterPressedOnTheWay) {
  // The level that was finished, and whether Enter is pressed before the focus has arrived.
  struct Case {
    int finished;
    bool earlyEnter;
  };
  // The next levels are 2, 8 and 14, on pages 1, 3 and 5, so the menu has to turn no page, two
  // pages and four pages.
  for (Case c : {Case{1, false}, Case{7, true}, Case{13, true}}) {
    SCOPED_TRACE(c.finished);
    const int next = c.finished + 1;
    PlayerPrefs::SetInt(GameEnums::TotalUnlockedLevs, next);
    // Tells the menu which level was finished; together with the flag below it decides where the
    // focus goes.
    LevelComplete::unlocklevel = c.finished;
    selectedBikeData::cameFromLevelCompeter = true;
    Loading::levelName.clear();
    loadNamed("MenuNew");
    advance(0.5);
    if (c.earlyEnter) pressKey("Return");
    EXPECT_EQ(Loading::levelName, "") << "nothing is chosen before the focus is there";
    // Pages to turn, starting at page 1: level 8 gives (8 + 2) / 3 - 1 = 2 and level 14 gives 16 /
    // 3 - 1 = 4.
    const int turns = (next + 2) / 3 - 1;
    // The page's entrance, then about 1.25 s for each turn: 2.2 s for level 2 and 2.2 + 2.5 = 4.7
    // s for level 8.
    advance(2.2 + 1.25 * turns);
    EXPECT_EQ(page().lvlcount, (next + 2) / 3);
    EXPECT_EQ(linesWith("lvlcount++++"), turns) << "each page turned by the right arrow's operation";
    // With an early Enter the level has been chosen by now, so there is no focus left to check and
    // no key to press.
    if (!c.earlyEnter) {
      EXPECT_EQ(page().focusedButton(), "Lvlselectionlvl" + std::to_string(next));
      pressKey("Return");
    }
    EXPECT_EQ(Loading::levelName, "TraxLevel-" + std::to_string(next));
    // Each case counts its own page turns.
    Debug::ClearLog();
  }
  // Back before the focus got there: the main page shows its own focus, and nothing follows.
  PlayerPrefs::SetInt(GameEnums::TotalUnlockedLevs, 8);
  LevelComplete::unlocklevel = 7;
  selectedBikeData::cameFromLevelCompeter = true;
  loadNamed("MenuNew");
  advance(0.5);
  // Leaves while the walk to level 8 is still pending, two pages away.
  pressKey("Escape");
  advance(5);
  EXPECT_TRUE(page().menuactive);
  EXPECT_EQ(page().focusedButton(), "Menubtn");
  int bars = 0;
  // The frame is drawn as four bars with this texture, one for each side; the comparison adds 1
  // for every bar found.
  for (const GuiDrawCommand& c : state().gui.drawList()) bars += c.texture == "menu/focus";
  EXPECT_EQ(bars, 4) << "the main page's frame is drawn";
  EXPECT_EQ(linesWith("lvlcount++++"), 0) << "no page turned once the level page was left";
  LevelComplete::unlocklevel = 0;
}

TEST_F(Menu, EnterDuringAnEntranceIsKeptUntilThePageAnswers) {
  openMenu();
  tap("Menubtn");
  advance(2.5);
  tap("Lvlselectionlvl1");
  // 0.5 s here and 1.6 s after the key make 2.1 s, just past the time the page needs before it
  // answers.
  advance(0.5);
  pressKey("Return");  // the bike page is still coming in
  EXPECT_EQ(selectedBikeData::selectedbike, "");
  advance(1.6);
  EXPECT_EQ(selectedBikeData::selectedbike, "Playerbike1") << "the kept Enter pressed PLAY";

  openMenu();
  tap("settingbtn");
  advance(0.5);
  pressKey("Return");
  EXPECT_FALSE(logged("Settingshomebtn"));
  advance(1.6);
  EXPECT_TRUE(logged("Settingshomebtn")) << "the kept Enter pressed the overlay's focused close button";

  // Removes the line written by the second part, which the last check would otherwise find.
  Debug::ClearLog();
  openMenu();
  tap("settingbtn");
  advance(0.5);
  pressKey("Return");
  // Escape comes after Return, so the key being kept at that moment is the one it has to cancel.
  pressKey("Escape");  // a way back drops the kept Enter
  advance(1.6);
  EXPECT_FALSE(logged("Settingshomebtn"));
}

// Left and Right stay in the bike page's rows (PREVIOUS, NEXT, PLAY; BACK, MORE GAMES), skipping dimmed
// buttons, so MORE GAMES is reached only by Right from BACK.
TEST_F(Menu, TheBikePagesFocusKeepsMoreGamesLast) {
  // `unlocked` is the level count that decides which bikes can be ridden, and `bike` the one to
  // page to before the keys are tried.
  struct Case {
    int unlocked, bike;
    std::string start;
    std::vector<std::pair<const char*, const char*>> moves;  // key, focus after it
  };
  // In the first case bike 1 is shown, so PREVIOUS is dimmed: the first Left goes from PLAY to
  // NEXT and the second stays there. Right from BACK reaches MORE GAMES, and Up leads back to the
  // row above.
  const std::vector<Case> cases = {
      {1,
       1,
       "Ugplaybtn",
       {{"Right", "Ugplaybtn"},
        {"Left", "Ugnextbtn"},
        {"Left", "Ugnextbtn"},
        {"Down", "Ugbackbtn"},
        {"Right", "Ugmgbtn"},
        {"Right", "Ugmgbtn"},
        {"Up", "Ugplaybtn"}}},
      // bike 2 locked: PLAY is dimmed, and Right from NEXT goes nowhere rather than to MORE GAMES
      {2, 2, "Ugnextbtn", {{"Right", "Ugnextbtn"}, {"Down", "Ugbackbtn"}, {"Left", "Ugbackbtn"}}},
      // the last bike: NEXT is dimmed, so the focus it had went to PLAY beside it
      {15, 8, "Ugplaybtn", {{"Right", "Ugplaybtn"}, {"Left", "Ugprevbtn"}, {"Down", "Ugbackbtn"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bike);
    PlayerPrefs::SetInt(GameEnums::TotalUnlockedLevs, c.unlocked);
    toBikePage(1);
    // Bike 1 needs no tap, bike 2 one and bike 8 seven.
    for (int k = 2; k <= c.bike; ++k) {
      tap("Ugnextbtn");
      advance(1.1);
    }
    advance(0.5);
    ASSERT_EQ(page().bikecount, c.bike);
    // Nothing but taps has happened so far, so this is where the page itself puts the focus when a
    // button dims.
    EXPECT_EQ(page().focusedButton(), c.start);
    for (const auto& [key, want] : c.moves) {
      pressKey(key);
      EXPECT_EQ(page().focusedButton(), want) << "after " << key;
    }
  }
}

TEST_F(Menu, NoFocusFrameOverACard) {
  auto frameBars = [&] {
    int n = 0;
    for (const GuiDrawCommand& c : state().gui.drawList()) n += c.texture == "menu/focus";
    return n;
  };
  openMenu();
  // The frame is known to be there before the card opens, so a count of 0 afterwards is due to the
  // card.
  EXPECT_EQ(frameBars(), 4);
  ASSERT_TRUE(AdOverlay::get()->show(AdOverlay::Card::Interstitial, {}));
  frames(2);
  EXPECT_EQ(frameBars(), 0);
}

TEST_F(Menu, TheStickMovesTheFocusOncePerPush) {
  openMenu();
  state().input.setGamepadAxis("Vertical", -1);
  // Held for three frames, the stick still moves the focus a single step.
  frames(3);
  EXPECT_EQ(page().focusedButton(), "settingbtn");
  // The stick has to be seen at rest for a frame before another push counts.
  state().input.setGamepadAxis("Vertical", 0);
  frames(1);
  state().input.setGamepadAxis("Vertical", -1);
  frames(1);
  EXPECT_EQ(page().focusedButton(), "mgbtn");
  // Leaves the axis at rest, so no push is still held when the test ends.
  state().input.setGamepadAxis("Vertical", 0);
  frames(1);
}

TEST_F(Menu, WithNoFeedServerTheIconKeepsTheScenesPictureAndOneLineIsLogged) {
  // Points the feed at a local port where no server is expected and shortens the wait for a
  // connection. Both have to be set before the menu loads, since the loader may read them as soon
  // as it starts.
  ASSERT_TRUE(Settings::Override("moregames.host=127.0.0.1:1").ok());
  ASSERT_TRUE(Settings::Override("moregames.connectTimeoutSeconds=1").ok());
  openMenu();
  tap("Menubtn");  // the band with the icon comes with the level page
  auto* loader = static_cast<Behaviour*>(obj("MoreGamesIcon")->GetComponent("loadMoreGames"));
  ASSERT_NE(loader, nullptr);
  // A connection fails in real time, which advance() does not provide, so the loop runs frames
  // against the wall clock. The limit of ten seconds keeps a loader that hangs from hanging the
  // test.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (RunningCoroutines(loader) > 0 && std::chrono::steady_clock::now() < deadline) {
    frames(1);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  // Tells a loader that has not finished from one that finished with the wrong result.
  ASSERT_EQ(RunningCoroutines(loader), 0);
  EXPECT_EQ(texture("MoreGamesIcon"), "promo/icon_placeholder");
  int errors = 0;
  // rfind from position 0 matches at the start of the line and nowhere else.
  for (const auto& l : Debug::Lines()) errors += l.text.rfind("ERROR:", 0) == 0;
  EXPECT_EQ(errors, 1);
}

TEST_F(Menu, ImagesScaledFromBelowZeroStillDrawAndTakeTaps) {
  openMenu();
  tap("settingbtn");
  // A few frames in, while the scale is still below zero.
  frames(4);
  const Rect r = image("Optionstext")->screenRect();
  EXPECT_LT(r.width, 0) << "scaled from -0.9 of the screen, the text is turned inside out for a moment";
  // With a negative width xMax lies left of xMin, so Contains must accept the edges in either
  // order for the image to take a tap.
  EXPECT_TRUE(r.Contains(r.center()));
  tapAt(r.center());  // nothing answers there; the tap must simply pass
  advance(1);
  // When the tween is over the width is positive again.
  EXPECT_GT(image("Optionstext")->screenRect().width, 0);
}

// The play button shares a tap with the level page's rows (the tap that opens the page tests them
// too): at every screen shape it must lie clear of every level-page button, and every page must fit.
TEST_F(Menu, LayoutsKeepButtonsApartAndOnScreenAtThreeShapes) {
  struct Shape {
    int w, h;
  };
  // A common wide screen at about 1.78 to 1, an older one at 1.33 and a very wide one at 2.33.
  for (Shape s : {Shape{1280, 720}, Shape{1024, 768}, Shape{2520, 1080}}) {
    SCOPED_TRACE(std::to_string(s.w) + "x" + std::to_string(s.h));
    Screen::setSize(s.w, s.h);
    PlayerPrefs::SetInt(GameEnums::TotalUnlockedLevs, 15);
    openMenu();
    // Measured while the main page is showing, because the image can no longer be looked up once
    // it is inactive.
    const Rect play = image("Menubtn")->screenRect();
    tap("Menubtn");
    advance(2.5);
    // Strict comparisons: two buttons that merely share an edge do not meet.
    auto meets = [](Rect a, Rect b) {
      return a.xMin() < b.xMax() && b.xMin() < a.xMax() && a.yMin() < b.yMax() && b.yMin() < a.yMax();
    };
    // One pixel of slack on each side absorbs rounding in the layout.
    auto onScreen = [&](Rect r) {
      return r.xMin() >= -1 && r.yMin() >= -1 && r.xMax() <= s.w + 1 && r.yMax() <= s.h + 1;
    };
    std::vector<std::string> levelButtons = {"Lvlselectionoptionsbtn", "Lvlselectionmgbtn",
                                             "Lvlselectionleftarow", "Lvlselectionrightarow"};
    // The icons of the pages not showing are faded out but still active, so all fifteen can be
    // looked up and can take a tap.
    for (int n = 1; n <= 15; ++n) levelButtons.push_back("Lvlselectionlvl" + std::to_string(n));
    for (const auto& b : levelButtons) {
      EXPECT_FALSE(meets(play, image(b)->screenRect())) << b;
      EXPECT_TRUE(onScreen(image(b)->screenRect())) << b;
    }
    // A rectangle must meet itself. If it did not, the checks that expect no overlap would pass
    // whatever the layout.
    EXPECT_TRUE(meets(image("Lvlselectionlvl2")->screenRect(), image("Lvlselectionlvl2")->screenRect()));
    EXPECT_FALSE(meets(image("Lvlselectionlvl1")->screenRect(), image("Lvlselectionlvl2")->screenRect()));
    EXPECT_FALSE(meets(image("Lvlselectionareas")->screenRect(), image("Lvlselectionlvl2")->screenRect()));
    tap("Lvlselectionlvl1");
    // The bike page's images slide in, so they are measured once they have come to rest.
    advance(3);
    for (const char* b :
         {"Ugprevbtn", "Ugnextbtn", "Ugplaybtn", "Ugbackbtn", "Ugmgbtn", "Ugbikedetails", "Mutetex"})
      EXPECT_TRUE(onScreen(image(b)->screenRect())) << b;
    EXPECT_FALSE(meets(image("Ugbikedetails")->screenRect(), image("Ugbiketounlock")->screenRect()));
    EXPECT_FALSE(meets(image("Ugplaybtn")->screenRect(), image("Ugnextbtn")->screenRect()));
  }
}

}  // namespace
}  // namespace gametest
