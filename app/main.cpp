// stuntbike: finds the game's data, then options and the engine loop (windowed, or --headless).
//
// The data folder is, in this order: where STUNTBIKE_ASSETS says; the installed layout
// next to the executable (<prefix>/bin/stuntbike reads <prefix>/share/stuntbike); the
// source tree's assets/ for an executable still in the build folder it was built in.
// An installed copy never falls back to the source tree, so it proves its own layout.

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "engine/resources.h"
#include "engine/runner.h"
#include "game/register_game_types.h"

namespace fs = std::filesystem;

namespace {

bool holdsGameData(const fs::path& dir) {
  std::error_code ec;
  return fs::is_regular_file(dir / "scenes" / "index.json", ec);
}

// The places to look, in order, each with the reason it is there.
std::vector<fs::path> candidates() {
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

bool asksOnlyForText(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    const std::string_view a = argv[i];
    if (a == "--help" || a == "-h" || a == "--version") return true;
  }
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  const auto places = candidates();
  const fs::path* found = nullptr;
  for (const fs::path& p : places)
    if (holdsGameData(p)) {
      found = &p;
      break;
    }
  if (found) {
    engine::Resources::setAssetDir(*found);
  } else if (!asksOnlyForText(argc, argv)) {
    std::string list;
    for (const fs::path& p : places) list += "\n  " + p.string();
    std::fprintf(stderr,
                 "error: the game's data (a folder with scenes/index.json) is not in any of the places looked "
                 "in:%s\nSet STUNTBIKE_ASSETS to the game's assets folder.\n",
                 list.empty() ? "\n  (none)" : list.c_str());
    return 1;
  }
  return engine::runMain(argc, argv, registerGameTypes);
}
