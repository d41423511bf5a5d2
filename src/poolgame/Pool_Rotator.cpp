/*
 * Lets the person turn the cue by dragging a ring that follows the cue ball. Update first moves
 * the ring, then decides whether input is allowed, then starts, continues or ends a hold. Without
 * a hold the angle is copied from the cue; during one it is written to the cue.
 */
#include "src/poolgame/Pool_Rotator.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/EventSystem.h"
#include "src/poolgame/Pool_CueController.h"
#include "src/poolgame/Pool_GameHandler.h"
#include "src/poolgame/Pool_GameManager.h"
#include "src/poolgame/Pool_SliderSequence.h"
#include "src/poolgame/Pool_UIHandler.h"

using engine::Vector3;

namespace {
engine::Ref<Pool_Rotator> g_instance;
constexpr float kDegrees = 57.29578f;

// The result lies between -180 and 180 degrees; a point straight above the centre gives 90.
float PointerAngle(Vector3 centre, Vector3 point) {
  return std::atan2(point.y - centre.y, point.x - centre.x) * kDegrees;
}
}  // namespace

Pool_Rotator* Pool_Rotator::Instance() {
  if (!g_instance) g_instance = engine::FindObjectOfType<Pool_Rotator>(true);
  return g_instance.get();
}

void Pool_Rotator::Awake() { g_instance = this; }

void Pool_Rotator::OnDestroy() {
  if (g_instance.get() == this) g_instance.reset();
}

bool Pool_Rotator::Contains(Vector3 point) const {
  if (is_stick_rotate_movement_not_activated) return false;
  const Vector3 c = transform().position();
  // Squared distances avoid a root: a point 0.6 away gives 0.36, inside the default limits 0.2025
  // and 0.9025.
  const float dx = point.x - c.x, dy = point.y - c.y, d2 = dx * dx + dy * dy;
  return d2 >= innerRadius * innerRadius && d2 <= outerRadius * outerRadius;
}

void Pool_Rotator::CopyCue() {
  if (auto* cue = Pool_CueController::Instance()) angle = cue->CueAngle();
  transform().SetEulerAngles({0, 0, angle});
}

void Pool_Rotator::Update() {
  auto* cue = Pool_CueController::Instance();
  if (!cue) return;
  const Vector3 ball = cue->transform().position();
  transform().SetPosition({ball.x, ball.y, transform().position().z});
  if (!slider_) slider_ = engine::FindObjectOfType<Pool_SliderSequence>();
  Pool_SliderSequence* slider = slider_.get();
  auto* handler = Pool_GameHandler::Instance();
  auto* ui = Pool_UIHandler::Instance();
  const bool busy = cue->_isballmoving || cue->_iswhiteballmoving || cue->_isshouldnot || cue->_isdatasent ||
                    (slider && slider->IsMouseDrag) || (handler && handler->_IsGameCompleted);
  if (busy || is_stick_rotate_movement_not_activated || !Pool_GameManager::Instance().IsPersonTurn() ||
      (ui && ui->PanelOpen())) {
    // Dropping the hold means that a fresh press is needed once the block ends.
    held = false;
    CopyCue();
    return;
  }
  _screenposition = engine::Input::mousePosition();
  Vector3 point;
  const bool havePoint = cue->TablePoint(_screenposition, point);
  if (engine::Input::GetMouseButtonDown()) {
    held = havePoint && !engine::IsPointerOverGameObject() && Contains(point);
    if (held) {
      angle = cue->CueAngle();
      // The offset stops the cue from jumping at the press: cue at 30 and pointer at 50 give -20,
      // so moving the pointer to 60 aims for 40.
      angleOffset = angle - PointerAngle(ball, point);
    }
  }
  if (!engine::Input::GetMouseButton() || !havePoint || !Contains(point)) held = false;
  if (!held) {
    CopyCue();
    return;
  }
  const float target = PointerAngle(ball, point) + angleOffset;
  const float fraction = std::min(1.0f, Speed * engine::Time::deltaTime());
  // The remainder picks the shorter way round: from 170 to -170 it is 20, not -340. With Speed 12
  // and a frame of 1/60 s the fraction is 0.2, a turn of 4 degrees.
  angle += std::remainder(target - angle, 360.0f) * fraction;
  transform().SetEulerAngles({0, 0, angle});
  cue->SetCueAngle(angle);
}
