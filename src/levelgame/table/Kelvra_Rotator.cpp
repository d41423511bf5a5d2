/*
 * Updates the aiming ring once per frame. Update leaves the ring alone while the interface has the
 * pointer or lighting is being selected, and copies the cue's angle while the cue is busy.
 * Otherwise a press stores the finger's angle offset and a hold eases the ring towards the
 * finger's angle plus that offset. The press branch stands before the hold branch because the hold
 * reads the centre and offset stored there.
 */
#include "src/levelgame/table/Kelvra_Rotator.h"

#include <cmath>

#include "engine/render/Camera.h"
#include "engine/tween/Tweens.h"
#include "src/levelgame/flow/ShotHooks.h"
#include "src/levelgame/table/Kelvra_CueController.h"
#include "src/levelgame/table/Kelvra_PowerHandle.h"

using engine::Vector3;

Kelvra_Rotator* Kelvra_Rotator::Instance() {
  if (!instance_) instance_ = engine::FindObjectOfType<Kelvra_Rotator>(true);
  return instance_.get();
}

void Kelvra_Rotator::Awake() {
  if (!instance_) instance_ = this;
}

void Kelvra_Rotator::OnDestroy() {
  if (instance_.get() == this) instance_.reset();
}

void Kelvra_Rotator::Start() { _camera = engine::Camera::main(); }

bool Kelvra_Rotator::Contains(Vector3 world) const {
  Vector3 c = transform().position();
  float dx = world.x - c.x, dy = world.y - c.y, d2 = dx * dx + dy * dy;
  return d2 >= innerRadius * innerRadius && d2 <= outerRadius * outerRadius;
}

void Kelvra_Rotator::CopyCue() {
  auto* cue = Kelvra_CueController::Instance();
  if (cue && cue->_CueHandle) transform().SetLocalEulerAngles(cue->_CueHandle->transform().localEulerAngles());
}

void Kelvra_Rotator::Update() {
  auto* cue = Kelvra_CueController::Instance();
  if (!cue || Kelvra_CueController::IsPointerOverUIObject() || ShotHooks::Ask(ShotHooks::IsLightingSelected, false))
    return;
  auto* power = Kelvra_PowerHandle::Instance();
  bool tweening = cue->_CueHandle && engine::Tweens::IsTweening(&cue->_CueHandle->transform());
  if (cue->_iswhiteballmoving || cue->_isballmoving || cue->_isstartedshoot || !cue->_isservicestart ||
      (power && (power->isCueTouched() || power->mouseDown)) || ShotHooks::Ask(ShotHooks::IsStripDragged, false) ||
      cue->ismoving || tweening) {
    CopyCue();
    return;
  }
  engine::Camera* cam = _camera ? _camera.get() : engine::Camera::main();
  if (!cam) return;
  engine::Vector2 s = engine::Input::mousePosition();
  Vector3 touch{s.x, s.y, 0};
  Vector3 p = cam->ScreenToWorldPoint(touch);
  if (engine::Input::GetMouseButtonDown() && !is_stick_rotate_movement_not_activated) {
    CopyCue();
    if (Contains(p)) {
      // Both angles are taken in the same frame, about the ring's centre on screen. A right axis
      // at 30 degrees and a finger at 50 store -20, so a finger moved to 70 aims the ring at 50
      // and it doesn't jump at the press.
      _screenposition = cam->WorldToScreenPoint(transform().position());
      vec3c = touch - _screenposition;
      Vector3 right = transform().right();
      angleOffset = (std::atan2(right.y, right.x) - std::atan2(vec3c.y, vec3c.x)) * engine::kRad2Deg;
    }
  }
  if (engine::Input::GetMouseButton() && !is_stick_rotate_movement_not_activated && Contains(p)) {
    vec3 = touch - _screenposition;
    angle = std::atan2(vec3.y, vec3.x) * engine::kRad2Deg;
    engine::Quaternion target = engine::Quaternion::Euler(0, 0, angle + angleOffset);
    // At 60 frames a second the share is 12 / 60 = 0.2 of the remaining turn per frame.
    transform().SetRotation(
        engine::Quaternion::Lerp(transform().rotation(), target, Speed * engine::Time::deltaTime()));
  }
}
