// Every level is finished by its recorded ride on Playerbike1 (made with tools/ridebot): the ride
// registers both save points and reaches the results scene with no crash counted, sets off every track piece
// of the level on the way, reaches the results scene with the star rating the level's notes give, and replays
// bit for bit. A second suite checks what every level must hold.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "game/game_test_base.h"

namespace {

using nlohmann::json;

using gametest::readJsonFile;

struct RideCase {
  int level;
  const char* ride;  // under tests/scenarios
  int stars;         // the rating of the recorded ride, as docs/levels.md gives it
};

std::string levelName(int n) { return "TraxLevel-" + std::to_string(n); }

/// Runs the ride headless for `seconds` (or to the results scene) and returns the dump.
json ride(const RideCase& c, double seconds, bool untilResults, const std::string& tag) {
  std::string dump = testing::TempDir() + "levelride_" + std::to_string(c.level) + "_" + tag + ".json";
  std::filesystem::remove_all(dump + ".prefs");
  std::ostringstream cmd;
  cmd.precision(17);
  cmd << STUNTBIKE_BINARY << " --headless --scene " << levelName(c.level) << " --input " << STUNTBIKE_TEST_DIR
      << "/scenarios/" << c.ride << " --seconds " << seconds << " --dump " << dump << " --data-dir " << dump
      << ".prefs";
  if (untilResults) cmd << " --until scene:" << (c.level == 15 ? "gameWin" : "LevelComplete");
  cmd << " >/dev/null 2>&1";
  EXPECT_EQ(std::system(cmd.str().c_str()), 0) << cmd.str();
  json d = readJsonFile(dump);
  std::filesystem::remove(dump);
  std::filesystem::remove_all(dump + ".prefs");
  return d;
}

std::map<std::string, json> byPath(const json& dump) {
  std::map<std::string, json> m;
  for (auto& o : dump["objects"]) m.emplace(o["path"].get<std::string>(), o);
  return m;
}

float dist(const json& a, const json& b) {
  float s = 0;
  for (int i = 0; i < 3; ++i)
    s += (a[i].get<float>() - b[i].get<float>()) * (a[i].get<float>() - b[i].get<float>());
  return std::sqrt(s);
}
float turn(const json& a, const json& b) {
  float m = 0;
  for (int i = 0; i < 3; ++i) {
    float d = std::fmod(std::fabs(a[i].get<float>() - b[i].get<float>()), 360.0f);
    m = std::max(m, std::min(d, 360 - d));
  }
  return m;
}

class LevelRide : public gametest::GameRunTest, public testing::WithParamInterface<RideCase> {};

TEST_P(LevelRide, RegistersBothSavePointsFinishesCleanAndSetsOffEveryPiece) {
  const RideCase& c = GetParam();
  const std::string results = c.level == 15 ? "gameWin" : "LevelComplete";
  json end = ride(c, 300, true, "end");
  ASSERT_FALSE(end.is_discarded());
  ASSERT_EQ(end["scene"], results) << "the ride does not finish " << levelName(c.level);
  const double finished = end["unscaledTime"].get<double>();  // the results scene loads 1 s after the line

  // A clean ride from the start, to the results scene: no crash counted, and the ride log stored the
  // best ride's splits, which it does only for save points registered on the way, in order.
  const json& prefs = end["prefs"];
  const std::string best = "best." + levelName(c.level) + ".Playerbike1";
  EXPECT_EQ(prefs.value("stats.crashes", 0), 0) << "a crash was counted";
  ASSERT_TRUE(prefs.contains(best)) << "no best time stored";
  ASSERT_TRUE(prefs.contains(best + ".split1")) << "save point 1 not registered";
  ASSERT_TRUE(prefs.contains(best + ".split2")) << "save point 2 not registered";
  EXPECT_LT(prefs[best + ".split1"].get<int>(), prefs[best + ".split2"].get<int>());
  EXPECT_LT(prefs[best + ".split2"].get<int>(), prefs[best].get<int>());
  int chimes = 0;  // each save point's notice, once
  for (auto& p : end["soundPlays"]) chimes += p["clip"] == "sfx/checkpoint";
  EXPECT_EQ(chimes, 2) << "both save-point notices";

  // Samples along the ride: still in the level, never crashed, always further on.
  json scene =
      readJsonFile(std::string(STUNTBIKE_TEST_DIR) + "/../assets/scenes/" + levelName(c.level) + ".json");
  ASSERT_FALSE(scene.is_discarded());
  // The last two 0.3 s apart: a swinging piece passes its first pose in at most one of them.
  std::vector<double> at = {0.6,           finished * 0.25, finished * 0.5, finished * 0.75, finished - 1.6,
                            finished - 1.3};
  std::vector<std::map<std::string, json>> samples;
  float lastX = -1e9f;
  for (double t : at) {
    json d = ride(c, t, false, "sample");
    ASSERT_EQ(d["scene"], levelName(c.level)) << "at " << t << " s";
    auto objs = byPath(d);
    ASSERT_TRUE(objs.count("Playerbike1/body"));
    EXPECT_FALSE(objs["TryAgainScreen"]["active"].get<bool>()) << "crashed before " << t << " s";
    float x = objs["Playerbike1/body"]["position"][0];
    EXPECT_GE(x, lastX - 3) << "went back at " << t << " s";
    lastX = x;
    samples.push_back(std::move(objs));
  }
  auto& first = samples.front();
  auto& last = samples.back();
  float sp1 = first["SavePoint1"]["position"][0], sp2 = first["SavePoint2"]["position"][0];
  float line = first["finishLine"]["position"][0];
  EXPECT_LT(sp1, sp2);
  EXPECT_LT(sp2, line);
  EXPECT_GT(lastX, line - 12) << "the line is near";

  // Every piece the level authors is set off by the ride: what it moves has moved or turned, its
  // warning lamp is on.
  // Off its first pose at some later sample: a swinging piece may pass through that pose just when one
  // is taken.
  auto moved = [&](const std::string& path) {
    EXPECT_TRUE(first.count(path) && last.count(path)) << path;
    if (!first.count(path) || !last.count(path)) return false;
    for (size_t i = 1; i < samples.size(); ++i) {
      auto& later = samples[i];
      if (!later.count(path)) continue;
      if (dist(first[path]["position"], later[path]["position"]) > 0.2f ||
          turn(first[path]["eulerAngles"], later[path]["eulerAngles"]) > 3)
        return true;
    }
    return false;
  };
  auto setOff = [&](const std::string& path, const std::string& why) {
    EXPECT_TRUE(moved(path)) << why << ": \"" << path << "\" did not move";
  };
  // A row of falling blocks ("falling block N.i") is one hazard: a wheel may skip the first ones.
  std::map<std::string, bool> blockRows;
  std::map<std::string, std::string> pendOf;  // pendulum pad -> pendulum
  for (auto& o : scene["objects"])
    for (auto& comp : o.value("components", json::array()))
      if (comp["type"] == "Pend" && comp.contains("pendTrigger")) pendOf[comp["pendTrigger"]] = o["name"];
  // Pieces are authored on top-level objects, or (a bridge's planks) on their direct children.
  std::vector<json> authored;
  for (auto& o : scene["objects"]) {
    authored.push_back(o);
    for (auto& child : o.value("children", json::array())) {
      json c = child;
      c["name"] = o["name"].get<std::string>() + "/" + child["name"].get<std::string>();
      authored.push_back(c);
    }
  }
  const std::set<std::string> kinds = {"fallingCube",
                                       "circleComponent1",
                                       "truckCarrier",
                                       "truckCarrierVerticle",
                                       "springPush",
                                       "AngleRotateTrigger",
                                       "steps",
                                       "TrackFill",
                                       "TrackFill2",
                                       "pendulumTrigger",
                                       "fallingObjectTrigger",
                                       "DangerAlert"};
  int pieces = 0;
  for (auto& o : authored) {
    const std::string name = o["name"];
    for (auto& comp : o.value("components", json::array())) {
      const std::string type = comp["type"];
      pieces += kinds.count(type) ? 1 : 0;
      if (type == "fallingCube")
        blockRows[name.substr(0, name.rfind('.'))] |= moved(name);
      else if (type == "circleComponent1" || type == "truckCarrier" || type == "truckCarrierVerticle" ||
               type == "springPush")
        setOff(name, type);
      else if (type == "AngleRotateTrigger" || type == "steps" || type == "TrackFill" || type == "TrackFill2")
        setOff(comp["objectToMove"], type + " \"" + name + "\"");
      else if (type == "pendulumTrigger")
        setOff(pendOf[name], "pendulum set off by \"" + name + "\"");
      else if (type == "fallingObjectTrigger") {
        for (auto& [path, obj] : first)
          if (path.rfind(comp["objtoFall"].get<std::string>() + "/", 0) == 0)
            setOff(path, "collapse by \"" + name + "\"");
      } else if (type == "DangerAlert") {
        EXPECT_TRUE(last[comp["dangerLight"].get<std::string>()]["active"].get<bool>()) << "lamp of " << name;
      }
    }
  }
  for (auto& [row, fell] : blockRows) EXPECT_TRUE(fell) << "no block of \"" << row << "\" fell";
  if (c.level > 1) {
    EXPECT_GT(pieces, 0) << "a course with no pieces";
  }

  // The rating, shown a second after the results scene loads; and the same ride twice is the same.
  json rated = ride(c, finished + 1.5, false, "rated");
  std::string stars;
  for (auto& g : rated["gui"])
    if (g["kind"] == "texture") stars = g.value("texture", "");
  // Appended, not `"stars/" + std::to_string(...)`: GCC 12 misreads that as an overlapping copy.
  std::string want = "stars/";
  want += std::to_string(c.stars);
  EXPECT_EQ(stars, want);
  json again = ride(c, at[3], false, "again");
  EXPECT_EQ(again["objects"], ride(c, at[3], false, "again2")["objects"]);
}

INSTANTIATE_TEST_SUITE_P(
    Levels, LevelRide,
    testing::Values(RideCase{1, "traxlevel1_ride.rec", 5}, RideCase{2, "rides/TraxLevel-2.input", 5},
                    RideCase{3, "rides/TraxLevel-3.input", 5}, RideCase{4, "rides/TraxLevel-4.input", 5},
                    RideCase{5, "rides/TraxLevel-5.input", 5}, RideCase{6, "rides/TraxLevel-6.input", 5},
                    RideCase{7, "rides/TraxLevel-7.input", 4}, RideCase{8, "rides/TraxLevel-8.input", 4},
                    RideCase{9, "rides/TraxLevel-9.input", 5}, RideCase{10, "rides/TraxLevel-10.input", 4},
                    RideCase{11, "rides/TraxLevel-11.input", 4}, RideCase{12, "rides/TraxLevel-12.input", 4},
                    RideCase{13, "rides/TraxLevel-13.input", 3}, RideCase{14, "rides/TraxLevel-14.input", 3},
                    RideCase{15, "rides/TraxLevel-15.input", 3}),
    [](const auto& info) {
      std::string name = levelName(info.param.level);
      name[9] = '_';  // "TraxLevel-1" -> "TraxLevel_1": test names take no '-'
      return name;
    });

// What every level holds, and that the fifteen together use every track piece.
TEST(Levels, EachHasTwoSavePointsAFinishLineAndVolumeAndAllUseEveryPiece) {
  const std::set<std::string> pieces = {"fallingCube",
                                        "fallingObjectTrigger",
                                        "AngleRotateTrigger",
                                        "circleComponent1",
                                        "truckCarrier",
                                        "truckCarrierVerticle",
                                        "springPush",
                                        "pendulumTrigger",
                                        "Pend",
                                        "pingPongMove",
                                        "steps",
                                        "TrackFill",
                                        "TrackFill2",
                                        "carRevolveAnim",
                                        "MovingTrain",
                                        "Pingpong"};
  std::set<std::string> used;
  std::set<std::string> lamps;  // warning lamps, one per hazard
  for (int n = 1; n <= 15; ++n) {
    SCOPED_TRACE(levelName(n));
    json scene =
        readJsonFile(std::string(STUNTBIKE_TEST_DIR) + "/../assets/scenes/" + levelName(n) + ".json");
    ASSERT_FALSE(scene.is_discarded());
    std::map<std::string, int> names;
    bool line = false, volume = false;
    for (auto& o : scene["objects"]) {
      const std::string name = o["name"];
      ++names[name];
      std::vector<json> comps = o.value("components", json::array());
      for (auto& child : o.value("children", json::array()))
        for (auto& comp : child.value("components", json::array())) comps.push_back(comp);
      for (auto& comp : comps) {
        if (pieces.count(comp["type"])) used.insert(comp["type"]);
        if (comp["type"] == "DangerAlert") {
          std::string lamp = std::to_string(n);  // appended: see the stars above (-Wrestrict)
          lamp += comp["dangerLight"].get<std::string>();
          lamps.insert(lamp);
        }
        if (name == "finishLine" && comp["type"] == "destinationCheck") line = true;
      }
      if (name == "finishVolume" && o.value("tag", "") == "Finish") volume = true;
    }
    EXPECT_EQ(names["SavePoint1"], 1);
    EXPECT_EQ(names["SavePoint2"], 1);
    EXPECT_TRUE(line) << "a finish line with destinationCheck";
    EXPECT_TRUE(volume) << "a finish volume tagged Finish";
  }
  std::vector<std::string> missing;
  for (auto& p : pieces)
    if (!used.count(p)) missing.push_back(p);
  EXPECT_TRUE(missing.empty()) << "unused pieces: " << testing::PrintToString(missing);
  EXPECT_GE(lamps.size(), 2u) << "warning lamps on at least two hazards";
}

// The loop camera ("circle" markers) pulls out to show a loop: every marker stands on the way into
// a loop, a few metres before it, and every loop has one.
TEST(Levels, LoopMarkersStandBeforeLoopsOnly) {
  int loops = 0;
  for (int n = 1; n <= 15; ++n) {
    SCOPED_TRACE(levelName(n));
    json scene =
        readJsonFile(std::string(STUNTBIKE_TEST_DIR) + "/../assets/scenes/" + levelName(n) + ".json");
    ASSERT_FALSE(scene.is_discarded());
    std::vector<float> markers, centres;
    for (auto& o : scene["objects"]) {
      const std::string name = o["name"];
      if (name == "circle") markers.push_back(o["position"][0]);
      if (name.rfind("loop ", 0) == 0 && name.size() > 7 && name.substr(name.size() - 7) == " centre")
        centres.push_back(o["position"][0]);
    }
    loops += static_cast<int>(centres.size());
    auto before = [](float marker, float centre) { return marker < centre - 3 && marker > centre - 20; };
    for (float m : markers)
      EXPECT_TRUE(std::any_of(centres.begin(), centres.end(), [&](float c) { return before(m, c); }))
          << "a loop marker at x = " << m << " with no loop ahead";
    for (float c : centres)
      EXPECT_TRUE(std::any_of(markers.begin(), markers.end(), [&](float m) { return before(m, c); }))
          << "the loop at x = " << c << " has no marker";
  }
  EXPECT_GE(loops, 3) << "loops in a few levels";
}

}  // namespace
