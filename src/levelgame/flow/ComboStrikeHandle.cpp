/*
 * Pots add to a per-turn count and to the strike total kept in the score manager's progression.
 * The playing handler's turn-complete event then judges the per-turn count, breaks the streak if
 * it is zero, and clears the count for the next turn. A break can switch input off and start a
 * coroutine that hands over to the undo tutorial and switches input on again.
 */
#include "src/levelgame/flow/ComboStrikeHandle.h"

#include <string>

#include "src/common/InputController.h"
#include "src/common/LogData.h"
#include "src/levelgame/flow/Kelvra_PlayingHandler.h"
#include "src/levelgame/flow/LevelFlowHooks.h"
#include "src/levelgame/flow/ScoreManager.h"
#include "src/levelgame/flow/TurnFlowLinks.h"
#include "src/playerdata/ServerDataExtension.h"

namespace {

bool TargetsRemain() {
  auto* driver = Kelvra_PlayingHandler::Instance();
  return driver && !driver->RemainingBalls.empty();
}

// Without an input controller this does nothing.
void SetInput(bool on) {
  if (auto* input = InputController::Instance()) on ? input->EnableInput() : input->DisableInput();
}

}  // namespace

// The first handler to wake stays the instance; OnEnable checks this before subscribing.
void ComboStrikeHandle::Awake() {
  if (!instance_) instance_ = this;
}

void ComboStrikeHandle::OnDestroy() {
  if (instance_.get() == this) instance_.reset();
}

void ComboStrikeHandle::OnEnable() {
  // One streak a scene: a second handler stays out of the turn's end.
  if (Instance() != this) return;
  Kelvra_PlayingHandler::OnTurnComplete.Subscribe(this, [this] { CheckSequence(); });
}

void ComboStrikeHandle::OnDisable() { Kelvra_PlayingHandler::OnTurnComplete.Unsubscribe(this); }

// The per-turn count grows even without a score manager, so the turn still counts as one with a
// pot. Strikes is raised before the streak score is calculated, because the new total is what gets
// passed: 2 strikes and Count 1 pass 3.
void ComboStrikeHandle::UpdateSequenceBallPocketCount(int Count) {
  ScoreManager* score = ScoreManager::Instance();
  const int before = score ? score->playerProgression.Strikes : 0;
  LogData::Log("strike status : strike count  " + std::to_string(before));
  PocketCount += Count;
  if (!score) return;
  score->playerProgression.Strikes += Count;
  score->CalculateStreakScore(score->playerProgression.Strikes);
}

void ComboStrikeHandle::CheckSequence() {
  if (PocketCount <= 0)
    ResetSequence();
  else
    LogData::Log("Ball Pocket Count : " + std::to_string(PocketCount));
  // Cleared only after the check above; a count carried over would let the next turn pass without
  // a pot.
  PocketCount = 0;
  if (auto* driver = Kelvra_PlayingHandler::Instance()) driver->ResetShotsData();
}

void ComboStrikeHandle::ResetSequence() {
  LogData::Log("strike status : break strike");
  if (ScoreManager* score = ScoreManager::Instance()) score->playerProgression.Strikes = 0;
  if (CanStartUndoTutorial()) {
    // Input stays off while the coroutine waits for the cue, so no shot can start in between.
    SetInput(false);
    StartCoroutine(PlayUndoTutorial());
  }
}

bool ComboStrikeHandle::CanStartUndoTutorial() {
  if (ServerDataExtension::IsUndoTutorialComplete() || !TargetsRemain()) return false;
  // Level 1 hides the booster panel and runs the main tutorial: a booster tutorial there would
  // block the table with nothing to tap.
  if (!ServerDataExtension::IsTutorialComplete()) return false;
  // An unset hook counts as a hidden panel.
  return LevelFlowHooks::IsBoosterPanelShown && LevelFlowHooks::IsBoosterPanelShown();
}

engine::Routine ComboStrikeHandle::PlayUndoTutorial() {
  while (!TurnFlowLinks::CueCanShowControls()) co_await engine::NextFrame{};
  // Checked again because the wait can span many frames, in which the targets or the panel may
  // have changed. Input is switched on below whatever the answer.
  if (CanStartUndoTutorial())
    if (auto* driver = Kelvra_PlayingHandler::Instance()) driver->SetPowerUpTutorial(PowerUpType::Undo);
  SetInput(true);
}
