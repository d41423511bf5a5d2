#pragma once
// Hash mixing shared by the engine's and the game's change signatures.
#include <cstdint>

namespace engine {

// Mixes `v` into the running hash `h` (the golden-ratio combine step).
inline uint64_t HashMix(uint64_t h, uint64_t v) { return h ^ (v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2)); }

}  // namespace engine
