#include "src/poolgame/Pool_SpinHandle.h"

#include "engine/ui/RectTransform.h"
#include "src/poolgame/Pool_CueController.h"
#include "src/poolgame/Pool_GameManager.h"
#include "src/poolgame/Pool_PowerHandle.h"
#include "src/ui/UiBuild.h"

namespace {
engine::Ref<Pool_SpinHandle> g_instance;
}

Pool_SpinHandle* Pool_SpinHandle::Instance() {
  if (!g_instance) g_instance = engine::FindObjectOfType<Pool_SpinHandle>(true);
  return g_instance.get();
}

engine::Vector2 Pool_SpinHandle::ClampKnob(engine::Vector2 k) {
  const float m = k.magnitude();
  return m > kKnobRadius ? k * (kKnobRadius / m) : k;
}

void Pool_SpinHandle::Awake() { g_instance = this; }

void Pool_SpinHandle::OnDestroy() {
  if (g_instance.get() == this) g_instance.reset();
}

void Pool_SpinHandle::Open() {
  Pool_GameManager& gm = Pool_GameManager::Instance();
  auto* power = Pool_PowerHandle::Instance();
  auto* controller = Pool_CueController::Instance();
  if (!gm.IsPersonTurn() || IsOpen() || (power && (power->isShortTacking || power->strikePending))) return;
  if (controller && (controller->_isshouldnot || controller->_isdatasent)) return;
  ResetData();
  if (pad) pad->SetActive(true);
  if (controller) controller->_isspinsaw = true;
}

void Pool_SpinHandle::Close() {
  mouseDown = false;
  if (pad) pad->SetActive(false);
  if (auto* controller = Pool_CueController::Instance()) controller->_isspinsaw = false;
}

void Pool_SpinHandle::OnPointerDown(engine::PointerEventData& e) {
  if (!IsOpen()) return;
  mouseDown = true;
  press_ = last_ = e.position;
  pressKnob_ = knob;
}

void Pool_SpinHandle::Update() {
  if (!mouseDown) return;
  const engine::Vector2 now = engine::Input::mousePosition();
  if (engine::Input::GetMouseButton()) {
    last_ = now;
    knob = ClampKnob(pressKnob_ + (now - press_) * (1.0f / pixelsPerUnit));
    Apply();
  }
  if (engine::Input::GetMouseButtonUp()) {
    const bool tap = (press_ - last_).sqrMagnitude() == 0;
    Close();
    if (tap) ResetData();
  }
}

void Pool_SpinHandle::Apply() {
  offsetSpin = knob * (1.0f / 2.5f);
  if (circle1) UiBuild::Rect(&circle1->gameObject()).SetAnchoredPosition(knob * pixelsPerUnit);
  if (circle2) UiBuild::Rect(&circle2->gameObject()).SetAnchoredPosition(offsetSpin * pixelsPerUnit);
  if (auto* controller = Pool_CueController::Instance()) controller->spinPad = offsetSpin;
}

void Pool_SpinHandle::ResetData() {
  knob = {};
  Apply();
}

void Pool_SpinHandle::resetPositions() { ResetData(); }
