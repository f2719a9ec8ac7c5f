#include "game/playtest/plan_runner.h"

#include <algorithm>
#include <utility>

namespace playtest {

namespace {
// Frame times add up in floating point; a wait of exactly n frames must not miss by an ulp.
constexpr double kSlack = 1e-6;

bool holds(const Step& s, const View& v) {
  switch (s.cue) {
    case Cue::Position:
      return v.x >= s.x;
    case Cue::Air:
      return v.air;
    case Cue::Landed:
      return !v.air;
    case Cue::Stopped:
      return v.speed < kStoppedSpeed;
    case Cue::Moving:
      return v.speed >= kStoppedSpeed;
    case Cue::PitchAbove:
      return v.pitch >= s.degrees;
    case Cue::PitchBelow:
      return v.pitch <= s.degrees;
  }
  return false;
}
}  // namespace

PlanRunner::PlanRunner(Plan plan, std::vector<double> errors)
    : plan_(std::move(plan)), errors_(std::move(errors)) {
  errors_.resize(plan_.steps.size(), 0.0);
}

bool PlanRunner::due(const Step& step, double error, const View& view) {
  if (!cueMet_) {
    if (holds(step, view)) {
      cueMet_ = true;
      sinceCue_ = 0;
    } else {
      // Anticipation: only a place ahead can be seen coming.
      return step.cue == Cue::Position && step.delay == 0 && error < 0 && view.vx > 0 &&
             (step.x - view.x) / view.vx <= -error;
    }
  } else {
    sinceCue_ += view.dt;
  }
  return sinceCue_ + kSlack >= std::max(0.0, step.delay + error);
}

std::vector<KeyChange> PlanRunner::frame(const View& view) {
  sinceChange_ += view.dt;
  if (done()) return {};
  const Step& step = plan_.steps[next_];
  if (!due(step, errors_[next_], view)) return {};
  if (anyChange_ && sinceChange_ + kSlack < kMinGap) return {};  // due, but the fingers are not ready
  std::vector<KeyChange> out = step.keys;
  ++next_;
  cueMet_ = false;
  sinceCue_ = 0;
  sinceChange_ = 0;
  anyChange_ = true;
  return out;
}

}  // namespace playtest
