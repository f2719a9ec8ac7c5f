#pragma once
// Engine::State: everything one running engine owns, reachable by the engine's
// modules through Engine::current().state().

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "assets/scene_state.h"
#include "core/context.h"
#include "engine/engine.h"
#include "engine/reflection.h"
#include "input/input_recorder.h"
#include "input/input_script.h"
#include "input/input_system.h"
#include "render/picture_decoder.h"
#include "tween/tween_system.h"
#include "ui/gui_system.h"

namespace engine {

class PrefsStore;

struct Engine::State {
  Context core;  // the object model: types, world, clocks, scheduler, screen, random source
  SceneState& scenes = core.module<SceneState>();
  InputSystem& input = core.module<InputSystem>();
  TweenSystem& tweens = core.module<TweenSystem>();
  GuiSystem& gui = core.module<GuiSystem>();
  PictureDecoder& pictures = core.module<PictureDecoder>();  // the background picture thread
  std::unique_ptr<PrefsStore> prefs;
  std::string dataPath;  // the saved data's folder; empty for an in-memory store
  bool quitRequested = false;
  bool quitDelivered = false;
  bool headless = true;
  Handle pressedObject;                         // the object that got OnMouseDown and waits for OnMouseUp
  std::unique_ptr<InputCaptureBuffer> capture;  // in-memory input capture (replays)
  std::optional<InputScript> playback;          // input played back in place of the devices'
  double playbackClock = 0;                     // the playback's own unscaled time (s)
  std::function<void(const std::string&)> urlHandler;  // replaces xdg-open (tests record calls)
};

/// The running engine's state (asserts there is an engine).
Engine::State& engineState();

}  // namespace engine
