/*
 * Turns a sideways drag on the strip into a fine change of the cue's angle. The press stores the
 * starting angle and pointer position, Update works out the strip's offset and the sound, and
 * LateUpdate sets the cue from these values.
 */
#include "src/poolgame/Pool_SliderSequence.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioSource.h"
#include "engine/render/Screen.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/RectTransform.h"
#include "src/common/StaticData.h"
#include "src/poolgame/Pool_CueController.h"
#include "src/poolgame/Pool_GameManager.h"
#include "src/ui/UiBuild.h"

namespace {
// Canvas units per screen pixel (the canvas is 1080 wide).
float CanvasScale() {
  const int w = engine::Screen::width();
  // On a screen 540 pixels wide one pixel is 2 units; a width of 0 falls back to 1.
  return w > 0 ? 1080.0f / static_cast<float>(w) : 1.0f;
}
}  // namespace

void Pool_SliderSequence::OnPointerDown(engine::PointerEventData& e) {
  auto* cue = Pool_CueController::Instance();
  if (!cue || !Pool_GameManager::Instance().IsPersonTurn()) return;
  pressed_ = true;
  pressX_ = lastX_ = e.position.x;
  store_rotation_eularangles = cue->CueAngle();
  current_move_anchored_position = 0;
}

void Pool_SliderSequence::Update() {
  if (!pressed_) return;
  auto* cue = Pool_CueController::Instance();
  const float x = engine::Input::mousePosition().x;
  const bool blocked = !cue || cue->_isspinsaw || cue->_isdisplaytouch || cue->_isballmoving || cue->_isdatasent;
  if (!engine::Input::GetMouseButton() || blocked) {
    // Clearing IsMouseDrag also stops LateUpdate from writing the angle.
    pressed_ = IsMouseDrag = IsDraggingUsingSlider = false;
    if (audioSource) audioSource->volume = 0;
    return;
  }
  const float movement = (x - lastX_) * CanvasScale();
  lastX_ = x;
  // The drag begins only when the pointer has moved, so a mere tap leaves the cue alone.
  if (!IsMouseDrag && x != pressX_) {
    IsMouseDrag = IsDraggingUsingSlider = true;
    if (cue->_CueHandle) engine::Tweens::Kill(cue->_CueHandle.get());
  }
  current_move_anchored_position = (x - pressX_) * CanvasScale();
  if (content) UiBuild::Rect(&content->gameObject()).SetAnchoredPosition({current_move_anchored_position, 0});
  if (audioSource) {
    if (IsMouseDrag && movement != 0 && StaticData::IsSoundActive()) {
      audioSource->volume = 0.5f;
      // Faster movement raises the pitch, up to 1.75: 0.4 units in a frame give 1.15.
      audioSource->pitch = std::min(std::fabs(movement), 1.0f) + 0.75f;
      if (!audioSource->isPlaying()) audioSource->Play();
    } else {
      audioSource->volume = 0;
    }
  }
}

void Pool_SliderSequence::LateUpdate() {
  if (!IsMouseDrag) return;
  if (auto* cue = Pool_CueController::Instance())
    cue->SetCueAngle(store_rotation_eularangles + current_move_anchored_position / kUnitsPerDegree);
}
