#pragma once
// Easing curves for tweens: Penner's standard curves plus linear and spring.
// Every curve maps progress t in [0, 1] to a blend factor with f(0) = 0 and
// f(1) = 1; Back, Elastic and spring overshoot on the way.

#include <optional>
#include <string_view>

namespace engine {

/// An easing curve.
enum class Ease {
  Linear,
  Spring,
  InQuad,
  OutQuad,
  InOutQuad,
  InCubic,
  OutCubic,
  InOutCubic,
  InQuart,
  OutQuart,
  InOutQuart,
  InQuint,
  OutQuint,
  InOutQuint,
  InSine,
  OutSine,
  InOutSine,
  InExpo,
  OutExpo,
  InOutExpo,
  InCirc,
  OutCirc,
  InOutCirc,
  InBack,
  OutBack,
  InOutBack,
  InElastic,
  OutElastic,
  InOutElastic,
  InBounce,
  OutBounce,
  InOutBounce,
};

/// Number of curves in Ease.
inline constexpr int kEaseCount = static_cast<int>(Ease::InOutBounce) + 1;

/// Curve evaluation and names.
namespace Easing {
/// Blend factor of `curve` at progress t (t is clamped to [0, 1]; the result may leave [0, 1]).
float Evaluate(Ease curve, float t);
/// The usual name of a curve ("linear", "spring", "easeInQuad", …, "easeInOutBounce").
std::string_view Name(Ease curve);
/// The curve named `name`, matched without regard to case; nullopt for an unknown name.
std::optional<Ease> FromName(std::string_view name);
/// The curve named `name`, or easeOutExpo with one warning naming the bad name.
Ease Parse(std::string_view name);
}  // namespace Easing

}  // namespace engine
