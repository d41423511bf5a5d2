#pragma once
// Points per unit of each score counter.
//
// The star thresholds of a level with N balls and Moves moves (S = Moves - N spare moves) are
//   one 400 N,   two 1000 N + 250 floor(S / 2) (above it),   three 1000 N + 250 S (at it):
// "1000 a ball, 250 a spare move". The points follow that reading:
// - A pot is worth 1000. A level cleared with no move to spare (two = three = 1000 N) earns
//   three stars, and every cleared level passes the one-star mark.
// - A converted move is worth 260, a little above 250. A clean run (a pot every shot) keeps all
//   S spare moves: 1000 N + 260 S reaches three stars on its own. A win with half the spare moves
//   left scores 1000 N + 130 S: above two (1000 N + 125 S) without any bonus, and 120 S (at least
//   240) below three.
// - The streak step is small, 15: the n-th pot in a row adds 15 (n - 1), a run of n pots
//   7.5 n (n - 1). Even a half-spare win whose misses all came first and whose six pots then
//   came in a row (225) stays under the 240 to three stars; a clean run only adds to its three.
// - Trick shots are worth far more than a streak step (combo 500, multi 400, cushion 400, long 350):
//   one lifts a half-spare win with up to two spare moves to three stars.
// Obstacle balls count in N but are never potted: each costs 1000 against the thresholds, less
// 260 for the move it leaves spare. A level with one obstacle and three spare moves over N
// (Moves = N + 3) gives a clean run of its T target balls 1000 T + 1040 against two at 1000 T + 1250
// and three at 1000 T + 1750: one trick of any kind passes two stars, two tricks reach three.
// With five spare moves over N a clean run passes two on its own and two tricks still reach three.
#include <cstdint>

struct ScoreMultipliers {
  std::int32_t PocketPointsMultiplier = 1000;
  std::int32_t RemainingMovesMultiplier = 260;
  std::int32_t ComboShotPointsMultiplier = 500;
  std::int32_t MultiShotMultiplier = 400;
  std::int32_t CushionShotMultiplier = 400;
  std::int32_t LongShotMultiplier = 350;
  std::int32_t BaseStreakMultiplier = 15;

  bool operator==(const ScoreMultipliers&) const = default;
};
