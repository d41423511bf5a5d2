#pragma once
// Calls from the cue, the shot and the balls into parts of the level game built elsewhere: the
// interface's move counter, undo, the tutorial, the spin control, the boosters, the swipe, the
// turn driver's extra operations and the sounds. Each part fills its hooks when it starts; an
// empty hook is skipped (a query answers the value given beside it).
#include <functional>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"

class Kelvra_PositionHandle;

struct ShotHooks {
  // ---- Kelvra_UIHandler ----
  static inline std::function<bool()> IsGameCompleted;  // false
  static inline std::function<float()> MoveCounter;     // 1 (moves left)
  static inline std::function<void(float)> SetMoveCounter;
  static inline std::function<void(float)> SetLastSavedMoveCount;
  static inline std::function<bool()> IsUserOutOfSticks;  // false
  static inline std::function<void(bool)> SetUserOutOfSticks;
  static inline std::function<void(bool)> SetIsWinning;
  static inline std::function<void()> CheckForWin;
  static inline std::function<void()> UpdateMoveText;
  static inline std::function<void()> UpdateBallText;
  static inline std::function<void(int)> UpdateMove;
  static inline std::function<void()> StopSound;
  static inline std::function<void(int)> ResetTimers;
  static inline std::function<bool()> IsEndGamePopupOpen;  // false
  static inline std::function<void(bool)> ShowTutorialPanel;
  static inline std::function<void()> LuckyShotCheckWin;  // Kelvra_LuckyShotHandler::CheckWin

  // ---- Kelvra_PlayingHandler (turn flow) ----
  static inline std::function<const std::vector<engine::Ref<Kelvra_PositionHandle>>*()> SortedBalls;  // none
  static inline std::function<bool()> IsLightingSelected;                                             // false
  static inline std::function<void(bool)> PowerButtonsStatus;
  static inline std::function<void()> CheckClosestBalls;
  static inline std::function<void()> CheckBalls;

  // ---- Kelvra_UndoHandler ----
  static inline std::function<bool()> IsUndoApplying;        // false
  static inline std::function<bool()> IsPathOpenToTracking;  // false
  static inline std::function<void(bool)> CollectData;
  static inline std::function<void()> AddData;
  static inline std::function<void(int layer, int count, bool byPower)> update_pockets_data;
  static inline std::function<void()> FinishUndo;  // is_undo_applying cleared

  // ---- TutorialManager ----
  // tutorialStep: Welcome 0, Drag 1, Aim 2, Shoot 3, Level25 4, Level35 5, BoosterTutorial 6, None 7.
  static inline std::function<int()> TutorialStep;     // 7 (None)
  static inline std::function<bool()> IsRotationLock;  // false
  static inline std::function<void()> PowerControllerShow;
  static inline std::function<void()> ResetAllData;
  static inline std::function<void()> HideShotHand;
  static inline std::function<void()> HideShootScreen;
  static inline std::function<void(int step)> ShowTutorialStep;
  static inline std::function<void()> AimScreen;  // the fine-aim strip's first drag

  // ---- Kelvra_SpinHandle, Kelvra_SliderSequence, OnSwipe ----
  static inline std::function<engine::Vector2()> OffsetSpin;  // zero
  static inline std::function<void()> ResetSpin;
  static inline std::function<bool()> IsStripDragged;  // false
  static inline std::function<void(float z, float stepTime)> StripFollowCue;
  // Swipe: None 0, Up 1, Down 2, Left 3, Right 4, UpLeft 5, UpRight 6, DownLeft 7, DownRight 8.
  // Empty: the cue controller classifies the drag from its touch-down itself.
  static inline std::function<int()> CurrentSwipe;
  static inline std::function<void()> SetAutoAimCuePos;  // empty: the turn-start rotation aims

  // ---- Boosters and lightning ----
  static inline std::function<bool()> IsShufflingActive;   // false
  static inline std::function<void()> AimAssistAnimation;  // Kelvra_LevelHandler, after the aim-length reveal
  // Highlighted-pocket levels: the pocket is not the highlighted one (false), and the wrong pot's list.
  static inline std::function<bool(int easePocketId)> IsHighlightPocketsGameEnable;
  static inline std::function<void(Kelvra_PositionHandle*)> AddWrongBalls;
  static inline std::function<bool()> IsLightningStrikeRunning;  // false
  static inline std::function<void(engine::Vector3)> HitStrike;
  static inline std::function<void()> ShowCueBallHandIcon;
  static inline std::function<void()> HideCueBallHandIcon;
  // The booster panel's button `index` (0..3) made interactable or not.
  static inline std::function<void(int index, bool interactable)> SetBoosterButtonInteractable;

  // ---- Kelvra_AudioManager ----
  // Empty: through the level flow's sound hooks, else straight on the engine's audio.
  static inline std::function<void(std::string_view name, float volume)> PlaySound;
  static inline std::function<bool(std::string_view name)> IsSoundPlaying;

  // Empties every hook.
  static void Reset();

  // The hook's answer, or `fallback` when it is empty.
  template <class R, class... A>
  static R Ask(const std::function<R(A...)>& hook, R fallback, A... args) {
    return hook ? hook(args...) : fallback;
  }
  template <class... A>
  static void Call(const std::function<void(A...)>& hook, A... args) {
    if (hook) hook(args...);
  }
  // Through PlaySound, else straight on the engine's audio.
  static void Play(std::string_view name, float volume = 1);
  static bool IsPlaying(std::string_view name);
  // tutorialStep values read by the shot.
  static constexpr int kShoot = 3, kAim = 2, kLevel25 = 4, kLevel35 = 5, kBoosterTutorial = 6, kNone = 7;
  static int Step() { return Ask(TutorialStep, kNone); }
};
