// The rankings server's core without sockets: boards, the job queue, verdicts, names, rates and the
// API's answers to bad requests.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/random.h"
#include "engine/scoped_context.h"
#include "game/bests/replay_file.h"
#include "server/api.h"
#include "server/store.h"
#include "server/verifier.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using server::Job;
using server::Store;

// The tag and the process id name the folder, so test processes running side by side keep apart.
// Whatever lies there is deleted first: a second call with the same tag in one process would wipe
// the first database. Only the folder is made here, not the database file.
std::string scratchDb(const std::string& tag) {
  const fs::path dir = fs::path(testing::TempDir()) / ("server_" + tag + "_" + std::to_string(getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  return (dir / "ranks.sqlite").string();
}

// A queued and accepted ride of `player` in one go, as the verifier would record it.
void ride(Store& s, std::int64_t player, const std::string& bike, int hundredths,
          const std::string& levelHash = "00000000000000aa", const std::string& build = "00000000000000bb",
          const std::string& level = "TraxLevel-2") {
  // Gives each ride a file hash of its own. The queue takes an equal hash for the same upload, so
  // two rides sharing one would become a single job.
  static int n = 0;
  Job j;
  j.player = player;
  j.level = level;
  j.bike = bike;
  j.levelHash = levelHash;
  j.build = build;
  j.claimedHundredths = hundredths;
  s.enqueue(j, "sha-" + std::to_string(++n) + "-" + std::to_string(getpid()), "replay text");
  // Claims by build alone and decides whatever job comes back, so no other job of this build may
  // be waiting when this is called. A failed ASSERT leaves only this helper; the calling test runs
  // on.
  auto c = s.claim({build});
  ASSERT_TRUE(c);
  s.decide(c->job.id, true, hundredths, "");
}

// Joins name and time in row order, as in "Bob:800", so that one vector comparison checks who is
// listed, in what order and with which time.
std::vector<std::string> names(const std::vector<server::BoardRow>& rows) {
  std::vector<std::string> out;
  for (auto& r : rows) out.push_back(r.name + ":" + std::to_string(r.hundredths));
  return out;
}

TEST(ServerBoard, EachPlayersBestRanksPerBikeAndAcrossBikes) {
  Store s(scratchDb("board"));
  std::vector<std::int64_t> ids;
  // createPlayer gives back the player and its secret, or nothing if the name is refused. The four
  // names are new to a fresh database, so the result is used unchecked.
  for (const char* n : {"Ann", "Bob", "Cy", "Dee"}) ids.push_back(s.createPlayer(n)->first.id);
  ride(s, ids[0], "Playerbike1", 900);
  ride(s, ids[0], "Playerbike1", 850);  // Ann's better ride replaces her row, never adds one
  ride(s, ids[0], "Playerbike2", 700);
  ride(s, ids[1], "Playerbike1", 800);
  ride(s, ids[2], "Playerbike2", 750);
  ride(s, ids[3], "Playerbike1", 999, "00000000000000cc");  // another version of the level
  ride(s, ids[3], "Playerbike1", 100, "00000000000000aa", "00000000000000dd");  // another build

  struct Case {
    std::string bike;
    std::vector<std::string> top;
  };
  // An empty bike asks for the board across bikes. Ann's best there is her 700 on Playerbike2,
  // ahead of Cy's 750 and Bob's 800. Dee appears in none of the three, since one of her rides has
  // another level hash and the other another build.
  for (const Case& c : std::vector<Case>{{"Playerbike1", {"Bob:800", "Ann:850"}},
                                         {"Playerbike2", {"Ann:700", "Cy:750"}},
                                         {"", {"Ann:700", "Cy:750", "Bob:800"}}}) {
    auto b = s.board("TraxLevel-2", c.bike, "00000000000000aa", "00000000000000bb", ids[1], 100, 5);
    EXPECT_EQ(names(b.top), c.top) << "bike " << c.bike;
    // Entries count players, not rides: across bikes, five rides match this level hash and build,
    // but Ann made three of them, so the count is 3.
    EXPECT_EQ(b.entries, static_cast<std::int64_t>(c.top.size()));
  }
  // With nullopt no player's own position is asked for. Dee's ride of 100 stays out although it is
  // faster, because it belongs to other hashes.
  auto other = s.board("TraxLevel-2", "", "00000000000000cc", "00000000000000bb", std::nullopt, 100, 5);
  EXPECT_EQ(names(other.top), std::vector<std::string>{"Dee:999"});
  // The very last ride carries the level hash ending in aa, but under another build. For the build
  // asked about, Dee's 999 is the latest ride, so its hash is the answer.
  EXPECT_EQ(s.newestLevelHash("TraxLevel-2", "00000000000000bb"), "00000000000000cc");
}

TEST(ServerBoard, APlayerBelowTheTopSeesTheirRowAndItsNeighbours) {
  Store s(scratchDb("around"));
  std::vector<std::int64_t> ids;
  for (int i = 0; i < 30; ++i) {
    ids.push_back(s.createPlayer("P" + std::to_string(i))->first.id);
    // Player Pi rides 1000 + i, so the order of creation is also the ranking: Pi stands at
    // position i + 1.
    ride(s, ids.back(), "Playerbike1", 1000 + i);
  }
  // Asks for a top of 10 and two neighbours on each side. The player is P20 with 1020, well below
  // the top.
  auto b = s.board("TraxLevel-2", "Playerbike1", "00000000000000aa", "00000000000000bb", ids[20], 10, 2);
  // Has to stop the test here, because front() on an empty vector is undefined.
  ASSERT_EQ(b.top.size(), 10u);
  EXPECT_EQ(b.top.front().name, "P0");
  ASSERT_TRUE(b.myPosition);
  // Positions count from 1: twenty players are faster than P20, so it is 21st.
  EXPECT_EQ(*b.myPosition, 21);
  // The player's own row is part of the list: two above, itself and two below make five.
  EXPECT_EQ(names(b.around),
            (std::vector<std::string>{"P18:1018", "P19:1019", "P20:1020", "P21:1021", "P22:1022"}));
  // An id that belongs to none of the thirty players gets neither a position nor neighbours, and
  // that is no error.
  auto none = s.board("TraxLevel-2", "Playerbike1", "00000000000000aa", "00000000000000bb", 9999, 10, 2);
  EXPECT_FALSE(none.myPosition);
  EXPECT_TRUE(none.around.empty());
}

TEST(ServerQueue, AFileQueuedTwiceAndAVerdictRecordedTwiceCountOnce) {
  // The path is kept because both blocks open the same file. Calling scratchDb again would delete
  // the database the second block has to recover.
  const std::string db = scratchDb("queue");
  std::int64_t id = 0;
  {
    Store s(db);
    const auto p = s.createPlayer("Ann")->first.id;
    Job j;
    j.player = p;
    j.level = "TraxLevel-2";
    j.bike = "Playerbike1";
    j.levelHash = "00000000000000aa";
    j.build = "00000000000000bb";
    // Claimed 812 and later measured as 811: the two differ so that the final checks can tell
    // which one was stored.
    j.claimedHundredths = 812;
    // enqueue returns the job and whether it is new. The second call passes the same hash, so it
    // must return the first job's id and false.
    auto [first, fresh] = s.enqueue(j, "same", "file");
    auto [again, fresh2] = s.enqueue(j, "same", "file");
    EXPECT_TRUE(fresh);
    EXPECT_FALSE(fresh2);
    EXPECT_EQ(first.id, again.id);
    id = first.id;
    EXPECT_FALSE(s.claim({"00000000000000ff"})) << "a job waits for a verifier of its own build";
    // Takes the job and never decides it. The Store then closes at the end of the block with the
    // job still running, which is the state a killed server leaves behind.
    ASSERT_TRUE(s.claim({"00000000000000bb"}));
    EXPECT_EQ(s.job(id)->state, "running");
  }
  {
    // A server killed while verifying: the job is queued again at the next start, and its run counted.
    Store s(db);
    // Returns how many running jobs went back to the queue. Without this step the claim below
    // would find nothing, as the job still counts as running.
    EXPECT_EQ(s.recoverRunning(), 1);
    auto c = s.claim({"00000000000000bb"});
    ASSERT_TRUE(c);
    // One claim before the restart and one after it make two attempts; recovery does not reset the
    // count.
    EXPECT_EQ(c->job.attempts, 2);
    EXPECT_EQ(c->replay, "file");
    s.decide(id, true, 811, "");
    s.decide(id, true, 811, "");  // a second verdict for a decided job changes nothing
    // A refusal after the acceptance must not undo it either: the state stays accepted and the
    // time stays 811, not the 0 passed here.
    s.decide(id, false, 0, "late");
    auto j = s.job(id);
    EXPECT_EQ(j->state, "accepted");
    EXPECT_EQ(j->verifiedHundredths, 811) << "the board takes the measured time, not the claimed one";
    EXPECT_EQ(
        s.board("TraxLevel-2", "", "00000000000000aa", "00000000000000bb", std::nullopt, 100, 5).entries, 1);
    // The replay text can still be read after the verdict. value_or turns a missing replay into an
    // empty string, so the check fails instead of dereferencing nothing.
    EXPECT_EQ(s.rideReplay(id).value_or(""), "file");
    EXPECT_EQ(s.pending(), 0);
  }
}

TEST(ServerPlayers, SecretsAuthenticateAndNamesStayUnique) {
  Store s(scratchDb("players"));
  auto ann = s.createPlayer("Ann");
  // The result is dereferenced from here on, so an empty one has to end the test.
  ASSERT_TRUE(ann);
  EXPECT_EQ(ann->second.size(), 64u);
  EXPECT_FALSE(s.createPlayer("ann")) << "names differ in more than case";
  auto bob = s.createPlayer("Bob");
  EXPECT_TRUE(s.authenticate(ann->first.id, ann->second));
  // Id and secret are checked as a pair: a secret that is valid for one player opens no other
  // account.
  EXPECT_FALSE(s.authenticate(ann->first.id, bob->second));
  EXPECT_FALSE(s.authenticate(bob->first.id, ann->second));
  // Must come before Ann renames herself, so that the name in the way is still "Ann" and the clash
  // is one of case only.
  EXPECT_FALSE(s.rename(bob->first.id, "ANN"));
  EXPECT_TRUE(s.rename(ann->first.id, "ANN")) << "a player may change the case of its own name";
  EXPECT_TRUE(s.rename(bob->first.id, "Robert"));
  EXPECT_EQ(s.player(bob->first.id)->name, "Robert");
}

TEST(ServerNames, AreCheckedBeforeTheyAreStored) {
  struct Case {
    std::string name;
    bool ok;
  };
  // nameProblem returns an empty string for a good name. One letter is too short and 25 are too
  // long. The bytes C3 AB are correct UTF-8 for a single letter, yet refused as not ASCII. The
  // last name needs its explicit length of 4: without it the string would end at the zero byte and
  // the test would check "An" instead.
  for (const Case& c : std::vector<Case>{{"Ann", true},
                                         {"Rider 42", true},
                                         {"a.b-c_d", true},
                                         {"A", false},
                                         {std::string(25, 'x'), false},
                                         {" Ann", false},
                                         {"Ann ", false},
                                         {"<b>Ann</b>", false},
                                         {"Ann\nBob", false},
                                         {"Zo\xC3\xAB", false},
                                         {std::string("An\0n", 4), false}})
    EXPECT_EQ(server::nameProblem(c.name).empty(), c.ok) << c.name;
}

TEST(ServerRates, ABurstThenTheSteadyRate) {
  server::RateLimiter r(60, 3);  // one a second on average, three at once
  // The time is passed in, in seconds, so the test needs no sleep. Three calls at second 100 use
  // up the burst and the fourth is refused.
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(r.allowAt("a", 100));
  EXPECT_FALSE(r.allowAt("a", 100));
  EXPECT_TRUE(r.allowAt("b", 100)) << "each key has its own bucket";
  // Half a second at one a second brings back only half a call. By 101.1 it is 1.1, enough for
  // one, since the refused tries cost nothing; that leaves 0.1, and at 101.2 there is 0.2, too
  // little again.
  EXPECT_FALSE(r.allowAt("a", 100.5));
  EXPECT_TRUE(r.allowAt("a", 101.1));
  EXPECT_FALSE(r.allowAt("a", 101.2));
}

// A finished child's status, made by a real process.
int statusOf(const char* how) {
  pid_t p = fork();
  if (p == 0) {
    if (std::string(how) == "kill") raise(SIGKILL);
    if (std::string(how) == "segv") {
      signal(SIGSEGV, SIG_DFL);  // a sanitizer's handler would turn it into an abort
      raise(SIGSEGV);
    }
    // _exit ends the child at once. A normal exit would run the test program's exit handlers in
    // the copy and write out its buffered output a second time.
    _exit(std::atoi(how));
  }
  int st = 0;
  // Yields the raw wait status, which keeps an exit code apart from a death by signal. judge needs
  // that difference, so the value is passed on undecoded.
  waitpid(p, &st, 0);
  return st;
}

TEST(ServerVerdicts, FromTheGamesLogAndExit) {
  using K = server::Verdict::Kind;
  struct Case {
    std::string log, how;
    bool cut;
    K kind;
    int hundredths;
    std::string reason;
  };
  const std::string clean =
      "replay: X reached the finish in 8.17 s (recorded: 8.17 s)\nreplay: measured 817 hundredths, clean\n";
  // The exit code and the cut count as much as the log: a clean 700 with exit 1 is refused, and so
  // is a clean log of a run that was cut. SIGKILL gives Interrupted because it says nothing about
  // the ride, while a segmentation fault (signal 11) counts against it. The hundredths are 0
  // unless the ride is accepted.
  for (const Case& c : std::vector<Case>{
           {clean, "0", false, K::Accepted, 817, ""},
           {"replay: measured 817 hundredths, crashed before the line\n", "0", false, K::Refused, 0,
            "crashed"},
           {"replay: measured 700 hundredths, clean\n", "1", false, K::Refused, 0, "in the time it claims"},
           {"replay: TraxLevel-2 did not reach the finish\n", "1", false, K::Refused, 0,
            "does not reach the finish"},
           {"error: /x/upload.replay: cannot play the replay: the level TraxLevel-2 has changed since this "
            "ride was recorded\n",
            "2", false, K::Refused, 0, "the level TraxLevel-2 has changed"},
           {"", "0", false, K::Refused, 0, "no measured time"},
           {clean, "0", true, K::Refused, 0, "took longer than 12 s"},
           {"", "kill", false, K::Interrupted, 0, "killed"},
           {"", "segv", false, K::Refused, 0, "signal 11"},
       }) {
    // The 12 is the time limit in seconds, which the reason for a cut run quotes.
    server::Verdict v = server::judge(c.log, statusOf(c.how.c_str()), c.cut, 12);
    EXPECT_EQ(v.kind, c.kind) << c.log << c.how;
    EXPECT_EQ(v.hundredths, c.hundredths) << c.log;
    // An empty expected reason is found in any string, so the accepted case checks nothing here.
    EXPECT_NE(v.reason.find(c.reason), std::string::npos) << v.reason;
  }
}

// Stand-in games that hang, flood their log or cannot start: each is cut at its limit, and only a ride's
// own fault refuses it.
TEST(ServerVerdicts, AHangingOrFloodingRunIsCutAndARunThatCannotStartIsNoRefusal) {
  const fs::path dir = fs::path(scratchDb("limits")).parent_path();
  auto script = [&](const std::string& name, const std::string& body, int mode) {
    const fs::path p = dir / name;
    // The unnamed stream closes at the end of this statement. That must happen before the script
    // is run, as Linux refuses to execute a file that is still open for writing.
    std::ofstream(p) << "#!/bin/sh\n" << body << "\n";
    fs::permissions(p, static_cast<fs::perms>(mode));
    return p.string();
  };
  server::VerifyLimits lim;
  // One second and no addition for the ride's length keep the limit at the "1 s" that the first
  // case expects in its reason.
  lim.baseSeconds = 1;
  lim.rideFactor = 0;
  lim.outputMiB = 1;
  lim.memoryMiB = 0;
  using K = server::Verdict::Kind;
  struct Case {
    std::string binary;
    K kind;
    std::string reason;
  };
  // exec replaces the shell, so sleep and yes run as the started process itself and not as its
  // children. The flood must pass 1 MiB before its second is over, or the reason would be the time
  // limit. Mode 0644 lacks the execute bit, so the start itself fails, which gives Unavailable and
  // not a refusal.
  for (const Case& c : std::vector<Case>{
           {script("hang.sh", "exec sleep 60", 0755), K::Refused, "took longer than 1 s"},
           {script("flood.sh", "exec yes replay", 0755), K::Refused, "more log than allowed"},
           {script("plain.sh", "exit 0", 0644), K::Unavailable, "could not start"},
       }) {
    const auto t0 = std::chrono::steady_clock::now();
    server::Verdict v = server::verifyReplay(c.binary, "replay text", 0, lim, (dir / "run").string());
    EXPECT_EQ(v.kind, c.kind) << c.binary << ": " << v.reason;
    EXPECT_NE(v.reason.find(c.reason), std::string::npos) << v.reason;
    // Far below the script's 60 seconds of sleep, so a run that is reported as cut but still
    // waited for fails here.
    EXPECT_LT(std::chrono::steady_clock::now() - t0, std::chrono::seconds(10)) << c.binary;
  }
}

// ---- the API's answers ----

class ServerApi : public testing::Test {
 protected:
  void SetUp() override {
    // add returns an empty string on success. If it fails, gtest skips the test body, so no test
    // runs without a verifier.
    ASSERT_EQ(verifiers.add(STUNTBIKE_BINARY), "");
    // Ann is created first and so has id 1, Bob id 2. The paths /v1/players/1 and /v1/players/2 in
    // the tests depend on this order.
    ann = store.createPlayer("Ann").value();
    bob = store.createPlayer("Bob").value();
  }
  server::ApiResponse call(const std::string& method, const std::string& path, const std::string& body = "",
                           std::multimap<std::string, std::string> query = {}, const std::string& auth = "") {
    // The address is the same for each call, so all requests of one test draw on one address's
    // rate limit.
    server::ApiRequest r{method, path, std::move(query), {}, body, "127.0.0.1"};
    // An empty auth sends no header at all, which is a different case from a header with bad
    // content.
    if (!auth.empty()) r.headers.emplace("authorization", auth);
    return api.handle(r);
  }
  std::string bearer(const std::pair<server::Player, std::string>& p) {
    return "Bearer " + std::to_string(p.first.id) + ":" + p.second;
  }
  std::string replay(std::uint64_t build, double seconds = 8.17) {
    ReplayFile f;
    f.level = "TraxLevel-2";
    f.bike = "Playerbike1";
    f.levelHash = 0xaa;
    f.bikeHash = 0xbb;
    f.buildHash = build;
    f.finishSeconds = seconds;
    f.input = "frame 0.0166\n";
    enginetest::ScopedContext ctx;
    // Seeding with a fixed number before the state is saved gives each replay the same random
    // state, so build and seconds alone make two files differ.
    engine::Random::InitState(7);
    f.randomState = engine::Random::SaveState();
    return f.format();
  }
  // primary() is the build hash as hexadecimal text, while the replay file holds it as a number.
  std::uint64_t ourBuild() { return std::stoull(verifiers.primary(), nullptr, 16); }

  Store store{scratchDb("api")};
  // Still empty when api is built from it, as SetUp adds the binary later. The upload tests can
  // pass only if api sees that addition. The members before api must also stay before it, since
  // its constructor takes them.
  server::VerifierSet verifiers;
  server::ApiLimits limits;
  server::Api api{store, verifiers, limits};
  std::pair<server::Player, std::string> ann, bob;
};

TEST_F(ServerApi, MalformedRequestsGetA4xxSayingWhatIsWrong) {
  struct Case {
    std::string method, path, body, auth, want;
    int status;
  };
  const std::string a = bearer(ann);
  // maxReplayBytes + 1 is the smallest body that is too large. "ann" clashes with Ann, as names
  // ignore case. The last two cases put bytes into the request that are not UTF-8, and the error
  // that quotes them must still be valid JSON.
  for (const Case& c : std::vector<Case>{
           {"GET", "/v2/levels/TraxLevel-2/board", "", "", "under /v1/", 404},
           {"GET", "/v1/levels/..%2f/board", "", "", "level name", 400},
           {"GET", "/v1/levels/TraxLevel-2/board/x", "", "", "no such resource", 404},
           {"DELETE", "/v1/levels/TraxLevel-2/board", "", "", "not allowed", 405},
           {"POST", "/v1/players", "{", "", "JSON object", 400},
           {"POST", "/v1/players", "{\"name\": 5}", "", "\"name\" must be a string", 400},
           {"POST", "/v1/players", "{\"name\": \"<script>\"}", "", "only ASCII letters", 400},
           {"POST", "/v1/players", "{\"name\": \"ann\"}", "", "taken", 409},
           {"GET", "/v1/players/-3", "", "", "positive whole number", 400},
           {"GET", "/v1/players/99999", "", "", "no such player", 404},
           {"PUT", "/v1/players/1/name", "{\"name\": \"Zed\"}", "", "Authorization", 401},
           {"PUT", "/v1/players/1/name", "{\"name\": \"Zed\"}", "Bearer 1:00", "wrong secret", 401},
           {"PUT", "/v1/players/1/name", "{\"name\": \"Zed\"}", "Bearer x", "ID:SECRET", 401},
           {"PUT", "/v1/players/2/name", "{\"name\": \"Zed\"}", a, "only itself", 403},
           {"POST", "/v1/rides", "whatever", "", "Authorization", 401},
           {"POST", "/v1/rides", "frame 0.1\n", a, "upload:1: not a stuntbike replay", 400},
           {"POST", "/v1/rides", std::string(limits.maxReplayBytes + 1, 'x'), a, "at most", 413},
           {"GET", "/v1/rides/7/replay", "", "", "no accepted ride", 404},
           {"GET", "/v1/jobs/abc", "", "", "positive whole number", 400},
           {"GET", "/v1/\xC0\xFFx", "", "", "no such resource: /v1/", 404},  // not UTF-8, quoted back
           {"G\xC1T", "/v1", "", "", "method G", 405},
       }) {
    server::ApiResponse r = call(c.method, c.path, c.body, {}, c.auth);
    EXPECT_EQ(r.status, c.status) << c.method << " " << c.path << " " << c.body.substr(0, 40);
    // With false as the last argument a parse failure gives a discarded value instead of an
    // exception. That is no object, so the next line fails and shows the body.
    json j = json::parse(r.body, nullptr, false);
    ASSERT_TRUE(j.is_object() && j["error"].is_string()) << r.body;
    EXPECT_NE(j["error"].get<std::string>().find(c.want), std::string::npos) << j["error"];
  }
  // 0 and 101 lie just outside the range allowed for limit. "12" is made of hex digits but is far
  // shorter than the sixteen of a level hash.
  for (auto& [key, value] : std::vector<std::pair<std::string, std::string>>{{"limit", "0"},
                                                                             {"limit", "101"},
                                                                             {"player", "x"},
                                                                             {"build", "XYZ"},
                                                                             {"bike", "a/b"},
                                                                             {"levelHash", "12"}})
    EXPECT_EQ(call("GET", "/v1/levels/TraxLevel-2/board", "", {{key, value}}).status, 400)
        << key << "=" << value;
}

TEST_F(ServerApi, UploadsAreQueuedOnceAndOtherBuildsAreRefusedWithTheirReason) {
  const std::string file = replay(ourBuild());
  auto first = call("POST", "/v1/rides", file, {}, bearer(ann));
  ASSERT_EQ(first.status, 202) << first.body;
  json j = json::parse(first.body);
  EXPECT_EQ(j["state"], "queued");
  EXPECT_EQ(j["claimedHundredths"], 817);
  // The same text decides, together with the player: from Ann it is a retry and gives 200 with the
  // old job, from Bob a conflict with 409. Neither adds a job.
  auto again = call("POST", "/v1/rides", file, {}, bearer(ann));
  EXPECT_EQ(again.status, 200) << "a retried upload is the same job";
  EXPECT_EQ(json::parse(again.body)["job"], j["job"]);
  EXPECT_EQ(call("POST", "/v1/rides", file, {}, bearer(bob)).status, 409) << "nobody takes another's ride";
  EXPECT_EQ(store.pending(), 1);

  auto other = call("POST", "/v1/rides", replay(0x1234), {}, bearer(ann));
  EXPECT_EQ(other.status, 422);
  EXPECT_NE(
      other.body.find("recorded by build 0000000000001234, which this server cannot verify (it verifies " +
                      verifiers.primary()),
      std::string::npos)
      << other.body;
  struct Length {
    double seconds;
    int status;
  };
  // A negative time is answered as a malformed file, the others as rides that cannot be taken. 1e9
  // seconds would be 1e11 hundredths, more than a 32-bit int holds, so it has to be refused before
  // any such conversion.
  for (const Length& c : std::vector<Length>{{0.0, 422}, {901, 422}, {1e9, 422}, {-1.0, 400}})
    EXPECT_EQ(call("POST", "/v1/rides", replay(ourBuild(), c.seconds), {}, bearer(ann)).status, c.status)
        << c.seconds;
  EXPECT_EQ(store.pending(), 1);
}

TEST_F(ServerApi, RateLimitsAnswer429) {
  limits.addressBurst = 2;
  // At one a minute nothing noticeable comes back during the test, so the third request finds the
  // burst of 2 used up.
  limits.addressPerMinute = 1;
  server::Api tight(store, verifiers, limits);
  // Built by hand because call() uses the fixture's own api and a fixed address, while this test
  // needs the tight one and two addresses.
  server::ApiRequest r{"GET", "/v1", {}, {}, "", "10.0.0.1"};
  EXPECT_EQ(tight.handle(r).status, 200);
  EXPECT_EQ(tight.handle(r).status, 200);
  EXPECT_EQ(tight.handle(r).status, 429);
  r.remote = "10.0.0.2";
  EXPECT_EQ(tight.handle(r).status, 200);
}

}  // namespace
