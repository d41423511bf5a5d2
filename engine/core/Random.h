#pragma once
// Seedable random source. Same seed, same sequence on every machine.
#include <cstdint>

#include "engine/core/Math.h"

namespace engine {

class RandomSource {
 public:
  explicit RandomSource(uint64_t seed = 1) { Seed(seed); }
  void Seed(uint64_t seed);
  uint64_t Next();
  // [min, maxExclusive); min when the range is empty.
  int Range(int min, int maxExclusive);
  // [min, max], both ends reachable.
  float Range(float min, float max);
  float Value();  // [0, 1]
  Quaternion RotationUniform();
  Vector2 InsideUnitCircle();

 private:
  uint64_t s_[4]{};
};

namespace Random {
void InitState(uint64_t seed);
int Range(int min, int maxExclusive);
float Range(float min, float max);
float value();
Quaternion rotationUniform();
Vector2 insideUnitCircle();
RandomSource& Source();
}  // namespace Random

}  // namespace engine
