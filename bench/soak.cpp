// Soak run: the whole game, headless, for an hour of wall time under random
// input — keys held and released, taps and drags anywhere on the screen, and a
// jump to a random scene of the list every few seconds of game time — as fast as
// the machine goes. It reports the peak resident memory after the first ten
// minutes and at the end, and whether the end stays within 5 % of the first: a
// leak grows the peak, a sound run levels off. Not run by CI.
//
//   <build>/bench/soak                       one hour, checkpoint at 10 min
//   <build>/bench/soak --minutes 12 --early 2 --seed 7
//
// Exit code 0 when within 5 %, 1 when not, 2 on a usage or start-up error.

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>

#include "engine/application.h"
#include "engine/debug.h"
#include "engine/engine.h"
#include "engine/resources.h"
#include "engine/scene_manager.h"
#include "engine/settings.h"
#include "game/register_game_types.h"
#include "game/start_game_run.h"
#include "runtime/engine_state.h"

using namespace engine;
using Clock = std::chrono::steady_clock;

namespace {

// Peak and current resident set size in KiB, from /proc/self/status.
struct Memory {
  long peakKb = 0, currentKb = 0;
};
Memory memory() {
  Memory m;
  std::ifstream in("/proc/self/status");
  std::string line;
  while (std::getline(in, line)) {
    if (line.rfind("VmHWM:", 0) == 0) m.peakKb = std::atol(line.c_str() + 6);
    if (line.rfind("VmRSS:", 0) == 0) m.currentKb = std::atol(line.c_str() + 6);
  }
  return m;
}

struct Options {
  double minutes = 60, early = 10;
  unsigned seed = 1;
};

bool parse(int argc, char** argv, Options& o) {
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (i + 1 >= argc) return false;
    char* end = nullptr;
    double v = std::strtod(argv[++i], &end);
    if (*end || !(v > 0)) return false;
    if (a == "--minutes")
      o.minutes = v;
    else if (a == "--early")
      o.early = v;
    else if (a == "--seed")
      o.seed = static_cast<unsigned>(v);
    else
      return false;
  }
  return o.early < o.minutes;
}

std::unique_ptr<Engine> startGame(const std::filesystem::path& dataDir, unsigned seed) {
  EngineOptions eo;
  eo.headless = true;
  eo.persistentPrefs = true;
  eo.dataDir = dataDir;
  eo.seed = seed;
  eo.registerTypes = registerGameTypes;
  auto e = std::make_unique<Engine>(eo);
  startGameRun();
  if (auto r = SceneManager::LoadSceneImmediately(SceneManager::GetSceneByBuildIndex(0).name); !r) {
    std::fprintf(stderr, "soak: cannot start: %s\n", r.error().c_str());
    return nullptr;
  }
  return e;
}

const char* kKeys[] = {"Up", "Down", "Left", "Right", "W", "A", "S", "D", "Space", "Escape", "Return"};

}  // namespace

int main(int argc, char** argv) {
  Options o;
  if (!parse(argc, argv, o)) {
    std::fprintf(stderr, "usage: soak [--minutes M (60)] [--early E (10), less than M] [--seed N (1)]\n");
    return 2;
  }
  Debug::SetEcho(false);
  if (auto r = Settings::Load(Resources::assetDir() / "settings.json"); !r) {
    std::fprintf(stderr, "soak: %s\n", r.error().c_str());
    return 2;
  }
  const auto dataDir =
      std::filesystem::temp_directory_path() / ("stuntbike_soak_" + std::to_string(getpid()));
  std::mt19937 rng(o.seed);
  auto chance = [&](double p) { return std::uniform_real_distribution<double>(0, 1)(rng) < p; };
  auto uniform = [&](double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(rng); };

  auto game = startGame(dataDir, o.seed);
  if (!game) return 2;
  const int sceneCount = SceneManager::sceneCountInBuildSettings();
  const auto start = Clock::now();
  const auto earlyAt = start + std::chrono::duration<double>(o.early * 60);
  const auto endAt = start + std::chrono::duration<double>(o.minutes * 60);
  bool earlyTaken = false;
  Memory early{};
  long frames = 0, sceneJumps = 0, restarts = 0;
  double gameSeconds = 0, nextJump = uniform(5, 40);
  bool fingerDown = false;

  for (auto now = Clock::now(); now < endAt; now = Clock::now()) {
    for (int batch = 0; batch < 60; ++batch) {
      InputSystem& in = game->state().input;
      const Vector2 p{static_cast<float>(uniform(0, Screen::width())),
                      static_cast<float>(uniform(0, Screen::height()))};
      if (chance(0.03)) in.keyDown(kKeys[rng() % std::size(kKeys)]);
      if (chance(0.03)) in.keyUp(kKeys[rng() % std::size(kKeys)]);
      if (!fingerDown && chance(0.05))
        in.touchDown(0, p), fingerDown = true;
      else if (fingerDown && chance(0.2))
        in.touchMove(0, p);
      else if (fingerDown && chance(0.3))
        in.touchUp(0), fingerDown = false;
      if (chance(0.01)) in.mouseDown(0, p);
      if (chance(0.01)) in.mouseUp(0, p);
      game->frame(1.0 / 60);
      ++frames;
      gameSeconds += 1.0 / 60;
      if (gameSeconds >= nextJump && sceneCount > 0) {
        SceneManager::LoadScene(
            SceneManager::GetSceneByBuildIndex(static_cast<int>(rng() % sceneCount)).name);
        ++sceneJumps;
        nextJump = gameSeconds + uniform(5, 40);
      }
      if (game->state().quitRequested) {
        // The game asked to quit: start it again, as a player would.
        game.reset();
        game = startGame(dataDir, static_cast<unsigned>(rng()));
        if (!game) return 2;
        ++restarts;
        fingerDown = false;
      }
    }
    if (!earlyTaken && Clock::now() >= earlyAt) {
      earlyTaken = true;
      early = memory();
      std::printf(
          "after %.1f min: peak RSS %ld KiB, RSS %ld KiB (%ld frames, %.0f game s, %ld scene jumps, "
          "%zu log lines kept, %zu let go)\n",
          o.early, early.peakKb, early.currentKb, frames, gameSeconds, sceneJumps, Debug::Lines().size(),
          Debug::DroppedLines());
      std::fflush(stdout);
    }
  }
  const Memory end = memory();
  const double growth = early.peakKb > 0 ? 100.0 * (end.peakKb - early.peakKb) / early.peakKb : 0;
  const bool within = growth <= 5.0;
  std::printf(
      "after %.1f min: peak RSS %ld KiB, RSS %ld KiB (%ld frames, %.0f game s, %ld scene jumps, "
      "%ld restarts, %zu log lines kept, %zu let go)\n",
      o.minutes, end.peakKb, end.currentKb, frames, gameSeconds, sceneJumps, restarts, Debug::Lines().size(),
      Debug::DroppedLines());
  std::printf("peak RSS grew %.2f %% from %.1f to %.1f min: %s 5 %%\n", growth, o.early, o.minutes,
              within ? "within" : "NOT within");
  game.reset();
  std::error_code ec;
  std::filesystem::remove_all(dataDir, ec);
  return within ? 0 : 1;
}
