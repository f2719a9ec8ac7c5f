// Two runs of the game one after the other in one process end exactly as each
// ends in a process of its own: same scene, clocks, saved keys, objects, GUI, sounds
// and log. The first run of each pair sets much of the game's run-wide state (a
// crash, a pause, the help screen seen once, a finished level, a chosen bike), so a
// static the start of a run forgets to reset shows up in the second run's dump.
//
// The runs go through the game's runner, which builds its own engine: the
// fixture holds none.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "engine/debug.h"
#include "engine/resources.h"
#include "engine/runner.h"
#include "game/frontend/selected_bike_data.h"
#include "game/game_test_base.h"
#include "game/register_game_types.h"
#include "game/start_game_run.h"

namespace {

using nlohmann::json;
namespace fs = std::filesystem;

// Into the first-time help card, closed; full throttle; a pause and a resume; then leaning
// back until the bike goes over and the try-again popup is up.
constexpr const char* kCrashAndPause =
    "at 0.2 tap 640 360\n"
    "at 0.5 key Up down\n"
    "at 1.0 key P down\n"
    "at 1.05 key P up\n"
    "at 2.0 key P down\n"
    "at 2.05 key P up\n"
    "at 2.5 key Left down\n";

struct GameRun {
  const char* name;
  std::vector<std::string> args;  // the command line after the program name, without --dump and --data-dir
};

std::string scenario(const char* file) { return std::string(STUNTBIKE_TEST_DIR) + "/scenarios/" + file; }

GameRun crashAndPause() {
  const std::string input = testing::TempDir() + "crash_and_pause.input";
  std::ofstream(input) << kCrashAndPause;
  return {"crash and pause on TraxLevel-1",
          {"--headless", "--scene", "TraxLevel-1", "--input", input, "--seconds", "12"}};
}
GameRun recordedRide() {
  return {"the recorded ride of TraxLevel-1",
          {"--headless", "--scene", "TraxLevel-1", "--input", scenario("traxlevel1_ride.rec"), "--seconds",
           "40"}};
}
// No ads and no more-games feed: an answer from the network comes in at a frame of its own choosing.
GameRun menuWalk() {
  return {"the menu walk by keys",
          {"--headless", "--setting", "ads.enabled=false", "--setting", "moregames.host=no host", "--input",
           scenario("menu_keys_walk.input"), "--until", "scene:TraxLevel-1", "--seconds", "12"}};
}
GameRun rideOnBike5() {
  return {"the recorded ride of TraxLevel-1 on Playerbike5",
          {"--headless", "--scene", "TraxLevel-1", "--input", scenario("traxlevel1_playerbike5.rec"),
           "--seconds", "40", "--bike", "Playerbike5"}};
}

// TraxLevel-6 to its results: its wheels set the pendulums swinging, for the rest of the run.
GameRun pendulumRide() {
  return {"the recorded ride of TraxLevel-6",
          {"--headless", "--scene", "TraxLevel-6", "--input", scenario("rides/TraxLevel-6.input"),
           "--seconds", "90", "--until", "scene:LevelComplete"}};
}

std::vector<std::string> withOutput(std::vector<std::string> args, const std::string& dump) {
  args.insert(args.end(), {"--dump", dump, "--data-dir", dump + ".prefs"});
  return args;
}

// A saved ride's files get fresh random names: the same ride names its files alike but for that part.
json withoutFileIds(json dump) {
  static const std::regex id("-[0-9a-f]{16}\\.");
  if (dump.is_object() && dump.contains("prefs"))
    for (auto& [key, value] : dump["prefs"].items())
      if (value.is_string()) value = std::regex_replace(value.get<std::string>(), id, "-ID.");
  return dump;
}

// The run in a process of its own: the game's executable.
json alone(const GameRun& r, const std::string& tag) {
  const std::string dump = testing::TempDir() + "alone_" + tag + ".json";
  fs::remove_all(dump + ".prefs");
  std::string cmd = STUNTBIKE_BINARY;
  for (const std::string& a : withOutput(r.args, dump)) cmd += " '" + a + "'";
  EXPECT_EQ(std::system((cmd + " >/dev/null 2>&1").c_str()), 0) << cmd;
  return withoutFileIds(gametest::readJsonFile(dump));
}

// The run in this process, as the executable runs it (the bike goes in after the game's registration).
json here(const GameRun& r, const std::string& tag) {
  const std::string dump = testing::TempDir() + "here_" + tag + ".json";
  fs::remove_all(dump + ".prefs");
  std::vector<std::string> args = withOutput(r.args, dump);
  std::string bike;
  for (size_t i = 0; i + 1 < args.size(); ++i)
    if (args[i] == "--bike") {
      bike = args[i + 1];
      args.erase(args.begin() + static_cast<long>(i), args.begin() + static_cast<long>(i) + 2);
      break;
    }
  auto options = engine::parseCommandLine(args);
  EXPECT_TRUE(options.ok()) << (options.ok() ? "" : options.error());
  if (!options.ok()) return nullptr;
  engine::Debug::ClearLog();
  const int status = engine::run(options.value(), [&bike](engine::TypeRegistry& reg) {
    registerGameTypes(reg);
    startGameRun();
    if (!bike.empty()) selectedBikeData::selectedbike = bike;
  });
  EXPECT_EQ(status, 0) << r.name;
  return withoutFileIds(gametest::readJsonFile(dump));
}

// The first key where two dumps differ, or "" when they are the same.
std::string firstDifference(const json& a, const json& b) {
  for (auto it = a.begin(); it != a.end(); ++it)
    if (!b.contains(it.key()) || b[it.key()] != it.value()) return it.key();
  for (auto it = b.begin(); it != b.end(); ++it)
    if (!a.contains(it.key())) return it.key();
  return "";
}

struct Pair {
  const char* label;
  GameRun (*first)();
  GameRun (*second)();
};

class RunsInOneProcess : public gametest::GameRunTest, public testing::WithParamInterface<Pair> {
 protected:
  void SetUp() override {
    GameRunTest::SetUp();
    previousAssets_ = engine::Resources::assetDir();
    engine::Resources::setAssetDir(gametest::shippedAssets());
  }
  void TearDown() override {
    engine::Resources::setAssetDir(previousAssets_);
    GameRunTest::TearDown();
  }

 private:
  fs::path previousAssets_;
};

TEST_P(RunsInOneProcess, TheSecondRunEndsAsItDoesAlone) {
  const GameRun first = GetParam().first(), second = GetParam().second();
  const std::string tag = GetParam().label;  // cases may run at once in one scratch folder
  const json firstAlone = alone(first, tag + "_first"), secondAlone = alone(second, tag + "_second");
  ASSERT_FALSE(firstAlone.is_discarded());
  ASSERT_FALSE(secondAlone.is_discarded());

  const json firstHere = here(first, tag + "_first");
  const json secondHere = here(second, tag + "_second");
  ASSERT_FALSE(firstHere.is_discarded());
  ASSERT_FALSE(secondHere.is_discarded());
  EXPECT_EQ(firstDifference(firstHere, firstAlone), "") << first.name << ", first in this process";
  EXPECT_EQ(firstDifference(secondHere, secondAlone), "") << second.name << ", after " << first.name;
  EXPECT_EQ(secondHere["scene"], secondAlone["scene"]);
  EXPECT_EQ(secondHere["time"], secondAlone["time"]);
  EXPECT_EQ(secondHere["log"], secondAlone["log"]);
}

// Pairs whose first run leaves behind what the second would trip over: crash flags, a pause, the
// help card seen, a finished level and its rating, a bike chosen, the menu's pages, pendulums set off.
const Pair kPairs[] = {
    {"RideAfterCrashAndPause", crashAndPause, recordedRide},
    {"MenuWalkAfterRide", recordedRide, menuWalk},
    {"RideAfterRideOnAnotherBike", rideOnBike5, recordedRide},
    {"CrashAndPauseAfterMenuWalk", menuWalk, crashAndPause},
    {"PendulumRideAfterItself", pendulumRide, pendulumRide},
};

INSTANTIATE_TEST_SUITE_P(Pairs, RunsInOneProcess, testing::ValuesIn(kPairs),
                         [](const testing::TestParamInfo<Pair>& i) { return std::string(i.param.label); });

}  // namespace
