/*
 * Connects the turn flow to the cue, the power control and the play record. The queries read flags
 * straight from the cue, and the commands do nothing when their target is absent.
 */
#include "src/levelgame/flow/TurnFlowLinks.h"

#include "engine/core/Core.h"
#include "src/levelgame/flow/LevelFlowHooks.h"
#include "src/levelgame/table/Kelvra_CueController.h"
#include "src/levelgame/table/Kelvra_PowerHandle.h"

namespace {
// The engine is checked before the cue is looked up, so callers get null in both cases and need a
// single test.
Kelvra_CueController* Cue() { return engine::Engine::TryCurrent() ? Kelvra_CueController::Instance() : nullptr; }
}  // namespace

bool TurnFlowLinks::IsShotSent() {
  auto* cue = Cue();
  // Answering true without a cue keeps a turn from waiting for a shot that no cue can send.
  return !cue || cue->_isdatasent;
}

bool TurnFlowLinks::IsServiceStarted() {
  auto* cue = Cue();
  return !cue || cue->_isservicestart;
}

bool TurnFlowLinks::CueCanShowControls() {
  auto* cue = Cue();
  return !cue || cue->_iscanshowcontroller;
}

void TurnFlowLinks::SetShotSent() {
  if (auto* cue = Cue()) cue->_isdatasent = true;
}

void TurnFlowLinks::HideAimLines() {
  if (auto* cue = Cue())
    if (cue->_TargetLines) cue->_TargetLines->SetActive(false);
}

void TurnFlowLinks::HidePowerControl() {
  if (auto* power = Kelvra_PowerHandle::Instance()) power->HideControl(true);
}

void TurnFlowLinks::HideCueControls() {
  if (auto* cue = Cue()) cue->HideAllControllers();
}

void TurnFlowLinks::MarkLevelPlayed() {
  if (LevelFlowHooks::MarkLevelPlayed) LevelFlowHooks::MarkLevelPlayed();
}
