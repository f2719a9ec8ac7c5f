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

// Rides TraxLevel-1 with `input` (recording it to `record` when given); the dump at the finish.
nlohmann::json ride(const std::string& name, const std::string& input, const std::string& record = "") {
  const std::string dump = testing::TempDir() + name + ".json";
  std::filesystem::remove_all(dump + ".prefs");
  const std::string cmd = std::string(STUNTBIKE_BINARY) + " --headless --scene TraxLevel-1 --input " + input +
                          " --until scene:LevelComplete --seconds 40 --dump " + dump + " --data-dir " + dump +
                          ".prefs" + (record.empty() ? "" : " --record " + record) + " 2>/dev/null";
  EXPECT_EQ(std::system(cmd.c_str()), 0) << cmd;
  return gametest::readJsonFile(dump);
}

TEST_F(MouseRide, TheLeftButtonOnTheRidesButtonsFinishesLevelOne) {
  const std::string rec = testing::TempDir() + "mouse_ride.rec";
  const nlohmann::json d =
      ride("mouse_ride", std::string(STUNTBIKE_TEST_DIR) + "/scenarios/traxlevel1_mouse.input", rec);
  ASSERT_FALSE(d.is_discarded());
  EXPECT_EQ(d["scene"], "LevelComplete");
  EXPECT_LT(d["unscaledTime"].get<double>(), 39) << "the finish came before the run's time ran out";

  // Its recording holds the touches the mouse made; replayed, they press once, and the ride is the same.
  const nlohmann::json again = ride("mouse_ride_again", rec);
  ASSERT_FALSE(again.is_discarded());
  EXPECT_EQ(again["scene"], "LevelComplete");
  EXPECT_EQ(again["unscaledTime"], d["unscaledTime"]);
  for (const char* key : {"best.TraxLevel-1.Playerbike1", "stats.distance", "stats.backFlips"})
    EXPECT_EQ(again["prefs"].value(key, -1), d["prefs"].value(key, -1))
        << key;  // a loop is no flip: may be absent
}

}  // namespace
