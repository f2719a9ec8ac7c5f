// The older front end on its shipped scenes: the menu's layout, sign-in picture and
// buttons; the settings screen's event subscription across visits; the 3D bike list
// (paging, lock markers, picks, the way on); the 3D level lists; the start screen.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/application.h"
#include "engine/camera.h"
#include "engine/debug.h"
#include "engine/gui.h"
#include "engine/player_prefs.h"
#include "engine/transform.h"
#include "game/events/event_manager.h"
#include "game/frontend/loading.h"
#include "game/frontend/selected_bike_data.h"
#include "game/frontend/selected_level_data.h"
#include "game/game_test_fixture.h"
#include "game/legacy/levels.h"
#include "game/legacy/menu.h"
#include "game/legacy/select_car.h"
#include "game/legacy/settings_allign.h"
#include "game/results/level_complete.h"
#include "game/ride/camer.h"
#include "game/services/gs_config.h"
#include "game/state/game_enums.h"

namespace gametest {
namespace {

using namespace engine;

// "settings" as shipped, but without its event dispatcher.
std::string settingsWithoutDispatcher() {
  nlohmann::json s = nlohmann::json::parse(shippedSceneText("settings"));
  auto& objs = s["objects"];
  for (auto it = objs.begin(); it != objs.end(); ++it)
    if ((*it)["name"] == "EventManager") {
      // Erasing from the array invalidates the iterator, so the loop must end here and not advance
      // it. Only the first match is removed; with no match the scene comes back with all its
      // objects.
      objs.erase(it);
      break;
    }
  return s.dump();
}

class LegacyMenus : public GameTest {
 protected:
  // The gaps in this list count too: there is a LEVEL1 but no LEVEL2, and the TraxLevel scenes end
  // at 15. Tests below use the missing names to see how a pick behaves when its scene is not
  // listed.
  std::map<std::string, std::string> extraScenes() override {
    std::map<std::string, std::string> out;
    for (const char* n : {"Menu", "settings", "bikeselection", "StuntLevelselection", "LEVELS", "START"})
      out[n] = shippedSceneText(n);
    out["settingsBare"] = settingsWithoutDispatcher();
    // stand-ins: a pick only has to reach them
    for (int n = 1; n <= 15; ++n)
      out["TraxLevel-" + std::to_string(n)] = R"({"objects": [{"name": "stand-in"}]})";
    out["LEVEL1"] = R"({"objects": [{"name": "stand-in"}]})";
    return out;
  }
  // These values are static and would leak from one test to the next. The save points start as
  // true so that a test can see the bike list clear them, and the menu counter starts at 0 so that
  // its first two visits read 1 and 2.
  void SetUp() override {
    GameTest::SetUp();
    selectedBikeData::selectedbike.clear();
    selectedBikeData::cameFromLevelCompeter = false;
    selectedBikeData::mee = nullptr;
    LevelComplete::nextLevel.clear();
    camer::savePoint1 = camer::savePoint2 = true;
    Menu::showedmenu = 0;
  }
  // The extra frame lets the new scene start and draw its GUI, which the button helpers read from
  // the draw list. Pass a settle time where images slide or fade in and must be in place before
  // they are tapped or measured.
  void open(const std::string& name, double settle = 0) {
    loadNamed(name);
    frames(1);
    if (settle > 0) advance(settle);
  }
  /// A tap where `world` appears through the main camera.
  void tapWorld(Vector3 world) {
    // The projection needs a main camera in the scene. Its depth is dropped, so the tap lands on
    // whatever the scene has in front at that screen point.
    const Vector3 s = Camera::main()->WorldToScreenPoint(world);
    tapAt({s.x, s.y});
  }
  void tapObject(const std::string& name, Vector3 offset = {}) {
    GameObject* go = obj(name);
    // A failed assertion leaves only this helper, not the test that called it, so the checks after
    // the call still run.
    ASSERT_NE(go, nullptr) << name;
    tapWorld(go->transform()->position() + offset);
  }
  /// A press on the GUI button drawn last frame with `text` (GUI rectangles start at the top left).
  bool tapGuiButton(const std::string& text, int index = 0) {
    // The index counts only buttons with this text, in drawing order, because the counter moves on
    // only once kind and text have matched. It tells apart buttons that share a label, such as the
    // arrows without text.
    int seen = 0;
    for (const GuiDrawCommand& c : state().gui.drawList())
      if (c.kind == GuiDrawCommand::Button && c.text == text && seen++ == index) {
        // GUI rectangles measure y downwards and taps measure it upwards, so the centre is
        // flipped. A button at y 180 with height 90 on a screen 720 high is tapped at 720 - 225 =
        // 495.
        tapAt({c.rect.x + c.rect.width / 2,
               static_cast<float>(Screen::height()) - (c.rect.y + c.rect.height / 2)});
        // Returning right after the tap also keeps the loop from going on over a draw list that
        // the tap may have replaced.
        return true;
      }
    return false;
  }
  std::vector<Rect> guiButtons(const std::string& text) {
    std::vector<Rect> out;
    for (const GuiDrawCommand& c : state().gui.drawList())
      if (c.kind == GuiDrawCommand::Button && c.text == text) out.push_back(c.rect);
    return out;
  }
  // The frame after the release lets a scene change take effect and makes the next press of the
  // same key count as new.
  void key(const char* name) {
    state().input.keyDown(name);
    frames(1);
    state().input.keyUp(name);
    frames(1);
  }
  float rowX(const char* row) { return obj(row)->transform()->position().x; }
  // The result is false also when a parent of the marker is hidden. A marker that does not exist
  // fails the test as well as returning false, so a check that expects "hidden" cannot pass
  // because of a wrong name.
  bool active(const std::string& path) {
    // markers may be hidden, and finding by name sees active objects only: look under the row
    for (const char* row : {"Bikes", "levels"})
      if (GameObject* r = obj(row))
        if (Transform* t = r->transform()->Find(path)) return t->gameObject()->activeInHierarchy();
    ADD_FAILURE() << "no marker " << path;
    return false;
  }
};

// ---------------------------------------------------------------------------
// Menu
// ---------------------------------------------------------------------------

TEST_F(LegacyMenus, MenuSizesItsImagesFromTheScreenWidth) {
  open("Menu");
  struct Case {
    const char* image;
    float w, h;
  };
  // 1280 x 720: integer divisions except the title's
  for (Case c : {Case{"MenuBg", 1280, 720}, Case{"PlayBtn", 213, 106}, Case{"SettingsBtn", 213, 67},
                 Case{"MGames", 213, 67}, Case{"Title", 1280 / 3.0f, 256}, Case{"LBoard", 98, 85},
                 Case{"Achivements", 98, 85}, Case{"Google", 256, 58}, Case{"NotSignedIn", 36, 85}}) {
    ScreenImage* img = image(c.image);
    ASSERT_NE(img, nullptr);
    // The table lists whole pixels wherever the division drops the fraction. The title keeps its
    // own and is 426.67 wide.
    EXPECT_FLOAT_EQ(img->pixelInset.x, 0) << c.image;
    EXPECT_FLOAT_EQ(img->pixelInset.width, c.w) << c.image;
    EXPECT_FLOAT_EQ(img->pixelInset.height, c.h) << c.image;
  }
  EXPECT_EQ(Menu::showedmenu, 1);
  // The counter is static, so it survives the scene change and the second start takes it from 1 to
  // 2.
  open("Menu");
  EXPECT_EQ(Menu::showedmenu, 2) << "raised once per start";
}

TEST_F(LegacyMenus, MenuShowsTheSignedInPictureFromTheStartWhenSignedIn) {
  for (bool signedIn : {false, true}) {
    // Set before the scene opens, because the picture is chosen as the menu starts.
    GSConfig::isSignG = signedIn;
    open("Menu");
    for (const char* n : {"Google", "NotSignedIn"}) {
      ScreenImage* img = image(n);
      ASSERT_TRUE(img && img->texture) << n;
      // Comparing the match with the flag covers both rounds: the signed-in picture must be there
      // when signed in and must be absent otherwise.
      EXPECT_EQ(img->texture->name == "legacy/signed_in", signedIn) << n << " signed in: " << signedIn;
    }
  }
}

TEST_F(LegacyMenus, MenuEntranceEndsWithTheButtonsInPlaceAndTheWarningHidden) {
  // Four seconds are enough for the entrance to finish, so the values read here are final ones and
  // not a point along the way.
  open("Menu", 4);
  EXPECT_NEAR(obj("PlayBtn")->transform()->position().y, 0.27, 1e-4);
  EXPECT_NEAR(obj("SettingsBtn")->transform()->position().y, 0.12, 1e-4);
  EXPECT_NEAR(obj("LBoard")->transform()->position().x, 0.88, 1e-4);
  EXPECT_NEAR(obj("Google")->transform()->position().x, 0.76, 1e-4);
  EXPECT_NEAR(image("NotSignedIn")->color.a, 0, 1e-4) << "of its two fades, the later one wins";
  EXPECT_NEAR(image("MenuBg")->color.a, 1, 1e-4);
}

TEST_F(LegacyMenus, MenuButtonsAndKeys) {
  // The last column tells the two routes apart. A name remains there only when the way led through
  // the loading scene; settings and MenuNew are opened directly and leave it empty.
  struct Case {
    const char* what;
    bool isKey;
    const char* scene;      // where it leads ("" stays)
    const char* levelName;  // Loading::levelName afterwards
  };
  // play goes through the loading scene, which hands on at once
  for (Case c :
       {Case{"PlayBtn", false, "bikeselection", "bikeselection"}, Case{"SettingsBtn", false, "settings", ""},
        Case{"MGames", false, "", ""}, Case{"ExitBtn", false, "MenuNew", ""},
        Case{"Return", true, "bikeselection", "bikeselection"}, Case{"GamepadY", true, "settings", ""},
        Case{"Escape", true, "MenuNew", ""}, Case{"GamepadB", true, "MenuNew", ""}}) {
    // The name is static and would still hold the previous row's target, which would spoil the
    // rows that expect it to be empty.
    Loading::levelName.clear();
    Debug::ClearLog();
    open("Menu", 4);
    c.isKey ? key(c.what) : tapImage(c.what);
    // Testing the first character is a test for an empty string: a row without a target must still
    // be in the menu.
    EXPECT_EQ(scene(), *c.scene ? c.scene : "Menu") << c.what;
    EXPECT_EQ(Loading::levelName, c.levelName) << c.what;
    if (std::string(c.what) == "MGames") {
      EXPECT_EQ(Debug::Count("More Games"), 1);
    }
  }
}

// ---------------------------------------------------------------------------
// settings
// ---------------------------------------------------------------------------

TEST_F(LegacyMenus, SettingsListensForASharedPostAcrossVisitsOnOneDispatcher) {
  open("settings");
  EventManager* first = EventManager::instance.get();
  ASSERT_NE(first, nullptr);
  // The event is dispatched by hand in place of a real share; the changed picture is the visible
  // sign that the screen was listening.
  first->dispatchEvent(CustomEvent("postDone"));
  EXPECT_EQ(image("FB")->texture->name, "legacy/share_done");

  open("Menu");
  open("settings");
  EXPECT_EQ(EventManager::instance.get(), first) << "the second visit's dispatcher removed itself";
  ASSERT_NE(first->listenersOf("postDone"), nullptr);
  // The dispatcher outlives the screen, so a listener that was not removed on leaving would still
  // be registered here and the size would be 2.
  EXPECT_EQ(first->listenersOf("postDone")->size(), 1u) << "the first visit's listener was cleaned up";
  EXPECT_EQ(image("FB")->texture->name, "legacy/share");
  first->dispatchEvent(CustomEvent("postDone"));
  EXPECT_EQ(image("FB")->texture->name, "legacy/share_done") << "the new screen receives the event";
}

TEST_F(LegacyMenus, SettingsWithoutADispatcherSkipsTheSubscriptionWithOneLine) {
  // Half a second covers many frames, so the count of 1 below also shows that the line is logged
  // once and not per frame.
  open("settingsBare", 0.5);
  EXPECT_EQ(EventManager::instance.get(), nullptr);
  EXPECT_EQ(Debug::Count("settings: no event dispatcher; not listening for \"postDone\""), 1);
}

TEST_F(LegacyMenus, SettingsLayoutAndItsWayHome) {
  open("settings", 4);
  struct Case {
    const char* image;
    float w, h;
  };
  // Sizes written as float quotients keep their fraction, such as 196.92 for the first width; the
  // others are whole pixels.
  for (Case c : {Case{"production", 1280 / 6.5f, 64}, Case{"settingsTitle", 1280 / 3.0f, 1280 / 8.5f},
                 Case{"zeltologo", 1280 / 3.8f, 128}, Case{"web", 1280 / 9.0f, 1280 / 28.0f},
                 Case{"copyright", 320, 21}, Case{"FB", 80, 80}, Case{"twitter", 64, 64}}) {
    EXPECT_FLOAT_EQ(image(c.image)->pixelInset.width, c.w) << c.image;
    EXPECT_FLOAT_EQ(image(c.image)->pixelInset.height, c.h) << c.image;
  }
  EXPECT_NEAR(obj("home")->transform()->position().y, 0.13, 1e-4);
  // The scene is checked once after all four taps, which is enough because a tap that led
  // elsewhere would leave the wrong scene behind.
  for (const char* dead : {"reset", "mute", "web", "FB"}) tapImage(dead);
  EXPECT_EQ(scene(), "settings") << "these do nothing";
  tapImage("Mgames");
  EXPECT_EQ(Debug::Count("More Games"), 1);
  tapImage("home");
  EXPECT_EQ(scene(), "Menu");
  open("settings");
  key("Escape");
  EXPECT_EQ(scene(), "Menu");
}

// ---------------------------------------------------------------------------
// bikeselection: paging
// ---------------------------------------------------------------------------

TEST_F(LegacyMenus, BikeRowPagesByTheArrowsAndTheGuiButtons) {
  open("bikeselection");
  SelectCar* car = obj("BikeSelect")->GetComponent<SelectCar>();
  ASSERT_NE(car, nullptr);
  // the 3D arrows: three steps on from rest, one back
  for (float want : {-30.f, -60.f, -90.f}) {
    tapObject("nxt");
    advance(0.2);
    EXPECT_NEAR(rowX("Bikes"), want, 1e-3);
  }
  tapObject("prev");
  advance(0.2);
  EXPECT_NEAR(rowX("Bikes"), -60, 1e-3);
  EXPECT_EQ(car->clickCount, 2);

  // the 3D next arrow stops at the sixth bike; the GUI one goes on to the last
  for (int i = 0; i < 5; ++i) {
    // Starting from a count of 2, the first three taps reach 5 and the last two must change
    // nothing.
    tapObject("nxt");
    advance(0.2);
  }
  EXPECT_EQ(car->clickCount, 5);
  EXPECT_NEAR(rowX("Bikes"), -150, 1e-3);
  // Two more steps lead from 5 to 7, the eighth and last bike, at -210. The wait is longer than
  // for the 3D arrows so that the slide has ended before the next tap.
  for (int i = 0; i < 2; ++i) {
    ASSERT_TRUE(tapGuiButton(">"));
    advance(0.6);
  }
  EXPECT_EQ(car->clickCount, 7);
  EXPECT_NEAR(rowX("Bikes"), -210, 1e-3);
  EXPECT_TRUE(guiButtons(">").empty()) << "no next button on the last bike";

  // back to the first by keys; the previous button disappears there
  for (int i = 0; i < 7; ++i) {
    key("Left");
    advance(0.6);
  }
  EXPECT_EQ(car->clickCount, 0);
  EXPECT_NEAR(rowX("Bikes"), 0, 1e-3);
  EXPECT_TRUE(guiButtons("<").empty());
  const std::vector<Rect> next = guiButtons(">");
  ASSERT_EQ(next.size(), 1u);
  // The button's place is a quotient of the screen size: 1280 / 1.12 is about 1142.9 and 720 /
  // 1.85 about 389.2.
  EXPECT_FLOAT_EQ(next[0].x, 1280 / 1.12f);
  EXPECT_FLOAT_EQ(next[0].y, 720 / 1.85f);
  EXPECT_FLOAT_EQ(next[0].width, 85);
  tapObject("prev");
  advance(0.2);
  EXPECT_NEAR(rowX("Bikes"), 0, 1e-3) << "at rest the previous arrow moves nothing";
}

TEST_F(LegacyMenus, BikeListBackLeadsToTheMenu) {
  for (bool byKey : {false, true}) {
    open("bikeselection");
    byKey ? key("Escape") : tapImage("back");
    EXPECT_EQ(scene(), "Menu");
  }
}

// ---------------------------------------------------------------------------
// bikeselection: lock markers and picks
// ---------------------------------------------------------------------------

TEST_F(LegacyMenus, LockMarkersFollowTheSavedBikeKeys) {
  // The keys must be saved before the scene opens, since the markers are set as it starts. Bikes 3
  // and 8 have no key at all, which counts as locked.
  PlayerPrefs::SetString(GameEnums::Bike2UnLocked, "true");
  PlayerPrefs::SetString(GameEnums::Bike4UnLocked, "true");
  PlayerPrefs::SetString(GameEnums::Bike5UnLocked, "yes");  // only "true" unlocks
  open("bikeselection");
  selectedBikeData* picker = obj("BikeSelect")->GetComponent<selectedBikeData>();
  EXPECT_EQ(selectedBikeData::mee.get(), picker);
  EXPECT_FALSE(camer::savePoint1 || camer::savePoint2) << "cleared at start";
  for (int round = 0; round < 2; ++round) {  // a second check finds the markers it hid and leaves them
    struct Case {
      int bike;
      bool unlocked;
      const char* hint;
    };
    // The hint names do not follow the bike numbers, as bike 3 has "5Unlock", so each row spells
    // its hint out. The lock and the hint show together, and the play marker is their opposite.
    for (Case c : {Case{2, true, "FbSharetoUnlock"}, Case{3, false, "5Unlock"}, Case{4, true, "7Unlock"},
                   Case{5, false, "8Unlock"}, Case{8, false, "11Unlock"}}) {
      const std::string k = std::to_string(c.bike);
      EXPECT_EQ(active("lock" + k), !c.unlocked) << "bike " << k << " round " << round;
      EXPECT_EQ(active("play" + k), c.unlocked) << "bike " << k << " round " << round;
      EXPECT_EQ(active(c.hint), !c.unlocked) << "bike " << k << " round " << round;
    }
    picker->checkBikesLockStatus();
  }
}

TEST_F(LegacyMenus, ShareUnlockShowsBikeTwoWithoutSavingIt) {
  open("bikeselection");
  ASSERT_TRUE(active("lock2"));
  obj("BikeSelect")->GetComponent<selectedBikeData>()->unlockShareBike();
  EXPECT_FALSE(active("lock2"));
  EXPECT_TRUE(active("play2"));
  EXPECT_FALSE(active("FbSharetoUnlock"));
  // No key is written, so this unlock exists only in the markers of the open scene.
  EXPECT_FALSE(PlayerPrefs::HasKey(GameEnums::Bike2UnLocked));
}

TEST_F(LegacyMenus, APressOnABikePicksItUnlessItsLockShows) {
  PlayerPrefs::SetString(GameEnums::Bike3UnLocked, "true");
  struct Case {
    int bike;
    const char* picked;  // "" when the press does nothing
  };
  // Bike 1 can be picked without a key, bike 3 has just been given one, and bikes 2 and 4 still
  // show their locks.
  for (Case c : {Case{1, "Playerbike1"}, Case{2, ""}, Case{3, "Playerbike3"}, Case{4, ""}}) {
    selectedBikeData::selectedbike.clear();
    open("bikeselection");
    SelectCar* car = obj("BikeSelect")->GetComponent<SelectCar>();
    for (int i = 1; i < c.bike; ++i) {
      key("Right");
      advance(0.6);
    }
    // Confirms that the wanted bike is in view before the tap; otherwise the press could hit a
    // neighbour, and the "does nothing" rows could pass for the wrong reason.
    ASSERT_EQ(car->clickCount, c.bike - 1);
    Debug::ClearLog();
    const std::string name = "bike" + std::to_string(c.bike);
    // The aim is 1.4 above the object's origin, so that the tap meets the bike itself.
    tapObject(name, {0, 1.4f, 0});
    EXPECT_EQ(selectedBikeData::selectedbike, c.picked) << name;
    EXPECT_EQ(scene(), *c.picked ? "StuntLevelselection" : "bikeselection") << name;
    // The hit is logged for a locked bike too, which proves that the tap reached it and the lock
    // stopped the pick.
    EXPECT_EQ(Debug::Count(name + "hit.transform.name"), 1) << name;
    // The comparison turns into 1 or 0, so the line must appear for bike 1 and must be absent for
    // bike 3, although that one is picked as well.
    EXPECT_EQ(Debug::Count("Playerbike1got selected"), c.bike == 1) << name;
  }
}

TEST_F(LegacyMenus, APressOnThePlayMarkerOrEnterPicksTheBikeInView) {
  open("bikeselection");
  tapObject("play1");
  EXPECT_EQ(selectedBikeData::selectedbike, "Playerbike1");
  EXPECT_EQ(scene(), "StuntLevelselection");
  open("bikeselection");
  // The earlier pick left the same name behind, so without clearing it the check after Enter would
  // pass even if the key did nothing.
  selectedBikeData::selectedbike.clear();
  key("Return");
  EXPECT_EQ(selectedBikeData::selectedbike, "Playerbike1");
}

TEST_F(LegacyMenus, AMissingLockMarkerCountsAsLockedWithOneLine) {
  PlayerPrefs::SetString(GameEnums::Bike5UnLocked, "true");
  open("bikeselection");
  selectedBikeData* picker = obj("BikeSelect")->GetComponent<selectedBikeData>();
  // The key for bike 5 is saved, yet the pick is refused: the decision rests on the marker in the
  // scene and not on the saved value.
  picker->lockTex5 = nullptr;
  Debug::ClearLog();
  EXPECT_FALSE(picker->pick("bike5"));
  EXPECT_EQ(Debug::Count("selectedBikeData: bike 5 has no lock marker; it counts as locked"), 1);
  EXPECT_TRUE(selectedBikeData::selectedbike.empty());
  // bike 2 alone may go without a marker: then it is free to pick
  picker->lockTex2 = nullptr;
  EXPECT_TRUE(picker->pick("bike2"));
  EXPECT_EQ(selectedBikeData::selectedbike, "Playerbike2");
}

TEST_F(LegacyMenus, GoingOnAfterAPickFromTheResultsOrTheMenu) {
  struct Case {
    bool fromResults;
    const char* nextLevel;
    const char* scene;
  };
  // The next level is used only when the player came from the results and the scene list has that
  // name. An empty or unlisted one falls back to the level list, as does a visit from the menu.
  for (Case c : {Case{false, "TraxLevel-3", "StuntLevelselection"}, Case{true, "TraxLevel-3", "TraxLevel-3"},
                 Case{true, "", "StuntLevelselection"}, Case{true, "TraxLevel-99", "StuntLevelselection"}}) {
    open("bikeselection");
    selectedBikeData::cameFromLevelCompeter = c.fromResults;
    LevelComplete::nextLevel = c.nextLevel;
    obj("BikeSelect")->GetComponent<selectedBikeData>()->goToOtherLevel();
    frames(1);
    EXPECT_EQ(scene(), c.scene) << c.fromResults << " \"" << c.nextLevel << "\"";
    // The flag is cleared on the fallback ways too, so it cannot send a later pick to an old
    // level.
    EXPECT_FALSE(selectedBikeData::cameFromLevelCompeter);
  }
}

// ---------------------------------------------------------------------------
// StuntLevelselection and LEVELS
// ---------------------------------------------------------------------------

TEST_F(LegacyMenus, LevelLocksFollowTheSavedCount) {
  struct Case {
    int count, level;
    bool locked;
  };
  // A level is free once the saved count reaches its number, so the rows sit on both sides of that
  // limit: at count 7, level 7 is open and level 8 is locked.
  for (Case c : {Case{0, 2, true}, Case{7, 7, false}, Case{7, 8, true}, Case{10, 11, true},
                 Case{11, 11, false}, Case{15, 15, false}}) {
    PlayerPrefs::SetInt(GameEnums::TotalUnlockedLevs, c.count);
    open("StuntLevelselection");
    EXPECT_EQ(active("lock" + std::to_string(c.level)), c.locked)
        << "count " << c.count << " level " << c.level;
  }
}

TEST_F(LegacyMenus, APressOnAnUnlockedLevelGoesThroughTheLoadingScene) {
  struct Case {
    int count;
    const char* level;
    const char* leadsTo;  // "" stays
  };
  // Level 1 is open even at count 0. Level 3 stays shut at 2 and opens at 3.
  for (Case c : {Case{0, "level1", "TraxLevel-1"}, Case{2, "level3", ""}, Case{3, "level3", "TraxLevel-3"}}) {
    PlayerPrefs::SetInt(GameEnums::TotalUnlockedLevs, c.count);
    Loading::levelName.clear();
    open("StuntLevelselection");
    tapObject(c.level);
    EXPECT_EQ(Loading::levelName, c.leadsTo) << c.level << " at count " << c.count;
    EXPECT_EQ(scene(), *c.leadsTo ? c.leadsTo : "StuntLevelselection") << "through the loading scene";
  }

  // on page 4 the third key picks level 12: locked at count 3, on its way at count 12
  for (int count : {3, 12}) {
    PlayerPrefs::SetInt(GameEnums::TotalUnlockedLevs, count);
    Loading::levelName.clear();
    open("StuntLevelselection");
    // Three steps on from page 1 reach page 4, at 3 × -325 = -975. With three levels to a page,
    // the third there is 3 × 3 + 3 = 12.
    for (int i = 0; i < 3; ++i) {
      key("Right");
      advance(0.2);
    }
    EXPECT_NEAR(rowX("levels"), -975, 1e-3);
    key("3");
    EXPECT_EQ(Loading::levelName, count >= 12 ? "TraxLevel-12" : "") << count;
  }
}

TEST_F(LegacyMenus, LevelListArrowsShowOnlyWhereTheyLead) {
  open("StuntLevelselection");
  Levels* list = obj("LevelSelect")->GetComponent<Levels>();
  // The arrows have no text, so the buttons are collected whatever their label and told apart by
  // position.
  auto arrows = [&] {
    std::vector<Rect> out;
    for (const GuiDrawCommand& c : state().gui.drawList())
      if (c.kind == GuiDrawCommand::Button) out.push_back(c.rect);
    return out;
  };
  std::vector<Rect> at0 = arrows();
  ASSERT_EQ(at0.size(), 1u) << "no previous-page button on the first page";
  EXPECT_FLOAT_EQ(at0[0].x, 1280 / 1.15f);
  EXPECT_FLOAT_EQ(at0[0].width, 80);
  EXPECT_FLOAT_EQ(at0[0].height, 71);
  for (int page = 1; page <= 4; ++page) {
    // Index 0 is the next button on each of these pages: it stands alone on the first and is drawn
    // before the previous one on the others. On the last page it is gone, so the same index then
    // reaches the previous button.
    ASSERT_TRUE(tapGuiButton("", 0));
    advance(0.2);
    EXPECT_EQ(list->clickCount, page);
    EXPECT_NEAR(rowX("levels"), -325.0f * page, 1e-3);
  }
  std::vector<Rect> at4 = arrows();
  ASSERT_EQ(at4.size(), 1u) << "no next-page button on the last page";
  // This is the previous button's own place, about 984.6 from the left, where the next button sits
  // at about 1113.
  EXPECT_FLOAT_EQ(at4[0].x, 1280 / 1.3f);
  tapGuiButton("", 0);
  advance(0.2);
  EXPECT_EQ(list->clickCount, 3);
  EXPECT_NEAR(rowX("levels"), -975, 1e-3);
}

TEST_F(LegacyMenus, LevelListButtonsAndKeys) {
  for (const char* way : {"back", "Escape"}) {
    Loading::levelName.clear();
    open("StuntLevelselection");
    std::string(way) == "back" ? tapImage(way) : key(way);
    EXPECT_EQ(scene(), "bikeselection") << way << ", through the loading scene";
    EXPECT_EQ(Loading::levelName, "bikeselection") << way;
  }
  open("StuntLevelselection");
  Debug::ClearLog();
  tapImage("MGames");
  EXPECT_EQ(Debug::Count("More Games"), 1);
  EXPECT_EQ(scene(), "StuntLevelselection");
}

TEST_F(LegacyMenus, TheOlderRidesListLeadsToLevelScenesThatExist) {
  // A count of 15 opens every level as far as the saved value goes, so a lock that still shows
  // must come from the missing scene.
  PlayerPrefs::SetInt(GameEnums::TotalUnlockedLevs, 15);
  open("LEVELS");
  EXPECT_TRUE(active("lock2")) << "unlocked, but no LEVEL2 in this list: shown locked";
  tapObject("level2");
  EXPECT_EQ(scene(), "LEVELS");
  tapObject("level1");
  EXPECT_EQ(scene(), "LEVEL1");
  EXPECT_EQ(Loading::levelName, "LEVEL1");
}

TEST_F(LegacyMenus, APickOfALevelWhoseSceneIsNotListedStaysWithOneLine) {
  open("StuntLevelselection");
  selectedLevelData* picker = obj("LevelSelect")->GetComponent<selectedLevelData>();
  // Changed after the scene has opened, so the markers are already set and the tap builds the name
  // "Nowhere-1", which no scene has.
  picker->levelScenePrefix = "Nowhere-";
  Debug::ClearLog();
  tapObject("level1");
  EXPECT_EQ(scene(), "StuntLevelselection") << "not on to a loading screen that would wait for good";
  EXPECT_TRUE(Loading::levelName.empty());
  EXPECT_EQ(Debug::Count("selectedLevelData: the scene list has no \"Nowhere-1\"; staying here"), 1);
}

// ---------------------------------------------------------------------------
// START
// ---------------------------------------------------------------------------

TEST_F(LegacyMenus, StartScreenOpensTheOlderLevelListOrGoesBack) {
  open("START");
  const std::vector<Rect> b = guiButtons("START");
  ASSERT_EQ(b.size(), 1u);
  // On a screen of 1280 x 720 the button starts at a quarter of the width and height and covers an
  // eighth of each.
  EXPECT_EQ(b[0], (Rect{320, 180, 160, 90}));
  ASSERT_TRUE(tapGuiButton("START"));
  EXPECT_EQ(scene(), "LEVELS");
  open("START");
  key("Escape");
  EXPECT_EQ(scene(), "Menu");
}

}  // namespace
}  // namespace gametest
