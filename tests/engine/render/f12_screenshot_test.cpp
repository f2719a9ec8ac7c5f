// F12 writes a screenshot into the window's F12 folder (made on demand), under a
// name of its own, and says where; --screenshot with a relative path writes
// relative to the current directory. Both skip only when there is no display or GL
// context (never under tools/ci_render_check.sh, which demands one).

#include <SDL2/SDL.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "engine/engine_fixture.h"
#include "engine/window.h"

namespace {

using namespace engine;
namespace fs = std::filesystem;

// How the window system (and the game, after "error: ") says there is no display or GL context to
// open a window on: the one failure these tests skip on, unless the render check demands GL.
constexpr const char* kNoWindow = "cannot open the game window: ";

bool requireGl() { return std::getenv("STUNTBIKE_REQUIRE_GL") != nullptr; }

// Checks screenshots from both ends: one test pushes key events through SDL's queue into a window
// system in this process and matches the files against the log, the other runs the built program
// in a shell and looks for its file. Each works in a temp directory named by process id, and a
// failed start skips the test unless STUNTBIKE_REQUIRE_GL is set.
class F12Screenshot : public enginetest::EngineFixture {
 protected:
  void configure(EngineOptions& o) override { o.headless = false; }
};

TEST_F(F12Screenshot, GoesIntoTheFolderAndIsNamedInTheLog) {
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  const fs::path folder =
      fs::temp_directory_path() / ("stuntbike-f12-" + std::to_string(::getpid())) / "shots";
  fs::remove_all(folder.parent_path());
  WindowOptions wo;
  wo.width = 320;
  wo.height = 180;
  wo.benchmark = true;
  wo.f12Folder = folder;
  auto sys = createWindowSystem(wo);
  if (!sys) {
    ASSERT_EQ(sys.error().rfind(kNoWindow, 0), 0u) << sys.error();
    if (requireGl()) FAIL() << sys.error();
    GTEST_SKIP() << sys.error();
  }
  engine().addSystem(std::move(sys).value());
  for (int i = 0; i < 2; ++i) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = SDLK_F12;
    SDL_PushEvent(&e);
    frames(1);
    e.type = SDL_KEYUP;
    SDL_PushEvent(&e);
    frames(1);
  }
  int pngs = 0;
  for (const auto& f : fs::directory_iterator(folder)) {
    EXPECT_EQ(f.path().extension(), ".png");
    EXPECT_TRUE(logged("screenshot written to " + f.path().string())) << f.path();
    ++pngs;
  }
  EXPECT_EQ(pngs, 2) << "two presses in one second, two files";
  fs::remove_all(folder.parent_path());
}

TEST(ScreenshotOption, ARelativeFileIsWrittenInTheCurrentDirectory) {
  const fs::path run = fs::temp_directory_path() / ("stuntbike-shotrel-" + std::to_string(::getpid()));
  fs::remove_all(run);
  fs::create_directories(run / "data");
  // The run's own video driver when it names one (the sanitizer run's "dummy" has no GL, as the
  // in-process test above finds), else offscreen GL.
  const std::string cmd = "cd '" + run.string() + "' && SDL_VIDEODRIVER=${SDL_VIDEODRIVER:-offscreen} " +
                          STUNTBIKE_BINARY +
                          " --scene LoadingScene --width 320 --height 180 --screenshot shot.png --seconds 0.3"
                          " --data-dir data >out.txt 2>&1";
  const int rc = std::system(cmd.c_str());
  std::ifstream outFile(run / "out.txt");
  const std::string out((std::istreambuf_iterator<char>(outFile)), std::istreambuf_iterator<char>());
  // Only the game's own "no window here" (exit 1 with its message) is a skip; a crash, a signal or
  // any other error fails.
  const bool noWindow = WIFEXITED(rc) && WEXITSTATUS(rc) == 1 &&
                        out.find(std::string("error: ") + kNoWindow) != std::string::npos;
  if (noWindow && !requireGl()) GTEST_SKIP() << out;
  EXPECT_TRUE(WIFEXITED(rc) && WEXITSTATUS(rc) == 0) << "status " << rc << "\n" << out;
  EXPECT_TRUE(fs::is_regular_file(run / "shot.png"));
  fs::remove_all(run);
}

}  // namespace
