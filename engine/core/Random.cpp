/*
 * Expands one seed into four state words, steps them with each draw, and shapes the raw 64-bit
 * output into ranges, rotations and points. The free functions in Random forward to the generator
 * chosen by Source. Each draw advances shared state, so adding, removing or reordering draws
 * changes every later result for the same seed.
 */
#include "engine/core/Random.h"

#include "engine/core/Engine.h"

namespace engine {

namespace {
uint64_t SplitMix(uint64_t& x) {
  uint64_t z = (x += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}
// k must be 1 to 63; 0 would shift by 64, which is undefined.
uint64_t Rotl(uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }
}  // namespace

void RandomSource::Seed(uint64_t seed) {
  // SplitMix advances the local seed on each pass, so the four words differ and cannot all be
  // zero, a state Next could never leave. Seed 0 is therefore valid.
  for (auto& s : s_) s = SplitMix(seed);
}

uint64_t RandomSource::Next() {  // xoshiro256**
  uint64_t result = Rotl(s_[1] * 5, 7) * 9;
  uint64_t t = s_[1] << 17;
  s_[2] ^= s_[0];
  s_[3] ^= s_[1];
  s_[1] ^= s_[2];
  s_[0] ^= s_[3];
  s_[2] ^= t;
  s_[3] = Rotl(s_[3], 45);
  return result;
}

int RandomSource::Range(int min, int maxExclusive) {
  // An empty range returns without a draw, leaving the sequence where it was.
  if (maxExclusive <= min) return min;
  // Widening first keeps the subtraction from overflowing when the range spans nearly all ints.
  // For Range(3, 7) the span is 4, and a raw 10 gives 3 + 2 = 5.
  uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(maxExclusive) - min);
  return static_cast<int>(min + static_cast<int64_t>(Next() % span));
}

float RandomSource::Value() {
  // 24 random bits over 2^24 - 1 so that 1.0 is reachable.
  return static_cast<float>(Next() >> 40) / 16777215.0f;
}

float RandomSource::Range(float min, float max) { return min + (max - min) * Value(); }

Quaternion RandomSource::RotationUniform() {
  // Shoemake's uniform rotation.
  float u1 = Value(), u2 = Value() * 2 * kPi, u3 = Value() * 2 * kPi;
  // The squares of a and b sum to 1, so the quaternion has unit length without normalizing.
  float a = std::sqrt(1 - u1), b = std::sqrt(u1);
  return Quaternion{a * std::sin(u2), a * std::cos(u2), b * std::sin(u3), b * std::cos(u3)};
}

Vector2 RandomSource::InsideUnitCircle() {
  // The square root spreads points evenly over the area; a plain radius would crowd them at the
  // centre.
  float r = std::sqrt(Value()), t = Value() * 2 * kPi;
  return {r * std::cos(t), r * std::sin(t)};
}

namespace Random {
RandomSource& Source() {
  // Used only while no engine is current. It keeps its own sequence, so seeding it does not affect
  // an engine's source.
  static RandomSource fallback(1);
  Engine* e = Engine::TryCurrent();
  return e ? e->random() : fallback;
}
void InitState(uint64_t seed) { Source().Seed(seed); }
int Range(int min, int maxExclusive) { return Source().Range(min, maxExclusive); }
float Range(float min, float max) { return Source().Range(min, max); }
float value() { return Source().Value(); }
Quaternion rotationUniform() { return Source().RotationUniform(); }
Vector2 insideUnitCircle() { return Source().InsideUnitCircle(); }
}  // namespace Random

}  // namespace engine
