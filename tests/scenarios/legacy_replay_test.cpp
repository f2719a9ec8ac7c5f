// The recorded rides of the legacy levels reach their finish headless and replay
// bit for bit.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "game/game_test_base.h"

namespace {

// Runs the game once in its own process and returns the parsed dump; the data folder's name is
// derived from `dumpFile`, so one path identifies everything a run writes.
nlohmann::json replay(int level, const std::string& dumpFile) {
  // Saved state left by an interrupted run would otherwise carry over into this one.
  std::filesystem::remove_all(dumpFile + ".prefs");
  const std::string n = std::to_string(level);
  std::string cmd = std::string(STUNTBIKE_BINARY) + " --headless --scene LEVEL" + n + " --input " +
                    STUNTBIKE_TEST_DIR + "/scenarios/legacy/level" + n + "_ride.rec --seconds 14 --dump " +
                    dumpFile + " --data-dir " + dumpFile + ".prefs 2>/dev/null";
  // Non-fatal, since gtest's ASSERT macros need a void function; the caller checks the returned
  // dump instead.
  EXPECT_EQ(std::system(cmd.c_str()), 0) << cmd;
  nlohmann::json d = gametest::readJsonFile(dumpFile);
  std::filesystem::remove(dumpFile);
  std::filesystem::remove_all(dumpFile + ".prefs");
  return d;
}

class LegacyReplay : public gametest::GameRunTest, public testing::WithParamInterface<int> {};

TEST_P(LegacyReplay, ReachesTheFinishAndReplaysBitForBit) {
  const int n = GetParam();
  // the process id keeps runs from other checkouts, which share the temporary folder, apart
  const std::string base =
      testing::TempDir() + "legacy_ride" + std::to_string(n) + "_" + std::to_string(getpid());
  // The first run ends before the second starts, each with its own data folder.
  nlohmann::json first = replay(n, base + "_a.json"), second = replay(n, base + "_b.json");
  // Indexing a discarded value by key throws, so these checks come first.
  ASSERT_FALSE(first.is_discarded());
  ASSERT_FALSE(second.is_discarded());
  EXPECT_EQ(first["scene"], "LEVEL" + std::to_string(n));
  EXPECT_EQ(first["timeScale"], 0) << "the finish stops the ride";
  bool next = false;
  // The default lets entries without a "text" pass as non-matches.
  for (auto& g : first["gui"]) next = next || g.value("text", "") == "NEXT LEVEL";
  EXPECT_TRUE(next) << "the finish offers the next level";
  EXPECT_EQ(first["time"], second["time"]);
  EXPECT_EQ(first["frameCount"], second["frameCount"]);
  // JSON equality compares numbers exactly, with no tolerance.
  EXPECT_EQ(first["objects"], second["objects"]);
}

INSTANTIATE_TEST_SUITE_P(Rides, LegacyReplay, testing::Values(1, 2, 3, 4, 5),
                         [](const testing::TestParamInfo<int>& i) {
                           // Level 3 gives the suffix "LEVEL3".
                           return "LEVEL" + std::to_string(i.param);
                         });

}  // namespace
