#pragma once
// The level's score counters, serialisable by field name. Integer arithmetic throughout.
#include <cstdint>

struct ScoreProgression {
  std::int32_t PocketPoints = 0;       // target balls potted
  std::int32_t RemainingMoves = 0;     // moves converted at the win
  std::int32_t ComboShotPoints = 0;
  std::int32_t MultiShotPoints = 0;
  std::int32_t CushionShotPoints = 0;
  std::int32_t LongShotPoints = 0;
  std::int32_t Strikes = 0;            // the current pot streak

  ScoreProgression Copy() const { return *this; }
  bool operator==(const ScoreProgression&) const = default;
};
