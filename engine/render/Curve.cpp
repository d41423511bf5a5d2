/*
 * Evaluates keyed curves and gradients by holding the end keys outside their range and blending
 * linearly between the two keys around t.
 */
#include "engine/render/Curve.h"

namespace engine {

float Curve::Evaluate(float t) const {
  if (keys.empty()) return 1;
  if (t <= keys.front().time) return keys.front().value;
  if (t >= keys.back().time) return keys.back().value;
  for (size_t i = 1; i < keys.size(); ++i) {
    const CurveKey& a = keys[i - 1];
    const CurveKey& b = keys[i];
    // The first key at or after t closes the segment. Between (0, 2) and (1, 4), t = 0.25 gives
    // 2.5. Two inner keys at one time make a step, where t at that time takes the earlier key.
    if (t <= b.time) {
      float span = b.time - a.time;
      return span > 0 ? Mathf::LerpUnclamped(a.value, b.value, (t - a.time) / span) : b.value;
    }
  }
  return keys.back().value;
}

Color Gradient::Evaluate(float t) const {
  if (keys.empty()) return Color::white();
  if (t <= keys.front().time) return keys.front().color;
  if (t >= keys.back().time) return keys.back().color;
  for (size_t i = 1; i < keys.size(); ++i) {
    const GradientKey& a = keys[i - 1];
    const GradientKey& b = keys[i];
    if (t <= b.time) {
      float span = b.time - a.time;
      return span > 0 ? Color::Lerp(a.color, b.color, (t - a.time) / span) : b.color;
    }
  }
  return keys.back().color;
}

}  // namespace engine
