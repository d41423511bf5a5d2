#pragma once
// The level's counters and its result: moves left, balls potted, the win (moves turned into
// points, the level advanced, the win popup) and the loss (the extra-shots offer or the
// out-of-shots popup).
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Core.h"
#include "src/common/SingletonBehaviour.h"

namespace engine {
class Text;
}
class TournamentScoreUpdate;

class Kelvra_UIHandler : public SingletonBehaviour<Kelvra_UIHandler> {
 public:
  // Move conversion at a win, seconds.
  static constexpr float kConversionStart = 0.5f;   // real time
  static constexpr float kMoveStep = 0.175f;        // real time between converted moves
  static constexpr float kScoreDelay = 0.75f;       // unscaled, after each move
  static constexpr float kBallLeftDelay = 1.2f;     // unscaled, after each move
  static constexpr float kWinDelay = 1.5f;          // unscaled, after the last move
  static constexpr float kStarWaitLimit = 6.0f;     // real time the win waits for the stars at most
  static constexpr float kPotWinDelay = 0.1f;       // game time from the last pot to the win

  engine::Ref<engine::GameObject> MainPanel;  // with an animator
  engine::Ref<engine::GameObject> LevelWinPanel;
  engine::Ref<engine::GameObject> tutorialPanel;
  engine::Ref<engine::Text> MoveCountText;
  int TotalMoves = 0;
  int TotalPowers = 0;
  float MoveCounter = 0;  // moves left
  float last_saved_move_count = 0;
  engine::Ref<engine::Text> BallRemainingText;
  bool IsGameCompleted = false;
  bool IsPlayerWon = false;
  bool IsCreatedResult = false;
  bool IsWinning = false;
  bool is_user_out_of_sticks = false;
  // Set by the win popup's replay: the next level load plays the level just won. The load takes
  // it (TakeGameRestart), so it never outlives the load it was meant for.
  static inline bool isGameRestart = false;
  static bool TakeGameRestart();

  void UpdateBallText();
  void UpdateMoveText();
  void DecreaseMoveTextForAnimation(float shown);
  // Adds i moves (a potted cue ball: -1); no effect once the level is complete.
  void UpdateMove(int i);
  // Decides the level once: a win when IsWinning, otherwise a loss.
  void CheckForWin();
  void OnPlayerLose();
  void OnPlayerWon();
  // The player ends the level from the out-of-shots popup.
  void OnPlayerFail();
  // Extra shots bought or earned: the level goes on.
  void AddExtraMove(int n);
  // Sends the level's stars while a tournament runs; `callback` gets whether it was sent and taken.
  void ScoreUpdateRequestForTournament(std::function<void(bool)> callback);
  void stopSound();
  void resetTimers(int t);

  // The level's result has been shown: the win popup asked for, or the loss's offer opened.
  bool HasShownResult() const { return resultShown_; }

  // The current level number as at least two digits ("07").
  static std::string LevelText();

  Kelvra_UIHandler();
  ~Kelvra_UIHandler() override;
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  void Start() override;
  void Update() override;

 private:
  engine::Routine MoveConversion();
  void InstallHooks();
  void ClearHooks();
  bool IsReplayLevel() const;
  bool AllTargetsPotted() const;
  void ShowResultPopup();

  std::unique_ptr<TournamentScoreUpdate> tournament_;
  bool resultShown_ = false;
};
