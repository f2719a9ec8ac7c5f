#pragma once
// Engine::State: everything one running engine owns, reachable by the engine's
// modules through Engine::current().state().

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/scheduler.h"
#include "core/world.h"
#include "engine/display.h"
#include "engine/engine.h"
#include "engine/reflection.h"
#include "engine/scene_manager.h"
#include "input/input_recorder.h"
#include "input/input_script.h"
#include "input/input_system.h"
#include "render/picture_decoder.h"
#include "tween/tween_system.h"
#include "ui/gui_system.h"

namespace engine {

class PrefsStore;

struct TimeState {
  double time = 0;           // scaled game time (s)
  double unscaledTime = 0;   // s
  double deltaTime = 0;      // scaled, this frame
  double unscaledDelta = 0;
  double accumulator = 0;    // scaled time not yet stepped by physics
  double maximumDeltaTime = kDefaultMaximumDeltaTime;  // longest unscaled frame the game lives through (s)
  float timeScale = 1;
  float heldScale = 1;       // what the game asked for while a hold keeps timeScale at 0
  int holds = 0;             // modal overlays holding game time
  int frameCount = 0;
  int64_t fixedSteps = 0;
  static constexpr double kFixedStep = 0.02;
  static constexpr double kDefaultMaximumDeltaTime = 1.0 / 3.0;
  // A frame caps at one physics step at least (so physics always moves) and at most 1 s.
  static constexpr double kMinMaximumDeltaTime = kFixedStep, kMaxMaximumDeltaTime = 1.0;
};

struct SceneEntry {
  std::string name;
  std::string file;  // relative to assets/scenes/
};

struct SceneState {
  std::vector<SceneEntry> list;
  bool listLoaded = false;
  std::string listError;
  Scene active;
  std::optional<std::string> pendingName;
  std::optional<int> pendingIndex;
};

struct Engine::State {
  TypeRegistry types;
  World world;
  TimeState time;
  Scheduler scheduler;
  SceneState scenes;
  InputSystem input;
  TweenSystem tweens;
  GuiSystem gui;
  PictureDecoder pictures;  // the background picture thread
  std::unique_ptr<PrefsStore> prefs;
  std::string dataPath;  // the saved data's folder; empty for an in-memory store
  int screenWidth = 1280;
  int screenHeight = 720;
  std::shared_ptr<DisplayBackend> displayBackend;  // null: the headless stand-in
  DisplaySettings display;                         // the settings last applied
  std::vector<DisplaySettings> displayHistory;     // every successful apply
  bool displayFromCommandLine = false;             // --width, --height or --fullscreen given
  bool quitRequested = false;
  bool quitDelivered = false;
  bool headless = true;
  struct DelayedDestroy {
    Handle target;
    double due;
  };
  std::vector<DelayedDestroy> delayedDestroys;
  Handle pressedObject;  // the object that got OnMouseDown and waits for OnMouseUp
  std::unique_ptr<InputCaptureBuffer> capture;   // in-memory input capture (replays)
  std::optional<InputScript> playback;           // input played back in place of the devices'
  double playbackClock = 0;                      // the playback's own unscaled time (s)
  std::function<void(const std::string&)> sceneStartHook;  // told before a loaded scene's objects start
};

/// The running engine's state (asserts there is an engine).
Engine::State& engineState();

}  // namespace engine
