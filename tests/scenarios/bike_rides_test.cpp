// Every bike's recorded ride of TraxLevel-1 reaches "LevelComplete" on that bike, started with
// the game's --bike option, cleanly (no crash counted, both save points registered), and replays
// bit for bit. Each ride's time is printed as a figure ("figure: | PlayerbikeK | ride | S |"),
// the last column of the handling table in docs/bikes.md.
// The rides are plain input scripts in tests/scenarios (each .input file's header gives the
// command that records its .rec), so a change to a bike or the level re-records them one by one.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <ostream>
#include <sstream>
#include <string>

#include "game/game_test_base.h"

namespace {

struct Ride {
  const char* bike;
  const char* recording;  ///< in tests/scenarios
};

const Ride kRides[] = {
    {"Playerbike1", "traxlevel1_ride.rec"},        {"Playerbike2", "traxlevel1_playerbike2.rec"},
    {"Playerbike3", "traxlevel1_playerbike3.rec"}, {"Playerbike4", "traxlevel1_playerbike4.rec"},
    {"Playerbike5", "traxlevel1_playerbike5.rec"}, {"Playerbike6", "traxlevel1_playerbike6.rec"},
    {"Playerbike7", "traxlevel1_playerbike7.rec"}, {"Playerbike8", "traxlevel1_playerbike8.rec"},
};

void PrintTo(const Ride& r, std::ostream* os) { *os << r.bike; }

nlohmann::json replay(const Ride& r, const std::string& dumpFile) {
  std::filesystem::remove_all(dumpFile + ".prefs");  // a fresh player every run
  std::string cmd = std::string(STUNTBIKE_BINARY) + " --headless --bike " + r.bike +
                    " --scene TraxLevel-1 --input " + STUNTBIKE_TEST_DIR + "/scenarios/" + r.recording +
                    " --until scene:LevelComplete --seconds 40 --dump " + dumpFile + " --data-dir " +
                    dumpFile + ".prefs 2>/dev/null";
  EXPECT_EQ(std::system(cmd.c_str()), 0) << cmd;
  return gametest::readJsonFile(dumpFile);
}

class BikeRide : public gametest::GameRunTest, public ::testing::WithParamInterface<Ride> {};

TEST_P(BikeRide, FinishesOnItsOwnBikeAndReplaysBitForBit) {
  const Ride& r = GetParam();
  std::string a = testing::TempDir() + r.bike + "_a.json", b = testing::TempDir() + r.bike + "_b.json";
  nlohmann::json first = replay(r, a), second = replay(r, b);
  ASSERT_FALSE(first.is_discarded());
  ASSERT_FALSE(second.is_discarded());
  EXPECT_EQ(first["scene"], "LevelComplete");
  // A clean ride: no crash counted, both save points registered (the best ride's splits are stored).
  const nlohmann::json& prefs = first["prefs"];
  const std::string best = std::string("best.TraxLevel-1.") + r.bike;
  EXPECT_EQ(prefs.value("stats.crashes", 0), 0);
  EXPECT_TRUE(prefs.contains(best + ".split1") && prefs.contains(best + ".split2")) << "both save points";
  bool rodeIt = false;
  for (auto& line : first["log"])
    rodeIt = rodeIt || line["text"].get<std::string>().find("no bike") != std::string::npos;
  EXPECT_FALSE(rodeIt) << r.bike << " has an asset: no stand-in bike";
  EXPECT_EQ(first["time"], second["time"]);
  EXPECT_EQ(first["frameCount"], second["frameCount"]);
  EXPECT_EQ(first["objects"], second["objects"]);
  std::printf("figure: | %s | ride | %.2f |\n", r.bike, first["time"].get<double>());
  for (const std::string& f : {a, b}) {
    std::filesystem::remove(f);
    std::filesystem::remove_all(f + ".prefs");
  }
}

INSTANTIATE_TEST_SUITE_P(TraxLevel1, BikeRide, ::testing::ValuesIn(kRides),
                         [](const ::testing::TestParamInfo<Ride>& i) { return std::string(i.param.bike); });

}  // namespace

namespace {

struct Cli {
  int status;
  std::string out;
};

Cli runGame(const std::string& args) {
  std::string file = testing::TempDir() + "bike_option.txt";
  std::string cmd = std::string(STUNTBIKE_BINARY) + " " + args + " >" + file + " 2>&1";
  int st = std::system(cmd.c_str());
  return {WIFEXITED(st) ? WEXITSTATUS(st) : -1, gametest::fileText(file)};
}

class BikeOption : public gametest::GameRunTest {};

TEST_F(BikeOption, IsListedAndRefusesABikeThereIsNot) {
  Cli help = runGame("--help");
  EXPECT_EQ(help.status, 0);
  EXPECT_NE(help.out.find("--bike NAME"), std::string::npos) << help.out;
  for (const char* bad : {"--bike Playerbike9", "--bike playerbike2", "--bike \"\"", "--headless --bike"}) {
    Cli r = runGame(std::string(bad) + " --headless --seconds 0.1");
    EXPECT_EQ(r.status, 2) << bad;
    EXPECT_NE(r.out.find("Playerbike1, Playerbike2, Playerbike3, Playerbike4, Playerbike5, Playerbike6, "
                         "Playerbike7, Playerbike8"),
              std::string::npos)
        << bad << ": " << r.out;
  }
  // The engine's own options still pass through around it.
  Cli ok = runGame("--headless --bike Playerbike3 --scene TraxLevel-2 --seconds 0.5 --data-dir " +
                   testing::TempDir() + "bike_option_prefs");
  EXPECT_EQ(ok.status, 0) << ok.out;
}

}  // namespace
