// stuntbike: options, then the engine loop (windowed, or --headless).
// The game adds one option of its own to the engine's: --bike NAME picks the bike the
// next level creates, as a tap on the bike page does; the rest goes to the engine's runner.
#include <cstdio>
#include <string>
#include <vector>

#include "engine/runner.h"
#include "game/frontend/selected_bike_data.h"
#include "game/register_game_types.h"

namespace {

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
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "--help" || a == "-h") {
      std::fputs(gameUsage().c_str(), stdout);
      return 0;
    }
    if (a != "--bike") {
      rest.push_back(argv[i]);
      continue;
    }
    if (i + 1 >= argc) {
      std::fprintf(stderr, "error: --bike needs a value (one of %s)\n", bikeList().c_str());
      return 2;
    }
    std::string name = argv[++i];
    bool known = false;
    for (const char* b : kBikes) known = known || name == b;
    if (!known) {
      std::fprintf(stderr, "error: --bike: no bike \"%s\" (the bikes are %s)\n", name.c_str(), bikeList().c_str());
      return 2;
    }
    selectedBikeData::selectedbike = name;
  }
  return engine::runMain(static_cast<int>(rest.size()), rest.data(), registerGameTypes);
}
