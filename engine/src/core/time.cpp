// The Time facade over the context's clocks. The frame (runtime) advances them;
// everything here only reads them or asks for a change the next frame honours.

#include "engine/time.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "core/context.h"
#include "engine/debug.h"

namespace engine {

float Time::time() { return static_cast<float>(context().time.time); }
double Time::timeAsDouble() { return context().time.time; }
float Time::deltaTime() { return static_cast<float>(context().time.deltaTime); }
float Time::unscaledTime() { return static_cast<float>(context().time.unscaledTime); }
float Time::unscaledDeltaTime() { return static_cast<float>(context().time.unscaledDelta); }
float Time::fixedDeltaTime() { return static_cast<float>(TimeState::kFixedStep); }
// Computed from the number of whole steps in double rather than summed, so rounding does not build
// up; only the result is narrowed to float.
float Time::fixedTime() {
  return static_cast<float>(static_cast<double>(context().time.fixedSteps) * TimeState::kFixedStep);
}
float Time::maximumDeltaTime() { return static_cast<float>(context().time.maximumDeltaTime); }
void Time::setMaximumDeltaTime(float seconds) {
  if (!TimeState::maximumDeltaInRange(seconds)) {
    Debug::LogWarning("Time.maximumDeltaTime: refused " + std::to_string(seconds) +
                      " s (it must lie between 0.02 and 1 s)");
    return;
  }
  context().time.maximumDeltaTime = seconds;
}
float Time::timeScale() { return context().time.timeScale; }
void Time::setTimeScale(float scale) {
  // The finite test also turns away NaN, which the comparison with zero would let through.
  if (!std::isfinite(scale) || scale < 0) {
    Debug::LogWarning("Time.timeScale: refused a negative or non-finite scale");
    return;
  }
  TimeState& t = context().time;
  if (t.holds > 0)
    t.heldScale = scale;  // takes effect when the last hold ends
  else
    t.timeScale = scale;
}
// Holds nest by count, and only the first hold and the last release change the scale. From 0.5,
// two holds give 0 with 0.5 kept in heldScale; the first release leaves 0, the second brings back
// 0.5. A release without a hold does nothing.
void Time::holdTimeScale(bool held) {
  TimeState& t = context().time;
  if (held) {
    if (t.holds++ == 0) {
      t.heldScale = t.timeScale;
      t.timeScale = 0;
    }
  } else if (t.holds > 0 && --t.holds == 0) {
    t.timeScale = t.heldScale;
  }
}
bool Time::timeScaleHeld() { return context().time.holds > 0; }
int Time::frameCount() { return context().time.frameCount; }

Time::Clocks Time::SaveClocks() {
  const TimeState& t = context().time;
  return Clocks{t.time,       t.unscaledTime, t.accumulator,
                t.fixedSteps, t.frameCount,   t.holds > 0 ? t.heldScale : t.timeScale};
}
void Time::RestoreClocks(const Clocks& c) {
  TimeState& t = context().time;
  // Saved clocks may come from a file: what no run could have had is left as it is, so no later
  // frame hangs on an endless remainder or counts its steps past the end of an int.
  constexpr long long kMaxSteps = 1LL << 53;
  if (std::isfinite(c.time) && std::abs(c.time) < 1e15) t.time = c.time;
  if (std::isfinite(c.accumulator)) t.accumulator = std::clamp(c.accumulator, -1e-6, TimeState::kFixedStep);
  t.fixedSteps = std::clamp<long long>(c.fixedSteps, 0, kMaxSteps);
  setTimeScale(c.timeScale);
}

}  // namespace engine
