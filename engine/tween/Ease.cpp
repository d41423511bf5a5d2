/*
 * Computes eased progress from a closed formula for each curve and gives each curve's name as
 * text. Evaluate settles NaN and both ends first, so the formulas and the bounce and elastic
 * helpers only meet t strictly between 0 and 1. The InOut curves use one formula for each half,
 * and the halves meet at 0.5. Nothing here keeps state.
 */
#include "engine/tween/Ease.h"

#include <cmath>

#include "engine/core/Math.h"

namespace engine {

namespace {

constexpr float kBack = 1.70158f;
constexpr float kBackInOut = kBack * 1.525f;
constexpr float kTwoPi = 2 * kPi;

// Four parabolas of equal steepness, each moved to its own low point and raised by a constant so
// that neighbours meet at 1. For t = 0.5 the second applies: t becomes about -0.0455, and 7.5625 *
// t * t + 0.75 gives 0.765625.
float OutBounce(float t) {
  constexpr float n = 7.5625f, d = 2.75f;
  if (t < 1 / d) return n * t * t;
  if (t < 2 / d) {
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

// OutBounce turned half round: t = 0.5 gives 1 - 0.765625 = 0.234375.
float InBounce(float t) { return 1 - OutBounce(1 - t); }

// Elastic with amplitude 1: the phase shift is a quarter period.
float InElastic(float t, float period) {
  // u runs from -1 to 0 while the power grows towards 1. At u = 0 the shift makes the sine -1, so
  // the curve arrives at 1.
  float u = t - 1;
  return -(std::pow(2.0f, 10 * u) * std::sin((u - period / 4) * kTwoPi / period));
}

// At t = 0 the sine is -1, so the curve starts at 0. The swing around 1 then shrinks with the
// power, to within 2^-10 at the end.
float OutElastic(float t, float period) {
  return std::pow(2.0f, -10 * t) * std::sin((t - period / 4) * kTwoPi / period) + 1;
}

}  // namespace

float Evaluate(Ease ease, float t) {
  // Written as a negated test because comparisons with NaN are false, so `t <= 0` would let it
  // through.
  if (!(t > 0)) return 0;  // also NaN
  // Some formulas only come close to the end: OutExpo would give 1 - 1/1024 here.
  if (t >= 1) return 1;
  switch (ease) {
    case Ease::Linear:
      return t;
    case Ease::InSine:
      return 1 - std::cos(t * kPi / 2);
    case Ease::OutSine:
      return std::sin(t * kPi / 2);
    case Ease::InOutSine:
      return -0.5f * (std::cos(kPi * t) - 1);
    case Ease::InQuad:
      return t * t;
    case Ease::OutQuad:
      return t * (2 - t);
    case Ease::InOutQuad:
      // Both halves give 0.5 at the middle; t = 0.75 gives -1 + 2.5 * 0.75 = 0.875.
      return t < 0.5f ? 2 * t * t : -1 + (4 - 2 * t) * t;
    case Ease::InCubic:
      return t * t * t;
    case Ease::OutCubic: {
      float u = t - 1;
      return u * u * u + 1;
    }
    case Ease::InOutCubic: {
      if (t < 0.5f) return 4 * t * t * t;
      // u runs from -1 to 0 over the second half: t = 0.75 gives u = -0.5 and 0.5 * -0.125 + 1 =
      // 0.9375.
      float u = 2 * t - 2;
      return 0.5f * u * u * u + 1;
    }
    case Ease::InQuart:
      return t * t * t * t;
    case Ease::OutQuart: {
      float u = t - 1;
      return 1 - u * u * u * u;
    }
    case Ease::InOutQuart: {
      if (t < 0.5f) return 8 * t * t * t * t;
      // Here u starts at -0.5, and the factor 8 makes up for it: 8 * 0.0625 = 0.5, where the first
      // half ends.
      float u = t - 1;
      return 1 - 8 * u * u * u * u;
    }
    case Ease::InQuint:
      return t * t * t * t * t;
    case Ease::OutQuint: {
      float u = t - 1;
      return 1 + u * u * u * u * u;
    }
    case Ease::InOutQuint: {
      if (t < 0.5f) return 16 * t * t * t * t * t;
      float u = t - 1;
      return 1 + 16 * u * u * u * u * u;
    }
    case Ease::InExpo:
      return std::pow(2.0f, 10 * (t - 1));
    case Ease::OutExpo:
      return 1 - std::pow(2.0f, -10 * t);
    case Ease::InOutExpo:
      return t < 0.5f ? 0.5f * std::pow(2.0f, 20 * t - 10) : 1 - 0.5f * std::pow(2.0f, -20 * t + 10);
    case Ease::InCirc:
      return 1 - std::sqrt(1 - t * t);
    case Ease::OutCirc: {
      float u = t - 1;
      return std::sqrt(1 - u * u);
    }
    case Ease::InOutCirc: {
      if (t < 0.5f) return 0.5f * (1 - std::sqrt(1 - 4 * t * t));
      float u = 2 * t - 2;
      return 0.5f * (std::sqrt(1 - u * u) + 1);
    }
    case Ease::InBack:
      // Negative while t is below kBack / (kBack + 1), about 0.63; t = 0.5 gives about -0.088.
      // Callers must accept results outside [0, 1].
      return t * t * ((kBack + 1) * t - kBack);
    case Ease::OutBack: {
      float u = t - 1;
      return u * u * ((kBack + 1) * u + kBack) + 1;
    }
    case Ease::InOutBack: {
      float u = 2 * t;
      if (u < 1) return 0.5f * (u * u * ((kBackInOut + 1) * u - kBackInOut));
      u -= 2;
      return 0.5f * (u * u * ((kBackInOut + 1) * u + kBackInOut) + 2);
    }
    case Ease::InElastic:
      return InElastic(t, 0.3f);
    case Ease::OutElastic:
      return OutElastic(t, 0.3f);
    case Ease::InOutElastic: {
      constexpr float p = 0.45f;
      // u runs from -1 to 1. At u = 0 the sine is -1, and both branches give 0.5.
      float u = 2 * t - 1;
      float s = std::sin((u - p / 4) * kTwoPi / p);
      if (u < 0) return -0.5f * std::pow(2.0f, 10 * u) * s;
      return 0.5f * std::pow(2.0f, -10 * u) * s + 1;
    }
    case Ease::InBounce:
      return InBounce(t);
    case Ease::OutBounce:
      return OutBounce(t);
    case Ease::InOutBounce:
      return t < 0.5f ? 0.5f * InBounce(2 * t) : 0.5f * OutBounce(2 * t - 1) + 0.5f;
  }
  // Reached only by a value that is no enumerator, which then behaves as Linear.
  return t;
}

// The views point at string literals, so they stay valid for the whole run. A new enumerator needs
// a case here and in Evaluate.
std::string_view EaseName(Ease ease) {
  switch (ease) {
    case Ease::Linear:
      return "Linear";
    case Ease::InSine:
      return "InSine";
    case Ease::OutSine:
      return "OutSine";
    case Ease::InOutSine:
      return "InOutSine";
    case Ease::InQuad:
      return "InQuad";
    case Ease::OutQuad:
      return "OutQuad";
    case Ease::InOutQuad:
      return "InOutQuad";
    case Ease::InCubic:
      return "InCubic";
    case Ease::OutCubic:
      return "OutCubic";
    case Ease::InOutCubic:
      return "InOutCubic";
    case Ease::InQuart:
      return "InQuart";
    case Ease::OutQuart:
      return "OutQuart";
    case Ease::InOutQuart:
      return "InOutQuart";
    case Ease::InQuint:
      return "InQuint";
    case Ease::OutQuint:
      return "OutQuint";
    case Ease::InOutQuint:
      return "InOutQuint";
    case Ease::InExpo:
      return "InExpo";
    case Ease::OutExpo:
      return "OutExpo";
    case Ease::InOutExpo:
      return "InOutExpo";
    case Ease::InCirc:
      return "InCirc";
    case Ease::OutCirc:
      return "OutCirc";
    case Ease::InOutCirc:
      return "InOutCirc";
    case Ease::InBack:
      return "InBack";
    case Ease::OutBack:
      return "OutBack";
    case Ease::InOutBack:
      return "InOutBack";
    case Ease::InElastic:
      return "InElastic";
    case Ease::OutElastic:
      return "OutElastic";
    case Ease::InOutElastic:
      return "InOutElastic";
    case Ease::InBounce:
      return "InBounce";
    case Ease::OutBounce:
      return "OutBounce";
    case Ease::InOutBounce:
      return "InOutBounce";
  }
  return "?";
}

}  // namespace engine
