// A back flip off TraxLevel-1's big jump counts toward the ride's stats; the loop that follows shows
// the same notice (the frame turns right round) but counts nothing.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "game/game_test_base.h"

namespace {

TEST(FlipStats, AJumpsBackFlipCountsAndTheLoopsNoticeDoesNot) {
  const std::string dump = testing::TempDir() + "flip_stats.json";
  std::filesystem::remove_all(dump + ".prefs");
  const std::string cmd = std::string(STUNTBIKE_BINARY) + " --headless --scene TraxLevel-1 --input " +
                          STUNTBIKE_TEST_DIR + "/scenarios/traxlevel1_flip.input" +
                          " --until scene:LevelComplete --seconds 40 --dump " + dump + " --data-dir " + dump +
                          ".prefs >/dev/null 2>&1";
  ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
  nlohmann::json d = gametest::readJsonFile(dump);
  ASSERT_FALSE(d.is_discarded());
  ASSERT_EQ(d["scene"], "LevelComplete");
  std::vector<double> notices;  // each flip notice chimes once
  for (auto& p : d["soundPlays"])
    if (p["clip"] == "sfx/flip") notices.push_back(p["gameTime"].get<double>());
  ASSERT_EQ(notices.size(), 2u) << "the jump's flip and the loop's turn both show the notice";
  EXPECT_LT(notices[0], 11.5) << "the first over the big jump (lean back from 8.6 s)";
  const nlohmann::json& prefs = d["prefs"];
  EXPECT_EQ(prefs.value("stats.backFlips", 0), 1) << "only the jump's counts";
  EXPECT_EQ(prefs.value("stats.frontFlips", 0), 0);
  EXPECT_EQ(prefs.value("stats.crashes", 0), 0);
  std::filesystem::remove(dump);
  std::filesystem::remove_all(dump + ".prefs");
}

}  // namespace
