#pragma once
// Headless runs of a shipped level: a fresh engine at a seed, a player at that level, the "game"
// scene, and shots played one at a time. Runs with the same seed and shots are identical, and a
// session can be copied whole with fork() (see LevelTrial::Fork), so a shot can be tried from the
// table as it stands at the start of a turn.
#include <sys/types.h>

#include <memory>
#include <vector>

#include "src/levelgame/flow/LevelAutoPlayer.h"

namespace engine {
class Engine;
}

struct LevelTrialOptions {
  float frameTime = 1.0f / 60;  // real seconds a frame, as the game runs
  int frameBudget = 6000;       // per wait
  int seed = 1;                 // the engine's random seed (ball placement of a random level)
  bool draw = true;             // false: frames are simulated but not drawn
};

// What the auto-player can see of the table at the start of a turn.
struct LevelView {
  std::vector<engine::Vector3> candidates;  // aim points of the auto-aim, best first
  engine::Vector3 cueBall;
  std::vector<engine::Vector3> targets;  // target balls still in play
  std::vector<engine::Vector3> pockets;  // pocket points (between mouth and centre) of open pockets
  std::vector<engine::Vector3> balls;    // every object ball in play, obstacles too
};

// One level played shot by shot in this process.
class LevelSession {
 public:
  LevelSession(int level, const LevelTrialOptions& options = {});
  ~LevelSession();
  LevelSession(const LevelSession&) = delete;
  LevelSession& operator=(const LevelSession&) = delete;

  bool loaded() const { return loaded_; }
  int moves() const { return moves_; }  // the level's moves
  const LevelAutoPlayer::State& state() const { return state_; }
  double simSeconds() const { return sim_; }  // game time run
  // Plays a shot (or a lightning strike) from the table as it stands and runs to the next turn (or
  // the result); `calm` says when the wait for the next shot ends.
  const LevelAutoPlayer::State& Play(const LevelAutoPlayer::Shot& shot,
                                     LevelAutoPlayer::Calm calm = LevelAutoPlayer::Calm::Full);
  // The undo booster: the last shot taken back (false when refused).
  bool Undo();
  LevelView Look();
  std::vector<engine::Vector3> Targets() const;  // target balls still in play
  engine::Vector3 CueBall() const;

 private:
  std::unique_ptr<engine::Engine> engine_;
  std::unique_ptr<LevelAutoPlayer> player_;
  LevelTrialOptions options_;
  LevelAutoPlayer::State state_;
  bool loaded_ = false;
  int moves_ = 0;
  double sim_ = 0;
};

struct LevelTrialResult {
  bool loaded = false;
  LevelAutoPlayer::State state;  // after the last shot
  std::vector<LevelAutoPlayer::State> turns;
  std::vector<engine::Vector3> candidates;  // aim points of the auto-aim after the last shot
  engine::Vector3 cueBall;                  // after the last shot
  std::vector<engine::Vector3> targets;     // target balls still in play
  std::vector<engine::Vector3> pockets;     // pocket points of open pockets
  int moves = 0;                            // the level's moves
  double simSeconds = 0;                    // game time run
};

class LevelTrial {
 public:
  static constexpr int kStrikes = 3;  // lightning strikes a run may use
  static constexpr int kHands = 3;    // cue balls in hand a run may use
  static constexpr int kUndos = 3;    // undos a replay may use
  static constexpr int kLengths = 3;  // longer aim lines a run may use
  // The level of this number (from 1) with these shots, from a fresh engine.
  static LevelTrialResult Run(int level, const std::vector<LevelAutoPlayer::Shot>& shots,
                              const LevelTrialOptions& options = {});
  // Session-wide set-up (data folder, settings store, level library); false when the assets are missing.
  static bool Prepare(const std::string& assetsRoot);
  static void Finish();
  // fork() with the background file writer idle, so the child can go on alone (it shares the data
  // folder; its writes are its own). Returns as fork() does.
  static pid_t Fork();
};
