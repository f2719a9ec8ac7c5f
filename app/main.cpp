// stuntbike: finds the game's data, reads the game's own option, then the engine's
// options and loop (windowed, or --headless).
//
// The data folder is, in this order: where STUNTBIKE_ASSETS says; the installed layout
// next to the executable (<prefix>/bin/stuntbike reads <prefix>/share/stuntbike); the
// source tree's assets/ for an executable still in the build folder it was built in.
// An installed copy never falls back to the source tree, so it proves its own layout.
//
// The game adds one option to the engine's: --bike NAME picks the bike the next level
// creates, as a tap on the bike page does; the rest goes to the engine's runner.

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "engine/resources.h"
#include "engine/runner.h"
#include "game/frontend/selected_bike_data.h"
#include "game/register_game_types.h"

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

// Points the engine at the game's data; false (with one message naming the places looked in) when none holds it.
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

// ---- --bike ----

const char* const kBikes[] = {"Playerbike1", "Playerbike2", "Playerbike3", "Playerbike4",
                              "Playerbike5", "Playerbike6", "Playerbike7", "Playerbike8"};

std::string bikeList() {
  std::string s;
  for (const char* b : kBikes) s += (s.empty() ? "" : ", ") + std::string(b);
  return s;
}

std::string gameUsage() {
  std::string u = engine::usage();
  const std::string line = "  --bike NAME             ride bike NAME (Playerbike1 to Playerbike8; default Playerbike1)\n";
  size_t at = u.find("  --help");
  return at == std::string::npos ? u + line : u.insert(at, line);
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<char*> rest{argv[0]};
  bool onlyText = false;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--help" || a == "-h") {
      std::fputs(gameUsage().c_str(), stdout);
      return 0;
    }
    if (a == "--version") onlyText = true;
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
      std::fprintf(stderr, "error: --bike: no bike \"%s\" (the bikes are %s)\n", name.c_str(), bikeList().c_str());
      return 2;
    }
    selectedBikeData::selectedbike = name;
  }
  if (!findGameData() && !onlyText) return 1;
  return engine::runMain(static_cast<int>(rest.size()), rest.data(), registerGameTypes);
}
