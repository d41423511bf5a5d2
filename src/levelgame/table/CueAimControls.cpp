/*
 * Assembles the aiming controls and links them to each other. The spin selector and the strip are
 * built first, because the spin button created last takes its references from them. The level's
 * canvas is looked up by name and created when none is found.
 */
#include "src/levelgame/table/CueAimControls.h"

#include "engine/anim/Animator.h"
#include "engine/core/Core.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiObjects.h"
#include "src/levelgame/table/Kelvra_CueController.h"
#include "src/levelgame/table/Kelvra_CueSpinner.h"
#include "src/levelgame/table/Kelvra_Rotator.h"
#include "src/levelgame/table/Kelvra_SliderSequence.h"
#include "src/levelgame/table/Kelvra_SpinHandle.h"
#include "src/levelgame/table/OnSwipe.h"
#include "src/ui/UiBuild.h"

void CueAimControls::Build() {
  Kelvra_SpinHandle* spin = Kelvra_SpinHandle::Build();
  Kelvra_SliderSequence* strip = Kelvra_SliderSequence::Build();
  engine::GameObject::Create("OnSwipe")->AddComponent<OnSwipe>();
  auto* cue = Kelvra_CueController::Instance();
  // The touch handling sits on the cue controller's rotator object, so that controller must
  // already exist; otherwise this step is skipped.
  if (cue && cue->_CueRotator) cue->_CueRotator->AddComponent<Kelvra_Rotator>();

  // The spin button: bottom right of the level's interface beside the booster panel, a small cue ball
  // with the spin dot's place.
  engine::Canvas* main = nullptr;
  for (auto* c : engine::FindObjectsOfType<engine::Canvas>())
    if (c->gameObject().name() == "LevelCanvas") main = c;
  if (!main) main = engine::CreateCanvas("LevelCanvas", 10);
  engine::GameObject* button = UiBuild::Node(main->transform(), "CueSpin", {-70, 95}, {120, 120});
  engine::RectTransform& rect = UiBuild::Rect(button);
  // Both anchors sit on the parent's bottom-right corner (x 1, y 0), so the button keeps its place
  // by that corner at any canvas size.
  rect.SetAnchorMin({1, 0});
  rect.SetAnchorMax({1, 0});
  auto* image = button->AddComponent<engine::Image>();
  UiBuild::Icon(button->transform(), "Ball", "Circle", {0, 0}, {104, 104}, {0.96f, 0.96f, 0.93f, 1});
  UiBuild::Icon(button->transform(), "Dot", "Circle", {0, 0}, {22, 22}, {0.9f, 0.15f, 0.15f, 1});
  image->color = {0, 0, 0, 0.35f};
  // The faint backing image is the touch target, so the whole 120 by 120 square responds and not
  // just the ball drawn on it.
  image->raycastTarget = true;
  auto* spinner = button->AddComponent<Kelvra_CueSpinner>();
  spinner->bigCueSpin = spin->CueBallSpinAnimator ? &spin->CueBallSpinAnimator->gameObject() : nullptr;
  spinner->blackRect = spin->blackRect;
  spinner->canvas_raycaster = main->GetComponent<engine::GraphicRaycaster>();
  // Without a strip or its canvas the spinner's strip raycaster is simply left unset.
  if (strip && strip->sliderCanvas)
    spinner->canvas_slider_raycaster = strip->sliderCanvas->GetComponent<engine::GraphicRaycaster>();
  // The link runs both ways: the spinner holds the selector's objects, and the selector holds the
  // spinner.
  spin->icon_cuespin = spinner;
}
