// The saved-ride store on real rides run headless: which rides set records, and what
// a kill at any step of a ride's save, a second game on the same data folder, and a
// store that cannot be opened leave on disk. TraxLevel-2's recorded ride, started a
// little later, gives rides of known kinds: a few delays crash it just before the
// line (the wreck rolls over it) or just after. Re-check the delays after the ride
// is re-recorded.

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "game/bests/not_saved_notice.h"
#include "game/game_test_base.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

const std::string kBest = "best.TraxLevel-2.Playerbike1";
constexpr double kClean = 0, kCleanSlower = 0.3;  // clean rides, the first the faster
constexpr double kCrashThenLine = 0.2;            // crashes at 6.65 s, the wreck rolls over the line
constexpr double kLineThenCrash = 0.06;           // crosses the line at 8.3 s, crashes at 8.5 s

struct GameRun {
  int status = -1;
  bool killed = false;
  json dump;
  std::string log;
};

class Scratch {
 public:
  explicit Scratch(const std::string& tag)
      : dir_(fs::path(testing::TempDir()) / ("ridestore_" + tag + "_" + std::to_string(getpid()))) {
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  ~Scratch() {
    std::error_code ec;
    fs::permissions(dir_, fs::perms::owner_all, fs::perm_options::add, ec);
    fs::remove_all(dir_, ec);
  }
  std::string path(const std::string& name) const { return (dir_ / name).string(); }

 private:
  fs::path dir_;
};

// Runs the game headless; `tag` keeps the dumps of runs at once apart.
GameRun game(const Scratch& s, const std::string& args, const std::string& env = "",
             const std::string& tag = "run") {
  const std::string dump = s.path(tag + ".json"), err = s.path(tag + ".err");
  fs::remove(dump);
  const std::string cmd = "exec env " + env + " " + STUNTBIKE_BINARY + std::string(" --headless ") + args +
                          " --dump " + dump + " --setting ads.enabled=false >/dev/null 2>" + err;
  GameRun r;
  const int st = std::system(cmd.c_str());
  r.killed = WIFSIGNALED(st) || (WIFEXITED(st) && WEXITSTATUS(st) == 128 + SIGKILL);
  r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
  r.dump = gametest::readJsonFile(dump);
  r.log = gametest::fileText(err);
  return r;
}

// TraxLevel-2's recorded ride with every event `delay` seconds later.
std::string delayedRide(const Scratch& s, double delay) {
  const std::string out = gametest::delayedScript(
      gametest::fileText(std::string(STUNTBIKE_TEST_DIR) + "/scenarios/rides/TraxLevel-2.input"), delay);
  char name[32];
  std::snprintf(name, sizeof name, "ride_%.2f.input", delay);
  std::ofstream(s.path(name)) << out;
  return s.path(name);
}

GameRun ride(const Scratch& s, const std::string& data, double delay, const std::string& env = "",
             const std::string& tag = "run") {
  return game(s, "--scene TraxLevel-2 --input " + delayedRide(s, delay) + " --seconds 15 --data-dir " + data,
              env, tag);
}

// A start of the game that sweeps the data folder and shows the menu.
GameRun start(const Scratch& s, const std::string& data) {
  return game(s, "--scene MenuNew --seconds 0.5 --data-dir " + data);
}

bool hasLabel(const json& dump, const std::string& text) {
  for (auto& g : dump["gui"])
    if (g["kind"] == "label" && g.value("text", "") == text) return true;
  return false;
}
int pref(const json& dump, const std::string& key) { return dump["prefs"].value(key, -1); }
std::string named(const json& dump, const std::string& data, const std::string& key) {
  const std::string rel = dump["prefs"].value(key, "");
  return rel.empty() ? std::string() : data + "/rides/" + rel;
}

// The finish time a replay file records, in hundredths.
int replayFinish(const std::string& file) {
  std::istringstream in(gametest::fileText(file));
  for (std::string line; std::getline(in, line);)
    if (line.rfind("#! finish ", 0) == 0)
      return static_cast<int>(std::llround(std::stod(line.substr(10)) * 100));
  return -1;
}

// Every file under the rides folder, by its path there, with its bytes.
std::map<std::string, std::string> ridesFiles(const std::string& data) {
  std::map<std::string, std::string> files;
  std::error_code ec;
  for (fs::recursive_directory_iterator it(data + "/rides", ec), end; !ec && it != end; it.increment(ec))
    if (!it->is_directory())
      files[fs::relative(it->path(), data + "/rides").string()] = gametest::fileText(it->path());
  return files;
}

// Another process holding the store's write lock, as a second game mid-commit or a sqlite3 shell would.
class LockHolder {
 public:
  explicit LockHolder(const std::string& file, bool exclusive = false) {
    EXPECT_EQ(sqlite3_open(file.c_str(), &db_), SQLITE_OK);
    if (exclusive) sqlite3_exec(db_, "PRAGMA locking_mode=EXCLUSIVE", nullptr, nullptr, nullptr);
    EXPECT_EQ(sqlite3_exec(db_, exclusive ? "BEGIN EXCLUSIVE" : "BEGIN IMMEDIATE", nullptr, nullptr, nullptr),
              SQLITE_OK);
  }
  ~LockHolder() { sqlite3_close(db_); }
  void release() { sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr); }

 private:
  sqlite3* db_ = nullptr;
};

class SavedRides : public gametest::GameRunTest {};

// ---------------------------------------------------------------------------
// which rides are records
// ---------------------------------------------------------------------------

TEST_F(SavedRides, OnlyARideWithNoCrashBeforeTheLineIsARecord) {
  Scratch s("clean");
  struct Case {
    const char* name;
    double delay;
    bool record;
    int crashes;  // counted in the stats (a fall past the line is none)
  };
  const Case cases[] = {
      {"crash, then the wreck rolls over the line", kCrashThenLine, false, 1},
      {"clean crossing, then a crash", kLineThenCrash, true, 0},
      {"clean ride", kClean, true, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string data = s.path(std::to_string(c.delay));
    GameRun r = ride(s, data, c.delay);
    // The results screen behaves as ever: it loads, rates the clock's time and adds its points.
    ASSERT_EQ(r.dump["scene"], "LevelComplete") << r.log;
    EXPECT_EQ(pref(r.dump, "Scoredata"), 500);
    EXPECT_EQ(pref(r.dump, "allleveldata"), 3);
    EXPECT_EQ(hasLabel(r.dump, "NEW BEST!"), c.record);
    EXPECT_EQ(hasLabel(r.dump, "not recorded"), !c.record);
    EXPECT_EQ(r.dump["prefs"].contains(kBest), c.record);
    EXPECT_EQ(r.dump["prefs"].contains(kBest + ".split1"), c.record);
    EXPECT_EQ(r.dump["prefs"].contains(kBest + ".replay"), c.record);
    EXPECT_EQ(r.dump["prefs"].contains(kBest + ".ghost"), c.record);
    EXPECT_EQ(pref(r.dump, "stats.crashes"), c.crashes ? c.crashes : -1);
    EXPECT_EQ(pref(r.dump, kBest + ".crashes"), c.crashes ? c.crashes : -1);
    EXPECT_EQ(pref(r.dump, "replays.recent"), 1) << "every finished ride is a recent replay";
    // Only the recent replay is on disk for a ride that is no record.
    EXPECT_EQ(ridesFiles(data).size(), c.record ? 3u : 1u);
  }
}

// ---------------------------------------------------------------------------
// kill -9 at each step of a save
// ---------------------------------------------------------------------------

// What the data folder holds of one ride as the best.
struct BestState {
  int time = -1, split1 = -1;
  std::string ghost;
};

BestState bestIn(const json& dump, const std::string& data) {
  BestState b;
  b.time = pref(dump, kBest);
  b.split1 = pref(dump, kBest + ".split1");
  b.ghost = gametest::fileText(named(dump, data, kBest + ".ghost"));
  return b;
}

// Everything the store names exists and belongs together, and nothing else is on disk.
void expectConsistent(const json& dump, const std::string& data) {
  std::set<std::string> named_;
  for (auto& [key, value] : dump["prefs"].items())
    if (value.is_string() && (key.rfind("best.", 0) == 0 || key.rfind("rides.recent.", 0) == 0)) {
      named_.insert(value.get<std::string>());
      EXPECT_TRUE(fs::is_regular_file(data + "/rides/" + value.get<std::string>()))
          << key << " names a missing file";
    }
  for (const auto& [file, bytes] : ridesFiles(data)) {
    EXPECT_TRUE(named_.count(file)) << file << " is named by no key";
    EXPECT_EQ(file.find(".tmp"), std::string::npos) << file << " is left over";
  }
  const std::string replay = named(dump, data, kBest + ".replay");
  if (!replay.empty()) {
    EXPECT_EQ(replayFinish(replay), pref(dump, kBest)) << "the best time beside another ride's replay";
  }
}

TEST_F(SavedRides, AKillAtAnyStepOfASaveLeavesTheOldRideOrTheNewOne) {
  Scratch s("kill");
  // The two rides as they are saved with no kill: the slower first, then the faster.
  const std::string base = s.path("base"), both = s.path("both");
  ASSERT_EQ(ride(s, base, kCleanSlower).dump["scene"], "LevelComplete");
  fs::copy(base, both, fs::copy_options::recursive);
  const BestState old = bestIn(start(s, base).dump, base);
  GameRun after = ride(s, both, kClean);
  const BestState fresh = bestIn(after.dump, both);
  ASSERT_LT(fresh.time, old.time);
  ASSERT_FALSE(old.ghost.empty());
  ASSERT_NE(fresh.ghost, old.ghost);

  struct Step {
    const char* name;
    bool newRide;  // the next start finds the new best
  };
  const Step steps[] = {{"recent-written", false}, {"best-written", false}, {"ghost-written", false},
                        {"renamed", false},        {"committed", true},     {"cleaned", true}};
  for (const Step& step : steps) {
    SCOPED_TRACE(step.name);
    const std::string data = s.path(std::string("at_") + step.name);
    fs::copy(base, data, fs::copy_options::recursive);
    GameRun killed = ride(s, data, kClean, std::string("STUNTBIKE_KILL_AT=") + step.name);
    ASSERT_TRUE(killed.killed) << "the hook did not stop the save: " << killed.log;
    GameRun next = start(s, data);
    ASSERT_EQ(next.status, 0) << next.log;
    const BestState found = bestIn(next.dump, data);
    const BestState& want = step.newRide ? fresh : old;
    EXPECT_EQ(found.time, want.time);
    EXPECT_EQ(found.split1, want.split1);
    EXPECT_TRUE(found.ghost == want.ghost) << "the ghost of another ride";
    EXPECT_EQ(pref(next.dump, "replays.recent"), step.newRide ? 2 : 1);
    expectConsistent(next.dump, data);
  }
}

// ---------------------------------------------------------------------------
// two games on one data folder
// ---------------------------------------------------------------------------

TEST_F(SavedRides, TwoGamesFinishingWhileAThirdHoldsTheLockBothKeepTheirRides) {
  Scratch s("two");
  // Each ride's time, from a player who rode only it.
  const int fast = pref(ride(s, s.path("alone_fast"), kClean).dump, kBest);
  const int slow = pref(ride(s, s.path("alone_slow"), kCleanSlower).dump, kBest);
  ASSERT_LT(fast, slow);

  const std::string data = s.path("data");
  ASSERT_EQ(start(s, data).status, 0);
  GameRun runs[2];
  {
    LockHolder third(data + "/prefs.sqlite");
    std::thread a([&] { runs[0] = ride(s, data, kCleanSlower, "", "slow"); });
    std::thread b([&] { runs[1] = ride(s, data, kClean, "", "fast"); });
    std::this_thread::sleep_for(std::chrono::seconds(2));
    third.release();
    a.join();
    b.join();
  }
  for (const GameRun& r : runs) {
    EXPECT_EQ(r.status, 0) << r.log;
    EXPECT_EQ(r.log.find("not saved"), std::string::npos) << r.log;
  }
  GameRun next = start(s, data);
  EXPECT_EQ(pref(next.dump, kBest), fast) << "the faster ride is the best";
  EXPECT_EQ(replayFinish(named(next.dump, data, kBest + ".replay")), fast) << "with its own replay";
  EXPECT_EQ(pref(next.dump, "replays.recent"), 2);
  std::set<int> recent;
  for (int n : {1, 2})
    recent.insert(replayFinish(named(next.dump, data, "rides.recent." + std::to_string(n))));
  EXPECT_EQ(recent, (std::set<int>{fast, slow})) << "both rides are recent replays";
  EXPECT_EQ(pref(next.dump, "Scoredata"), 1000) << "the total adds both rides' points";
  EXPECT_EQ(pref(next.dump, "stats.rides"), 2);
  EXPECT_EQ(pref(next.dump, kBest + ".rides"), 2);
  expectConsistent(next.dump, data);
}

// ---------------------------------------------------------------------------
// a store that cannot be opened
// ---------------------------------------------------------------------------

TEST_F(SavedRides, AStoreThatCannotBeOpenedReplacesNothingAndSaysSoOnce) {
  Scratch s("unopenable");
  const std::string base = s.path("base");
  ASSERT_EQ(ride(s, base, kCleanSlower).dump["scene"], "LevelComplete");
  const auto before = ridesFiles(base);
  ASSERT_EQ(before.size(), 3u);

  struct Case {
    const char* name;
    std::function<void(const std::string& data)> spoil;
    bool needsNonRoot = false;
  };
  std::unique_ptr<LockHolder> holder;
  const Case cases[] = {
      {"locked",
       [&](const std::string& d) { holder = std::make_unique<LockHolder>(d + "/prefs.sqlite", true); }},
      {"read-only",
       [](const std::string& d) {
         for (const char* f : {"prefs.sqlite", "prefs.sqlite-wal", "prefs.sqlite-shm"})
           if (fs::exists(d + "/" + f)) fs::permissions(d + "/" + f, fs::perms::owner_read);
         fs::permissions(d, fs::perms::owner_read | fs::perms::owner_exec);
       },
       true},
      {"a directory",
       [](const std::string& d) {
         fs::remove(d + "/prefs.sqlite");
         fs::remove(d + "/prefs.sqlite-wal");
         fs::remove(d + "/prefs.sqlite-shm");
         fs::create_directory(d + "/prefs.sqlite");
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.needsNonRoot && geteuid() == 0) continue;  // root writes through file permissions
    std::string dirName = c.name;
    for (char& ch : dirName)
      if (ch == ' ') ch = '_';
    const std::string data = s.path(dirName);
    fs::copy(base, data, fs::copy_options::recursive);
    c.spoil(data);
    // The faster ride would be a new best of the store in memory; nothing on disk may be replaced for it.
    GameRun r = ride(s, data, kClean);
    ASSERT_TRUE(r.dump.is_object()) << r.status << " " << r.log;
    ASSERT_EQ(r.dump["scene"], "LevelComplete") << r.log;
    EXPECT_FALSE(hasLabel(r.dump, "NEW BEST!"));
    EXPECT_TRUE(hasLabel(r.dump, "NOT SAVED"));
    size_t told = 0;
    for (size_t at = 0; (at = r.log.find("progress is not being saved", at)) != std::string::npos; ++at)
      ++told;
    EXPECT_EQ(told, 1u) << r.log;
    // The notice is on the screen in the first seconds.
    GameRun early = game(s, "--scene TraxLevel-2 --seconds 2 --data-dir " + data);
    ASSERT_TRUE(early.dump.is_object()) << early.status << " " << early.log;
    EXPECT_TRUE(hasLabel(early.dump, notSavedNotice::kText)) << early.log;
    holder.reset();
    std::error_code ec;
    fs::permissions(data, fs::perms::owner_all, fs::perm_options::add, ec);
    EXPECT_EQ(ridesFiles(data), before);
  }
}

// ---------------------------------------------------------------------------
// an upgrade
// ---------------------------------------------------------------------------

// Earlier versions kept the best ride's files at names of its level and bike, and numbered the recent ones;
// the first start of this one adopts them, so the best, its replay and its ghost survive the upgrade.
TEST_F(SavedRides, TheFilesOfAnEarlierVersionAreAdoptedAtTheFirstStart) {
  Scratch s("upgrade");
  const std::string data = s.path("data");
  GameRun first = ride(s, data, kClean);
  ASSERT_EQ(first.dump["scene"], "LevelComplete");
  const std::string rides = data + "/rides/";
  // The folder as the earlier version left it.
  fs::rename(named(first.dump, data, kBest + ".replay"),
             rides + "replays/best-TraxLevel-2-Playerbike1.replay");
  fs::rename(named(first.dump, data, kBest + ".ghost"), rides + "ghosts/TraxLevel-2-Playerbike1.ghost");
  fs::rename(named(first.dump, data, "rides.recent.1"), rides + "replays/recent-000001.replay");
  {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open((data + "/prefs.sqlite").c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db,
                           "DELETE FROM prefs WHERE key LIKE 'rides.%' OR key LIKE 'best.%.replay' OR "
                           "key LIKE 'best.%.ghost'",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);
  }
  GameRun next = start(s, data);
  EXPECT_EQ(next.dump["prefs"].value(kBest + ".replay", ""), "replays/best-TraxLevel-2-Playerbike1.replay");
  EXPECT_EQ(next.dump["prefs"].value(kBest + ".ghost", ""), "ghosts/TraxLevel-2-Playerbike1.ghost");
  EXPECT_EQ(next.dump["prefs"].value("rides.recent.1", ""), "replays/recent-000001.replay");
  expectConsistent(next.dump, data);
  // The adopted ghost rides along, and a slower ride leaves the best and its files alone.
  GameRun slower = game(
      s, "--scene TraxLevel-2 --input " + delayedRide(s, kCleanSlower) + " --seconds 3 --data-dir " + data);
  bool ghost = false;
  for (auto& o : slower.dump["objects"])
    ghost = ghost || o["name"].get<std::string>().rfind("ghost:", 0) == 0;
  EXPECT_TRUE(ghost) << slower.log;
  GameRun finished = ride(s, data, kCleanSlower);
  EXPECT_EQ(pref(finished.dump, kBest), pref(first.dump, kBest));
  EXPECT_EQ(replayFinish(rides + "replays/best-TraxLevel-2-Playerbike1.replay"), pref(first.dump, kBest));
  expectConsistent(finished.dump, data);
}

}  // namespace
