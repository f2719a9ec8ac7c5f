// The options page in the running game, by mouse, touch, keys and gamepad:
// volumes, touch buttons and a rebound key set on the page hold after a restart,
// the rebound key rides the bike, and the ride's recording replays the same with
// the default keys; display changes are kept when the player says so and go back
// when nobody answers.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "game/game_test_base.h"
#include "storage/prefs_store.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// A script that presses each key in turn, 0.15 s apart, from time t (which it moves on).
std::string presses(const std::vector<std::string>& keys, double& t, const char* verb = "key") {
  std::string s;
  char line[128];
  for (const std::string& k : keys) {
    std::snprintf(line, sizeof line, "at %.2f %s %s down\nat %.2f %s %s up\n", t, verb, k.c_str(), t + 0.05,
                  verb, k.c_str());
    s += line;
    t += 0.15;
  }
  return s;
}

class OptionsPageRun : public gametest::GameRunTest {
 protected:
  void SetUp() override {
    GameRunTest::SetUp();
    dir = fs::path(testing::TempDir()) /
          ("options_page_" + std::string(testing::UnitTest::GetInstance()->current_test_info()->name()));
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  void TearDown() override {
    fs::remove_all(dir);
    GameRunTest::TearDown();
  }

  /// Runs the game headless with `args` and the script text (if any); returns its dump.
  json run(const std::string& args, const std::string& script, const std::string& prefs) {
    const fs::path dump = dir / "dump.json";
    std::string cmd = std::string(STUNTBIKE_BINARY) + " --headless --setting ads.enabled=false --data-dir " +
                      (dir / prefs).string() + " --dump " + dump.string() + " " + args;
    if (!script.empty()) {
      std::ofstream(dir / "run.input") << script;
      cmd += " --input " + (dir / "run.input").string();
    }
    cmd += " 2>/dev/null";
    EXPECT_EQ(std::system(cmd.c_str()), 0) << cmd;
    json d = gametest::readJsonFile(dump);
    EXPECT_FALSE(d.is_discarded()) << cmd;
    return d;
  }
  static bool logged(const json& d, const std::string& text) {
    for (const auto& l : d["log"])
      if (l["text"] == text) return true;
    return false;
  }
  static const json* object(const json& d, const std::string& path) {
    for (const auto& o : d["objects"])
      if (o["path"] == path) return &o;
    return nullptr;
  }
  fs::path dir;
};

TEST_F(OptionsPageRun, VolumesTouchButtonsAndAReboundKeyHoldAfterARestartAndRideTheBike) {
  // From the start-up scene: the settings overlay, then its OPTIONS button.
  std::string s = "at 4.0 tap \"settingbtn\"\nat 7.0 tap \"Optionsoptionsbtn\"\n";
  // A touch at a quarter of the music slider (1280 x 720: the track runs from x 640 to 980 at y 542).
  s += "at 7.5 tap 725 542\n";
  double t = 7.8;
  s += presses({"GamepadDown", "GamepadLeft", "GamepadLeft"}, t);        // effects 80 → 70
  s += presses({"Down", "Down", "Down", "Down", "Down", "Right"}, t);    // touch buttons: auto
  s += presses({"Down", "Down", "Return", "Return", "I", "Escape"}, t);  // past the cards row to KEYS,
                                                                         // throttle's key := I, back
  char click[128];
  std::snprintf(click, sizeof click, "at %.2f mouse down 810 86\nat %.2f mouse up 810 86\n", t + 0.2,
                t + 0.3);
  s += click;  // BACK closes the page
  const json a = run("--seconds 12", s, "prefs");
  ASSERT_TRUE(a.is_object());
  EXPECT_TRUE(logged(a, "options: open"));
  EXPECT_TRUE(logged(a, "options: close"));
  EXPECT_FALSE(logged(a, "Settingshomebtn")) << "the page is modal: its keys never reached the overlay";
  EXPECT_EQ(a["prefs"]["options.musicVolume"], 25);
  EXPECT_EQ(a["prefs"]["options.effectsVolume"], 70);
  EXPECT_EQ(a["prefs"]["options.touchButtons"], "auto");
  EXPECT_EQ(a["prefs"]["options.keys.throttle"], "I,W,GamepadRightTrigger");
  EXPECT_FLOAT_EQ(a["groupVolume"]["music"].get<float>(), 0.25f);
  EXPECT_FLOAT_EQ(a["groupVolume"]["effects"].get<float>(), 0.7f);
  bool music = false;
  for (const auto& snd : a["sounds"])
    if (snd["group"] == "music" && snd["playing"] == true) {
      music = true;
      EXPECT_FLOAT_EQ(snd["gain"].get<float>(), 0.25f * snd["volume"].get<float>()) << snd["object"];
    }
  EXPECT_TRUE(music) << "the music plays, at the music volume";

  // The next start rides with the stored options; the rebound key throttles.
  const std::string rec = (dir / "ride.rec").string();
  const json b = run("--scene TraxLevel-2 --seconds 5 --record " + rec,
                     "at 1.0 device I down\nat 4.0 device I up\n", "prefs");
  ASSERT_TRUE(b.is_object());
  EXPECT_FLOAT_EQ(b["groupVolume"]["music"].get<float>(), 0.25f);
  EXPECT_FLOAT_EQ(b["groupVolume"]["effects"].get<float>(), 0.7f);
  const json* button = object(b, "Acceleration");
  ASSERT_NE(button, nullptr);
  EXPECT_EQ((*button)["alpha"], 0) << "auto: no touch seen, ridden with keys";
  const json* body = object(b, "Playerbike1/body");
  ASSERT_NE(body, nullptr);

  // A player with the default keys replays that ride exactly: the recording holds the game's key names.
  std::ifstream recIn(rec);
  std::stringstream recText;
  recText << recIn.rdbuf();
  EXPECT_NE(recText.str().find("key Up down"), std::string::npos);
  EXPECT_EQ(recText.str().find("key I "), std::string::npos);
  const json c = run("--scene TraxLevel-2 --seconds 5 --input " + rec, "", "fresh");
  ASSERT_TRUE(c.is_object());
  const json* replayed = object(c, "Playerbike1/body");
  ASSERT_NE(replayed, nullptr);
  EXPECT_EQ((*replayed)["position"], (*body)["position"]);
  EXPECT_EQ((*replayed)["eulerAngles"], (*body)["eulerAngles"]);
  EXPECT_EQ(c["frameCount"], b["frameCount"]);

  // Without the throttle the bike stays near where it started.
  const json still = run("--scene TraxLevel-2 --seconds 5", "", "still");
  const json* idle = object(still, "Playerbike1/body");
  ASSERT_NE(idle, nullptr);
  EXPECT_GT((*body)["position"][0].get<double>(), (*idle)["position"][0].get<double>() + 3)
      << "the rebound key drove the bike forward";
}

TEST_F(OptionsPageRun, ADisplayChangeIsKeptOnlyWhenThePlayerSaysSo) {
  // Keys alone: the main page's focus to SETTINGS, then on the overlay to OPTIONS.
  double t = 1.5;
  std::string s = presses({"Down", "Return"}, t);
  t = 4.5;
  s += presses({"Down", "Left", "Left", "Return"}, t);
  t += 0.3;
  s += presses({"Down", "Down", "Down", "Left"}, t);    // resolution: the next smaller mode, 1024 x 768
  s += presses({"Right", "Return"}, t);                 // the question: KEEP
  s += presses({"Down", "Right", "Down", "Right"}, t);  // vertical sync off, frame cap 30: no question
  s += presses({"Up", "Up", "Up", "Right"}, t);         // window mode: fullscreen, and no answer
  t += 11;
  s += presses({"Escape"}, t);  // closes the page on the new screen size
  const json a = run("--scene MenuNew --seconds 19", s, "prefs");
  ASSERT_TRUE(a.is_object());
  EXPECT_EQ(a["display"]["mode"], "windowed") << "nobody answered: the window is back";
  EXPECT_EQ(a["display"]["width"], 1024);
  EXPECT_EQ(a["display"]["height"], 768);
  EXPECT_EQ(a["display"]["vsync"], false);
  EXPECT_EQ(a["display"]["frameCap"], 30);
  EXPECT_EQ(a["display"]["changes"], 5) << "the size, vsync, the cap, fullscreen, and the way back";
  EXPECT_TRUE(logged(a, "options: display kept"));
  EXPECT_TRUE(logged(a, "options: no answer, the display goes back"));
  EXPECT_EQ(a["prefs"]["options.windowMode"], "windowed");
  EXPECT_EQ(a["prefs"]["options.resolution"], "1024x768");
  EXPECT_EQ(a["prefs"]["options.vsync"], 0);
  EXPECT_EQ(a["prefs"]["options.frameCap"], 30);
  EXPECT_TRUE(logged(a, "Optionsbtn")) << "OPTIONS was reached and pressed by keys";
  EXPECT_TRUE(logged(a, "options: the screen changed size, the menu starts again"));
  const json* mute = object(a, "MenuPage/Mutetex");
  ASSERT_NE(mute, nullptr);
  EXPECT_NEAR((*mute)["screenRect"][2].get<double>(), 80.0 * 1024 / 1280, 0.5)
      << "the menu was sized again for the smaller screen";

  const json b = run("--scene MenuNew --seconds 1", "", "prefs");
  ASSERT_TRUE(b.is_object());
  EXPECT_EQ(b["display"]["mode"], "windowed");
  EXPECT_EQ(b["display"]["width"], 1024);
  EXPECT_EQ(b["display"]["vsync"], false);
  EXPECT_EQ(b["display"]["frameCap"], 30);
  EXPECT_EQ(b["display"]["changes"], 1) << "the next start sets the kept display once";
}

TEST_F(OptionsPageRun, StoredOptionsThatCannotBeUsedFallBackWithOneLogLineEach) {
  {
    auto store = engine::PrefsStore::open(dir / "prefs");
    ASSERT_FALSE(store->isInMemory());
    store->setInt("options.musicVolume", 250);              // out of range
    store->setString("options.effectsVolume", "quiet");     // not a number
    store->setString("options.touchButtons", "sometimes");  // unknown
    store->setString("options.keys.throttle", "Up");        // not three keys
    store->setInt("options.promoCards", 7);                 // neither 0 nor 1
  }
  const json d = run("--scene TraxLevel-2 --seconds 1", "", "prefs");
  ASSERT_TRUE(d.is_object());
  for (const char* key : {"options.musicVolume", "options.effectsVolume", "options.touchButtons",
                          "options.keys.throttle", "options.promoCards"}) {
    int lines = 0;
    for (const auto& l : d["log"])
      if (l["text"].get<std::string>().rfind(std::string("options: stored \"") + key + "\"", 0) == 0) ++lines;
    EXPECT_EQ(lines, 1) << key;
  }
  EXPECT_FLOAT_EQ(d["groupVolume"]["music"].get<float>(), 1.0f);
  EXPECT_FLOAT_EQ(d["groupVolume"]["effects"].get<float>(), 0.8f);
  const json* button = object(d, "Acceleration");
  ASSERT_NE(button, nullptr);
  EXPECT_EQ((*button)["alpha"], 0.5) << "touch buttons: always";
  EXPECT_EQ(d["prefs"]["options.musicVolume"], 250) << "the stored value is left as it was";
}

// Promotional cards are off until the player turns them on; the choice holds at the next start, over
// the setting (these runs set "ads.enabled" false).
TEST_F(OptionsPageRun, PromotionalCardsTurnOnFromThePageAndStayOnAtTheNextStart) {
  auto cardShown = [](const json& d) {
    for (const auto& l : d["log"])
      if (l["text"].get<std::string>().find("card is shown") != std::string::npos) return true;
    return false;
  };
  std::string s = "at 4.0 tap \"settingbtn\"\nat 7.0 tap \"Optionsoptionsbtn\"\n";
  double t = 7.5;
  s += presses({"Down", "Down", "Down", "Down", "Down", "Down", "Down", "Return", "Escape"}, t);
  const json a = run("--seconds 10", s, "prefs");
  ASSERT_TRUE(a.is_object());
  EXPECT_TRUE(logged(a, "options: promotional cards on"));
  EXPECT_EQ(a["prefs"]["options.promoCards"], 1);
  EXPECT_FALSE(cardShown(a)) << "the settings button asked for its card while cards were still off";

  const json b = run("--seconds 12", "at 2.5 key Return down\nat 2.6 key Return up\n", "prefs");
  ASSERT_TRUE(b.is_object());
  EXPECT_TRUE(cardShown(b)) << "PLAY's card, at the next start";
}

}  // namespace
