// Slow frames: the frame's delta is capped at the maximum delta time, and game
// time, physics steps, timed calls, routines and tweens all follow the capped
// delta, so a slow machine slows the whole game evenly. The maximum comes from
// the setting time.maximumDeltaTime (range checked) or Time::setMaximumDeltaTime.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <limits>

#include "engine/debug.h"
#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/reflection.h"
#include "engine/rigidbody.h"
#include "engine/routine.h"
#include "engine/settings.h"
#include "engine/time.h"
#include "engine/transform.h"
#include "engine/tween.h"

namespace engine {
namespace {

const std::filesystem::path kRepo = std::filesystem::path(STUNTBIKE_TEST_DIR).parent_path();

// Records what each clock-driven part of the frame saw.
class Clocks : public Behaviour {
 public:
  int fixedUpdates = 0;
  double summedDelta = 0;
  float invokedAt = -1, resumedAt = -1;
  void FixedUpdate() override { ++fixedUpdates; }
  void Update() override { summedDelta += Time::deltaTime(); }
  void mark() { invokedAt = Time::time(); }
  Routine wait() {
    co_await WaitForSeconds(2.5f);
    resumedAt = Time::time();
  }
};

EngineOptions options() {
  EngineOptions o;
  o.registerTypes = [](TypeRegistry& r) { r.add<Clocks>("Clocks").method("mark", &Clocks::mark); };
  return o;
}

struct World4s {
  float fall, tweenX, gameTime, fixedTime, lastDelta;
  int fixedUpdates;
  double summedDelta;
  float invokedAt, resumedAt;
};

// Runs 4 s of game time at frames of `dt` with a falling body, a timed call at 2 s,
// a routine waiting 2.5 s and a 3 s tween.
World4s run4s(double dt) {
  Engine e(options());
  GameObject* faller = GameObject::Create("faller");
  faller->AddComponent<Rigidbody>();
  GameObject* slider = GameObject::Create("slider");
  TweenArgs a;
  a.x = 10;
  a.time = 3;
  a.easetype = "linear";
  Tween::MoveTo(slider, a);
  auto* clocks = GameObject::Create("clocks")->AddComponent<Clocks>();
  clocks->Invoke("mark", 2);
  clocks->StartCoroutine(clocks->wait());
  while (Time::timeAsDouble() < 4 - 1e-6) e.frame(dt);
  return {-faller->transform()->position().y,
          slider->transform()->position().x,
          Time::time(),
          Time::fixedTime(),
          Time::deltaTime(),
          clocks->fixedUpdates,
          clocks->summedDelta,
          clocks->invokedAt,
          clocks->resumedAt};
}

TEST(FrameTime, SlowFramesSlowTheWholeGameEvenly) {
  Debug::SetEcho(false);
  const World4s smooth = run4s(1.0 / 60);
  for (double dt : {1.0 / 60, 0.1, 1.0 / 3, 0.5, 2.0}) {
    SCOPED_TRACE("frame time " + std::to_string(dt));
    const World4s w = run4s(dt);
    const double capped = std::min(dt, 1.0 / 3);
    EXPECT_NEAR(w.lastDelta, capped, 1e-6);
    EXPECT_NEAR(w.gameTime, 4, capped + 1e-5);
    // Physics keeps up with game time (within one step) and falls as far as at smooth frames.
    EXPECT_NEAR(w.fixedTime, w.gameTime, 0.02 + 1e-5);
    EXPECT_EQ(w.fixedUpdates, static_cast<int>(std::lround(w.fixedTime / 0.02)));
    EXPECT_NEAR(w.fall, smooth.fall * (w.fixedTime * w.fixedTime) / (smooth.fixedTime * smooth.fixedTime),
                0.01 * smooth.fall);
    EXPECT_NEAR(w.summedDelta, w.gameTime, 1e-4);
    // Timed calls, routines and tweens run on the same clock.
    EXPECT_GE(w.invokedAt, 2 - 1e-5);
    EXPECT_LE(w.invokedAt, 2 + capped + 1e-5);
    EXPECT_GE(w.resumedAt, 2.5 - 1e-5);
    EXPECT_LE(w.resumedAt, 2.5 + capped + 1e-5);
    EXPECT_FLOAT_EQ(w.tweenX, 10);
  }
  Debug::SetEcho(true);
}

TEST(FrameTime, TheMaximumComesFromTheSettingWithinItsRange) {
  Debug::SetEcho(false);
  // Loaded while no engine runs, the settings are what every later engine starts with: leave none behind.
  struct ForgetStartSettings {
    ~ForgetStartSettings() { Settings::Clear(); }
  } forget;
  struct Case {
    const char* json;
    float expected;
    bool refused;
  };
  const Case cases[] = {
      {R"({})", 1.0f / 3, false},
      {R"({"time.maximumDeltaTime": 0.1})", 0.1f, false},
      {R"({"time.maximumDeltaTime": 0.02})", 0.02f, false},
      {R"({"time.maximumDeltaTime": 1})", 1.0f, false},
      {R"({"time.maximumDeltaTime": 0.01})", 1.0f / 3, true},
      {R"({"time.maximumDeltaTime": 5.0})", 1.0f / 3, true},
      {R"({"time.maximumDeltaTime": -1})", 1.0f / 3, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.json);
    Debug::ClearLog();
    auto loaded = Settings::LoadFromString(c.json, "settings.json");
    if (c.refused) {
      // The settings file's range table refuses it before any engine starts.
      ASSERT_FALSE(loaded);
      EXPECT_NE(loaded.error().find("outside the range 0.02 to 1"), std::string::npos) << loaded.error();
      continue;
    }
    ASSERT_TRUE(loaded);
    Engine e(options());
    EXPECT_FLOAT_EQ(Time::maximumDeltaTime(), c.expected);
    e.frame(0.75);
    EXPECT_FLOAT_EQ(Time::deltaTime(), std::min(0.75f, c.expected));
    EXPECT_FLOAT_EQ(Time::unscaledDeltaTime(), 0.75f) << "unscaled time is not capped";
  }
  (void)Settings::Load(kRepo / "assets" / "settings.json");
  Engine e(options());
  EXPECT_FLOAT_EQ(Time::maximumDeltaTime(), 1.0f / 3) << "the shipped setting";
  Time::setMaximumDeltaTime(0.05f);
  EXPECT_FLOAT_EQ(Time::maximumDeltaTime(), 0.05f);
  Time::setMaximumDeltaTime(3);
  EXPECT_FLOAT_EQ(Time::maximumDeltaTime(), 0.05f);
  EXPECT_TRUE(Debug::Contains("Time.maximumDeltaTime: refused 3"));
  Time::setTimeScale(0.5f);
  e.frame(1);
  EXPECT_FLOAT_EQ(Time::deltaTime(), 0.025f) << "the cap applies before the time scale";
  Debug::SetEcho(true);
}

// Restored clocks come from files: whatever remainder or time scale they carry, one frame runs no more
// physics steps than its longest allowed delta holds, and the next frames step as usual.
TEST(FrameTime, AFramesPhysicsStepsAreCappedWhateverTheClocksSay) {
  Debug::SetEcho(false);
  Engine e(options());
  auto* clocks = GameObject::Create("clocks")->AddComponent<Clocks>();
  const int cap = static_cast<int>(std::ceil((1.0 / 3) / 0.02)) + 1;  // the shipped maximum delta, 1/3 s
  struct Case {
    const char* what;
    double accumulator;
    float timeScale;
  } cases[] = {
      {"an endless remainder", std::numeric_limits<double>::infinity(), 1},
      {"a remainder of 10^6 s", 1e6, 1},
      {"a time scale of 10^6", 0, 1e6f},
      {"no remainder at all", std::numeric_limits<double>::quiet_NaN(), 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Time::Clocks saved = Time::SaveClocks();
    saved.accumulator = c.accumulator;
    saved.timeScale = c.timeScale;
    Time::RestoreClocks(saved);
    const int before = clocks->fixedUpdates;
    e.frame(1);
    EXPECT_LE(clocks->fixedUpdates - before, cap);
    Time::setTimeScale(1);
    const int next = clocks->fixedUpdates;
    for (int i = 0; i < 10; ++i) e.frame(0.02);
    EXPECT_EQ(clocks->fixedUpdates - next, 10) << "the frames after it step as before";
  }
  Debug::SetEcho(true);
}

}  // namespace
}  // namespace engine
