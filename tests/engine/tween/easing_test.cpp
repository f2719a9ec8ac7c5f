// Easing curves against Penner's original (t, b, c, d) formulas, written out
// separately here, plus names and the overshoot of Back and Elastic.

#include "engine/easing.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "engine/debug.h"

namespace engine {
namespace {

constexpr double kPi = 3.14159265358979323846;
// Sets how far the Back curves swing past their ends. For easeInBack, t²((kS + 1)t - kS) is lowest
// near t = 0.42, at about -0.1, which is the 10 % checked further down.
constexpr double kS = 1.70158;

// Penner's forms with b = 0, c = 1, d = 1.
double outBounceRef(double t) {
  // Four parabolas of the same steepness, each shifted to its own low point. 7.5625 is 2.75², so
  // the first arc reaches exactly 1 at t = 1/2.75. The comma operator shifts t before the arc is
  // computed: t = 0.5 falls in the second branch, becomes about -0.045 and gives 0.015625 + 0.75 =
  // 0.765625.
  if (t < 1 / 2.75) return 7.5625 * t * t;
  if (t < 2 / 2.75) return t -= 1.5 / 2.75, 7.5625 * t * t + .75;
  if (t < 2.5 / 2.75) return t -= 2.25 / 2.75, 7.5625 * t * t + .9375;
  return t -= 2.625 / 2.75, 7.5625 * t * t + .984375;
}

struct Curve {
  const char* name;
  // Takes t by value, so the formulas may use it as scratch space. In (t *= 2) < 1 ? … : … the
  // condition is complete before a branch runs, so both branches see the doubled t.
  std::function<double(double)> ref;
};

// Spring has no row because there is no reference formula for it here; its own test below checks
// its shape instead.
const Curve kCurves[] = {
    {"linear", [](double t) { return t; }},
    {"easeInQuad", [](double t) { return t * t; }},
    {"easeOutQuad", [](double t) { return -t * (t - 2); }},
    {"easeInOutQuad", [](double t) { return (t *= 2) < 1 ? .5 * t * t : -.5 * ((t - 1) * (t - 3) - 1); }},
    {"easeInCubic", [](double t) { return t * t * t; }},
    {"easeOutCubic", [](double t) { return t -= 1, t * t * t + 1; }},
    {"easeInOutCubic",
     [](double t) { return (t *= 2) < 1 ? .5 * t * t * t : (t -= 2, .5 * (t * t * t + 2)); }},
    {"easeInQuart", [](double t) { return t * t * t * t; }},
    {"easeOutQuart", [](double t) { return t -= 1, -(t * t * t * t - 1); }},
    {"easeInOutQuart",
     [](double t) { return (t *= 2) < 1 ? .5 * t * t * t * t : (t -= 2, -.5 * (t * t * t * t - 2)); }},
    {"easeInQuint", [](double t) { return t * t * t * t * t; }},
    {"easeOutQuint", [](double t) { return t -= 1, t * t * t * t * t + 1; }},
    {"easeInOutQuint",
     [](double t) { return (t *= 2) < 1 ? .5 * t * t * t * t * t : (t -= 2, .5 * (t * t * t * t * t + 2)); }},
    {"easeInSine", [](double t) { return -std::cos(t * kPi / 2) + 1; }},
    {"easeOutSine", [](double t) { return std::sin(t * kPi / 2); }},
    {"easeInOutSine", [](double t) { return -.5 * (std::cos(kPi * t) - 1); }},
    {"easeInExpo", [](double t) { return t == 0 ? 0 : std::pow(2, 10 * (t - 1)); }},
    {"easeOutExpo", [](double t) { return t == 1 ? 1 : -std::pow(2, -10 * t) + 1; }},
    {"easeInOutExpo",
     [](double t) {
       // Without this the ends would miss: at t = 0 the formula gives 0.5 · 2^-10, about 0.0005,
       // far more than the 2e-5 the test allows.
       if (t == 0 || t == 1) return t;
       // At t = 0.25 the doubled t is 0.5, giving 0.5 · 2^-5 = 0.015625; at t = 0.75 it is 1.5,
       // giving the mirrored 0.984375.
       return (t *= 2) < 1 ? .5 * std::pow(2, 10 * (t - 1)) : .5 * (-std::pow(2, -10 * (t - 1)) + 2);
     }},
    {"easeInCirc", [](double t) { return -(std::sqrt(1 - t * t) - 1); }},
    {"easeOutCirc", [](double t) { return t -= 1, std::sqrt(1 - t * t); }},
    {"easeInOutCirc",
     [](double t) {
       return (t *= 2) < 1 ? -.5 * (std::sqrt(1 - t * t) - 1) : (t -= 2, .5 * (std::sqrt(1 - t * t) + 1));
     }},
    {"easeInBack", [](double t) { return t * t * ((kS + 1) * t - kS); }},
    {"easeOutBack", [](double t) { return t -= 1, t * t * ((kS + 1) * t + kS) + 1; }},
    {"easeInOutBack",
     [](double t) {
       // The in-out form uses a larger swing of about 2.595, because each half of the curve is
       // scaled by 0.5.
       const double s = kS * 1.525;
       return (t *= 2) < 1 ? .5 * (t * t * ((s + 1) * t - s))
                           : (t -= 2, .5 * (t * t * ((s + 1) * t + s) + 2));
     }},
    {"easeInElastic",
     [](double t) {
       if (t == 0 || t == 1) return t;
       // p is the length of one oscillation and s a quarter of it, which shifts the sine so that
       // it is at an extreme where the decay term is 1.
       const double p = .3, s = p / 4;
       t -= 1;
       return -(std::pow(2, 10 * t) * std::sin((t - s) * 2 * kPi / p));
     }},
    {"easeOutElastic",
     [](double t) {
       // The end needs this guard: at t = 1 the formula leaves 2^-10 · sin(30°), about 0.0005,
       // above the end value.
       if (t == 0 || t == 1) return t;
       const double p = .3, s = p / 4;
       return std::pow(2, -10 * t) * std::sin((t - s) * 2 * kPi / p) + 1;
     }},
    {"easeInOutElastic",
     [](double t) {
       if (t == 0 || t == 1) return t;
       const double p = .3 * 1.5, s = p / 4;
       if ((t *= 2) < 1) return t -= 1, -.5 * (std::pow(2, 10 * t) * std::sin((t - s) * 2 * kPi / p));
       // The halves meet at t = 0.5: the doubled t is 1, t - 1 is 0, and 1 · sin(-90°) · 0.5 + 1
       // gives 0.5.
       return t -= 1, std::pow(2, -10 * t) * std::sin((t - s) * 2 * kPi / p) * .5 + 1;
     }},
    {"easeInBounce", [](double t) { return 1 - outBounceRef(1 - t); }},
    {"easeOutBounce", outBounceRef},
    {"easeInOutBounce",
     [](double t) {
       // Each half is a complete bounce at half size. With outBounceRef(0.5) = 0.765625, t = 0.25
       // gives 0.1171875 and t = 0.75 gives 0.8828125.
       return t < .5 ? (1 - outBounceRef(1 - 2 * t)) * .5 : outBounceRef(2 * t - 1) * .5 + .5;
     }},
};

TEST(EasingTest, EveryCurveMatchesPennersFormulaAtKnownPoints) {
  for (const Curve& c : kCurves) {
    auto ease = Easing::FromName(c.name);
    ASSERT_TRUE(ease) << c.name;
    // Name() must return the table's exact spelling, although FromName() ignores case.
    EXPECT_EQ(Easing::Name(*ease), c.name);
    // These points are exact in float, so the cast moves none of them and the tolerance covers
    // just the curve's own arithmetic. They include both ends and 0.5, where the in-out curves
    // change formula.
    for (double t : {0.0, 0.25, 0.5, 0.75, 1.0})
      EXPECT_NEAR(Easing::Evaluate(*ease, static_cast<float>(t)), c.ref(t), 2e-5)
          << c.name << " at t = " << t;
  }
}

TEST(EasingTest, BackAndElasticOvershoot) {
  // Samples 10001 evenly spaced points, ends included, and keeps the largest or smallest value.
  // The start value of ±1e9 lies far outside the curves, so the first sample replaces it.
  auto extreme = [](Ease e, bool max) {
    float best = max ? -1e9f : 1e9f;
    for (int i = 0; i <= 10000; ++i) {
      float v = Easing::Evaluate(e, i / 10000.0f);
      best = max ? std::max(best, v) : std::min(best, v);
    }
    return best;
  };
  EXPECT_NEAR(extreme(Ease::OutBack, true), 1.1f, 1e-3);  // Penner's 10 % overshoot
  EXPECT_NEAR(extreme(Ease::InBack, false), -0.1f, 1e-3);
  EXPECT_GT(extreme(Ease::OutElastic, true), 1.3f);
  EXPECT_LT(extreme(Ease::InElastic, false), -0.3f);
  EXPECT_NEAR(extreme(Ease::OutBounce, true), 1.0f, 1e-6);  // bounces never pass the end
}

TEST(EasingTest, SpringOvershootsThenSettlesExactlyOnTheEnd) {
  float peak = 0;
  for (int i = 0; i <= 1000; ++i) peak = std::max(peak, Easing::Evaluate(Ease::Spring, i / 1000.0f));
  EXPECT_GT(peak, 1.1f);
  EXPECT_LT(peak, 1.5f);
  // Exact comparison on purpose: a tween that ends on Spring must land on its target, not close to
  // it.
  EXPECT_EQ(Easing::Evaluate(Ease::Spring, 0), 0);
  EXPECT_EQ(Easing::Evaluate(Ease::Spring, 1), 1);
  EXPECT_NEAR(Easing::Evaluate(Ease::Spring, 0.99f), 1.0f, 1e-3);
}

TEST(EasingTest, ProgressOutsideTheUnitRangeIsClamped) {
  for (int i = 0; i < kEaseCount; ++i) {
    auto e = static_cast<Ease>(i);
    EXPECT_EQ(Easing::Evaluate(e, -0.5f), 0) << Easing::Name(e);
    EXPECT_EQ(Easing::Evaluate(e, 1.5f), 1) << Easing::Name(e);
    // Comparisons with NaN are false, so a clamp built from < and > alone may let it through; the
    // expected result is the start value.
    EXPECT_EQ(Easing::Evaluate(e, NAN), 0) << Easing::Name(e);
  }
}

TEST(EasingTest, NamesMatchWithoutRegardToCase) {
  EXPECT_EQ(Easing::FromName("EASEOUTQUINT"), Ease::OutQuint);
  EXPECT_EQ(Easing::FromName("easeinoutbounce"), Ease::InOutBounce);
  EXPECT_EQ(Easing::FromName("Linear"), Ease::Linear);
  EXPECT_EQ(Easing::FromName("Spring"), Ease::Spring);
  // One extra letter is enough to fail: a known name at the front is not accepted.
  EXPECT_EQ(Easing::FromName("easeOutQuintt"), std::nullopt);
  EXPECT_EQ(Easing::FromName(""), std::nullopt);
}

TEST(EasingTest, UnknownNameWarnsOnceAndFallsBackToEaseOutExpo) {
  Debug::SetEcho(false);
  Debug::ClearLog();
  EXPECT_EQ(Easing::Parse("wobble"), Ease::OutExpo);
  ASSERT_EQ(Debug::Lines().size(), 1u);
  EXPECT_TRUE(Debug::Lines()[0].warning);
  EXPECT_TRUE(Debug::Contains("\"wobble\""));
  EXPECT_EQ(Easing::Parse("easeInCirc"), Ease::InCirc);
  // Still the one line from "wobble": parsing a known name logs nothing.
  EXPECT_EQ(Debug::Lines().size(), 1u);
  Debug::ClearLog();
  Debug::SetEcho(true);
}

}  // namespace
}  // namespace engine
