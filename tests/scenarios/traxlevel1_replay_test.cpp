// The recorded ride of TraxLevel-1 reaches the finish headless, is rated on the
// results screen, and replays bit for bit.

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

namespace {

nlohmann::json replay(const std::string& dumpFile) {
  std::filesystem::remove_all(dumpFile + ".prefs");  // a fresh player every run
  std::string cmd = std::string(STUNTBIKE_BINARY) + " --headless --scene TraxLevel-1 --input " +
                    STUNTBIKE_TEST_DIR + "/scenarios/traxlevel1_ride.rec --seconds 40 --dump " + dumpFile +
                    " --data-dir " + dumpFile + ".prefs" + " 2>/dev/null";
  EXPECT_EQ(std::system(cmd.c_str()), 0) << cmd;
  return gametest::readJsonFile(dumpFile);
}

class TraxLevel1Replay : public gametest::GameRunTest {};

TEST_F(TraxLevel1Replay, FinishesAndReplaysBitForBit) {
  std::string a = testing::TempDir() + "ride_a.json", b = testing::TempDir() + "ride_b.json";
  nlohmann::json first = replay(a), second = replay(b);
  ASSERT_FALSE(first.is_discarded());
  ASSERT_FALSE(second.is_discarded());
  EXPECT_EQ(first["scene"], "LevelComplete");
  // A ride of 10 to 19 s earns five stars and 500 points, and unlocks level 2.
  EXPECT_EQ(first["prefs"]["allleveldata"], 2);
  EXPECT_EQ(first["prefs"]["Scoredata"], 500);
  std::vector<std::string> labels;
  std::string picture;
  for (auto& g : first["gui"]) {
    if (g["kind"] == "label") labels.push_back(g.value("text", ""));
    if (g["kind"] == "texture") picture = g.value("texture", "");
  }
  ASSERT_GE(labels.size(), 2u);
  labels.resize(2);  // a best-time line may follow
  EXPECT_EQ(labels, (std::vector<std::string>{"500", "500"})) << "level score, then the total";
  EXPECT_EQ(picture, "stars/5");
  EXPECT_EQ(first["time"], second["time"]);
  EXPECT_EQ(first["frameCount"], second["frameCount"]);
  EXPECT_EQ(first["objects"], second["objects"]);
  for (const std::string& f : {a, b}) {
    std::filesystem::remove(f);
    std::filesystem::remove_all(f + ".prefs");
  }
}

}  // namespace
