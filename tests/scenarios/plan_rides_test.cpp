// The game's --plan player on real levels: on cue exactly every key changes in the
// frame after its cue, a seed repeats its ride, a failed ride says where it ended, and
// a bad plan stops the game with the file, the line and the fault.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

struct GameRun {
  int status = -1;
  std::string out, err;
  json result;  // the "playtest:" line
};

GameRun game(const std::string& args, const std::string& tag) {
  const std::string base = testing::TempDir() + "planride_" + tag;
  fs::remove_all(base + ".prefs");
  const std::string cmd = std::string(STUNTBIKE_BINARY) + " --headless --seconds 120 --data-dir " + base +
                          ".prefs " + args + " >" + base + ".out 2>" + base + ".err";
  GameRun r;
  const int s = std::system(cmd.c_str());
  r.status = WIFEXITED(s) ? WEXITSTATUS(s) : -1;
  auto slurp = [](const std::string& p) {
    std::ifstream in(p);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
  };
  r.out = slurp(base + ".out");
  r.err = slurp(base + ".err");
  std::istringstream lines(r.out);
  for (std::string line; std::getline(lines, line);)
    if (line.rfind("playtest: ", 0) == 0) r.result = json::parse(line.substr(10));
  fs::remove_all(base + ".prefs");
  return r;
}

std::string planFile(const std::string& level) {
  return std::string(STUNTBIKE_TEST_DIR) + "/../tools/playtest/plans/" + level + ".plan";
}

struct TraceRow {
  double t, x;
  bool up, left;
};

std::vector<TraceRow> readTrace(const std::string& path) {
  std::vector<TraceRow> rows;
  std::ifstream in(path);
  for (std::string line; std::getline(in, line);) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream ls(line);
    double t, x, y, vx, speed, pitch;
    int air, crash, up, down, left, right;
    ls >> t >> x >> y >> vx >> speed >> pitch >> air >> crash >> up >> down >> left >> right;
    rows.push_back({t, x, up == 1, left == 1});
  }
  return rows;
}

TEST(PlanRides, OnCueEveryKeyChangesTheFrameAfterItsCue) {
  // Level 1 shows the help card first, which the player closes with Space (the game stands still
  // until then); the first press waits half a second of game time after the start.
  const std::string plan = testing::TempDir() + "planride_cues.plan";
  std::ofstream(plan) << "at x -5 +0.5: +Up\nat x 12: +Left\nat x 16.5: -Left\nat x 30: -Up\n";
  const std::string trace = testing::TempDir() + "planride_cues.trace";
  GameRun r = game("--scene TraxLevel-1 --plan " + plan + " --plan-trace " + trace, "cues");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.result["steps"], 4) << r.out;
  const auto rows = readTrace(trace);
  ASSERT_GT(rows.size(), 100u);
  // A key posted in a frame shows in the next one.
  auto changeAfter = [&](size_t from, auto held) {
    for (size_t i = from + 1; i < rows.size(); ++i)
      if (held(rows[i]) != held(rows[i - 1])) return i;
    return rows.size();
  };
  auto firstAt = [&](size_t from, double x) {
    for (size_t i = from; i < rows.size(); ++i)
      if (rows[i].x >= x) return i;
    return rows.size();
  };
  auto up = [](const TraceRow& t) { return t.up; };
  auto left = [](const TraceRow& t) { return t.left; };
  const size_t press = changeAfter(0, up);
  ASSERT_LT(press, rows.size());
  EXPECT_NEAR(rows[press - 1].t - rows[0].t, 0.5, 1.0 / 60 + 1e-9);
  EXPECT_GT(rows[press - 1].t - rows[0].t, 0.5 - 1e-6);
  const size_t lean = changeAfter(press, left), unlean = changeAfter(lean, left),
               off = changeAfter(press, up);
  EXPECT_EQ(lean, firstAt(press, 12) + 1);
  EXPECT_EQ(unlean, firstAt(lean, 16.5) + 1);
  EXPECT_EQ(off, firstAt(unlean, 30) + 1);
  EXPECT_TRUE(rows[lean].left && !rows[unlean].left && !rows[off].up);
}

TEST(PlanRides, ASeedRepeatsItsRideAndTheErrorsChangeIt) {
  const std::string args =
      "--scene TraxLevel-2 --plan " + planFile("TraxLevel-2") + " --plan-sigma 60 --plan-seed ";
  GameRun a = game(args + "12", "seed_a"), b = game(args + "12", "seed_b"),
          exact = game(args + "12 --plan-sigma 0", "exact");
  ASSERT_EQ(a.status, 0) << a.err;
  EXPECT_EQ(a.result, b.result);
  EXPECT_EQ(a.result["seed"], 12);
  EXPECT_EQ(a.result["sigma_ms"], 60);
  // Errors of up to 180 ms move the ride: it does not end at the on-cue moment.
  EXPECT_NE(a.result.value("seconds", 0.0), exact.result.value("seconds", 0.0)) << a.out << exact.out;
}

TEST(PlanRides, AFailedRideSaysWhereItEnded) {
  // Throttle for a few metres, then nothing: on level 6 the bike rolls to a stop on the first
  // stretch; on level 2 it rolls back off the start and drops below it.
  const std::string plan = testing::TempDir() + "planride_stop.plan";
  std::ofstream(plan) << "at x -1: +Up\nat x 3: -Up\n";
  struct Case {
    const char* level;
    const char* outcome;
    double minX, maxX;
    const char* piece;
  };
  for (const Case& c :
       {Case{"TraxLevel-6", "stalled", 3, 40, "track 0"}, Case{"TraxLevel-2", "fell", -40, 0, "track"}}) {
    GameRun r = game(std::string("--scene ") + c.level + " --plan " + plan, "stop");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.result["outcome"], c.outcome) << r.out;
    EXPECT_FALSE(r.result["finished"].get<bool>()) << r.out;
    EXPECT_FALSE(r.result["crashed"].get<bool>()) << r.out;
    EXPECT_FALSE(r.result["clean"].get<bool>()) << r.out;
    EXPECT_GT(r.result["x"].get<double>(), c.minX) << r.out;
    EXPECT_LT(r.result["x"].get<double>(), c.maxX) << r.out;
    EXPECT_EQ(r.result["piece"], c.piece) << r.out;
  }
}

TEST(PlanRides, BadPlansAndOptionsStopTheGameWithStatusTwo) {
  const std::string bad = testing::TempDir() + "planride_bad.plan";
  std::ofstream(bad) << "# fine\nat x 4: +Up\nwhen flying: -Up\n";
  struct Case {
    std::string args, error;
  };
  const Case cases[] = {
      {"--plan " + bad, bad + ":3: unknown state \"flying\""},
      {"--plan /nonexistent.plan", "/nonexistent.plan: cannot read the plan"},
      {"--plan", "--plan needs a value"},
      {"--plan-sigma -5 --plan " + bad, "--plan-sigma: \"-5\" is not a number of milliseconds"},
      {"--plan-seed x1", "--plan-seed: \"x1\" is not a whole number"},
  };
  for (const Case& c : cases) {
    GameRun r = game("--scene TraxLevel-2 " + c.args, "bad");
    EXPECT_EQ(r.status, 2) << c.args;
    EXPECT_NE(r.err.find(c.error), std::string::npos) << c.args << "\n" << r.err;
    EXPECT_TRUE(r.result.is_null()) << c.args;
  }
}

}  // namespace
