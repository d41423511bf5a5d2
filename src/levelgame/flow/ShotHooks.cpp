/*
 * Clears the shared hook set and plays the shot's sounds. The hooks are static, so one set serves
 * the whole program and keeps its targets until they are overwritten or Reset empties them. Play
 * tries its own sound hook, then the level flow's hooks, then the engine's audio, and stops at the
 * first one present.
 */
#include "src/levelgame/flow/ShotHooks.h"

#include <string>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "src/levelgame/flow/LevelFlowHooks.h"

// The list is written out by hand, so a hook added to the header needs its own line here. Without
// it, a callable left over from an earlier scene would survive the reset along with whatever it
// captured.
void ShotHooks::Reset() {
  IsGameCompleted = nullptr;
  MoveCounter = nullptr;
  SetMoveCounter = nullptr;
  SetLastSavedMoveCount = nullptr;
  IsUserOutOfSticks = nullptr;
  SetUserOutOfSticks = nullptr;
  SetIsWinning = nullptr;
  CheckForWin = nullptr;
  UpdateMoveText = nullptr;
  UpdateBallText = nullptr;
  UpdateMove = nullptr;
  StopSound = nullptr;
  ResetTimers = nullptr;
  IsEndGamePopupOpen = nullptr;
  ShowTutorialPanel = nullptr;
  LuckyShotCheckWin = nullptr;
  SortedBalls = nullptr;
  IsLightingSelected = nullptr;
  PowerButtonsStatus = nullptr;
  CheckClosestBalls = nullptr;
  CheckBalls = nullptr;
  IsUndoApplying = nullptr;
  IsPathOpenToTracking = nullptr;
  CollectData = nullptr;
  AddData = nullptr;
  update_pockets_data = nullptr;
  FinishUndo = nullptr;
  TutorialStep = nullptr;
  IsRotationLock = nullptr;
  PowerControllerShow = nullptr;
  ResetAllData = nullptr;
  HideShotHand = nullptr;
  HideShootScreen = nullptr;
  ShowTutorialStep = nullptr;
  AimScreen = nullptr;
  OffsetSpin = nullptr;
  ResetSpin = nullptr;
  IsStripDragged = nullptr;
  StripFollowCue = nullptr;
  CurrentSwipe = nullptr;
  SetAutoAimCuePos = nullptr;
  IsShufflingActive = nullptr;
  AimAssistAnimation = nullptr;
  IsHighlightPocketsGameEnable = nullptr;
  AddWrongBalls = nullptr;
  IsLightningStrikeRunning = nullptr;
  HitStrike = nullptr;
  ShowCueBallHandIcon = nullptr;
  HideCueBallHandIcon = nullptr;
  SetBoosterButtonInteractable = nullptr;
  PlaySound = nullptr;
  IsSoundPlaying = nullptr;
}

void ShotHooks::Play(std::string_view name, float volume) {
  if (PlaySound) {
    PlaySound(name, volume);
    return;
  }
  // This hook takes no volume, so the volume is set by name before the sound starts.
  if (LevelFlowHooks::PlaySound) {
    if (LevelFlowHooks::SetVolume) LevelFlowHooks::SetVolume(name, volume);
    LevelFlowHooks::PlaySound(name);
    return;
  }
  // Without a running engine the call ends silently.
  if (!engine::Engine::TryCurrent()) return;
  auto& audio = engine::AudioSystem::Get();
  // A name with no clip plays nothing and reports nothing.
  if (const engine::AudioClip* clip = audio.FindClip(name)) audio.StartVoice(*clip, volume, 1, false);
}

// Only the hook is asked. With it empty the answer is false even for a sound that Play started
// through one of its fallbacks.
bool ShotHooks::IsPlaying(std::string_view name) { return IsSoundPlaying ? IsSoundPlaying(name) : false; }
