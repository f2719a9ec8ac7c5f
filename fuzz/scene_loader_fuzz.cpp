// Fuzz target: scene and prefab JSON through the real loader on a headless
// engine with every game component type registered.
//
// The first byte picks the file kind: 'p' makes the rest a prefab file
// (written to a scratch asset folder and built by name, as Instantiate does),
// anything else makes the rest a scene file. Objects are built staged and then
// discarded, so no component hook runs: what is under test is the loader
// (parsing, fields, references, resources, validation), not the game's
// behaviour on whatever a fuzzed scene sets up.

#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string_view>

#include "assets/scene_loader.h"
#include "engine/debug.h"
#include "engine/engine.h"
#include "engine/resources.h"
#include "engine/settings.h"
#include "game/register_game_types.h"
#include "game/start_game_run.h"
#include "runtime/engine_state.h"

namespace {

namespace fs = std::filesystem;

// A scratch asset folder: the real one's folders linked in, with a prefabs folder of its own so the
// fuzzed prefab can be written beside the shipped ones.
fs::path makeAssetFolder(const fs::path& real) {
  fs::path dir = fs::temp_directory_path() / ("fuzz_scene_loader_" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir / "prefabs");
  for (const auto& entry : fs::directory_iterator(real)) {
    if (entry.path().filename() == "prefabs") continue;
    fs::create_symlink(entry.path(), dir / entry.path().filename());
  }
  for (const auto& entry : fs::directory_iterator(real / "prefabs")) fs::copy(entry.path(), dir / "prefabs");
  return dir;
}

struct Harness {
  std::unique_ptr<engine::Engine> engine;
  fs::path prefab;
  Harness() {
    engine::Debug::SetEcho(false);
    fs::path assets = makeAssetFolder(engine::Resources::assetDir());
    engine::Resources::setAssetDir(assets);
    if (auto r = engine::Settings::Load(assets / "settings.json"); !r) std::abort();
    engine::EngineOptions o;
    o.headless = true;
    o.assetDir = assets;
    o.registerTypes = registerGameTypes;
    engine = std::make_unique<engine::Engine>(o);
    startGameRun();
    prefab = assets / "prefabs" / "Fuzzed.json";
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static Harness h;
  if (size == 0) return 0;
  std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);
  auto& world = engine::engineState().core.world;
  if (data[0] == 'p') {
    std::ofstream(h.prefab, std::ios::binary | std::ios::trunc)
        .write(text.data(), static_cast<std::streamsize>(text.size()));
    engine::forgetPrefabs();
    if (auto staged = engine::buildPrefab("Fuzzed", engine::OuterScope::Survivors); staged)
      world.discardStaged(staged->all);
  } else {
    if (auto staged = engine::buildScene(text, "scenes/Fuzzed.json", engine::OuterScope::Survivors); staged)
      world.discardStaged(staged->all);
  }
  engine::Debug::ClearLog();
  return 0;
}
