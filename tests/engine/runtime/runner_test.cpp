// The command line and headless runs of the runner, in-process, on a small
// asset folder of their own.

#include "engine/runner.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>

#include "engine/debug.h"
#include "engine/engine.h"
#include "engine/player_prefs.h"
#include "engine/reflection.h"
#include "engine/resources.h"
#include "engine/scene_manager.h"
#include "engine/time.h"

using namespace engine;
using ::testing::HasSubstr;

namespace {

// Loads `target` once `after` seconds of game time have passed.
class SceneSwitcher : public Behaviour {
 public:
  // In seconds of game time, compared with Time::time() in Update.
  float after = 1;
  std::string target;
  void Update() override {
    // The flag is set before the load is requested, so further updates of this object cannot
    // request it again.
    if (!done && Time::time() >= after) {
      done = true;
      SceneManager::LoadScene(target);
    }
  }
  // Not registered as a field below, so it is plain run state that starts false.
  bool done = false;
};

// Registers the type and the two fields under the names scene files use. runWith hands this
// function to run, which makes the type known to the engine it starts.
void registerTestTypes(TypeRegistry& r) {
  r.add<SceneSwitcher>("SceneSwitcher")
      .field("after", &SceneSwitcher::after)
      .field("target", &SceneSwitcher::target);
}

TEST(RunnerOptions, BadCommandLinesNameTheOption) {
  // Each row pairs a command line with a part of its error. The rows cover an unknown option, a
  // missing value, text that is no number, numbers of the wrong kind or range, and values of the
  // wrong form.
  struct Case {
    std::vector<std::string> args;
    const char* error;
  };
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
    // An assertion rather than an expectation, because the next line reads the error, which exists
    // only when parsing failed.
    ASSERT_FALSE(r.ok()) << c.args[0];
    EXPECT_THAT(r.error(), HasSubstr(c.error));
  }
}

TEST(RunnerOptions, GoodCommandLineFillsEveryOption) {
  auto r = parseCommandLine({"--headless",
                             "--scene",
                             "TraxLevel-1",
                             "--input",
                             "in.txt",
                             "--seconds",
                             "2.5",
                             "--until",
                             "scene:LevelComplete",
                             "--dump",
                             "-",
                             "--width",
                             "800",
                             "--height",
                             "600",
                             "--seed",
                             "42",
                             "--data-dir",
                             "/tmp/x",
                             "--frame-time",
                             "0.02",
                             "--setting",
                             "a=1",
                             "--setting",
                             "b=two"});
  ASSERT_TRUE(r.ok()) << r.error();
  EXPECT_TRUE(r->headless);
  EXPECT_EQ(r->scene, "TraxLevel-1");
  // Seconds, width and height are dereferenced because they can be absent, which keeps "not given"
  // apart from any number.
  EXPECT_EQ(*r->seconds, 2.5);
  EXPECT_EQ(r->untilScene, "LevelComplete");
  EXPECT_EQ(*r->width, 800);
  EXPECT_EQ(r->seed, 42u);
  EXPECT_EQ(r->frameTime, 0.02);
  // A repeated --setting adds to the list, in command line order, instead of replacing the one
  // before.
  EXPECT_EQ(r->settings, (std::vector<std::string>{"a=1", "b=two"}));
}

// Runs the runner inside the test process with the test asset folder and a private data folder.
// The asset folder and the log echo are process-wide state, so SetUp changes them and TearDown
// puts them back.
class RunnerRun : public ::testing::Test {
 protected:
  void SetUp() override {
    Debug::SetEcho(false);
    Debug::ClearLog();
    saved_ = Resources::assetDir();
    Resources::setAssetDir(std::filesystem::path(STUNTBIKE_TEST_DIR) / "engine/runtime/data");
    dir_ = std::filesystem::temp_directory_path() / ("runner_test_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir_);
  }
  void TearDown() override {
    Resources::setAssetDir(saved_);
    std::filesystem::remove_all(dir_);
    Debug::SetEcho(true);
  }
  // Adds the options every run here needs, parses the line as the program would and returns the
  // exit status. The run is headless, keeps its data in dir_ and writes its dump to
  // dir_/dump.json, where dump() reads it.
  int runWith(std::vector<std::string> args) {
    args.insert(args.end(),
                {"--headless", "--data-dir", dir_.string(), "--dump", (dir_ / "dump.json").string()});
    auto o = parseCommandLine(args);
    EXPECT_TRUE(o.ok()) << o.error();
    return run(o.value(), registerTestTypes);
  }
  // Call it after a run that wrote a dump; parsing throws if the file is missing or is not JSON.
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
  // One second at the default headless frame time of 1/60 s makes 60 frames.
  EXPECT_EQ(d["frameCount"], 60);
  EXPECT_NEAR(d["unscaledTime"].get<double>(), 1.0, 1e-9);
  ASSERT_EQ(d["objects"].size(), 1u);
  EXPECT_EQ(d["objects"][0]["path"], "beta marker");
  EXPECT_EQ(d["objects"][0]["position"], nlohmann::json::array({1.0, 2.0, 3.0}));
}

TEST_F(RunnerRun, UntilStopsInTheFrameTheSceneLoaded) {
  // No --scene is given, so the run begins in the asset folder's own start scene and has to reach
  // Beta by itself. The 5 s are a backstop: if the switch never came, the run would still end, and
  // the checks below would fail.
  ASSERT_EQ(runWith({"--until", "scene:Beta", "--seconds", "5"}), 0);
  auto d = dump();
  EXPECT_EQ(d["scene"], "Beta");
  // The load is asked for in the frame where game time reaches 0.5 s (frame 30).
  EXPECT_EQ(d["frameCount"], 30);
}

TEST_F(RunnerRun, UnknownSceneOrBadSettingFails) {
  EXPECT_EQ(runWith({"--scene", "Gamma", "--seconds", "1"}), 1);
  // A scene that does not exist gives status 1, a refused setting gives 2.
  EXPECT_EQ(runWith({"--scene", "Beta", "--setting", "no.such.key=1"}), 2);
}

// A copy of the small asset folder where each case may replace the settings or the second scene.
class RunnerBadInput : public RunnerRun {
 protected:
  void SetUp() override {
    // The base SetUp has to come first, as it creates dir_, which holds the copy. Its TearDown
    // then removes the copy along with dir_ and restores the asset folder, so this class needs
    // none of its own.
    RunnerRun::SetUp();
    assets_ = dir_ / "assets";
    std::filesystem::copy(std::filesystem::path(STUNTBIKE_TEST_DIR) / "engine/runtime/data", assets_,
                          std::filesystem::copy_options::recursive);
    Resources::setAssetDir(assets_);
  }
  // Replaces the whole file; binary mode keeps the bytes exactly as given, which the test with
  // broken UTF-8 relies on.
  void write(const std::filesystem::path& p, const std::string& text) {
    std::ofstream(p, std::ios::binary) << text;
  }
  std::filesystem::path assets_;
};

// Each row changes one thing in a working asset folder or command line and gives the status and
// part of the message to expect. Bad content ends with 2; the last row, a scene that does not
// exist, ends with 1.
TEST_F(RunnerBadInput, BadContentIsRefusedWithExitStatusTwo) {
  struct Case {
    const char* settings;  // replaces settings.json when set
    const char* beta;      // replaces scenes/Beta.json when set
    const char* script;    // written to run.input and passed as --input when set
    // Added after the common options.
    std::vector<std::string> args;
    int status;
    const char* error;
  };
  const Case cases[] = {
      {R"({"screen.width": "wide"})",
       nullptr,
       nullptr,
       {},
       2,
       "setting \"screen.width\": expected an int, got a string"},
      {R"({"screen.width": 0})", nullptr, nullptr, {}, 2, "value 0 is outside the range 16 to 16384"},
      {R"({"screen.width": 1e999})", nullptr, nullptr, {}, 2, "settings.json: invalid JSON: number overflow"},
      {nullptr,
       nullptr,
       nullptr,
       {"--setting", "physics.solverIterations=2147483647"},
       2,
       "outside the range 1 to 100"},
      {nullptr, nullptr, nullptr, {"--setting", "screen.width=-5"}, 2, "outside the range 16 to 16384"},
      {nullptr,
       R"({"objects": [{"name": 5}]})",
       nullptr,
       {},
       2,
       "scenes/Beta.json: objects: name: expected a string"},
      {nullptr,
       R"({"objects": [{"name": "a", "position": [1e39, 0, 0]}]})",
       nullptr,
       {},
       2,
       "object a: position"},
      {nullptr, R"({"objects": [{"name": "a", "layer": 4294967296}]})", nullptr, {}, 2, "object a: layer"},
      {nullptr, R"({"objects": [{"prefab": "/etc/passwd"}]})", nullptr, {}, 2, "an absolute path"},
      {nullptr,
       nullptr,
       "at 0 tap 1 1\nat 0 touch 2147483647 down 1 1\n",
       {},
       2,
       "touch id 2147483647 out of range"},
      {nullptr, nullptr, nullptr, {"--input", "."}, 2, "input script .: is a folder"},
      {nullptr, nullptr, nullptr, {"--scene", "Gamma"}, 1, "no scene \"Gamma\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.error);
    // Every case starts from a fresh copy; otherwise one case's broken settings.json or Beta.json
    // would make the following ones fail for the wrong reason.
    std::filesystem::remove_all(assets_);
    std::filesystem::copy(std::filesystem::path(STUNTBIKE_TEST_DIR) / "engine/runtime/data", assets_,
                          std::filesystem::copy_options::recursive);
    if (c.settings) write(assets_ / "settings.json", c.settings);
    if (c.beta) write(assets_ / "scenes" / "Beta.json", c.beta);
    // A short run, so that a case which is wrongly accepted still ends after a few frames.
    std::vector<std::string> args = {"--seconds", "0.1"};
    // Starts in Beta, the scene file a case may have replaced, unless the case names a scene
    // itself.
    if (std::find(c.args.begin(), c.args.end(), "--scene") == c.args.end())
      args.insert(args.end(), {"--scene", "Beta"});
    if (c.script) {
      write(dir_ / "run.input", c.script);
      args.insert(args.end(), {"--input", (dir_ / "run.input").string()});
    }
    args.insert(args.end(), c.args.begin(), c.args.end());
    ::testing::internal::CaptureStderr();
    int status = runWith(args);
    // Ends the capture. It has to happen in every round, because gtest allows one stderr capture
    // at a time and the next round starts another.
    std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(status, c.status) << err;
    EXPECT_THAT(err, HasSubstr(c.error));
  }
}

// One byte that is not UTF-8 — in a saved preference, or in a script's image name that reaches the log —
// used to make every later dump throw; it is written as U+FFFD and the rest of the dump is kept.
TEST_F(RunnerBadInput, DumpReplacesBytesThatAreNotUtf8) {
  {
    // Uses the same data folder that runWith passes, so the run below finds the preference this
    // engine saved. The inner block destroys this engine before the run starts its own.
    EngineOptions eo;
    eo.dataDir = dir_.string();
    eo.persistentPrefs = true;
    Engine saver(eo);
    // Byte FF never occurs in UTF-8, and E9 opens a three-byte sequence that is cut off here by
    // the end of the string.
    PlayerPrefs::SetString("nick\xff", "caf\xe9");
  }
  // C3 opens a two-byte sequence, but 28, the character "(", cannot continue it. So only C3 is
  // replaced and the bracket survives, giving Pl, U+FFFD, (y in the log. The tap at 0.05 s falls
  // within the 0.1 s run.
  write(dir_ / "run.input", "at 0.05 tap \"Pl\xc3\x28y\"\n");
  ASSERT_EQ(runWith({"--scene", "Beta", "--seconds", "0.1", "--input", (dir_ / "run.input").string()}), 0);
  std::ifstream in(dir_ / "dump.json", std::ios::binary);
  const std::string text{std::istreambuf_iterator<char>(in), {}};
  // The parser throws on malformed UTF-8, so getting past this line is itself part of the test.
  nlohmann::json d = nlohmann::json::parse(text);  // valid UTF-8 JSON throughout
  // EF BF BD is U+FFFD in UTF-8. Keys are repaired as well as values.
  EXPECT_EQ(d["prefs"]["nick\xEF\xBF\xBD"], "caf\xEF\xBF\xBD");
  bool logged = false;
  for (auto& line : d["log"])
    logged = logged || line["text"].get<std::string>().find("\"Pl\xEF\xBF\xBD(y\"") != std::string::npos;
  EXPECT_TRUE(logged) << text;
  EXPECT_EQ(d["objects"][0]["path"], "beta marker");
}

// Runs the game binary windowed under `env` (NAME=VALUE, or NAME alone to unset); its exit code and stderr.
std::pair<int, std::string> runWindowed(const std::vector<std::string>& env,
                                        const std::filesystem::path& dataDir) {
  std::string cmd = "env";
  // A bare name becomes "-u NAME" and a pair is passed as it stands, as in "env -u WAYLAND_DISPLAY
  // DISPLAY=:7345". Names to unset must come before the pairs, because env stops reading options
  // at the first assignment.
  for (const std::string& e : env) cmd.append(e.find('=') == std::string::npos ? " -u " : " ").append(e);
  // popen reads standard output alone, so the error stream is folded into it; the returned text
  // therefore holds both.
  cmd += std::string(" ") + STUNTBIKE_BINARY + " --seconds 0.5 --data-dir " + dataDir.string() + " 2>&1";
  FILE* p = popen(cmd.c_str(), "r");
  std::string out;
  std::array<char, 512> buf;
  while (size_t n = fread(buf.data(), 1, buf.size(), p)) out.append(buf.data(), n);
  // pclose returns a wait status, from which the exit code has to be extracted. A command shell
  // that did not exit normally gives -1, which matches no real exit code.
  int status = pclose(p);
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, out};
}

TEST(RunnerWindow, AnUnreachableDisplayFailsLikeNoDisplayInsteadOfRunningUnseen) {
  // A display number no server listens on.
  const std::string number = std::to_string(7000 + ::getpid() % 2000);
  // The number lies between 7000 and 8999 and follows from the process id: id 12345 gives 345 +
  // 7000, so the display is ":7345".
  const std::string dead = std::string(":").append(number);
  // X servers put their local socket at this path, so its absence shows that no server is using
  // the number. If one is, the test stops here rather than opening a window on it.
  ASSERT_FALSE(std::filesystem::exists(std::filesystem::path("/tmp/.X11-unix") / ("X" + number)));
  auto dir = std::filesystem::temp_directory_path() / ("runner_window_" + std::to_string(::getpid()));
  struct Case {
    std::vector<std::string> env;
    std::string message;
  };
  // Both rows unset SDL_VIDEODRIVER, since an inherited value such as "offscreen" could let the
  // window open without a display. The first row leaves no display at all, the second names the
  // dead one. The second message stops at "SDL: " because the text after it is SDL's own.
  const Case cases[] = {
      {{"SDL_VIDEODRIVER", "WAYLAND_DISPLAY", "DISPLAY"},
       "no display (neither DISPLAY nor WAYLAND_DISPLAY is set)"},
      {{"SDL_VIDEODRIVER", "WAYLAND_DISPLAY", std::string("DISPLAY=").append(dead)},
       std::string("cannot reach the display (DISPLAY=").append(dead).append("; SDL: ")},
  };
  // Taken by value, since the table is const and the environment is extended below.
  for (Case c : cases) {
    // SDL's failed video start keeps a D-Bus connection LeakSanitizer would report (sanitizer builds).
    c.env.push_back("ASAN_OPTIONS=detect_leaks=0");
    auto [code, err] = runWindowed(c.env, dir);
    EXPECT_EQ(code, 1) << err;
    EXPECT_THAT(err, HasSubstr("error: cannot open the game window: ")) << err;
    EXPECT_THAT(err, HasSubstr(c.message)) << err;
    EXPECT_THAT(err, HasSubstr("Run with --headless")) << err;
  }
  // Does nothing if the failed starts never created the folder.
  std::filesystem::remove_all(dir);
}

}  // namespace
