// The recorded ride of TraxLevel-1 reaches the finish headless and replays bit for bit.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

namespace {

nlohmann::json replay(const std::string& dumpFile) {
  std::string cmd = std::string(STUNTBIKE_BINARY) + " --headless --scene TraxLevel-1 --input " + STUNTBIKE_TEST_DIR +
                    "/scenarios/traxlevel1_ride.rec --seconds 18 --dump " + dumpFile +
                    " 2>/dev/null";
  EXPECT_EQ(std::system(cmd.c_str()), 0) << cmd;
  std::ifstream in(dumpFile);
  std::stringstream ss;
  ss << in.rdbuf();
  return nlohmann::json::parse(ss.str(), nullptr, false);
}

TEST(TraxLevel1Replay, FinishesAndReplaysBitForBit) {
  std::string a = testing::TempDir() + "ride_a.json", b = testing::TempDir() + "ride_b.json";
  nlohmann::json first = replay(a), second = replay(b);
  ASSERT_FALSE(first.is_discarded());
  ASSERT_FALSE(second.is_discarded());
  EXPECT_EQ(first["scene"], "LevelComplete");
  std::string shown;
  for (auto& o : first["objects"])
    if (o["name"] == "levelTime") shown = o.value("text", "");
  EXPECT_EQ(shown.rfind("TIME 00:1", 0), 0u) << "the recorded time of a ride of 10 to 19 s, got " << shown;
  EXPECT_EQ(first["time"], second["time"]);
  EXPECT_EQ(first["frameCount"], second["frameCount"]);
  EXPECT_EQ(first["objects"], second["objects"]);
  std::remove(a.c_str());
  std::remove(b.c_str());
}

}  // namespace
