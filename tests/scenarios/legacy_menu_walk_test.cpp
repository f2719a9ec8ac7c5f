// The older front end on the shipped scene list, run by the game itself: from "Menu"
// by play through the loading scene to "bikeselection", by the first bike to
// "StuntLevelselection", and by the first level through the loading scene into a
// ride of TraxLevel-1 on the first bike.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

namespace {

TEST(LegacyMenuWalk, PlayFirstBikeFirstLevelRidesTraxLevelOne) {
  const std::string dump = testing::TempDir() + "legacy_menu_walk.json";
  std::filesystem::remove_all(dump + ".prefs");
  const std::string cmd = std::string(STUNTBIKE_BINARY) + " --headless --setting ads.enabled=false --scene Menu" +
                          " --input " + STUNTBIKE_TEST_DIR + "/scenarios/legacy_menu_walk.input" +
                          " --until scene:TraxLevel-1 --seconds 8 --dump " + dump + " --data-dir " + dump +
                          ".prefs 2>/dev/null";
  ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
  std::ifstream in(dump);
  std::stringstream ss;
  ss << in.rdbuf();
  const nlohmann::json d = nlohmann::json::parse(ss.str(), nullptr, false);
  ASSERT_FALSE(d.is_discarded());
  EXPECT_EQ(d["scene"], "TraxLevel-1");
  EXPECT_LT(d["unscaledTime"].get<double>(), 7) << "the ride began before the run's time ran out";
  bool bike = false;
  for (const auto& o : d["objects"]) bike = bike || o["name"] == "Playerbike1";
  EXPECT_TRUE(bike);
  std::vector<std::string> lines;
  for (const auto& l : d["log"]) lines.push_back(l["text"]);
  // the pick of the bike, then of the level: the scenes in between took the presses
  for (const char* want : {"Playerbike1got selected", "bike1hit.transform.name"})
    EXPECT_NE(std::find(lines.begin(), lines.end(), want), lines.end()) << want;
}

}  // namespace
