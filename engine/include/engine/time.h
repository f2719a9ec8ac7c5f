#pragma once
// Game time. Scaled time counts from the start of the game (not of a scene) and
// stands still while the time scale is 0; unscaled time always runs. A frame
// longer than the maximum delta time advances game time by that maximum only,
// so on a slow machine the whole game slows evenly instead of physics falling
// behind the clocks.

namespace engine {

/// Clocks of the running game (seconds).
namespace Time {
/// Scaled game time since the game started (s).
float time();
/// Scaled game time as a double (s), for long runs and exact comparisons.
double timeAsDouble();
/// Scaled duration of this frame (s): the unscaled one capped at maximumDeltaTime(), times the time scale.
float deltaTime();
/// Unscaled run time since start (s).
float unscaledTime();
/// Unscaled duration of this frame (s), not capped.
float unscaledDeltaTime();
/// The longest frame game time follows (s): default 1/3, setting `time.maximumDeltaTime`.
float maximumDeltaTime();
/// Sets the longest frame game time follows (s, 0.02 to 1; other values are refused with a warning).
void setMaximumDeltaTime(float seconds);
/// The physics step (s): 0.02.
float fixedDeltaTime();
/// The physics clock: physics steps taken × 0.02 s.
float fixedTime();
/// The time scale: 1 normal, 0 paused.
float timeScale();
/// Sets the time scale (0 pauses game time, physics, timed calls, routines and tweens). While held (below)
/// the value is only recorded, and takes effect when the hold ends.
void setTimeScale(float scale);
/// Starts (true) or ends (false) a hold of game time, as a modal overlay does: while any hold is on the time
/// scale reads 0, and the last value set meanwhile is the one in force when the last hold ends. Holds nest.
void holdTimeScale(bool held);
/// True while at least one hold of game time is on.
bool timeScaleHeld();
/// Frames completed since start.
int frameCount();
/// Everything the clocks hold at one moment, to repeat a stretch of the run exactly (replays).
struct Clocks {
  double time = 0;           ///< scaled game time (s)
  double unscaledTime = 0;   ///< unscaled run time (s)
  double accumulator = 0;    ///< scaled time not yet stepped by physics (s)
  long long fixedSteps = 0;  ///< physics steps taken
  int frameCount = 0;        ///< frames completed
  float timeScale = 1;       ///< the time scale asked for
};
/// The clocks now.
Clocks SaveClocks();
/// Sets game time, the physics clock and its remainder back (or forward) to a saved moment, and the time
/// scale as setTimeScale() would; unscaled time and the frame count run on (they order the run itself).
void RestoreClocks(const Clocks& clocks);
}  // namespace Time

}  // namespace engine
