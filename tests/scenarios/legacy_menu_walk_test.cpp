// The older front end on the shipped scene list, run by the game itself: from "Menu"
// by play through the loading scene to "bikeselection", by the first bike to
// "StuntLevelselection", and by the first level into a ride of TraxLevel-1 on the
// first bike. The same script is run to each stop in turn: every stop is reached,
// later than the one before.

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

nlohmann::json runUntil(const std::string& scene) {
  const std::string dump = testing::TempDir() + "legacy_menu_walk_" + scene + ".json";
  std::filesystem::remove_all(dump + ".prefs");
  const std::string cmd =
      std::string(STUNTBIKE_BINARY) + " --headless --setting ads.enabled=false --scene Menu" + " --input " +
      STUNTBIKE_TEST_DIR + "/scenarios/legacy_menu_walk.input" + " --until scene:" + scene +
      " --seconds 8 --dump " + dump + " --data-dir " + dump + ".prefs 2>/dev/null";
  EXPECT_EQ(std::system(cmd.c_str()), 0) << cmd;
  return gametest::readJsonFile(dump);
}

class LegacyMenuWalk : public gametest::GameRunTest {};

TEST_F(LegacyMenuWalk, PlayFirstBikeFirstLevelRidesTraxLevelOne) {
  double before = 0;
  for (const char* stop : {"LoadingScene", "bikeselection", "StuntLevelselection", "TraxLevel-1"}) {
    const nlohmann::json d = runUntil(stop);
    ASSERT_FALSE(d.is_discarded()) << stop;
    EXPECT_EQ(d["scene"], stop);
    const double t = d["unscaledTime"].get<double>();
    EXPECT_GT(t, before) << stop << " comes after the stop before it";
    EXPECT_LT(t, 7) << stop << " was reached before the run's time ran out";
    before = t;
    if (std::string(stop) != "TraxLevel-1") continue;
    bool bike = false;
    for (const auto& o : d["objects"]) bike = bike || o["name"] == "Playerbike1";
    EXPECT_TRUE(bike);
    std::vector<std::string> lines;
    for (const auto& l : d["log"]) lines.push_back(l["text"]);
    for (const char* want : {"Playerbike1got selected", "bike1hit.transform.name"})
      EXPECT_NE(std::find(lines.begin(), lines.end(), want), lines.end()) << want;
  }
}

}  // namespace
