/*
 * Opens the spin panel on a press, provided that the controller, the spin handle and the game
 * state all allow it. Opening resets the spin, marks it on the cue controller through _isspinsaw,
 * starts the two fades and swaps input from the canvases to the panel's collider. That mark also
 * stops DragRotation from turning the cue.
 */
#include "src/levelgame/table/Kelvra_CueSpinner.h"

#include "engine/anim/Animator.h"
#include "engine/physics/BoxCollider.h"
#include "engine/ui/GraphicRaycaster.h"
#include "src/levelgame/flow/ShotHooks.h"
#include "src/levelgame/table/Kelvra_CueController.h"
#include "src/levelgame/table/Kelvra_PowerHandle.h"
#include "src/levelgame/table/Kelvra_SpinHandle.h"

void Kelvra_CueSpinner::Start() {
  if (bigCueSpin) anim = bigCueSpin->GetComponent<engine::Animator>();
  if (blackRect) anim2 = blackRect->GetComponent<engine::Animator>();
}

void Kelvra_CueSpinner::setraycaster(bool enable) {
  if (canvas_raycaster) canvas_raycaster->SetEnabled(enable);
  if (canvas_slider_raycaster) canvas_slider_raycaster->SetEnabled(enable);
}

void Kelvra_CueSpinner::OnPointerDown(engine::PointerEventData&) { Open(); }

void Kelvra_CueSpinner::Open() {
  auto* cue = Kelvra_CueController::Instance();
  auto* spin = Kelvra_SpinHandle::Instance();
  auto* power = Kelvra_PowerHandle::Instance();
  int step = ShotHooks::Step();
  if (!cue || !spin || Kelvra_CueController::IsPointerOverUIObject() || step == ShotHooks::kLevel25 ||
      step == ShotHooks::kLevel35 || step == ShotHooks::kBoosterTutorial || cue->_isspinsaw ||
      ShotHooks::Ask(ShotHooks::IsGameCompleted, false) || ShotHooks::Ask(ShotHooks::IsShufflingActive, false) ||
      ShotHooks::Ask(ShotHooks::IsLightningStrikeRunning, false) ||
      ShotHooks::Ask(ShotHooks::IsLightingSelected, false) || ShotHooks::Ask(ShotHooks::IsUndoApplying, false) ||
      (power && power->isShortTacking) || cue->_isstartedshoot || cue->_isturncomplete)
    return;
  // The old spin is cleared before the panel shows, and _isspinsaw then makes a second press
  // return early until it is cleared elsewhere.
  spin->ResetData();
  cue->_isspinsaw = true;
  if (anim) anim->Play("CueSpinFade");
  if (anim2) anim2->Play("ChangeAlpha");
  if (spin->rectCollider) spin->rectCollider->SetEnabled(true);
  // The canvases stop taking touches while the panel is open; setraycaster(true) gives them back.
  setraycaster(false);
}
