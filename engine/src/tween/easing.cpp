// Penner's easing curves in normalised form (progress → blend factor).

#include "engine/easing.h"

#include <array>
#include <cctype>
#include <cmath>
#include <string>

#include "core/strings.h"
#include "engine/debug.h"

namespace engine {
namespace {

constexpr float kPi = 3.14159265358979f;
constexpr float kBack = 1.70158f;  // Penner's overshoot: about 10 %
// Comes to about 2.595; only the InOutBack curve uses it.
constexpr float kBackInOut = kBack * 1.525f;

// Plain repeated multiplication for small whole exponents; n = 0 gives 1.
float power(float t, int n) {
  float r = 1;
  for (int i = 0; i < n; ++i) r *= t;
  return r;
}
float inPow(float t, int n) { return power(t, n); }
// The in-curve turned round in both time and value: with n = 2, t = 0.25 gives 1 - 0.75² = 0.4375.
float outPow(float t, int n) { return 1 - power(1 - t, n); }
float inOutPow(float t, int n) {
  // The factor 2^(n-1) brings the first half to exactly 0.5 at the middle, where the second half
  // takes over. For n = 3: 4 × 0.125 = 0.5, and 1 - 1/2 = 0.5.
  return t < 0.5f ? power(2, n - 1) * power(t, n) : 1 - power(-2 * t + 2, n) / 2;
}

// Four parabolas of equal steepness joined where each reaches 1. As n equals d squared, the first
// arc hits 1 at t = 1/2.75, about 0.364. The later arcs dip to 0.75, 0.9375 and 0.984375 before
// coming back to 1.
float outBounce(float t) {
  constexpr float n = 7.5625f, d = 2.75f;
  if (t < 1 / d) return n * t * t;
  if (t < 2 / d) {
    // Moves t to the arc's lowest point. At its edges the distance is 0.5/2.75, which adds 0.25 to
    // 0.75 and so meets its neighbours at 1.
    t -= 1.5f / d;
    return n * t * t + 0.75f;
  }
  if (t < 2.5f / d) {
    t -= 2.25f / d;
    return n * t * t + 0.9375f;
  }
  t -= 2.625f / d;
  return n * t * t + 0.984375f;
}

// A damped wobble that overshoots by about a third, then settles exactly on 1.
float spring(float t) { return 1 - std::pow(1 - t, 2.2f) * std::cos(2.5f * kPi * t); }

// The order must match the Ease enum: Name and FromName convert between index and enumerator with
// a bare cast.
constexpr std::array<std::string_view, kEaseCount> kNames = {
    "linear",        "spring",          "easeInQuad",    "easeOutQuad",    "easeInOutQuad",    "easeInCubic",
    "easeOutCubic",  "easeInOutCubic",  "easeInQuart",   "easeOutQuart",   "easeInOutQuart",   "easeInQuint",
    "easeOutQuint",  "easeInOutQuint",  "easeInSine",    "easeOutSine",    "easeInOutSine",    "easeInExpo",
    "easeOutExpo",   "easeInOutExpo",   "easeInCirc",    "easeOutCirc",    "easeInOutCirc",    "easeInBack",
    "easeOutBack",   "easeInOutBack",   "easeInElastic", "easeOutElastic", "easeInOutElastic", "easeInBounce",
    "easeOutBounce", "easeInOutBounce",
};

}  // namespace

// The result is exactly 0 or 1 at the ends, but the spring, back and elastic curves leave that
// range in between, so callers must cope with overshoot.
float Easing::Evaluate(Ease curve, float t) {
  if (!(t > 0)) return 0;  // also catches NaN
  // With both ends handled, the formulas see only values strictly between 0 and 1, which also
  // keeps the square roots of the circular curves real.
  if (t >= 1) return 1;
  switch (curve) {
    case Ease::Linear:
      return t;
    case Ease::Spring:
      return spring(t);
    case Ease::InQuad:
      return inPow(t, 2);
    case Ease::OutQuad:
      return outPow(t, 2);
    case Ease::InOutQuad:
      return inOutPow(t, 2);
    case Ease::InCubic:
      return inPow(t, 3);
    case Ease::OutCubic:
      return outPow(t, 3);
    case Ease::InOutCubic:
      return inOutPow(t, 3);
    case Ease::InQuart:
      return inPow(t, 4);
    case Ease::OutQuart:
      return outPow(t, 4);
    case Ease::InOutQuart:
      return inOutPow(t, 4);
    case Ease::InQuint:
      return inPow(t, 5);
    case Ease::OutQuint:
      return outPow(t, 5);
    case Ease::InOutQuint:
      return inOutPow(t, 5);
    case Ease::InSine:
      return 1 - std::cos(t * kPi / 2);
    case Ease::OutSine:
      return std::sin(t * kPi / 2);
    case Ease::InOutSine:
      return -(std::cos(kPi * t) - 1) / 2;
    case Ease::InExpo:
      // Tends to 2^-10, about 0.001, as t nears 0, so the exact 0 has to come from the test at the
      // top.
      return std::pow(2.0f, 10 * t - 10);
    case Ease::OutExpo:
      return 1 - std::pow(2.0f, -10 * t);
    case Ease::InOutExpo:
      // The halves meet at 0.5: 2^0 / 2 on the left, (2 - 2^0) / 2 on the right.
      return t < 0.5f ? std::pow(2.0f, 20 * t - 10) / 2 : (2 - std::pow(2.0f, -20 * t + 10)) / 2;
    case Ease::InCirc:
      return 1 - std::sqrt(1 - t * t);
    case Ease::OutCirc:
      return std::sqrt(1 - (t - 1) * (t - 1));
    case Ease::InOutCirc:
      return t < 0.5f ? (1 - std::sqrt(1 - 4 * t * t)) / 2
                      : (std::sqrt(1 - (-2 * t + 2) * (-2 * t + 2)) + 1) / 2;
    case Ease::InBack:
      // Dips below 0 first: at t = 0.5 it gives about 0.338 - 0.425 = -0.088.
      return (kBack + 1) * t * t * t - kBack * t * t;
    case Ease::OutBack: {
      float u = t - 1;
      // The mirror of InBack, with u running from -1 to 0: t = 0.5 gives about 1.088.
      return 1 + (kBack + 1) * u * u * u + kBack * u * u;
    }
    case Ease::InOutBack: {
      constexpr float c = kBackInOut;
      return t < 0.5f ? (4 * t * t * ((c + 1) * 2 * t - c)) / 2
                      : ((2 * t - 2) * (2 * t - 2) * ((c + 1) * (2 * t - 2) + c) + 2) / 2;
    }
    case Ease::InElastic:
      // The 10.75 offset sets the phase: near t = 1 the sine's argument is -π/2, so the negated
      // product ends on 1.
      return -std::pow(2.0f, 10 * t - 10) * std::sin((10 * t - 10.75f) * (2 * kPi / 3));
    case Ease::OutElastic:
      return std::pow(2.0f, -10 * t) * std::sin((10 * t - 0.75f) * (2 * kPi / 3)) + 1;
    case Ease::InOutElastic: {
      constexpr float c = 2 * kPi / 4.5f;
      // At the middle the sine's argument is -π/2 for both halves, so each gives 0.5 and the curve
      // has no jump.
      return t < 0.5f ? -(std::pow(2.0f, 20 * t - 10) * std::sin((20 * t - 11.125f) * c)) / 2
                      : (std::pow(2.0f, -20 * t + 10) * std::sin((20 * t - 11.125f) * c)) / 2 + 1;
    }
    case Ease::InBounce:
      return 1 - outBounce(1 - t);
    case Ease::OutBounce:
      return outBounce(t);
    case Ease::InOutBounce:
      // Each half plays a full bounce at double speed and half height. t = 0.25 uses
      // outBounce(0.5) = 0.765625 and gives about 0.117.
      return t < 0.5f ? (1 - outBounce(1 - 2 * t)) / 2 : (1 + outBounce(2 * t - 1)) / 2;
  }
  // Reached only by a value outside the enum, which then behaves as linear.
  return t;
}

// There is no bounds check: the curve must be a real enumerator.
std::string_view Easing::Name(Ease curve) { return kNames[static_cast<size_t>(curve)]; }

std::optional<Ease> Easing::FromName(std::string_view name) {
  for (size_t i = 0; i < kNames.size(); ++i)
    if (equalsIgnoringCase(name, kNames[i])) return static_cast<Ease>(i);
  return std::nullopt;
}

// Always yields a usable curve, so a misspelt name costs a warning and not the tween.
Ease Easing::Parse(std::string_view name) {
  if (auto e = FromName(name)) return *e;
  Debug::LogWarning("Tween: unknown easing \"" + std::string(name) + "\", using easeOutExpo");
  return Ease::OutExpo;
}

}  // namespace engine
