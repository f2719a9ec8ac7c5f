#pragma once
// The context's clocks as plain data, apart from the context so the scheduler can
// read them without knowing the context that holds both.

#include <cmath>
#include <cstdint>

namespace engine {

/// The clocks (see engine/time.h for what each means).
struct TimeState {
  double time = 0;          // scaled game time (s)
  double unscaledTime = 0;  // s
  double deltaTime = 0;     // scaled, this frame
  double unscaledDelta = 0;
  double accumulator = 0;                              // scaled time not yet stepped by physics
  double maximumDeltaTime = kDefaultMaximumDeltaTime;  // longest unscaled frame the game lives through (s)
  float timeScale = 1;
  float heldScale = 1;  // what the game asked for while a hold keeps timeScale at 0
  int holds = 0;        // modal overlays holding game time
  int frameCount = 0;
  int64_t fixedSteps = 0;
  static constexpr double kFixedStep = 0.02;
  static constexpr double kDefaultMaximumDeltaTime = 1.0 / 3.0;
  // A frame caps at one physics step at least (so physics always moves) and at most 1 s.
  static constexpr double kMinMaximumDeltaTime = kFixedStep, kMaxMaximumDeltaTime = 1.0;
  /// Whether `v` (s) may be the maximum delta time; settings and callers hand in floats, and 0.02f lies
  /// just below 0.02.
  static bool maximumDeltaInRange(double v) {
    return v >= kMinMaximumDeltaTime - 1e-6 && v <= kMaxMaximumDeltaTime + 1e-6;
  }
  /// Most physics steps one frame may run: the longest allowed delta at time scale 1 and the remainder
  /// carried in (so never more than 51).
  static int maxStepsPerFrame(double maximumDelta) {
    const double capped = maximumDeltaInRange(maximumDelta) ? maximumDelta : kMaxMaximumDeltaTime;
    return static_cast<int>(std::ceil(capped / kFixedStep)) + 1;
  }
};

}  // namespace engine
