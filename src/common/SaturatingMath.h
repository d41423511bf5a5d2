#pragma once
// Whole-number arithmetic on counts that come from saved records or the backend: the result
// stops at the ends of the int range instead of overflowing.
#include <algorithm>
#include <cstdint>
#include <limits>

namespace SaturatingMath {

inline int Clamp(std::int64_t value) {
  return static_cast<int>(
      std::clamp<std::int64_t>(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

inline int Add(int a, int b) { return Clamp(static_cast<std::int64_t>(a) + b); }

}  // namespace SaturatingMath
