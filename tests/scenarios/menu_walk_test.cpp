// The whole front end by keys alone, on the shipped scene list: the start-up scene,
// the menu's three pages and the loading scene, into a ride of TraxLevel-1 on the
// first bike.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "game/game_test_base.h"

namespace {

class MenuWalk : public gametest::GameRunTest {};

TEST_F(MenuWalk, EnterAloneRidesFromStartUpIntoLevelOneOnBikeOne) {
  const std::string dump = testing::TempDir() + "menu_walk.json";
  std::filesystem::remove_all(dump + ".prefs");
  // Ads are off: an ad card would wait for its own close key, which is not the menu's to test.
  const std::string cmd = std::string(STUNTBIKE_BINARY) + " --headless --setting ads.enabled=false --input " +
                          STUNTBIKE_TEST_DIR + "/scenarios/menu_keys_walk.input --until scene:TraxLevel-1" +
                          " --seconds 12 --dump " + dump + " --data-dir " + dump + ".prefs 2>/dev/null";
  ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
  const nlohmann::json d = gametest::readJsonFile(dump);
  ASSERT_FALSE(d.is_discarded());
  EXPECT_EQ(d["scene"], "TraxLevel-1");
  EXPECT_LT(d["unscaledTime"].get<double>(), 11) << "the ride began before the run's time ran out";
  bool bike = false;
  for (const auto& o : d["objects"]) bike = bike || o["name"] == "Playerbike1";
  EXPECT_TRUE(bike);
  std::vector<std::string> lines;
  for (const auto& l : d["log"]) lines.push_back(l["text"]);
  for (const char* want : {"Playbtn", "Level1btn", "1playbtn"})
    EXPECT_NE(std::find(lines.begin(), lines.end(), want), lines.end()) << want;
  EXPECT_EQ(d["prefs"]["allleveldata"], 1);
  EXPECT_EQ(d["prefs"]["bike1data"], "false");
}

}  // namespace
