#pragma once
// A headless engine for tests: build objects or load a scene from a string,
// advance time at a fixed frame time, inject touches, read the log.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "engine/debug.h"
#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/reflection.h"
#include "engine/resources.h"
#include "engine/scene_manager.h"
#include "engine/time.h"
#include "runtime/engine_state.h"

namespace enginetest {

class EngineFixture : public ::testing::Test {
 protected:
  /// Override to register test component types.
  virtual void registerTypes(engine::TypeRegistry&) {}
  /// Override to change the engine's options before it starts.
  virtual void configure(engine::EngineOptions&) {}

  void SetUp() override {
    engine::Debug::SetEcho(false);
    engine::Debug::ClearLog();
    engine::EngineOptions o;
    o.registerTypes = [this](engine::TypeRegistry& r) { registerTypes(r); };
    configure(o);
    engine_ = std::make_unique<engine::Engine>(o);
  }
  void TearDown() override {
    engine_.reset();
    engine::Debug::SetEcho(true);
  }

  engine::Engine& engine() { return *engine_; }
  engine::Engine::State& state() { return engine_->state(); }

  /// Runs n frames of `dt` seconds.
  void frames(int n, double dt = 1.0 / 60.0) {
    for (int i = 0; i < n; ++i) engine_->frame(dt);
  }
  /// Runs frames of `dt` until `seconds` of unscaled time have passed.
  void advance(double seconds, double dt = 1.0 / 60.0) {
    double end = state().core.time.unscaledTime + seconds - 1e-9;
    while (state().core.time.unscaledTime < end) engine_->frame(dt);
  }
  /// Loads a scene from JSON text now; fails the test on an error.
  void loadScene(const std::string& json, const std::string& name = "test") {
    auto r = engine::SceneManager::LoadSceneFromString(json, name);
    ASSERT_TRUE(r.ok()) << r.error();
  }
  /// Presses the primary pointer (touch 0) at a screen point this frame and releases it the next.
  void tapAt(engine::Vector2 p) {
    state().input.touchDown(0, p);
    frames(1);
    state().input.touchUp(0);
    frames(1);
  }
  bool logged(const std::string& needle) const { return engine::Debug::Contains(needle); }

 private:
  std::unique_ptr<engine::Engine> engine_;
};

}  // namespace enginetest
