/*
 * Answers questions about an authored level without changing it: which table features are on, how
 * many balls count, and which picture set its table uses. The counts are worked out from the ball
 * list on each call. The picture lookup depends on the GetSprites callback and gives null when
 * that is unset or has no match.
 */
#include "src/levelgame/flow/LevelData.h"

#include <algorithm>
#include <exception>
#include <string>

#include "src/common/LogData.h"

namespace LevelHandle {

// Plain membership: an empty list gives false even for None.
bool TableData::Has(TableMode mode) const {
  return std::find(ActiveModes.begin(), ActiveModes.end(), mode) != ActiveModes.end();
}

bool LevelData::IsObstacleBallPresent() const {
  return std::any_of(BallData.Balls.begin(), BallData.Balls.end(),
                     [](const TableBall& b) { return b.IsObstacleBall(); });
}

int LevelData::TotalBall() const {
  LogData::Log("[GameManager] Calculating total number of balls.");
  int count = BallData.Count();
  LogData::Log("[GameManager] Total balls: " + std::to_string(count));
  return count;
}

int LevelData::TargetBallCount() const {
  return static_cast<int>(std::count_if(BallData.Balls.begin(), BallData.Balls.end(),
                                        [](const TableBall& b) { return !b.IsObstacleBall(); }));
}

// With 5 balls, 2 of them obstacles, a lucky shot level counts 3 and a normal level 5.
// IsOneBallGame takes the default branch and counts them all.
int LevelData::StarBallCount() const {
  switch (LevelMode) {
    case LevelHandle::LevelMode::LuckyShotMode:
    case LevelHandle::LevelMode::CoinBonusMode:
    case LevelHandle::LevelMode::HighlightPocketsGameMode:
    case LevelHandle::LevelMode::IsTimeMode:
      return TargetBallCount();
    default:
      return BallData.Count();
  }
}

// The result points into the catalogue, so it is valid only as long as the catalogue is kept
// unchanged. Callers must handle null.
const Tables* LevelData::GetTableSprite() const {
  try {
    LogData::Log("[GameManager] Fetching table sprite.");
    const std::vector<TableSprite>* catalogue = GetSprites ? GetSprites() : nullptr;
    if (!catalogue) {
      LogData::LogWarning("[GameManager] TableSpriteData is null. Please check the server configuration.");
      return nullptr;
    }
    // If several entries share a TableIndex, the first one is used.
    auto it = std::find_if(catalogue->begin(), catalogue->end(),
                           [&](const TableSprite& s) { return s.TableIndex == TableData.TableID; });
    if (it == catalogue->end()) {
      LogData::LogWarning("[GameManager] No table sprite found for TableID: " + std::to_string(TableData.TableID));
      return nullptr;
    }
    // The sign is tested before the cast to an unsigned size. With 3 variants, 0 to 2 are
    // accepted.
    if (TableData.TableTextureID < 0 || static_cast<size_t>(TableData.TableTextureID) >= it->TableData.size()) {
      LogData::LogWarning("[GameManager] Invalid TableTextureID: " + std::to_string(TableData.TableTextureID) +
                          ". Out of bounds.");
      return nullptr;
    }
    LogData::Log("[GameManager] Table sprite found for TableID: " + std::to_string(TableData.TableID) +
                 ", TableTextureID: " + std::to_string(TableData.TableTextureID));
    return &it->TableData[static_cast<size_t>(TableData.TableTextureID)];
  } catch (const std::exception& e) {
    LogData::LogError(std::string("[GameManager] Error retrieving table sprite: ") + e.what());
    return nullptr;
  }
}

}  // namespace LevelHandle
