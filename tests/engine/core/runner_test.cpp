// The command line and headless runs of the runner, in-process, on a small
// asset folder of their own.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/debug.h"
#include "engine/reflection.h"
#include "engine/resources.h"
#include "engine/runner.h"
#include "engine/scene_manager.h"
#include "engine/time.h"

using namespace engine;
using ::testing::HasSubstr;

namespace {

// Loads `target` once `after` seconds of game time have passed.
class SceneSwitcher : public Behaviour {
 public:
  float after = 1;
  std::string target;
  void Update() override {
    // `done` is set before the load is requested, so the request is made once even if Update runs
    // again before the scene changes.
    if (!done && Time::time() >= after) {
      done = true;
      SceneManager::LoadScene(target);
    }
  }
  bool done = false;
};

// Passed to run(), which needs the type registered before a scene that uses it can load. `done`
// isn't registered, as it is run-time state and not a setting.
void registerTestTypes(TypeRegistry& r) {
  r.add<SceneSwitcher>("SceneSwitcher").field("after", &SceneSwitcher::after).field("target", &SceneSwitcher::target);
}

TEST(RunnerOptions, BadCommandLinesNameTheOption) {
  struct Case {
    std::vector<std::string> args;
    const char* error;
  };
  // The cases cover an unknown option, a missing value, text or a fraction where a number or whole
  // number is needed, values out of range, and the two halves of "scene:NAME". Each needs at least
  // one argument, since args[0] labels a failure.
  const Case cases[] = {
      {{"--bogus"}, "unknown option \"--bogus\""},
      {{"--seconds"}, "--seconds needs a value"},
      {{"--seconds", "soon"}, "--seconds: bad value \"soon\""},
      {{"--seconds", "-1"}, "--seconds: bad value \"-1\""},
      {{"--width", "12.5"}, "--width: bad value \"12.5\""},
      {{"--until", "Beta"}, "--until: expected scene:NAME"},
      {{"--until", "scene:"}, "--until: the scene name is empty"},
      {{"--setting", "novalue"}, "--setting: expected KEY=VALUE"},
      {{"--frame-time", "0"}, "--frame-time: bad value \"0\""},
  };
  for (const Case& c : cases) {
    auto r = parseCommandLine(c.args);
    ASSERT_FALSE(r.ok()) << c.args[0];
    EXPECT_THAT(r.error(), HasSubstr(c.error));
  }
}

// Width, seconds and the like are read back as typed values, not text. --setting may be repeated,
// and its values are kept in the order given.
TEST(RunnerOptions, GoodCommandLineFillsEveryOption) {
  auto r = parseCommandLine({"--headless", "--scene", "TraxLevel-1", "--input", "in.txt", "--seconds", "2.5",
                             "--until", "scene:LevelComplete", "--dump", "-", "--width", "800", "--height", "600",
                             "--seed", "42", "--data-dir", "/tmp/x", "--frame-time", "0.02", "--setting", "a=1",
                             "--setting", "b=two"});
  ASSERT_TRUE(r.ok()) << r.error();
  EXPECT_TRUE(r->headless);
  EXPECT_EQ(r->scene, "TraxLevel-1");
  EXPECT_EQ(*r->seconds, 2.5);
  EXPECT_EQ(r->untilScene, "LevelComplete");
  EXPECT_EQ(*r->width, 800);
  EXPECT_EQ(r->seed, 42u);
  EXPECT_EQ(r->frameTime, 0.02);
  EXPECT_EQ(r->settings, (std::vector<std::string>{"a=1", "b=two"}));
}

// Runs the real runner in this process. The asset folder and the log echo are process-wide, so
// both are put back after each test.
class RunnerRun : public ::testing::Test {
 protected:
  void SetUp() override {
    Debug::SetEcho(false);
    Debug::ClearLog();
    // Must be read before the next line replaces it, or TearDown would restore the test folder.
    saved_ = Resources::assetDir();
    Resources::setAssetDir(std::filesystem::path(STUNTBIKE_TEST_DIR) / "engine/core/data");
    // The process id keeps test processes that run at the same time out of each other's files.
    dir_ = std::filesystem::temp_directory_path() / ("runner_test_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir_);
  }
  void TearDown() override {
    Resources::setAssetDir(saved_);
    std::filesystem::remove_all(dir_);
    Debug::SetEcho(true);
  }
  // Adds the options shared by all runs: no window, a private data folder and a dump file. The
  // result is the runner's exit code, 0 for success.
  int runWith(std::vector<std::string> args) {
    args.insert(args.end(), {"--headless", "--data-dir", dir_.string(), "--dump", (dir_ / "dump.json").string()});
    auto o = parseCommandLine(args);
    EXPECT_TRUE(o.ok()) << o.error();
    return run(o.value(), registerTestTypes);
  }
  // Reads what the latest run wrote, so call it only after a run that returned 0.
  nlohmann::json dump() {
    std::ifstream in(dir_ / "dump.json");
    return nlohmann::json::parse(in);
  }
  std::filesystem::path saved_, dir_;
};

TEST_F(RunnerRun, SecondsStopsAfterThatMuchRunTimeAndDumps) {
  ASSERT_EQ(runWith({"--scene", "Beta", "--seconds", "1"}), 0);
  auto d = dump();
  EXPECT_EQ(d["scene"], "Beta");
  EXPECT_EQ(d["sceneIndex"], 1);
  // One second at the default frame time of 1/60 s. The time is compared with a tolerance because
  // adding 1/60 sixty times may not give exactly 1.0.
  EXPECT_EQ(d["frameCount"], 60);
  EXPECT_NEAR(d["unscaledTime"].get<double>(), 1.0, 1e-9);
  ASSERT_EQ(d["objects"].size(), 1u);
  EXPECT_EQ(d["objects"][0]["path"], "beta marker");
  EXPECT_EQ(d["objects"][0]["position"], nlohmann::json::array({1.0, 2.0, 3.0}));
}

TEST_F(RunnerRun, UntilStopsInTheFrameTheSceneLoaded) {
  // --seconds is only a backstop: if the scene never came, the run would end after 5 s, or 300
  // frames, and the frame count below would not match.
  ASSERT_EQ(runWith({"--until", "scene:Beta", "--seconds", "5"}), 0);
  auto d = dump();
  EXPECT_EQ(d["scene"], "Beta");
  // The load is asked for in the frame where game time reaches 0.5 s (frame 30).
  EXPECT_EQ(d["frameCount"], 30);
}

TEST_F(RunnerRun, UnknownSceneOrBadSettingFails) {
  // The exit codes differ: 1 when the scene can't be loaded, 2 when a setting is rejected.
  EXPECT_EQ(runWith({"--scene", "Gamma", "--seconds", "1"}), 1);
  EXPECT_EQ(runWith({"--scene", "Beta", "--setting", "no.such.key=1"}), 2);
}

// Runs the game binary windowed under `env` (NAME=VALUE, or NAME alone to unset); its exit code and stderr.
std::pair<int, std::string> runWindowed(const std::vector<std::string>& env, const std::filesystem::path& dataDir) {
  std::string cmd = "env";
  // Builds a command such as "env -u DISPLAY NAME=VALUE program". env reads options only up to the
  // first assignment, so names to unset must come before NAME=VALUE entries in the list.
  for (const std::string& e : env) cmd.append(e.find('=') == std::string::npos ? " -u " : " ").append(e);
  // popen reads only standard output, so errors are merged into it. The 0.5 s limit ends the run
  // should a window open after all.
  cmd += std::string(" ") + STUNTBIKE_BINARY + " --seconds 0.5 --data-dir " + dataDir.string() + " 2>&1";
  FILE* p = popen(cmd.c_str(), "r");
  std::string out;
  std::array<char, 512> buf;
  while (size_t n = fread(buf.data(), 1, buf.size(), p)) out.append(buf.data(), n);
  // Called after the pipe has been read to its end; waiting first could block for good if the
  // child filled the pipe. An exit by signal has no exit code and is returned as -1.
  int status = pclose(p);
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, out};
}

TEST(RunnerWindow, AnUnreachableDisplayFailsLikeNoDisplayInsteadOfRunningUnseen) {
  // A display number no server listens on.
  const std::string number = std::to_string(7000 + ::getpid() % 2000);
  // The number lies between 7000 and 8999: process 12345 gives 7000 + 345 = 7345, so ":7345". The
  // check below makes sure that no X server socket of that number exists.
  const std::string dead = std::string(":").append(number);
  ASSERT_FALSE(std::filesystem::exists(std::filesystem::path("/tmp/.X11-unix") / ("X" + number)));
  auto dir = std::filesystem::temp_directory_path() / ("runner_window_" + std::to_string(::getpid()));
  struct Case {
    std::vector<std::string> env;
    std::string message;
  };
  // The first case removes every display variable, the second names the dead display.
  // SDL_VIDEODRIVER is unset in both so that a driver chosen in the caller's environment can't
  // bypass the display.
  const Case cases[] = {
      {{"SDL_VIDEODRIVER", "WAYLAND_DISPLAY", "DISPLAY"}, "no display (neither DISPLAY nor WAYLAND_DISPLAY is set)"},
      {{"SDL_VIDEODRIVER", "WAYLAND_DISPLAY", std::string("DISPLAY=").append(dead)},
       std::string("cannot reach the display (DISPLAY=").append(dead).append("; SDL: ")},
  };
  // Taken by value, because the loop adds a variable to the list and the table is const.
  for (Case c : cases) {
    // SDL's failed video start keeps a D-Bus connection LeakSanitizer would report (sanitizer builds).
    c.env.push_back("ASAN_OPTIONS=detect_leaks=0");
    auto [code, err] = runWindowed(c.env, dir);
    // Both cases must end the same way, with the reason and the hint to use --headless; only the
    // middle of the message differs.
    EXPECT_EQ(code, 1) << err;
    EXPECT_THAT(err, HasSubstr("error: cannot open the game window: ")) << err;
    EXPECT_THAT(err, HasSubstr(c.message)) << err;
    EXPECT_THAT(err, HasSubstr("Run with --headless")) << err;
  }
  std::filesystem::remove_all(dir);
}

}  // namespace
