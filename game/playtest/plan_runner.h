#pragma once
// Plays a plan from what the player sees, one frame at a time. It knows nothing of
// the engine: the frame's view comes in, the key changes to make now go out.
//
// Steps are played in order; a step is armed when the one before it has been made
// (the first at the start). Its cue is met at the first frame from then on in which
// the cue holds (a position cue: x at or beyond its x; a state cue: the state holds),
// and the step is due `delay` + error seconds after that frame. A late error (> 0)
// waits longer. An early error on a position cue with no delay is the player
// anticipating: the step is made once the time to reach the cue's x at the current
// forward speed is below the error. Any other early error shortens the delay, down to
// acting at the cue itself: a state cannot be seen before it happens. No change comes
// sooner than kMinGap after the one before it; a due step waits for that.

#include <cstddef>
#include <vector>

#include "game/playtest/plan.h"

namespace playtest {

/// What the screen shows in one frame.
struct View {
  double x = 0;      ///< the frame's x from the start marker (m)
  double vx = 0;     ///< its speed along the track (m/s, + forward)
  double speed = 0;  ///< its speed (m/s)
  double pitch = 0;  ///< nose-up angle of the frame (degrees, -180 to 180)
  bool air = false;  ///< no wheel touches anything
  double dt = 0;     ///< game time since the last frame (s; 0 while paused)
};

/// One ride of one plan with one set of timing errors.
class PlanRunner {
 public:
  /// `errors` holds one error (s) per step; missing ones are 0.
  PlanRunner(Plan plan, std::vector<double> errors);

  /// Takes one frame's view; returns the key changes to make in this frame (empty most frames).
  std::vector<KeyChange> frame(const View& view);
  /// True once every step has been made.
  bool done() const { return next_ >= plan_.steps.size(); }
  /// Steps made so far.
  size_t made() const { return next_; }

 private:
  bool due(const Step& step, double error, const View& view);

  Plan plan_;
  std::vector<double> errors_;
  size_t next_ = 0;
  bool cueMet_ = false;     // the armed step's cue has been seen
  double sinceCue_ = 0;     // game time since then (s)
  double sinceChange_ = 0;  // game time since the last change made (s)
  bool anyChange_ = false;
};

}  // namespace playtest
