// The rankings server on loopback, driven by the game's own client code: recorded rides of several
// levels uploaded, verified and ranked, a listed ride downloaded and ridden again, edited and foreign
// replays refused, and kill -9 of the server and its verifier mid-queue losing and doubling nothing.
#include <gtest/gtest.h>
#include <sched.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <thread>

#include "engine/main_thread.h"
#include "engine/player_prefs.h"
#include "game/bests/replay_file.h"
#include "game/game_test_base.h"
#include "game/legacy/menu.h"
#include "game/online/online_settings.h"
#include "game/online/ranks_client.h"
#include "game/services/gs_config.h"
#include "server/store.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using online::RanksClient;

const std::vector<std::string> kLevels = {"TraxLevel-2", "TraxLevel-4", "TraxLevel-5"};
// TraxLevel-2's ride with its keys a little late crashes just before the line, and the wreck rolls over
// it: a finished ride, but no record. Rides are chaotic, so a few delays are tried (see bests_test.cpp).
const std::string kCrashingLevel = "crashed";
const std::vector<double> kCrashDelays = {0.2, 0.5, 0.3, 0.4};

using gametest::fileText;

class Scratch {
 public:
  explicit Scratch(const std::string& tag)
      : dir_(fs::path(testing::TempDir()) / ("ranks_" + tag + "_" + std::to_string(getpid()))) {
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  ~Scratch() { fs::remove_all(dir_); }
  std::string path(const std::string& n) const { return (dir_ / n).string(); }

 private:
  fs::path dir_;
};

// The server binary as a child process on 127.0.0.1.
class ServerProcess {
 public:
  ServerProcess(std::string db, std::string scratch) : db_(std::move(db)), scratch_(std::move(scratch)) {}
  ~ServerProcess() { kill9(); }

  // Starts it (on `port`, or a free one); false when it does not say it listens within 20 s.
  bool start(int port = 0) {
    int fds[2];
    if (pipe(fds) != 0) return false;
    pid_ = fork();
    if (pid_ == 0) {
      dup2(fds[1], 1);
      close(fds[0]);
      const std::string p = std::to_string(port);
      execl(STUNTBIKE_SERVER_BINARY, STUNTBIKE_SERVER_BINARY, "--db", db_.c_str(), "--port", p.c_str(),
            "--host", "127.0.0.1", "--rates", "off", "--scratch", scratch_.c_str(), "--verifier",
            STUNTBIKE_BINARY, nullptr);
      _exit(127);
    }
    close(fds[1]);
    std::string line;
    char c;
    while (read(fds[0], &c, 1) == 1 && c != '\n') line += c;
    close(fds[0]);
    const std::string mark = "127.0.0.1:";
    size_t at = line.find(mark);
    if (at == std::string::npos) return false;
    port_ = std::atoi(line.c_str() + at + mark.size());
    return port_ > 0;
  }
  void kill9() {
    if (pid_ <= 0) return;
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
    pid_ = -1;
  }
  // Kills a verification run of the server's, when one is running within `seconds`; true when one was.
  bool killVerifierChild(double seconds) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < end) {
      std::error_code ec;
      for (auto& t : fs::directory_iterator("/proc/" + std::to_string(pid_) + "/task", ec)) {
        std::istringstream kids(fileText(t.path() / "children"));
        for (int kid; kids >> kid;) {
          kill(kid, SIGKILL);
          return true;
        }
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return false;
  }
  std::string url() const { return "http://127.0.0.1:" + std::to_string(port_); }
  int port() const { return port_; }

 private:
  std::string db_, scratch_;
  pid_t pid_ = -1;
  int port_ = 0;
};

// Runs the main thread's queue until `done` holds (the client's answers arrive there).
template <class F>
bool pumpUntil(F done, double seconds = 120) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  while (!done()) {
    if (std::chrono::steady_clock::now() > end) return false;
    engine::MainThread::RunPending();
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return true;
}

// The game, headless, with `args`; its exit status.
int runGame(const std::string& args) {
  const std::string cmd =
      std::string(STUNTBIKE_BINARY) + " --headless --setting ads.enabled=false " + args + " >/dev/null 2>&1";
  int st = std::system(cmd.c_str());
  return WIFEXITED(st) ? WEXITSTATUS(st) : -1;
}

// The verifier cuts each run off the network in a namespace of its own; where the machine allows no
// network namespace (a container without the right), no ride can be verified and these tests skip.
bool networkNamespacesWork() {
  const pid_t child = fork();
  if (child < 0) return false;
  if (child == 0) _exit(unshare(CLONE_NEWNET) == 0 || unshare(CLONE_NEWUSER | CLONE_NEWNET) == 0 ? 0 : 1);
  int status = 0;
  if (waitpid(child, &status, 0) != child) return false;
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

class RanksLoopback : public testing::Test {
 protected:
  // The recorded ride of each level becomes a replay the game saves, as a player's ride would.
  static void SetUpTestSuite() {
    static Scratch rec("recordings");
    const std::string rides = std::string(STUNTBIKE_TEST_DIR) + "/scenarios/rides/";
    for (const std::string& level : kLevels) {
      const std::string data = rec.path(level);
      runGame("--scene " + level + " --input " + rides + level + ".input --seconds 25 --data-dir " + data);
      replays()[level] = savedReplay(data, "best-");
    }
    for (double delay : kCrashDelays) {
      const std::string data = rec.path("late" + std::to_string(delay)), input = data + ".input";
      std::ofstream(input) << gametest::delayedScript(fileText(rides + "TraxLevel-2.input"), delay);
      runGame("--scene TraxLevel-2 --input " + input + " --seconds 25 --data-dir " + data);
      if (savedReplay(data, "best-").empty() && !savedReplay(data, "recent-").empty()) {
        replays()[kCrashingLevel] = savedReplay(data, "recent-");
        break;
      }
    }
  }
  // The replay the game saved in `data` whose name starts with `prefix`, empty when none.
  static std::string savedReplay(const std::string& data, const std::string& prefix) {
    std::error_code ec;
    for (auto& e : fs::directory_iterator(data + "/rides/replays", ec))
      if (e.path().filename().string().rfind(prefix, 0) == 0) return fileText(e.path());
    return {};
  }
  static std::map<std::string, std::string>& replays() {
    static std::map<std::string, std::string> r;
    return r;
  }
  void SetUp() override {
    if (!networkNamespacesWork())
      GTEST_SKIP() << "no network namespace can be made here, so no ride can be verified";
    for (const std::string& l : kLevels) ASSERT_FALSE(replays()[l].empty()) << "no replay recorded for " << l;
    ASSERT_FALSE(replays()[kCrashingLevel].empty())
        << "no delay of TraxLevel-2's keys crashes just before the line";
  }

  // Calls made synchronous for the test: each waits for its answer.
  template <class T, class Call>
  T await(Call call) {
    std::optional<T> got;
    call([&](T v) { got.emplace(std::move(v)); });
    EXPECT_TRUE(pumpUntil([&] { return got.has_value(); }, 30));
    return got ? std::move(*got) : T(engine::Error{"no answer"});
  }
  online::FlushResult flush(RanksClient& c) {
    std::optional<online::FlushResult> r;
    c.flush([&](online::FlushResult f) { r = f; });
    EXPECT_TRUE(pumpUntil([&] { return r.has_value(); }, 30));
    return r.value_or(online::FlushResult{});
  }
  // Polls a job until it is decided.
  json decided(RanksClient& c, std::int64_t job) {
    json last;
    pumpUntil([&] {
      auto j = await<engine::Result<json>>([&](auto cb) { c.job(job, cb); });
      if (j) last = j.value();
      const std::string st = last.value("state", "");
      if (st == "queued" || st == "running" || st.empty()) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        return false;
      }
      return true;
    });
    return last;
  }
  static int hundredthsOf(const std::string& replay) {
    auto f = ReplayFile::parse(replay, "recorded");
    return f ? static_cast<int>(std::llround(f->finishSeconds * 100)) : -1;
  }
};

TEST_F(RanksLoopback, RidesAreVerifiedRankedAndDownloadableAndEditedOnesRefused) {
  Scratch s("main");
  ServerProcess srv(s.path("ranks.sqlite"), s.path("verify"));
  ASSERT_TRUE(srv.start());
  RanksClient client(s.path("online"), srv.url());
  EXPECT_FALSE(client.account());

  auto signedIn = await<engine::Result<online::Account>>([&](auto cb) { client.signIn("Ann", cb); });
  ASSERT_TRUE(signedIn) << signedIn.error();
  ASSERT_TRUE(client.account());
  EXPECT_EQ(client.account()->id, signedIn->id);
  struct stat st {};
  for (auto& e : fs::directory_iterator(s.path("online")))
    if (e.path().extension() == ".json") {
      ASSERT_EQ(stat(e.path().c_str(), &st), 0);
      EXPECT_EQ(st.st_mode & 0777, 0600u) << "the secret is the player's alone";
    }

  for (const std::string& l : kLevels) ASSERT_TRUE(client.queueUpload(replays()[l]));
  EXPECT_EQ(client.queued(), 3);
  online::FlushResult sent = flush(client);
  EXPECT_EQ(sent.sent, 3) << sent.lastError;
  EXPECT_EQ(client.queued(), 0);
  ASSERT_EQ(sent.jobs.size(), 3u);
  for (size_t i = 0; i < kLevels.size(); ++i) {
    json j = decided(client, sent.jobs[i]);
    EXPECT_EQ(j["state"], "accepted") << j.dump();
    EXPECT_EQ(j["hundredths"], hundredthsOf(replays()[kLevels[i]])) << kLevels[i];
  }

  auto renamed = await<engine::Result<void>>([&](auto cb) { client.rename("Annie", cb); });
  ASSERT_TRUE(renamed) << renamed.error();
  for (const std::string& l : kLevels) {
    auto b = await<engine::Result<json>>([&](auto cb) { client.board(l, "Playerbike1", cb); });
    ASSERT_TRUE(b) << b.error();
    ASSERT_EQ(b.value()["top"].size(), 1u) << b->dump();
    EXPECT_EQ(b.value()["top"][0]["name"], "Annie");
    EXPECT_EQ(b.value()["myPosition"], 1);
    EXPECT_EQ(b.value()["around"].size(), 1u);
  }

  // The world record of a level, downloaded and ridden again by the game: the same finish.
  auto b = await<engine::Result<json>>([&](auto cb) { client.board("TraxLevel-4", "", cb); });
  ASSERT_TRUE(b);
  auto file = await<engine::Result<std::string>>(
      [&](auto cb) { client.rideReplay(b.value()["top"][0]["ride"].get<std::int64_t>(), cb); });
  ASSERT_TRUE(file) << file.error();
  EXPECT_EQ(file.value(), replays()["TraxLevel-4"]);
  std::ofstream(s.path("record.replay"), std::ios::binary) << file.value();
  EXPECT_EQ(runGame("--replay " + s.path("record.replay") + " --data-dir " + s.path("watcher")), 0);

  // Edited files, written again through the game's own replay writer as a cheat would (so every check
  // of the file itself holds): each is refused by the verifier and ranks nothing.
  const std::string base = replays()["TraxLevel-2"];
  auto edited = [&](auto change) {
    auto f = ReplayFile::parse(base, "base");
    EXPECT_TRUE(f) << f.error();
    change(f.value());
    return f.value().format();
  };
  struct Case {
    std::string what, file;
  };
  std::vector<Case> edits = {{"time", edited([](ReplayFile& f) { f.finishSeconds -= 1.5; })},
                             {"inputs", edited([](ReplayFile& f) {
                                f.input.resize(f.input.find("\nat ", f.input.size() / 2) + 1);
                              })},
                             {"level hash", edited([](ReplayFile& f) { f.levelHash ^= 1; })},
                             {"a crash before the line", replays()[kCrashingLevel]}};
  for (const Case& c : edits) ASSERT_TRUE(client.queueUpload(c.file));
  sent = flush(client);
  ASSERT_EQ(sent.jobs.size(), edits.size()) << sent.lastError;
  for (size_t i = 0; i < edits.size(); ++i) {
    json j = decided(client, sent.jobs[i]);
    EXPECT_EQ(j["state"], "refused") << edits[i].what << ": " << j.dump();
    EXPECT_FALSE(j.value("reason", "").empty()) << edits[i].what;
  }
  EXPECT_NE(decided(client, sent.jobs[2]).value("reason", "").find("has changed"), std::string::npos);
  EXPECT_NE(decided(client, sent.jobs[3]).value("reason", "").find("crashed"), std::string::npos);

  // A file cut by hand fails the game's own checks at the door, naming its line.
  std::string cut = base.substr(0, base.size() * 2 / 3);
  ASSERT_TRUE(client.queueUpload(cut));
  sent = flush(client);
  EXPECT_EQ(sent.refused, 1);
  EXPECT_NE(sent.lastError.find("HTTP 400: not a replay: upload:"), std::string::npos) << sent.lastError;

  // A replay of another build: refused at once, saying why; the queue lets it go.
  ASSERT_TRUE(client.queueUpload(edited([](ReplayFile& f) { f.buildHash = 0xff; })));
  sent = flush(client);
  EXPECT_EQ(sent.refused, 1);
  EXPECT_NE(sent.lastError.find("recorded by build 00000000000000ff, which this server cannot verify"),
            std::string::npos)
      << sent.lastError;
  EXPECT_EQ(client.queued(), 0);

  auto after = await<engine::Result<json>>([&](auto cb) { client.board("TraxLevel-2", "", cb); });
  ASSERT_TRUE(after);
  EXPECT_EQ(after.value()["entries"], 1) << "no edited ride ranks";
  EXPECT_EQ(after.value()["top"][0]["hundredths"], hundredthsOf(base));
}

TEST_F(RanksLoopback, KillNineOfServerAndVerifierLosesNoAcknowledgedUploadAndCountsNothingTwice) {
  Scratch s("kill");
  const std::string db = s.path("ranks.sqlite");
  ServerProcess srv(db, s.path("verify"));
  ASSERT_TRUE(srv.start());
  RanksClient client(s.path("online"), srv.url());
  ASSERT_TRUE((await<engine::Result<online::Account>>([&](auto cb) { client.signIn("Bob", cb); })));

  // The queue outlives the client (a game killed before it could send is the next run's to send).
  {
    RanksClient before(s.path("online"), srv.url());
    for (const std::string& l : kLevels) ASSERT_TRUE(before.queueUpload(replays()[l]));
  }
  online::FlushResult sent = flush(client);
  ASSERT_EQ(sent.sent, 3) << sent.lastError;
  // A verification run killed from outside is run again, not refused.
  srv.killVerifierChild(5);
  srv.kill9();  // mid-queue: some uploads verified, some not

  const int port = srv.port();
  ServerProcess again(db, s.path("verify"));
  ASSERT_TRUE(again.start(port));
  // The same files sent again (a client that never saw the answers) are the same jobs.
  for (const std::string& l : kLevels) ASSERT_TRUE(client.queueUpload(replays()[l]));
  online::FlushResult resent = flush(client);
  EXPECT_EQ(resent.jobs, sent.jobs);
  for (std::int64_t job : sent.jobs) EXPECT_EQ(decided(client, job)["state"], "accepted") << job;
  again.kill9();

  server::Store store(db);
  for (const std::string& l : kLevels) {
    auto f = ReplayFile::parse(replays()[l], l);
    ASSERT_TRUE(f);
    char lh[20], bh[20];
    std::snprintf(lh, sizeof lh, "%016llx", static_cast<unsigned long long>(f->levelHash));
    std::snprintf(bh, sizeof bh, "%016llx", static_cast<unsigned long long>(f->buildHash));
    auto board = store.board(l, "", lh, bh, std::nullopt, 100, 5);
    EXPECT_EQ(board.entries, 1) << l;
    ASSERT_EQ(board.top.size(), 1u) << l;
    EXPECT_EQ(board.top[0].hundredths, hundredthsOf(replays()[l]));
  }
  EXPECT_EQ(store.pending(), 0);
}

TEST(RanksQueue, KeepsTheNewestFilesAndDropsWhatAKilledWriterLeft) {
  Scratch s("queue");
  RanksClient c(s.path("online"), "http://127.0.0.1:9");
  fs::create_directories(s.path("online/queue"));
  // A temporary file of a game that no longer runs (a pid beyond any the kernel gives).
  const std::string stale = s.path("online/queue/00000000000000001-0123456789abcdef.replay.999999999.tmp");
  std::ofstream(stale) << "half a ri";
  for (int i = 0; i < RanksClient::maxQueued + 2; ++i)
    ASSERT_TRUE(c.queueUpload("ride " + std::to_string(i)));
  EXPECT_EQ(c.queued(), RanksClient::maxQueued);
  EXPECT_FALSE(fs::exists(stale));
  std::vector<std::string> kept;
  for (auto& e : fs::directory_iterator(s.path("online/queue"))) kept.push_back(fileText(e.path()));
  EXPECT_EQ(std::count(kept.begin(), kept.end(), "ride 0"), 0) << "the oldest goes first";
  EXPECT_EQ(std::count(kept.begin(), kept.end(), "ride 1"), 0);
  EXPECT_EQ(std::count(kept.begin(), kept.end(), "ride 65"), 1);
}

// Going online is a sign-in as the game knows it: the facade and the screen in view hear of it.
class RanksSignIn : public gametest::GameTestBase {};

TEST_F(RanksSignIn, OnlineIsOffUntilTurnedOnAndGoingOnlineSignsIn) {
  EXPECT_FALSE(online::enabled());
  EXPECT_EQ(online::connect(), nullptr) << "nothing may be sent before the player turns online on";
  for (const char* bad :
       {"", "ftp://host", "http://", "http://a b", "file:///etc/passwd", "http://x\r\nHost: y"})
    EXPECT_FALSE(online::setOnline(true, bad)) << bad;
  EXPECT_FALSE(online::enabled());

  Scratch s("signin");
  ServerProcess srv(s.path("ranks.sqlite"), s.path("verify"));
  ASSERT_TRUE(srv.start());
  ASSERT_TRUE(online::setOnline(true, srv.url()));
  EXPECT_TRUE(online::enabled());
  EXPECT_EQ(online::serverAddress(), srv.url());

  loadNamed("Menu");
  frames(2);
  Menu* menu = obj("Menu")->GetComponent<Menu>();
  ASSERT_NE(menu, nullptr);
  ASSERT_TRUE(menu->google);
  EXPECT_NE(menu->google->texture, menu->GsignedIn);
  EXPECT_FALSE(GSConfig::isSignG);

  RanksClient client(s.path("online"), srv.url());
  std::optional<engine::Result<online::Account>> got;
  online::goOnline(client, "Cy", [&](engine::Result<online::Account> a) { got.emplace(std::move(a)); });
  ASSERT_TRUE(pumpUntil([&] { return got.has_value(); }, 30));
  ASSERT_TRUE(*got) << got->error();
  EXPECT_TRUE(GSConfig::isSignG);
  EXPECT_EQ(menu->google->texture, menu->GsignedIn);

  ASSERT_TRUE(online::setOnline(false, ""));
  EXPECT_FALSE(online::enabled());
  EXPECT_EQ(online::serverAddress(), srv.url()) << "turning online off keeps the address for next time";
}

}  // namespace
