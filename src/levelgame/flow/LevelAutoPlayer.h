#pragma once
// Plays a level of the "game" scene by itself, for headless checks: loads the scene, waits until
// the cue may strike, aims and strikes with a given force (as the power stick would), and reports
// how the turn ended. It drives the current engine through the frame function it is given.
#include <functional>
#include <vector>

#include "engine/core/Core.h"

class LevelAutoPlayer {
 public:
  // The cue ball sent towards `target` (table plane) with the stick's force (2 soft .. 20 full).
  struct Shot {
    engine::Vector3 target;
    float force = 10;
    bool lightning = false;  // a lightning strike at `target` instead of a shot (spends no move)
    bool inHand = false;     // the cue ball in hand moved to `place` first (table plane)
    engine::Vector3 place;
    bool longer = false;  // the longer aim line booster taken for this shot
  };
  struct State {
    bool ready = false;      // a shot may be played now
    bool decided = false;    // the level's result has been shown
    bool won = false;
    int potted = 0;          // target balls potted
    int targets = 0;
    bool cuePotted = false;  // during the last shot
    float movesLeft = 0;
    int score = 0;
    int stars = 0;
  };

  static constexpr float kCalmSeconds = 0.7f;  // real time the table must stay ready before a shot
  static constexpr int kDragFrames = 40;       // frames a placement drag is held

  explicit LevelAutoPlayer(std::function<void()> frame) : frame_(std::move(frame)) {}

  // Loads `scene` and runs until the first shot may be played (or the budget of frames is spent).
  bool Load(const char* scene, int maxFrames);
  // How a wait for the next shot ends: after the moment of calm a player gets, or already at the
  // first ready frame on which every ball on the table sleeps (for a look at how a shot ends).
  enum class Calm { Full, UntilAsleep };
  // Runs frames until a shot may be played or the level is decided.
  bool WaitReady(int maxFrames, Calm calm = Calm::Full);
  // The aim points of the auto-aim's candidates for the table as it stands, best first.
  std::vector<engine::Vector3> AimCandidates();
  // Plays a shot and runs until the next shot may be played or the level is decided.
  State Play(const Shot& shot, int maxFrames, Calm calm = Calm::Full);
  State Current() const;
  // The lightning strike booster used through its button at `at`; runs until the table is ready.
  State Strike(engine::Vector3 at, int maxFrames, Calm calm = Calm::Full);
  // The cue ball in hand booster used through its button, and the cue ball dragged to `at` as a
  // finger would; false when the booster was refused or the ball could not go there.
  bool PlaceCueBall(engine::Vector3 at, int maxFrames);
  // The longer aim line booster used through its button; runs until its line has been shown.
  // False when it was refused (below its level, none left).
  bool LongerAimLine(int maxFrames);
  // The undo booster used through its button; runs until the table is ready again. False when
  // it was refused (no shot to take back, none left).
  bool Undo(int maxFrames);
  int framesRun() const { return frames_; }

 private:
  bool Ready() const;
  bool AllAsleep() const;
  bool RunUntil(const std::function<bool()>& done, int maxFrames);
  std::function<void()> frame_;
  int frames_ = 0;
  bool cuePotted_ = false;
};
