#pragma once
// One trick-shot level as authored: table and features, object balls, the cue ball's start, how
// the balls are placed and the star scores. Read-only during play. Stored as JSON in
// assets/levels (see LevelLibrary); absent keys keep the defaults below.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace LevelHandle {

enum class LevelMode : std::int32_t {
  NormalMode = 0,
  LuckyShotMode = 1,
  CoinBonusMode = 2,
  HighlightPocketsGameMode = 3,
  IsOneBallGame = 4,
  IsTimeMode = 5,
};
enum class TableMode : std::int32_t {
  None = 0,
  Portle = 1,
  Spike = 2,
  MovablePocket = 3,
  Wind = 4,
  Magnet = 5,
  WallObstacle = 6
};
enum class BallType : std::int32_t { NormalBall = 0, FreezeBall = 1, ObstacleBall = 2 };
enum class BallTextureType : std::int32_t { RandomTexture = 0, StaticTexture = 1 };
enum class PositionType : std::int32_t { Random = 0, Static = 1 };

struct WallObstacle {
  WallObstacle() = default;
  WallObstacle(int id, float px, float py, float pz, float rx, float ry, float rz)
      : ObstacleID(id), Position(px, py, pz), Rotation(rx, ry, rz) {}
  std::int32_t ObstacleID = 0;
  engine::Vector3 Position;  // local, under the table's wall-obstacle parent
  engine::Vector3 Rotation;  // Euler degrees, world
};

struct TableData {
  std::int32_t TableID = 0;         // table template index, and key of the table's sprites
  std::int32_t TableTextureID = 0;  // sprite variant of that table
  std::vector<TableMode> ActiveModes;
  std::int32_t MovablePocketIndex = 0;
  std::vector<WallObstacle> ObstacleData;
  bool Has(TableMode mode) const;
};

struct TableBall {
  BallType ballType = BallType::NormalBall;
  BallTextureType textureType = BallTextureType::RandomTexture;
  std::int32_t BallHitCounter = 0;  // 0..3: block hits needed, 0 = no block
  std::int32_t TextureID = 0;
  bool IsObstacleBall() const { return ballType == BallType::ObstacleBall; }
};

struct TableBallData {
  std::int32_t BallTextureIndex = 0;  // 0: striped set first, otherwise solid set first
  std::vector<TableBall> Balls;
  int Count() const { return static_cast<int>(Balls.size()); }
  const std::vector<TableBall>& GetBallData() const { return Balls; }
};

struct CueBallData {
  engine::Vector3 Position;  // x and y on the table
  bool IsRotationFixed = false;
  engine::Vector3 Rotation;  // Euler degrees of the cue's first aim, when fixed
};

struct BallPositionData {
  PositionType positionType = PositionType::Static;
  std::vector<engine::Vector3> FixedPosition;  // x and y on the table
};

struct ScoreData {
  float OneStarScore = 0;
  float TwoStarScore = 0;
  float ThreeStarScore = 0;
};

// A table picture set: cloth, border and pocket holes, each a catalogue sprite with a tint.
struct Tables {
  std::string Table = "TableCloth";
  std::string TableBorder = "Wood";
  std::string TableHole = "Pocket";
  engine::Color TableColor{0.13f, 0.52f, 0.30f, 1};
  engine::Color BorderColor{0.45f, 0.27f, 0.13f, 1};
  engine::Color HoleColor = engine::Color::white();
};
struct TableSprite {
  std::int32_t TableIndex = 0;
  std::vector<Tables> TableData;
};

class LevelData {
 public:
  std::int32_t LevelIndex = 0;  // 1-based, for logs
  LevelHandle::LevelMode LevelMode = LevelHandle::LevelMode::NormalMode;
  std::int32_t Moves = 0;
  LevelHandle::TableData TableData;
  TableBallData BallData;
  CueBallData WhiteBall;
  BallPositionData PositionData;
  LevelHandle::ScoreData ScoreData;

  bool IsNormalMode() const { return LevelMode == LevelHandle::LevelMode::NormalMode; }
  bool IsLuckyShotMode() const { return LevelMode == LevelHandle::LevelMode::LuckyShotMode; }
  bool IsCoinBonusMode() const { return LevelMode == LevelHandle::LevelMode::CoinBonusMode; }
  bool IsHighlightPocketsMode() const { return LevelMode == LevelHandle::LevelMode::HighlightPocketsGameMode; }
  bool IsOneBallGame() const { return LevelMode == LevelHandle::LevelMode::IsOneBallGame; }
  bool IsObstacleBallPresent() const;
  // Every ball of the level, obstacle balls included (logged).
  int TotalBall() const;
  // Balls that are not obstacle balls.
  int TargetBallCount() const;
  // The balls the star thresholds count: every ball of the list, except in the modes whose first
  // turn decides the level (lucky shot, coin bonus, highlighted pocket, time), where an obstacle
  // ball can never be worked around with spare moves and only the target balls count.
  int StarBallCount() const;
  // The picture set of this level's table and texture number, or null (logged).
  const Tables* GetTableSprite() const;

  // The table picture catalogue; the table library fills it when the tables are loaded.
  static inline std::function<const std::vector<TableSprite>*()> GetSprites;
};

}  // namespace LevelHandle
