#pragma once
// Headless shots on the shipped "game" scene for shotprobe and the shot-feel tests: a fresh engine
// per run, a player at a given level (a shipped one, or a one-off layout on a shipped table), and
// either one shot through the power stick's force and the real strike, or a timeline of pointer
// input played at a chosen frame rate.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Core.h"

namespace shotprobe {

// Session-wide set-up (data folder, settings store, level library); false without assets.
bool Prepare(const std::string& assetsRoot);
void Finish();

// Path length (table units) of a lone cue ball struck straight up the table with `pull` of the
// stick, until it rests or drops.
float LoneCueBallDistance(int table, float pull);
// Path length of an object ball 0.6 units ahead of the cue ball, struck full and straight.
float ObjectBallDistance(int table, float pull);

// One play of a shipped level from a fixed timeline of pointer input.
struct FrameRun {
  int fps = 0;
  bool loaded = false;
  int potted = 0;
  int score = 0;
  int movesLeft = 0;
  bool won = false;
  bool decided = false;
  engine::Vector3 cue;
  bool cueOnTable = true;
  std::vector<bool> ballPotted;        // per spawned object ball
  std::vector<engine::Vector3> balls;  // per spawned object ball, where it ended
  float tableLength = 8;
};
FrameRun PlayTimeline(int level, int fps);

// A shipped level laid out and ready for its first shot, for benchmarks: the caller runs frames.
class LevelTable {
 public:
  // `beforeLoad` runs once the session's objects exist, before the scene loads (for objects the
  // caller wants to outlive it).
  LevelTable(int level, float frameTime, const std::function<void()>& beforeLoad = {});
  ~LevelTable();
  LevelTable(const LevelTable&) = delete;
  LevelTable& operator=(const LevelTable&) = delete;

  bool ready() const { return ready_; }
  // The stroke as the power stick hands it over: the cue turned towards `target`, struck with
  // `force` in the next physics step.
  void Strike(engine::Vector3 target, float force);
  void Frame();
  // Every ball on the table at rest (potted balls are off it).
  bool AllAtRest() const;
  // Where the first target ball stands.
  engine::Vector3 FirstTarget() const;
  engine::Engine& engine();

 private:
  struct State;
  std::unique_ptr<State> state_;
  bool ready_ = false;
};
// What differs between two plays (potted balls, score, positions beyond 0.5 % of the table's
// length); empty when they agree.
std::string Compare(const FrameRun& a, const FrameRun& b);

}  // namespace shotprobe
