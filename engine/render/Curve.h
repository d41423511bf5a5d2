#pragma once
// Piecewise-linear curves and colour gradients over 0..1 (particle size and colour over lifetime).
#include <vector>

#include "engine/core/Math.h"

namespace engine {

struct CurveKey {
  float time;
  float value;
};

struct Curve {
  std::vector<CurveKey> keys;  // sorted by time; empty reads 1
  static Curve Constant(float v) { return {{{0, v}}}; }
  static Curve Linear(float from, float to) { return {{{0, from}, {1, to}}}; }
  float Evaluate(float t) const;
};

struct GradientKey {
  float time;
  Color color;
};

struct Gradient {
  std::vector<GradientKey> keys;  // sorted by time; empty reads white
  static Gradient Constant(Color c) { return {{{0, c}}}; }
  static Gradient Linear(Color from, Color to) { return {{{0, from}, {1, to}}}; }
  Color Evaluate(float t) const;
};

// A value picked uniformly between two constants (equal: a constant).
struct MinMax {
  float min = 0, max = 0;
  MinMax() = default;
  MinMax(float v) : min(v), max(v) {}
  MinMax(float lo, float hi) : min(lo), max(hi) {}
  bool operator==(const MinMax&) const = default;
};

}  // namespace engine
