// A ride by the mouse alone: the left button on the ride's on-screen buttons drives the bike as a
// touch would, from the help screen's click to the finish of TraxLevel-1.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>

#include "game/game_test_base.h"

namespace {

class MouseRide : public gametest::GameRunTest {};

TEST_F(MouseRide, TheLeftButtonOnTheRidesButtonsFinishesLevelOne) {
  const std::string dump = testing::TempDir() + "mouse_ride.json";
  std::filesystem::remove_all(dump + ".prefs");
  const std::string cmd = std::string(STUNTBIKE_BINARY) + " --headless --scene TraxLevel-1 --input " +
                          STUNTBIKE_TEST_DIR + "/scenarios/traxlevel1_mouse.input --until scene:LevelComplete" +
                          " --seconds 40 --dump " + dump + " --data-dir " + dump + ".prefs 2>/dev/null";
  ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
  const nlohmann::json d = gametest::readJsonFile(dump);
  ASSERT_FALSE(d.is_discarded());
  EXPECT_EQ(d["scene"], "LevelComplete");
  EXPECT_LT(d["unscaledTime"].get<double>(), 39) << "the finish came before the run's time ran out";
}

}  // namespace
