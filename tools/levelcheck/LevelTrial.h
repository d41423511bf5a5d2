#pragma once
// One headless run of a shipped level: a fresh engine, a player at that level, the "game" scene,
// and a list of shots replayed in order. Runs with the same shots are identical, so a shot can be
// tried by replaying the shots chosen so far and then the candidate.
#include <memory>
#include <vector>

#include "src/levelgame/flow/LevelAutoPlayer.h"

struct LevelTrialResult {
  bool loaded = false;
  LevelAutoPlayer::State state;            // after the last shot
  std::vector<LevelAutoPlayer::State> turns;
  std::vector<engine::Vector3> candidates;  // aim points of the auto-aim after the last shot
  engine::Vector3 cueBall;                  // after the last shot
  std::vector<engine::Vector3> targets;     // target balls still in play
  std::vector<engine::Vector3> pockets;     // pocket points (between mouth and centre) of open pockets
  int moves = 0;                            // the level's moves
  double simSeconds = 0;                    // game time run
};

struct LevelTrialOptions {
  float frameTime = 1.0f / 30;  // real seconds a frame: 8 physics steps at the level's time scale
  int frameBudget = 6000;   // per wait
};

class LevelTrial {
 public:
  // The level of this number (from 1) with these shots.
  static LevelTrialResult Run(int level, const std::vector<LevelAutoPlayer::Shot>& shots,
                              const LevelTrialOptions& options = {});
  // Session-wide set-up (data folder, settings store, level library); false when the assets are missing.
  static bool Prepare(const std::string& assetsRoot);
  static void Finish();
};
