#pragma once
// Easing curves for tweens: progress in [0, 1] in, eased progress out.
#include <string_view>

namespace engine {

// clang-format off
enum class Ease {
  Linear,
  InSine, OutSine, InOutSine,
  InQuad, OutQuad, InOutQuad,
  InCubic, OutCubic, InOutCubic,
  InQuart, OutQuart, InOutQuart,
  InQuint, OutQuint, InOutQuint,
  InExpo, OutExpo, InOutExpo,
  InCirc, OutCirc, InOutCirc,
  InBack, OutBack, InOutBack,
  InElastic, OutElastic, InOutElastic,
  InBounce, OutBounce, InOutBounce,
};
// clang-format on

// The ease of a tween that was given none.
constexpr Ease kDefaultEase = Ease::OutQuad;

// Eased progress of t (clamped to [0, 1]): exactly 0 at t <= 0 and exactly 1 at t >= 1.
// Back overshoots by 1.70158 (InOut: x1.525); Elastic uses amplitude 1, period 0.3 (InOut: 0.45).
float Evaluate(Ease ease, float t);

std::string_view EaseName(Ease ease);

}  // namespace engine
