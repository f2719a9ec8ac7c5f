// The game's settings ranges: the app hands them to the engine before the file is read, so a game key out
// of its range stops the start as an engine key does.

#include "game/game_settings.h"

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace {

namespace fs = std::filesystem;

struct GameRun {
  int status = -1;
  std::string err;
};

GameRun runGame(const std::string& args) {
  const fs::path dir = fs::path(testing::TempDir()) / "game_settings";
  fs::create_directories(dir);
  const fs::path err = dir / "stderr.txt";
  const std::string cmd = std::string(STUNTBIKE_BINARY) + " --headless --seconds 0.1 --data-dir " +
                          (dir / "data").string() + " " + args + " >/dev/null 2>" + err.string();
  const int raw = std::system(cmd.c_str());
  std::ifstream in(err);
  return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, std::string(std::istreambuf_iterator<char>(in), {})};
}

TEST(GameSettings, TheGamesKeysAreHeldToTheirRangesFromTheCommandLine) {
  struct Case {
    const char* setting;
    int status;
    const char* error;  // null: the run goes on
  };
  const Case cases[] = {
      {"moregames.timeoutSeconds=0", 2,
       "\"moregames.timeoutSeconds\": value 0 is outside the range 1 to 600"},
      {"moregames.host=", 2, "\"moregames.host\": length 0 is outside the range 1 to 253"},
      {"physics.solverIterations=0", 2, "outside the range 1 to 100"},  // the engine's own, beside them
      {"no.such.key=1", 2, "unknown setting \"no.such.key\""},
      {"moregames.timeoutSeconds=600", 0, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.setting);
    // No feed host, so no run asks the network.
    const GameRun r =
        runGame(std::string("--setting \"moregames.host=no host\" --setting \"") + c.setting + "\"");
    EXPECT_EQ(r.status, c.status) << r.err;
    if (c.error) {
      EXPECT_NE(r.err.find(c.error), std::string::npos) << r.err;
    }
  }
}

TEST(GameSettings, RegisteringAgainIsHarmless) {
  ASSERT_TRUE(registerGameSettings());
  EXPECT_TRUE(registerGameSettings()) << "a second run in one process registers the same rows";
}

}  // namespace
