#pragma once
// The engine context and its frame loop. One Engine runs at a time; the static
// facades (Time, Input, SceneManager, PlayerPrefs, …) read the current one.
//
// One frame: read input → physics steps (FixedUpdate, step, contact callbacks)
// → Update → due timed calls → resumed routines → tweens → LateUpdate → draw
// the 3D scene and screen images → OnGUI → end of frame: main-thread queue,
// deferred destroys, then a requested scene load.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/engine_system.h"
#include "engine/result.h"

namespace engine {

class TypeRegistry;
class World;

/// The game the engine runs: its name names the saved-data and screenshot folders, the window, the
/// usage text, its files' first lines and its web requests.
struct Product {
  std::string name = "game";  ///< one word, usable as a folder name
  std::string version = "0";  ///< the game's version
};

/// How an Engine is set up.
struct EngineOptions {
  Product product;                 ///< the game being run
  int width = 1280;                ///< screen width (pixels)
  int height = 720;                ///< screen height (pixels)
  uint64_t seed = 1;               ///< shared random source seed
  bool headless = true;            ///< no window, GL or sound device
  std::filesystem::path assetDir;  ///< empty: the default asset folder
  std::filesystem::path dataDir;   ///< saved preferences folder; empty: in-memory store (or, persistent,
                                   ///< $XDG_DATA_HOME/<product name>)
  bool persistentPrefs = false;    ///< open the on-disk store in dataDir (or the user data dir)
  /// Registers the game's component types (the engine's own are always registered).
  std::function<void(TypeRegistry&)> registerTypes;
};

/// The engine: owns the world, clocks, schedulers and plugged-in systems.
class Engine {
 public:
  /// Sets up a new engine and makes it current.
  explicit Engine(EngineOptions options = {});
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  /// The current engine (asserts there is one).
  static Engine& current();
  /// True when an engine exists.
  static bool exists();
  /// Counts the engines made in this process (the first is 1): state kept for one run checks it.
  static uint64_t generation();

  /// Plugs a system into the frame; systems run in the order added.
  EngineSystem* addSystem(std::unique_ptr<EngineSystem> system);
  /// The first plugged system of type T, or nullptr.
  template <class T>
  T* system() const {
    for (auto& s : systems_)
      if (auto* t = dynamic_cast<T*>(s.get())) return t;
    return nullptr;
  }

  /// Runs one frame that lasted `unscaledDt` seconds.
  void frame(double unscaledDt);
  /// The options it was made with.
  const EngineOptions& options() const { return options_; }
  /// The object world.
  World& world();
  /// The systems in order.
  const std::vector<std::unique_ptr<EngineSystem>>& systems() const { return systems_; }

  struct State;
  /// Internal state shared by the engine's modules.
  State& state() { return *state_; }

 private:
  EngineOptions options_;
  std::filesystem::path previousAssetDir_;  // restored when an engine with its own asset folder ends
  std::unique_ptr<State> state_;
  std::vector<std::unique_ptr<EngineSystem>> systems_;
};

}  // namespace engine
