// Best times, split times, the ghost and saved replays, on real rides run headless:
// TraxLevel-2's recorded ride, and the same ride started later (so slower), give
// rides of known order without depending on their exact times, which are read
// back from the saved keys at test time.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "engine/scoped_context.h"
#include "game/bests/ride_log.h"
#include "game/game_test_base.h"
#include "storage/prefs_store.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

struct GameRun {
  int status = -1;
  json dump;
  std::string log;  // standard error
};

class Scratch {
 public:
  // The process id keeps runs of other checkouts sharing the temporary folder apart.
  explicit Scratch(const std::string& tag)
      : dir_(fs::path(testing::TempDir()) / ("bests_" + tag + "_" + std::to_string(getpid()))) {
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  ~Scratch() { fs::remove_all(dir_); }
  std::string path(const std::string& name) const { return (dir_ / name).string(); }

 private:
  fs::path dir_;
};

// Runs the game headless with `args`; the dump and the log come back.
GameRun game(const Scratch& s, const std::string& args, const std::string& env = "") {
  const std::string dump = s.path("dump.json"), err = s.path("stderr.txt");
  fs::remove(dump);
  std::string cmd = env + " " + STUNTBIKE_BINARY + std::string(" --headless ") + args + " --dump " + dump +
                    " --setting ads.enabled=false >/dev/null 2>" + err;
  GameRun r;
  int st = std::system(cmd.c_str());
  r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
  r.dump = gametest::readJsonFile(dump);
  r.log = gametest::fileText(err);
  return r;
}

// TraxLevel-2's recorded ride with every event `delay` seconds later: the bike waits at the start.
std::string delayedRide(const Scratch& s, double delay) {
  const std::string out = gametest::delayedScript(
      gametest::fileText(std::string(STUNTBIKE_TEST_DIR) + "/scenarios/rides/TraxLevel-2.input"), delay);
  char name[32];
  std::snprintf(name, sizeof name, "ride_%.2f.input", delay);
  std::ofstream(s.path(name)) << out;
  return s.path(name);
}

// One ride of TraxLevel-2 to the results screen (the rating is in 1 s after it loads).
GameRun rideLevel2(const Scratch& s, const std::string& data, double delay, const std::string& more = "") {
  return game(s, "--scene TraxLevel-2 --input " + delayedRide(s, delay) + " --seconds 15 --data-dir " + data +
                     " " + more);
}

std::vector<std::string> labels(const json& dump) {
  std::vector<std::string> out;
  for (auto& g : dump["gui"])
    if (g["kind"] == "label") out.push_back(g.value("text", ""));
  return out;
}
bool hasLabel(const json& dump, const std::string& text) {
  for (const std::string& l : labels(dump))
    if (l == text) return true;
  return false;
}
bool drewTexture(const json& dump, const std::string& texture) {
  for (auto& g : dump["gui"])
    if (g["kind"] == "texture" && g.value("texture", "") == texture) return true;
  return false;
}
int pref(const json& dump, const std::string& key) { return dump["prefs"].value(key, -1); }

const std::string kBest = "best.TraxLevel-2.Playerbike1";
// Starts this late (s) still finish the recorded ride cleanly: the ride is chaotic, and not every
// delay of its keys does (0.2 s and 0.5 s crash it just before the line, which the wreck then rolls
// over; 0.6 s and 1.0 s crash it for good). Re-check after re-recording the ride.
constexpr double kSlow = 0.4, kSlower = 0.8;
constexpr double kCrashThenRollOver = 0.2;

// The file a saved key names, under the data folder's rides/.
std::string namedFile(const json& dump, const std::string& data, const std::string& key) {
  const std::string rel = dump["prefs"].value(key, "");
  return rel.empty() ? std::string() : data + "/rides/" + rel;
}

// ---------------------------------------------------------------------------

class Bests : public gametest::GameRunTest {};

TEST_F(Bests, AFasterRideBecomesTheBestAndASlowerOneKeepsIt) {
  Scratch s("order");
  const std::string data = s.path("data");
  GameRun first = rideLevel2(s, data, kSlow);
  ASSERT_EQ(first.dump["scene"], "LevelComplete") << first.log;
  EXPECT_TRUE(hasLabel(first.dump, "NEW BEST!"));
  const int slow = pref(first.dump, kBest);

  GameRun second = rideLevel2(s, data, 0);
  ASSERT_EQ(second.dump["scene"], "LevelComplete");
  const int fast = pref(second.dump, kBest);
  EXPECT_LT(fast, slow) << "the ride that starts at once is the faster one";
  EXPECT_TRUE(hasLabel(second.dump, "NEW BEST!"));
  const int stars = pref(second.dump, kBest + ".stars");
  EXPECT_GE(stars, 1);
  EXPECT_LE(stars, 5);

  // The level page shows the best time and its stars inside level 2's icon.
  std::ofstream(s.path("levels.input")) << "at 2 key Return down\nat 2.05 key Return up\n";
  GameRun menu =
      game(s, "--scene MenuNew --input " + s.path("levels.input") + " --seconds 5 --data-dir " + data);
  EXPECT_TRUE(hasLabel(menu.dump, RideLog::formatTime(fast))) << menu.log;
  EXPECT_TRUE(drewTexture(menu.dump, "stars/" + std::to_string(stars)));

  GameRun third = rideLevel2(s, data, kSlower);
  ASSERT_EQ(third.dump["scene"], "LevelComplete");
  EXPECT_EQ(pref(third.dump, kBest), fast) << "a slower ride keeps the best";
  EXPECT_EQ(pref(third.dump, kBest + ".rides"), 3);
  EXPECT_FALSE(hasLabel(third.dump, "NEW BEST!"));
  // Its own time, from a player who only rode it, gives the gap the results must show.
  GameRun alone = rideLevel2(s, s.path("alone"), kSlower);
  const int gap = pref(alone.dump, kBest) - fast;
  ASSERT_GT(gap, 0);
  EXPECT_TRUE(hasLabel(third.dump, RideLog::formatGap(gap))) << "labels: " << json(labels(third.dump)).dump();
}

// Stored values at the ends of an int neither overflow (the sanitizer build aborts on that) nor wrap:
// a best and split of −2^31 give the largest gap, a recent-ride counter of 2^31 − 1 stays there and the
// ride is still kept.
TEST_F(Bests, StoredTimesAndCountersAtTheEndsOfAnIntNeitherOverflowNorWrap) {
  Scratch s("extremes");
  const std::string data = s.path("data");
  {
    enginetest::ScopedContext context;
    auto store = engine::PrefsStore::open(data);
    store->setInt(kBest, -2147483647 - 1);
    store->setInt(kBest + ".split1", -2147483647 - 1);
    store->setInt("replays.recent", 2147483647);
  }
  GameRun r = rideLevel2(s, data, 0);
  ASSERT_EQ(r.status, 0) << r.log;
  ASSERT_EQ(r.dump["scene"], "LevelComplete") << r.log;
  EXPECT_TRUE(hasLabel(r.dump, "+21474836.47 s")) << "labels: " << json(labels(r.dump)).dump();
  EXPECT_EQ(pref(r.dump, kBest), -2147483647 - 1) << "no ride beats a stored −2^31";
  EXPECT_EQ(pref(r.dump, "replays.recent"), 2147483647);
  const std::string recent = r.dump["prefs"].value("rides.recent.2147483647", "");
  ASSERT_FALSE(recent.empty()) << r.dump["prefs"].dump();
  EXPECT_TRUE(fs::exists(data + "/rides/" + recent)) << recent;
}

// The split at save point 1 is this ride's time there less the best ride's, green when ahead, red behind.
TEST_F(Bests, TheSavePointNoticeShowsTheSignedGapToTheBestRide) {
  Scratch s("splits");
  struct Case {
    double bestDelay, rideDelay;
  };
  // Each ride's own time at save point 1 comes from a player who rode only it.
  auto splitOf = [&](double delay) {
    GameRun r = rideLevel2(s, s.path("only_" + std::to_string(delay)), delay);
    return pref(r.dump, kBest + ".split1");
  };
  for (Case c : {Case{0, kSlow}, Case{kSlow, 0}}) {
    SCOPED_TRACE("best ride delayed " + std::to_string(c.bestDelay) + " s, this one " +
                 std::to_string(c.rideDelay));
    const int bestSplit = splitOf(c.bestDelay), thisSplit = splitOf(c.rideDelay);
    ASSERT_GT(bestSplit, 0);
    ASSERT_GT(thisSplit, 0);
    const std::string data = s.path("data_" + std::to_string(c.bestDelay));
    rideLevel2(s, data, c.bestDelay);
    // Stop half a second after save point 1 (no help card: game time is run time).
    std::ostringstream until;
    until << " --seconds " << thisSplit / 100.0 + 0.5;
    GameRun r = game(s, "--scene TraxLevel-2 --input " + delayedRide(s, c.rideDelay) + " --data-dir " + data +
                            until.str());
    std::string text;
    for (auto& o : r.dump["objects"])
      if (o["name"] == "savePointSplit") text = o.value("text", "");
    EXPECT_EQ(text, RideLog::formatGap(thisSplit - bestSplit));
    EXPECT_EQ(text.rfind(thisSplit < bestSplit ? "\xE2\x88\x92" : "+", 0), 0u) << text;
  }
}

// The ghost of a best ride, shown in the same ride again, sits on the player's bike (a fixed depth behind it)
// at every sampled moment; and the ride itself is the same to the bit with the ghost on or off.
class Ghost : public gametest::GameRunTest {};

TEST_F(Ghost, ReplaysTheBestRidesPosesAndLeavesTheRideAlone) {
  Scratch s("ghost");
  const std::string data = s.path("data");
  ASSERT_EQ(rideLevel2(s, data, 0).dump["scene"], "LevelComplete");
  for (double t : {2.0, 4.0, 6.0}) {
    std::ostringstream args;
    args << "--scene TraxLevel-2 --input " << delayedRide(s, 0) << " --data-dir " << data << " --seconds "
         << t;
    GameRun r = game(s, args.str());
    std::map<std::string, json> player, ghost;
    for (auto& o : r.dump["objects"]) {
      const std::string name = o["name"];
      if (name.rfind("ghost:", 0) == 0)
        ghost[name.substr(6)] = o["position"];
      else
        player[name] = o["position"];
    }
    ASSERT_GE(ghost.size(), 5u) << "no ghost at " << t << " s";
    for (auto& [name, g] : ghost) {
      ASSERT_TRUE(player.count(name)) << name;
      const json& p = player[name];
      const double dx = g[0].get<double>() - p[0].get<double>(), dy = g[1].get<double>() - p[1].get<double>(),
                   dz = g[2].get<double>() - 0.6 - p[2].get<double>();
      EXPECT_LT(std::sqrt(dx * dx + dy * dy + dz * dz), 0.01) << name << " at " << t << " s";
    }
  }
  // The same ride with and without the ghost, stopped on the way and at the finish.
  for (double t : {5.0, 15.0}) {
    fs::remove_all(s.path("on"));
    fs::remove_all(s.path("off"));
    fs::copy(data, s.path("on"), fs::copy_options::recursive);
    fs::copy(data, s.path("off"), fs::copy_options::recursive);
    std::ostringstream seconds;
    seconds << " --seconds " << t;
    GameRun on = game(s, "--scene TraxLevel-2 --input " + delayedRide(s, 0) + " --data-dir " + s.path("on") +
                             seconds.str());
    GameRun off = game(s, "--scene TraxLevel-2 --input " + delayedRide(s, 0) + " --data-dir " +
                              s.path("off") + seconds.str() + " --setting ghost.enabled=false");
    json a = json::array(), b = off.dump["objects"];
    for (auto& o : on.dump["objects"])
      if (o["name"] != "ghost" && o["name"].get<std::string>().rfind("ghost:", 0) != 0) a.push_back(o);
    EXPECT_EQ(on.dump["time"], off.dump["time"]);
    EXPECT_EQ(a, b) << "at " << t << " s";
    // The recent replay of each ride has a fresh name of its own.
    json onPrefs = on.dump["prefs"], offPrefs = off.dump["prefs"];
    for (json* p : {&onPrefs, &offPrefs})
      for (auto it = p->begin(); it != p->end();)
        it = it.key().rfind("rides.recent.", 0) == 0 ? p->erase(it) : std::next(it);
    EXPECT_EQ(onPrefs, offPrefs);
  }
}

// ---------------------------------------------------------------------------
// replays
// ---------------------------------------------------------------------------

// The finish time a replay reached and the one it was recorded with, from its log line.
std::pair<std::string, std::string> replayTimes(const std::string& log) {
  const std::string mark = "reached the finish in ";
  size_t at = log.find(mark);
  if (at == std::string::npos) return {};
  size_t end = log.find(" s", at + mark.size());
  std::string reached = log.substr(at + mark.size(), end - at - mark.size());
  size_t rec = log.find("(recorded: ", end);
  if (rec == std::string::npos) return {reached, ""};
  size_t recEnd = log.find(" s)", rec);
  return {reached, log.substr(rec + 11, recEnd - rec - 11)};
}

class Replay : public gametest::GameRunTest {};

TEST_F(Replay, PlaysBackToTheRecordedFinishTime) {
  Scratch s("replay");
  const std::string data = s.path("data");
  GameRun ride = rideLevel2(s, data, 0);
  ASSERT_EQ(ride.dump["scene"], "LevelComplete");
  const std::string file = namedFile(ride.dump, data, kBest + ".replay");
  ASSERT_TRUE(fs::exists(file));
  GameRun r = game(s, "--replay " + file + " --data-dir " + s.path("watcher"));
  EXPECT_EQ(r.status, 0) << r.log;
  auto [reached, recorded] = replayTimes(r.log);
  EXPECT_FALSE(reached.empty()) << r.log;
  EXPECT_EQ(reached, recorded);
  EXPECT_EQ(r.log.find("did not play back"), std::string::npos) << r.log;
  // Watching scores, unlocks and keeps nothing.
  EXPECT_EQ(pref(r.dump, "Scoredata"), -1);
  EXPECT_EQ(pref(r.dump, "stats.rides"), -1);

  // Keys from the devices do not steer a watched ride; Escape leaves it (and then it did not end as
  // recorded, exit status 1).
  std::ofstream(s.path("steer.input")) << "at 1 key Down down\nat 1 key Left down\n";
  GameRun steered =
      game(s, "--replay " + file + " --data-dir " + s.path("watcher") + " --input " + s.path("steer.input"));
  EXPECT_EQ(steered.status, 0) << steered.log;
  EXPECT_EQ(replayTimes(steered.log), replayTimes(r.log));
  std::ofstream(s.path("leave.input")) << "at 3 key Escape down\nat 3.05 key Escape up\n";
  GameRun left =
      game(s, "--replay " + file + " --data-dir " + s.path("watcher") + " --input " + s.path("leave.input"));
  EXPECT_EQ(left.status, 1);
  EXPECT_NE(left.log.find("left by the viewer"), std::string::npos) << left.log;
  EXPECT_LT(left.dump["unscaledTime"].get<double>(), 4.0);
  EXPECT_TRUE(replayTimes(left.log).first.empty());
}

// TraxLevel-6 has a pendulum and falling blocks, which take their phase from game time since the game
// started: its ride, recorded from a level that started at once, is watched from the level page after the
// game has run for seconds, and must still reach the finish in the same time.
TEST_F(Replay, AWatchedRideOfPendulumsAndFallingBlocksStartedLaterEndsTheSame) {
  Scratch s("watch");
  const std::string data = s.path("data");
  std::string ride = std::string(STUNTBIKE_TEST_DIR) + "/scenarios/rides/TraxLevel-6.input";
  GameRun rec = game(s, "--scene TraxLevel-6 --input " + ride + " --seconds 26 --data-dir " + data);
  ASSERT_EQ(rec.dump["scene"], "LevelComplete") << rec.log;
  const json before = rec.dump["prefs"];
  // Level page, page 2 (through the right arrow), level 6, watch.
  std::ofstream keys(s.path("watch.input"));
  const std::pair<double, const char*> presses[] = {
      {2, "Return"},  {4, "Right"},   {4.3, "Right"}, {4.6, "Right"}, {5, "Return"}, {7.5, "Right"},
      {7.8, "Right"}, {8.1, "Right"}, {8.4, "Left"},  {8.7, "Left"},  {9, "V"}};
  for (auto [t, k] : presses)
    keys << "at " << t << " key " << k << " down\nat " << t + 0.05 << " key " << k << " up\n";
  keys.close();
  GameRun w =
      game(s, "--scene MenuNew --input " + s.path("watch.input") + " --seconds 45 --data-dir " + data);
  EXPECT_NE(w.log.find("watch the best ride of TraxLevel-6"), std::string::npos) << w.log;
  auto [reached, recorded] = replayTimes(w.log);
  EXPECT_FALSE(reached.empty()) << w.log;
  EXPECT_EQ(reached, recorded);
  EXPECT_EQ(w.log.find("did not play back"), std::string::npos);
  EXPECT_EQ(w.dump["scene"], "MenuNew") << "the watched ride ends on the level page";
  EXPECT_EQ(w.dump["prefs"], before) << "watching changes no saved key";
}

// A replay the game cannot play the same is refused before anything runs, naming what is wrong.
TEST_F(Replay, AStaleOrBrokenReplayIsRefusedWithExitStatus2) {
  Scratch s("refuse");
  const std::string data = s.path("data");
  GameRun ride = rideLevel2(s, data, 0);
  ASSERT_EQ(ride.dump["scene"], "LevelComplete");
  const std::string file = namedFile(ride.dump, data, kBest + ".replay");

  // A copy of the game's data in which one file is changed by a byte.
  auto changedData = [&](const std::string& tag, const std::string& rel) {
    const fs::path src = fs::path(STUNTBIKE_TEST_DIR).parent_path() / "assets", dst = s.path("assets_" + tag);
    fs::create_directories(dst);
    for (auto& e : fs::directory_iterator(src))
      if (e.path().filename() != fs::path(rel).begin()->string())
        fs::create_directory_symlink(e.path(), dst / e.path().filename());
    const fs::path dir = fs::path(rel).parent_path();
    fs::create_directories(dst / dir);
    for (auto& e : fs::directory_iterator(src / dir))
      if (e.path().filename() != fs::path(rel).filename())
        fs::create_symlink(e.path(), dst / dir / e.path().filename());
    std::ofstream(dst / rel) << gametest::fileText((src / rel).string()) << " ";
    return "STUNTBIKE_ASSETS=" + dst.string();
  };
  std::ofstream(s.path("garbage.replay")) << "frame 0.1\n";
  std::string cut = gametest::fileText(file);
  cut = cut.substr(0, cut.find("#! finish"));
  std::ofstream(s.path("cut.replay")) << cut;
  // A byte of the ride's input flipped, and its end cut off: refused before a frame plays.
  const std::string whole = gametest::fileText(file);
  std::string flipped = whole;
  flipped[flipped.size() / 2 + flipped.size() / 4] ^= 0x01;
  std::ofstream(s.path("flipped.replay")) << flipped;
  std::ofstream(s.path("truncated.replay")) << whole.substr(0, whole.rfind('\n', whole.size() - 2) + 1);
  // A physics remainder of inf would make the first frame's step loop endless.
  std::string endless = whole;
  const size_t clocks = endless.find("#! clocks ");
  const size_t third = endless.find(' ', endless.find(' ', clocks + 11) + 1) + 1;
  endless.replace(third, endless.find(' ', third) - third, "inf");
  std::ofstream(s.path("endless.replay")) << endless;

  struct Case {
    std::string name, file, env, message;
  };
  const Case cases[] = {
      {"level changed", file, changedData("level", "scenes/TraxLevel-2.json"),
       "the level TraxLevel-2 has changed"},
      {"bike changed", file, changedData("bike", "prefabs/Playerbike1.json"),
       "the bike Playerbike1 has changed"},
      {"not a replay", s.path("garbage.replay"), "", "garbage.replay:1: not a stuntbike replay"},
      {"cut short", s.path("cut.replay"), "", "the field \"finish\" is missing"},
      {"no such file", s.path("none.replay"), "", "none.replay: cannot read the replay"},
      {"a byte flipped", s.path("flipped.replay"), "",
       "flipped.replay:14: the ride's input from this line on is damaged"},
      {"its end cut off", s.path("truncated.replay"), "",
       "truncated.replay:14: the ride's input from this line on is damaged"},
      {"an endless remainder", s.path("endless.replay"), "", "endless.replay:8: bad value for \"clocks\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GameRun r = game(s, "--replay " + c.file + " --data-dir " + s.path("watcher"), c.env);
    EXPECT_EQ(r.status, 2) << r.log;
    EXPECT_NE(r.log.find(c.message), std::string::npos) << r.log;
    EXPECT_FALSE(fs::exists(s.path("watcher") + "/rides")) << "a refused replay keeps nothing";
    EXPECT_EQ(r.log.find("replay: TraxLevel-2 on"), std::string::npos)
        << "refused before anything plays: " << r.log;
  }
}

// The progress keys come out of the same rides the same whether bests are kept or not.
TEST_F(Bests, LeaveTheProgressKeysAsTheyWouldBeWithout) {
  Scratch s("keys");
  json prefs[2];
  for (int on = 0; on < 2; ++on) {
    const std::string data = s.path(on ? "on" : "off"), flag = on ? "" : "--setting bests.enabled=false";
    rideLevel2(s, data, kSlow, flag);
    rideLevel2(s, data, 0, flag);
    GameRun r = rideLevel2(s, data, kSlower, flag);
    ASSERT_EQ(r.dump["scene"], "LevelComplete");
    EXPECT_EQ(hasLabel(r.dump, "NEW BEST!") || labels(r.dump).size() > 2, on == 1);
    prefs[on] = r.dump["prefs"];
  }
  const char* progress[] = {"Scoredata", "allleveldata", "bike1data", "bike2data", "bike3data",
                            "bike4data", "bike5data",    "bike6data", "bike7data", "isFirstTime"};
  for (const char* k : progress) EXPECT_EQ(prefs[1].value(k, json()), prefs[0].value(k, json())) << k;
  EXPECT_EQ(prefs[1]["Scoredata"], prefs[0]["Scoredata"]);
  EXPECT_TRUE(prefs[1].contains(kBest));
  for (auto& [k, v] : prefs[0].items())
    EXPECT_EQ(k.find('.'), std::string::npos) << "kept with bests off: " << k;
}

}  // namespace
