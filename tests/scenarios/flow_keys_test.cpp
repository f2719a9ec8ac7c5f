// The desktop flow by the keyboard alone and by a gamepad alone, on the real binary with a fresh
// data folder and the shipped settings: from start-up through the menu into a ride, pause → retry,
// pause → home, the settings overlay and the level page's back, into a ride again, a crash → retry;
// and a finished level → NEXT → the next level.
// No promotional card shows in any of it.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "game/game_test_base.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// How one kind of player says each thing.
struct Device {
  const char* name;
  const char* confirm;   // input-script words for SELECT
  const char* right;     // MENU RIGHT
  const char* down;      // MENU DOWN
  const char* back;      // BACK
  const char* pause;     // PAUSE
  const char* throttle;  // THROTTLE
  bool stickLeans;       // leans with the stick (the gamepad) rather than the arrow keys
};
const Device kKeyboard{"keyboard",   "key Return", "key Right", "key Down",
                       "key Escape", "key P",      "key Up",    false};
const Device kGamepad{
    "gamepad",         "device GamepadA",     "device GamepadRight",        "device GamepadDown",
    "device GamepadB", "device GamepadStart", "device GamepadRightTrigger", true};

void PrintTo(const Device& d, std::ostream* os) { *os << d.name; }

std::string at(double t, const std::string& what) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "at %.3f ", t);
  return buf + what + "\n";
}
std::string press(double t, const std::string& input) {
  return at(t, input + " down") + at(t + 0.08, input + " up");
}
std::string lean(double t, const Device& d, int dir) {  // -1 back, 0 none, +1 forward
  if (d.stickLeans) return at(t, "axis Horizontal " + std::to_string(dir));
  return dir == 0 ? at(t, "key Left up") + at(t, "key Right up")
                  : at(t, std::string("key ") + (dir < 0 ? "Left" : "Right") + " down");
}
std::string presses(double from, double to, const std::string& input) {
  std::string s;
  for (double t = from; t < to; t += 0.5) s += press(t, input);
  return s;
}

// The recorded ride of level 1 said by `d`, `from` seconds on: its tap on the help card becomes SELECT,
// its arrow keys the throttle, brake and leans of the device.
std::string rideOfLevelOne(const Device& d, double from) {
  std::ifstream in(std::string(STUNTBIKE_TEST_DIR) + "/scenarios/traxlevel1_ride.input");
  std::string line, out;
  int h = 0;  // the stick, for the gamepad: Left and Right held give -1 and +1
  while (std::getline(in, line)) {
    std::istringstream ss(line);
    std::string word, what, name, dir;
    double t = 0;
    if (!(ss >> word >> t >> what) || word != "at") continue;
    t += from;
    if (what == "tap") {
      out += press(t, d.confirm);
      continue;
    }
    if (what != "key" || !(ss >> name >> dir)) continue;
    const bool down = dir == "down";
    if (!d.stickLeans) {
      out += at(t, "key " + name + " " + dir);
    } else if (name == "Up") {
      out += at(t, std::string(d.throttle) + " " + dir);
    } else if (name == "Down") {
      out += at(t, "device GamepadLeftTrigger " + dir);
    } else if (name == "Left" || name == "Right") {
      h += (name == "Right" ? 1 : -1) * (down ? 1 : -1);
      out += at(t, "axis Horizontal " + std::to_string(h));
    }
  }
  return out;
}

class FlowKeys : public gametest::GameRunTest, public testing::WithParamInterface<Device> {
 protected:
  /// Runs the whole game from its first scene (or `--scene`) with the script; returns the dump.
  json run(const std::string& script, const std::string& args) {
    std::string name = testing::UnitTest::GetInstance()->current_test_info()->name();
    std::replace(name.begin(), name.end(), '/', '_');
    const fs::path dir = fs::path(testing::TempDir()) / ("flow_keys_" + name);
    fs::create_directories(dir);
    std::ofstream(dir / "run.input") << script;
    fs::remove_all(dir / "data");
    // The shipped settings and a fresh data folder, as a new player has them (only the feed's host
    // names none, so no run asks the network).
    const std::string cmd = std::string(STUNTBIKE_BINARY) +
                            " --headless --setting \"moregames.host=no host\" --input " +
                            (dir / "run.input").string() + " --data-dir " + (dir / "data").string() +
                            " --dump " + (dir / "dump.json").string() + " " + args + " 2>/dev/null";
    EXPECT_EQ(std::system(cmd.c_str()), 0) << cmd;
    return gametest::readJsonFile((dir / "dump.json").string());
  }
  static std::vector<std::string> lines(const json& d) {
    std::vector<std::string> out;
    for (const auto& l : d["log"]) out.push_back(l["text"]);
    return out;
  }
  /// True when `want` appear in `log` in this order (other lines between them).
  static bool inOrder(const std::vector<std::string>& log, const std::vector<std::string>& want) {
    size_t i = 0;
    for (const std::string& l : log)
      if (i < want.size() && l == want[i]) ++i;
    return i == want.size();
  }
  static void expectNoCard(const std::vector<std::string>& log) {
    for (const std::string& l : log) EXPECT_EQ(l.find("card is shown"), std::string::npos) << l;
  }
};

TEST_P(FlowKeys, StartUpRideRetryHomeAndACrashRetryWithOneDeviceAlone) {
  const Device& d = GetParam();
  std::string s;
  s += press(2.5, d.confirm);  // the main page's PLAY
  s += press(4.0, d.confirm);  // level 1
  s += press(5.0, d.confirm);  // the bike page is still coming in: kept, then PLAY
  s += press(8.5, d.confirm);  // the ride's help card
  s += press(9.5, d.pause);
  s += press(9.8, d.right);  // RESUME → RETRY
  s += press(10.1, d.confirm);
  s += press(11.0, d.pause);
  s += press(11.3, d.right);
  s += press(11.6, d.right);  // → HOME
  s += press(11.9, d.confirm);
  // The main page again: SETTINGS and its close (kept while the overlay comes in), PLAY, the level
  // page's BACK, PLAY, level 1, PLAY: every place that asks for a card.
  s += press(14.0, d.down);
  s += press(14.3, d.confirm);
  s += press(14.8, d.confirm);
  s += press(17.0, d.confirm);
  s += press(18.0, d.back);
  s += press(20.0, d.confirm);
  s += press(22.0, d.confirm);
  s += press(23.0, d.confirm);
  s += at(25.5, std::string(d.throttle) + " down") + lean(25.5, d, -1);  // a wheelie into a crash
  s += at(32.5, std::string(d.throttle) + " up") + lean(32.5, d, 0);
  s += presses(33, 38, d.confirm);  // the try-again popup opens on RETRY
  const json dump = run(s, "--seconds 39");
  ASSERT_TRUE(dump.is_object());
  const auto log = lines(dump);
  EXPECT_TRUE(inOrder(log, {"Playbtn", "Level1btn", "1playbtn", "pauseScreen: retry", "pauseScreen: home",
                            "Settingsbtn", "Settingshomebtn", "Playbtn", "Levelselectionbackbtn", "Playbtn",
                            "Level1btn", "1playbtn", "TryAgainPop: retry"}))
      << "the flow as it went:\n"
      << [&] {
           std::string all;
           for (const auto& l : log) all += l + "\n";
           return all;
         }();
  EXPECT_EQ(std::count(log.begin(), log.end(), "TryAgainPop: retry"), 1)
      << "one retry; later presses ride on";
  EXPECT_EQ(dump["scene"], "TraxLevel-1");
  EXPECT_EQ(dump["timeScale"], 1.0);
  expectNoCard(log);
}

// A whole sitting: start-up, the menu, level 1 ridden to the finish, the results, NEXT, the menu again
// and level 2.
TEST_P(FlowKeys, NextOnTheResultsLeadsToTheNextLevel) {
  const Device& d = GetParam();
  const std::string menu = press(2.5, d.confirm) + press(4.0, d.confirm) + press(6.5, d.confirm);
  // The recorded ride replays as recorded only from the level's first frame: find when that is.
  const json into = run(menu, "--until scene:TraxLevel-1 --seconds 12");
  ASSERT_TRUE(into.is_object());
  ASSERT_EQ(into["scene"], "TraxLevel-1");
  const double start = into["unscaledTime"].get<double>();
  // Then SELECT every half second: NEXT, the level page's focus on level 2, the bike page's PLAY. Were
  // the focus left on level 1, level 1 would start again instead.
  const std::string s = menu + rideOfLevelOne(d, start) + presses(start + 25, start + 60, d.confirm);
  const json dump = run(s, "--until scene:TraxLevel-2 --seconds " + std::to_string(start + 60));
  ASSERT_TRUE(dump.is_object());
  EXPECT_EQ(dump["scene"], "TraxLevel-2");
  EXPECT_EQ(dump["prefs"]["allleveldata"], 2);
  const auto log = lines(dump);
  EXPECT_TRUE(
      inOrder(log, {"Level1btn", "1playbtn", "results: unlocked levels 2, unlocklevel 1", "1playbtn"}));
  EXPECT_EQ(std::count(log.begin(), log.end(), "Level1btn"), 1) << "level 1 was not chosen again";
  expectNoCard(log);
}

INSTANTIATE_TEST_SUITE_P(Devices, FlowKeys, testing::Values(kKeyboard, kGamepad),
                         [](const testing::TestParamInfo<Device>& i) { return std::string(i.param.name); });

}  // namespace
