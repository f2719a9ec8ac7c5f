// Play plans: the parser's good and bad lines, the seeded timing errors, and how a
// runner turns a frame's view and its errors into key changes.

#include "game/playtest/plan.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "game/playtest/plan_runner.h"
#include "game/playtest/timing_errors.h"

namespace {

using playtest::Cue;
using playtest::KeyChange;
using playtest::Plan;
using playtest::PlanRunner;
using playtest::View;

TEST(PlanParse, GoodLinesGiveTheirSteps) {
  struct Case {
    const char* line;
    Cue cue;
    double x, degrees, delay;
    std::vector<KeyChange> keys;
  };
  const Case cases[] = {
      {"at x 42.5: +Up", Cue::Position, 42.5, 0, 0, {{"Up", true}}},
      {"at x -1 +0.465: +Up +Right", Cue::Position, -1, 0, 0.465, {{"Up", true}, {"Right", true}}},
      {"  at\tx 1e1 :+Down   # brake", Cue::Position, 10, 0, 0, {{"Down", true}}},
      {"when air: +Left", Cue::Air, 0, 0, 0, {{"Left", true}}},
      {"when landed +0.20: +Left", Cue::Landed, 0, 0, 0.2, {{"Left", true}}},
      {"when stopped +1.5: +Down", Cue::Stopped, 0, 0, 1.5, {{"Down", true}}},
      {"when moving: +Up", Cue::Moving, 0, 0, 0, {{"Up", true}}},
      {"when pitch above 25: +Right", Cue::PitchAbove, 0, 25, 0, {{"Right", true}}},
      {"when pitch below -12.5 +0.1: +Up", Cue::PitchBelow, 0, -12.5, 0.1, {{"Up", true}}},
  };
  for (const Case& c : cases) {
    auto plan = playtest::parsePlan(std::string("# a plan\n\n") + c.line + "\n", "p.plan");
    ASSERT_TRUE(plan.ok()) << c.line << ": " << plan.error();
    ASSERT_EQ(plan->steps.size(), 1u) << c.line;
    const playtest::Step& s = plan->steps[0];
    EXPECT_EQ(s.cue, c.cue) << c.line;
    EXPECT_DOUBLE_EQ(s.x, c.x) << c.line;
    EXPECT_DOUBLE_EQ(s.degrees, c.degrees) << c.line;
    EXPECT_DOUBLE_EQ(s.delay, c.delay) << c.line;
    EXPECT_EQ(s.keys, c.keys) << c.line;
    EXPECT_EQ(s.line, 3) << c.line;
    // A written step reads back as itself.
    auto again = playtest::parsePlan(playtest::formatStep(s), "f");
    ASSERT_TRUE(again.ok()) << playtest::formatStep(s) << ": " << again.error();
    EXPECT_EQ(again->steps[0].keys, s.keys);
    EXPECT_EQ(again->steps[0].cue, s.cue);
  }
}

TEST(PlanParse, BadLinesNameTheFileTheLineAndTheFault) {
  struct Case {
    const char* text;
    const char* error;
  };
  const Case cases[] = {
      {"at x 5 +Up", "p.plan:1: no ':' between the cue and the keys"},
      {": +Up", "p.plan:1: no cue before ':'"},
      {"at 5: +Up", "p.plan:1: a position cue reads \"at x METRES\""},
      {"at x 1,5: +Up", "p.plan:1: bad number \"1,5\" for x"},
      {"at x nan: +Up", "p.plan:1: bad number \"nan\" for x"},
      {"at x inf: +Up", "p.plan:1: bad number \"inf\" for x"},
      {"at x 0x10: +Up", "p.plan:1: bad number \"0x10\" for x"},
      {"at x 1 0.5: +Up", "p.plan:1: bad delay \"0.5\" (+SECONDS)"},
      {"at x 1 +-0.5: +Up", "p.plan:1: bad delay \"+-0.5\" (+SECONDS)"},
      {"at x 1 +0.5 now: +Up", "p.plan:1: unexpected \"now\" before ':'"},
      {"soon: +Up", "p.plan:1: unknown cue \"soon\""},
      {"when: +Up", "p.plan:1: \"when\" needs a state"},
      {"when flying: +Up", "p.plan:1: unknown state \"flying\""},
      {"when pitch 20: +Up", "p.plan:1: a pitch cue reads"},
      {"when pitch above 200: +Up", "p.plan:1: bad angle \"200\""},
      {"at x 1:", "p.plan:1: no key change after ':'"},
      {"at x 1: Up", "p.plan:1: bad key change \"Up\""},
      {"at x 1: +Space", "p.plan:1: unknown key \"Space\""},
      {"at x 1: +Up -Up", "p.plan:1: key Up changes twice in one line"},
      {"at x 1: +Up\nat x 2: +Up", "p.plan:2: key Up is already held"},
      {"# nothing\nat x 2: -Left", "p.plan:2: key Left is not held"},
      {"# only comments\n\n", "p.plan: the plan has no steps"},
  };
  for (const Case& c : cases) {
    auto plan = playtest::parsePlan(c.text, "p.plan");
    ASSERT_FALSE(plan.ok()) << c.text;
    EXPECT_EQ(plan.error().rfind(c.error, 0), 0u) << c.text << "\n  gave: " << plan.error();
  }
}

TEST(PlanParse, FilesThatCannotBeReadSaySo) {
  EXPECT_NE(playtest::loadPlan("/nonexistent/x.plan").error().find("/nonexistent/x.plan: cannot read"),
            std::string::npos);
  EXPECT_NE(playtest::loadPlan("/").error().find("cannot read"), std::string::npos);
}

TEST(TimingErrors, SeededClippedAndScaledBySigma) {
  const auto a = playtest::timingErrors(7, 2000, 0.045), b = playtest::timingErrors(7, 2000, 0.045);
  EXPECT_EQ(a, b);
  EXPECT_NE(a, playtest::timingErrors(8, 2000, 0.045));
  const auto twice = playtest::timingErrors(7, 2000, 0.090);
  double sum = 0, sq = 0;
  for (size_t i = 0; i < a.size(); ++i) {
    EXPECT_LE(std::fabs(a[i]), 3 * 0.045 + 1e-12);
    EXPECT_DOUBLE_EQ(twice[i], 2 * a[i]);  // one seed errs the same way at every sigma
    sum += a[i];
    sq += a[i] * a[i];
  }
  const double mean = sum / a.size(), sd = std::sqrt(sq / a.size() - mean * mean);
  EXPECT_NEAR(mean, 0, 0.005);
  EXPECT_NEAR(sd, 0.045, 0.004);
  for (double e : playtest::timingErrors(7, 10, 0)) EXPECT_EQ(e, 0);
  // A plan with more steps keeps the first steps' errors.
  const auto shorter = playtest::timingErrors(7, 5, 0.045);
  EXPECT_EQ(std::vector<double>(a.begin(), a.begin() + 5), shorter);
}

// Rides a runner along a straight track at `speed` m/s from x 0, 60 frames a second; returns the
// frame index of every change it makes.
std::vector<int> framesOfChanges(const char* text, std::vector<double> errors, double speed = 10,
                                 int frames = 600, std::vector<bool> air = {}) {
  auto plan = playtest::parsePlan(text, "t.plan");
  EXPECT_TRUE(plan.ok()) << plan.error();
  PlanRunner r(plan.value(), std::move(errors));
  std::vector<int> out;
  for (int f = 0; f < frames; ++f) {
    View v{.x = speed * f / 60.0,
           .vx = speed,
           .speed = speed,
           .air = f < int(air.size()) && air[f],
           .dt = 1 / 60.0};
    if (!r.frame(v).empty()) out.push_back(f);
  }
  return out;
}

TEST(PlanRunner, OnCueWithoutErrorsAndLateOrEarlyWithThem) {
  // x reaches 10 m at frame 60 and 20 m at frame 120.
  EXPECT_EQ(framesOfChanges("at x 10: +Up\nat x 20: -Up", {}), (std::vector<int>{60, 120}));
  // Late by 0.1 s: six frames after the place.
  EXPECT_EQ(framesOfChanges("at x 10: +Up\nat x 20: -Up", {0.1, 0}), (std::vector<int>{66, 120}));
  // Early by 0.1 s: once the place is less than 0.1 s ahead at 10 m/s, i.e. from 9 m (frame 54).
  EXPECT_EQ(framesOfChanges("at x 10: +Up\nat x 20: -Up", {-0.1, 0}), (std::vector<int>{54, 120}));
  // A delay after the place takes the error on top: 0.5 s - 0.1 s after frame 60.
  EXPECT_EQ(framesOfChanges("at x 10 +0.5: +Up\nat x 20: -Up", {-0.1, 0}), (std::vector<int>{84, 120}));
  // A state cannot be seen coming: an early error larger than the delay acts on the event itself.
  std::vector<bool> air(600, false);
  for (int f = 30; f < 90; ++f) air[f] = true;
  EXPECT_EQ(framesOfChanges("when air +0.05: +Left\nwhen landed: -Left", {-0.1, 0.2}, 10, 600, air),
            (std::vector<int>{30, 102}));
  // A standing bike is not anticipated: the early change waits for the place.
  EXPECT_TRUE(framesOfChanges("at x 10: +Up", {-0.1}, 0).empty());
}

TEST(PlanRunner, KeepsTheFingersGapBetweenChanges) {
  // Two places 0.05 s apart: the second change waits for 150 ms after the first (9 frames).
  EXPECT_EQ(framesOfChanges("at x 10: +Up\nat x 10.5: +Left", {}), (std::vector<int>{60, 69}));
  // A cue already met when its step is armed acts after the gap too.
  EXPECT_EQ(framesOfChanges("at x 10: +Up\nat x 0: -Up", {}), (std::vector<int>{60, 69}));
}

}  // namespace
