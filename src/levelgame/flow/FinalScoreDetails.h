#pragma once
// The level's score totals: each counter times its points per unit, plus the streak score.
#include <cstdint>

struct FinalScoreDetails {
  std::int32_t TotalPocketScore = 0;
  std::int32_t TotalRemainingMovesScore = 0;
  std::int32_t TotalComboShotScore = 0;
  std::int32_t TotalMultiShotScore = 0;
  std::int32_t TotalCushionShotScore = 0;
  std::int32_t TotalLongShotScore = 0;
  std::int32_t TotalStreakScore = 0;  // changed only by the streak rule

  FinalScoreDetails Copy() const { return *this; }
  bool operator==(const FinalScoreDetails&) const = default;
};
