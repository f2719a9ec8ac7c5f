// stuntbike: finds the game's data, reads the game's own option, then the engine's
// options and loop (windowed, or --headless).
//
// The data folder is, in this order: where STUNTBIKE_ASSETS says; the installed layout
// next to the executable (<prefix>/bin/stuntbike reads <prefix>/share/stuntbike); the
// source tree's assets/ for an executable still in the build folder it was built in.
// An installed copy never falls back to the source tree, so it proves its own layout.
//
// The game adds two options to the engine's: --bike NAME picks the bike the next level
// creates, as a tap on the bike page does; --replay FILE plays a saved ride (its level on
// its bike, from the moment its level started) and quits when it ends; --plan FILE rides
// a play plan (game/playtest, tools/playtest). The rest goes to the engine's runner.

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "engine/application.h"
#include "engine/resources.h"
#include "engine/runner.h"
#include "game/bests/replay_file.h"
#include "game/bests/ride_log.h"
#include "game/frontend/selected_bike_data.h"
#include "game/game_settings.h"
#include "game/playtest/plan_player.h"
#include "game/register_game_types.h"
#include "game/start_game_run.h"

namespace fs = std::filesystem;

namespace {

// ---- the game's data ----

bool holdsGameData(const fs::path& dir) {
  std::error_code ec;
  return fs::is_regular_file(dir / "scenes" / "index.json", ec);
}

// The places to look, in order.
std::vector<fs::path> dataCandidates() {
  std::vector<fs::path> out;
  if (const char* env = std::getenv("STUNTBIKE_ASSETS"); env && *env) {
    out.emplace_back(env);
    return out;  // an explicit choice is the only one
  }
  std::error_code ec;
  const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  if (!ec) {
    const fs::path bin = exe.parent_path();
    out.push_back((bin.parent_path() / "share" / "stuntbike").lexically_normal());
    if (fs::equivalent(bin, fs::path(STUNTBIKE_BUILD_DIR), ec)) out.emplace_back(STUNTBIKE_SOURCE_ASSETS);
  }
  return out;
}

// Points the engine at the game's data; false (with one message naming the places looked in) when none holds
// it.
bool findGameData() {
  const auto places = dataCandidates();
  for (const fs::path& p : places)
    if (holdsGameData(p)) {
      engine::Resources::setAssetDir(p);
      return true;
    }
  std::string list;
  for (const fs::path& p : places) list += "\n  " + p.string();
  std::fprintf(stderr,
               "error: the game's data (a folder with scenes/index.json) is not in any of the places looked "
               "in:%s\nSet STUNTBIKE_ASSETS to the game's assets folder.\n",
               list.empty() ? "\n  (none)" : list.c_str());
  return false;
}

// The name the engine gives the window, the saved-data folder and the usage text.
const engine::Product kProduct{"stuntbike", STUNTBIKE_VERSION};

// ---- --bike ----

const char* const kBikes[] = {"Playerbike1", "Playerbike2", "Playerbike3", "Playerbike4",
                              "Playerbike5", "Playerbike6", "Playerbike7", "Playerbike8"};

std::string bikeList() {
  std::string s;
  for (const char* b : kBikes) s += (s.empty() ? "" : ", ") + std::string(b);
  return s;
}

std::string gameUsage() {
  std::string u = engine::usage(kProduct);
  const std::string line =
      "  --bike NAME             ride bike NAME (Playerbike1 to Playerbike8; default Playerbike1)\n"
      "  --replay FILE           play a saved ride (the data folder's rides/replays/*.replay) and quit at "
      "its end;\n"
      "                          exit status 1 when it does not end in its recorded time, 2 for a bad or "
      "stale file\n"
      "  --plan FILE             ride a play plan (tools/playtest/README.md) and quit once the ride is "
      "decided,\n"
      "                          printing one line \"playtest: {...}\"; exit status 2 for a bad plan\n"
      "  --plan-seed N           seed of the plan's timing errors (default 1)\n"
      "  --plan-sigma MS         spread of the timing errors, milliseconds (default 0: exactly on cue)\n"
      "  --plan-trace FILE       write what the plan player sees every frame, and the keys held\n";
  size_t at = u.find("  --help");
  return at == std::string::npos ? u + line : u.insert(at, line);
}

// ---- --plan ----

// Takes the plan options out of argv[i..]; true when argv[i] was one. A bad value sets `error`.
bool planOption(int argc, char** argv, int& i, playtest::PlayOptions& o, bool& wanted, std::string& error) {
  const std::string a = argv[i];
  if (a != "--plan" && a != "--plan-seed" && a != "--plan-sigma" && a != "--plan-trace") return false;
  if (i + 1 >= argc) {
    error = a + " needs a value";
    return true;
  }
  const std::string v = argv[++i];
  char* end = nullptr;
  if (a == "--plan") {
    auto plan = playtest::loadPlan(v);
    if (!plan)
      error = plan.error();
    else
      o.plan = std::move(plan).value();
    o.planName = v;
  } else if (a == "--plan-seed") {
    const unsigned long long n = std::strtoull(v.c_str(), &end, 10);
    if (v.empty() || v[0] == '-' || *end) error = "--plan-seed: \"" + v + "\" is not a whole number";
    o.seed = n;
  } else if (a == "--plan-sigma") {
    const double ms = std::strtod(v.c_str(), &end);
    if (v.empty() || *end || !std::isfinite(ms) || ms < 0 || ms > 10000)
      error = "--plan-sigma: \"" + v + "\" is not a number of milliseconds from 0 to 10000";
    o.sigmaMs = ms;
  } else {
    o.tracePath = v;
  }
  wanted = true;
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<char*> rest{argv[0]};
  std::vector<std::string> added;  // options the replay adds for the runner
  std::string replayPath, bike;
  bool onlyText = false, sizeGiven = false;
  playtest::PlayOptions play;
  bool playWanted = false;
  for (int i = 1; i < argc; ++i) {
    std::string planError;
    if (planOption(argc, argv, i, play, playWanted, planError)) {
      if (!planError.empty()) {
        std::fprintf(stderr, "error: %s\n", planError.c_str());
        return 2;
      }
      continue;
    }
    const std::string a = argv[i];
    if (a == "--help" || a == "-h") {
      std::fputs(gameUsage().c_str(), stdout);
      return 0;
    }
    if (a == "--version") onlyText = true;
    if (a == "--width" || a == "--height") sizeGiven = true;
    if (a == "--replay") {
      if (i + 1 >= argc) {
        std::fprintf(stderr, "error: --replay needs a file\n");
        return 2;
      }
      replayPath = argv[++i];
      continue;
    }
    if (a != "--bike") {
      rest.push_back(argv[i]);
      continue;
    }
    if (i + 1 >= argc) {
      std::fprintf(stderr, "error: --bike needs a value (one of %s)\n", bikeList().c_str());
      return 2;
    }
    const std::string name = argv[++i];
    bool known = false;
    for (const char* b : kBikes) known = known || name == b;
    if (!known) {
      std::fprintf(stderr, "error: --bike: no bike \"%s\" (the bikes are %s)\n", name.c_str(),
                   bikeList().c_str());
      return 2;
    }
    bike = name;
  }
  if (!findGameData() && !onlyText) return 1;
  // Before the runner reads the settings file, so the game's keys are held to their ranges.
  if (auto ranges = registerGameSettings(); !ranges) {
    std::fprintf(stderr, "error: %s\n", ranges.error().c_str());
    return 1;
  }
  // Starting the run clears the chosen bike: the choice goes in after it.
  auto registerGame = [&bike, &play, playWanted](engine::TypeRegistry& r) {
    registerGameTypes(r);
    startGameRun();
    if (!bike.empty()) selectedBikeData::selectedbike = bike;
    if (playWanted) playtest::install(play);
  };
  if (replayPath.empty() || onlyText)
    return engine::runMain(static_cast<int>(rest.size()), rest.data(), kProduct, registerGame);

  auto replay = ReplayFile::load(replayPath);
  if (!replay) {
    std::fprintf(stderr, "error: %s\n", replay.error().c_str());
    return 2;
  }
  added = {"--scene", replay->level};
  if (!sizeGiven)
    added.insert(added.end(), {"--width", std::to_string(replay->screenWidth), "--height",
                               std::to_string(replay->screenHeight)});
  for (std::string& s : added) rest.push_back(s.data());
  // The level, bike and build are checked once the engine has read the game's settings, before the level
  // loads.
  bool refused = false;
  int watchStatus = 1;
  auto registerAndWatch = [&](engine::TypeRegistry& r) {
    registerGame(r);
    if (auto ok = RideLog::watch(replay.value(), true, &watchStatus); !ok) {
      std::fprintf(stderr, "error: %s: %s\n", replayPath.c_str(), ok.error().c_str());
      refused = true;
      RideLog::suspend();  // the run stops before its first frame and must keep nothing
      engine::Application::Quit();
    }
  };
  int status = engine::runMain(static_cast<int>(rest.size()), rest.data(), kProduct, registerAndWatch);
  if (refused) return 2;
  return status != 0 ? status : watchStatus;
}
