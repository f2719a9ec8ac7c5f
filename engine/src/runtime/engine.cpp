// The engine context, the frame loop and the static facades over its state
// (Time, Application, Screen).
//
// Sections: context · the frame · press-on-object · facades

#include "engine/engine.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cassert>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <thread>

#include "engine/application.h"
#include "engine/audio_source.h"
#include "engine/debug.h"
#include "engine/display.h"
#include "engine/http.h"
#include "engine/input_replay.h"
#include "engine/main_thread.h"
#include "engine/random.h"
#include "engine/resources.h"
#include "engine/scene_manager.h"
#include "engine/settings.h"
#include "engine/time.h"
#include "runtime/engine_state.h"
#include "runtime/press_dispatch.h"
#include "runtime/register_modules.h"
#include "storage/prefs_store.h"

extern char** environ;

namespace engine {
namespace {
Engine* g_current = nullptr;
uint64_t g_generation = 0;
}  // namespace

namespace {

void readTimeSettings(TimeState& t) {
  constexpr const char* kKey = "time.maximumDeltaTime";
  if (!Settings::Has(kKey)) return;
  const double v = Settings::GetFloat(kKey);
  if (TimeState::maximumDeltaInRange(v)) {
    t.maximumDeltaTime = v;
    return;
  }
  char text[160];
  std::snprintf(text, sizeof text, "settings: \"%s\" is %g, outside %g to %g s; using %.4f", kKey, v,
                TimeState::kMinMaximumDeltaTime, TimeState::kMaxMaximumDeltaTime, t.maximumDeltaTime);
  Debug::LogError(text);
}

// The effects group's gain comes from the settings at every start; an engine without settings
// (a test fixture) starts at full gain rather than inheriting the last run's.
void applyAudioSettings() {
  constexpr const char* kKey = "audio.effectsVolume";
  AudioListener::setGroupVolume(AudioGroup::Effects, Settings::Has(kKey) ? Settings::GetFloat(kKey) : 1.0f);
  AudioListener::setGroupVolume(AudioGroup::Music, 1);
  AudioSource::clearPlayHistory();
}
}  // namespace

Engine::State& engineState() {
  assert(g_current && "no engine is running");
  return g_current->state();
}

// ---------------------------------------------------------------------------
// Context
// ---------------------------------------------------------------------------

Engine::Engine(EngineOptions options) : options_(std::move(options)), state_(std::make_unique<State>()) {
  assert(!g_current && "one engine at a time");
  g_current = this;
  ++g_generation;
  State& s = *state_;
  setCurrentContext(&s.core);
  s.core.screenWidth = options_.width;
  s.core.screenHeight = options_.height;
  Display::setBackend(nullptr, DisplaySettings{.width = options_.width, .height = options_.height});
  s.headless = options_.headless;
  Random::InitState(options_.seed);
  if (!options_.assetDir.empty()) {
    previousAssetDir_ = Resources::assetDir();
    Resources::setAssetDir(options_.assetDir);
  }
  registerEngineTypes(s.core.types);
  if (options_.registerTypes) options_.registerTypes(s.core.types);
  s.core.world.onComponentFreed = [this](Component* c) { state_->core.scheduler.forget(c); };
  s.core.world.onDestroyedFreed = [this] { state_->core.scheduler.forgetDead(); };
  s.scenes.unloading = [this] {
    for (auto& sys : systems_) sys->sceneUnloading();
  };
  if (options_.persistentPrefs) {
    const std::filesystem::path dir =
        options_.dataDir.empty() ? defaultDataDir(options_.product.name) : options_.dataDir;
    s.prefs = PrefsStore::open(dir);
    s.dataPath = dir.string();
  } else {
    s.prefs = PrefsStore::inMemory();
  }
  PlayerPrefs::UseStore(s.prefs.get());
  Http::SetUserAgent(options_.product.name + "/" + options_.product.version);
  readTimeSettings(s.core.time);
  applyAudioSettings();
  for (auto& sys : makeModuleSystems()) addSystem(std::move(sys));
}

Engine::~Engine() {
  State& s = *state_;
  for (auto& sys : systems_) sys->sceneUnloading();
  s.core.world.destroyEverything();
  systems_.clear();
  s.pictures.stop();  // its last results are delivered by the queue run below
  MainThread::RunPending();
  PlayerPrefs::UseStore(nullptr);
  Resources::ClearCache();
  if (!previousAssetDir_.empty()) Resources::setAssetDir(previousAssetDir_);
  state_.reset();
  setCurrentContext(nullptr);
  g_current = nullptr;
}

Engine& Engine::current() {
  assert(g_current && "no engine is running");
  return *g_current;
}

bool Engine::exists() { return g_current != nullptr; }
uint64_t Engine::generation() { return g_generation; }

EngineSystem* Engine::addSystem(std::unique_ptr<EngineSystem> system) {
  if (!system) return nullptr;
  systems_.push_back(std::move(system));
  return systems_.back().get();
}

World& Engine::world() { return state_->core.world; }

// ---------------------------------------------------------------------------
// The frame
// ---------------------------------------------------------------------------

void Engine::frame(double unscaledDt) {
  State& s = *state_;
  TimeState& t = s.core.time;
  // A playback gives the frames the times they had when its input was captured.
  bool playbackFrame = false;
  if (s.playback)
    if (auto ft = s.playback->nextFrameTime()) {
      unscaledDt = *ft;
      playbackFrame = true;
    }
  if (!(unscaledDt >= 0) || !std::isfinite(unscaledDt)) unscaledDt = 0;
  t.unscaledDelta = unscaledDt;
  t.unscaledTime += unscaledDt;
  // A slow frame slows the whole game evenly: game time, every physics step, timed calls,
  // routines and tweens all see the capped delta, so none runs ahead of the others.
  t.deltaTime = std::min(unscaledDt, t.maximumDeltaTime) * t.timeScale;
  t.time += t.deltaTime;
  ++t.frameCount;

  // Read input.
  s.input.setMuted(s.playback.has_value());
  for (auto& sys : systems_) sys->readInput();
  s.input.setMuted(false);
  if (s.playback) {
    s.playbackClock += unscaledDt;  // summed as the capture's clock was, so every event meets its frame
    s.playback->apply(s.playbackClock, s.input, [](std::string_view) { return std::optional<Rect>(); });
    if (!playbackFrame && s.playback->finished()) s.playback.reset();
  }
  if (s.capture) s.capture->beginFrame(unscaledDt, t.unscaledTime);
  s.input.update();

  // Physics steps, as many as the scaled time asks for: the capped delta already keeps a
  // stall from snowballing into ever longer frames.
  // The steps are capped by the frame-time cap too, whatever a restored remainder or time scale says: a
  // frame never runs more steps than its longest allowed delta holds, and what is over is dropped.
  t.accumulator += t.deltaTime;
  const int maxSteps = TimeState::maxStepsPerFrame(t.maximumDeltaTime);
  for (int steps = 0; t.accumulator + 1e-9 >= TimeState::kFixedStep; ++steps) {
    if (steps == maxSteps) {
      t.accumulator = 0;
      break;
    }
    t.accumulator -= TimeState::kFixedStep;
    s.core.world.runFixedUpdate();
    for (auto& sys : systems_) sys->fixedStep(static_cast<float>(TimeState::kFixedStep));
    ++t.fixedSteps;
    for (auto& sys : systems_) sys->afterFixedStep();
  }
  if (!std::isfinite(t.accumulator)) t.accumulator = 0;

  dispatchPresses(s);
  s.core.world.runUpdate();
  if (t.timeScale != 0) {
    s.core.scheduler.runDue(t.time);
    s.core.scheduler.resumeRoutines(t.time, t.frameCount);
    s.tweens.update(static_cast<float>(t.deltaTime));
  } else {
    s.tweens.purgeDead();  // update() purges as it goes; paused, dead targets' requests still go
  }
  s.core.world.runLateUpdate();
  for (auto& sys : systems_) sys->render();
  s.gui.beginFrame();
  s.core.world.runOnGUI();
  for (auto& sys : systems_) sys->present();

  // End of frame: background completions, deferred destroys, a requested load.
  MainThread::RunPending();
  for (size_t i = 0; i < s.core.delayedDestroys.size();) {
    if (s.core.delayedDestroys[i].due <= t.time + 1e-6) {
      if (Object* o = Object::Resolve(s.core.delayedDestroys[i].target)) s.core.world.destroyLater(o);
      s.core.delayedDestroys.erase(s.core.delayedDestroys.begin() + static_cast<long>(i));
    } else {
      ++i;
    }
  }
  s.core.world.flushDestroys();
  finishSceneLoad();
  if (s.quitRequested && !s.quitDelivered) {
    s.quitDelivered = true;
    s.core.world.broadcastApplicationQuit();
  }
  for (auto& sys : systems_) sys->endFrame();
  s.input.clearMuted();
}

// ---------------------------------------------------------------------------
// Facades
// ---------------------------------------------------------------------------

void InputReplay::startCapture() {
  Engine::State& s = engineState();
  s.capture = std::make_unique<InputCaptureBuffer>();
  s.input.setReplayObserver(s.capture.get());
}
std::string InputReplay::stopCapture() {
  Engine::State& s = engineState();
  if (!s.capture) return {};
  s.input.setReplayObserver(nullptr);
  std::string text = s.capture->text();
  s.capture.reset();
  return text;
}
bool InputReplay::capturing() { return engineState().capture != nullptr; }
Result<void> InputReplay::play(std::string_view scriptText, std::string_view name, double startedAt) {
  auto parsed = InputScript::parse(scriptText, name);
  if (!parsed) return Error{parsed.error()};
  engineState().playback = std::move(parsed).value();
  engineState().playbackClock = startedAt;
  return {};
}
Result<void> InputReplay::check(std::string_view scriptText, std::string_view name) {
  auto parsed = InputScript::parse(scriptText, name);
  if (!parsed) return Error{parsed.error()};
  return {};
}
void InputReplay::stopPlaying() { engineState().playback.reset(); }
bool InputReplay::playing() { return engineState().playback.has_value(); }
bool InputReplay::deviceKeyDown(std::string_view name) {
  for (const std::string& k : engineState().input.mutedKeys())
    if (k == name) return true;
  return false;
}
bool InputReplay::devicePointerDown() { return engineState().input.mutedPointer(); }

void SceneManager::SetSceneStartHook(std::function<void(const std::string&)> hook) {
  sceneState().startHook = std::move(hook);
}

std::string Application::persistentDataPath() { return engineState().dataPath; }

void Application::Quit() { engineState().quitRequested = true; }
bool Application::isQuitting() { return Engine::exists() && engineState().quitRequested; }
bool Application::isHeadless() { return engineState().headless; }
std::string Application::loadedLevelName() { return engineState().scenes.active.name; }
int Application::loadedLevel() { return engineState().scenes.active.buildIndex; }

void Application::setUrlHandler(std::function<void(const std::string&)> handler) {
  if (Engine::exists()) engineState().urlHandler = std::move(handler);
}

void Application::OpenURL(std::string_view url) {
  std::string u(url);
  if (Engine::exists() && engineState().urlHandler) {
    engineState().urlHandler(u);
    return;
  }
  if (!Engine::exists() || engineState().headless) {
    Debug::Log("OpenURL: " + u);
    return;
  }
  // Only web addresses, and no shell: the address is one argument of xdg-open.
  if (u.rfind("http://", 0) != 0 && u.rfind("https://", 0) != 0) {
    Debug::LogWarning("OpenURL: refused a non-web address: " + u);
    return;
  }
  char prog[] = "xdg-open";
  char* argv[] = {prog, u.data(), nullptr};
  pid_t pid;
  if (posix_spawnp(&pid, "xdg-open", nullptr, nullptr, argv, environ) != 0) {
    Debug::LogWarning("OpenURL: could not start xdg-open for " + u);
    return;
  }
  // Reap it off the main thread, so neither the frame waits nor a zombie stays behind.
  std::thread([pid] {
    int status;
    waitpid(pid, &status, 0);
  }).detach();
}

}  // namespace engine
