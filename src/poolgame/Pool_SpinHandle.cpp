/*
 * Turns a drag on the spin pad into a strike offset for the cue controller. Open checks that the
 * shot can still be changed, centres the knob and starts the fade in; OnPointerDown records where
 * a drag begins, and Update follows it until the release, which calls Close. Drags and resets both
 * end in Apply, which moves the two marks and writes spinPad. open_ changes before a fade starts,
 * so the callbacks that end a fade out can tell whether the pad was opened again.
 */
#include "src/poolgame/Pool_SpinHandle.h"

#include "engine/anim/Animator.h"
#include "engine/ui/Image.h"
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
  // Scaling the whole vector keeps its direction: (3, 4) has length 5 and becomes (1.56, 2.08),
  // length 2.6. A zero offset takes the other branch, so nothing is divided by zero.
  return m > kKnobRadius ? k * (kKnobRadius / m) : k;
}

void Pool_SpinHandle::Awake() { g_instance = this; }

void Pool_SpinHandle::OnDestroy() {
  // Only the registered pad clears the reference, so destroying an older one leaves its successor
  // in place.
  if (g_instance.get() == this) g_instance.reset();
}

void Pool_SpinHandle::Open() {
  Pool_GameManager& gm = Pool_GameManager::Instance();
  auto* power = Pool_PowerHandle::Instance();
  auto* controller = Pool_CueController::Instance();
  if (!gm.IsPersonTurn() || IsOpen() || (power && (power->isShortTacking || power->strikePending))) return;
  if (controller && (controller->_isshouldnot || controller->_isdatasent)) return;
  ResetData();
  open_ = true;
  if (pad) {
    pad->SetActive(true);
    if (auto* a = pad->GetComponent<engine::Animator>()) a->Play("CueSpinFade", 0.0f);
  }
  if (backdrop) {
    backdrop->SetActive(true);
    if (auto* a = backdrop->GetComponent<engine::Animator>()) a->Play("ChangeAlpha", 0.0f);
  }
  if (controller) controller->_isspinsaw = true;
}

void Pool_SpinHandle::Close() { Close(false); }

// Input and the controller's flag are released at once, while the pad stays visible until its fade
// ends. A second call during the fade finds wasOpen false and switches both objects off
// immediately.
void Pool_SpinHandle::Close(bool clearSpin) {
  mouseDown = false;
  const bool wasOpen = open_;
  open_ = false;
  if (auto* controller = Pool_CueController::Instance()) controller->_isspinsaw = false;
  engine::Animator* padAnim = pad ? pad->GetComponent<engine::Animator>() : nullptr;
  if (wasOpen && pad && pad->activeInHierarchy() && padAnim) {
    padAnim->Play("CueSpinFadeOut", 0.0f, [this, clearSpin] { SwitchOff(clearSpin); });
  } else {
    SwitchOff(clearSpin);
  }
  if (backdrop) {
    auto* a = backdrop->GetComponent<engine::Animator>();
    if (wasOpen && backdrop->activeInHierarchy() && a)
      a->Play("ChangeAlphaBackwards", 0.0f, [this] {
        if (!open_ && backdrop) backdrop->SetActive(false);
      });
    else
      backdrop->SetActive(false);
  }
}

void Pool_SpinHandle::SwitchOff(bool clearSpin) {
  if (open_) return;  // opened again while fading out
  if (pad) pad->SetActive(false);
  if (clearSpin) ResetData();
}

void Pool_SpinHandle::ShowOpenerFor(bool personTurn) {
  for (const auto& picture : openerPictures)
    if (picture) picture->color.a = personTurn ? 1.0f : 0.5f;
}

void Pool_SpinHandle::BuildAnimations() {
  if (pad) {
    auto* a = pad->GetComponent<engine::Animator>();
    if (!a) a = pad->AddComponent<engine::Animator>();
    engine::AnimationClip in("CueSpinFade", kFadeSeconds);
    in.Scale(0, {0.6f, 0.6f, 1}).Scale(kFadeSeconds, {1, 1, 1}, engine::Ease::OutBack);
    a->AddClip(std::move(in));
    engine::AnimationClip out("CueSpinFadeOut", kFadeSeconds);
    out.Scale(0, {1, 1, 1}).Scale(kFadeSeconds, {0.6f, 0.6f, 1}, engine::Ease::InQuad);
    a->AddClip(std::move(out));
  }
  if (backdrop) {
    auto* a = backdrop->GetComponent<engine::Animator>();
    if (!a) a = backdrop->AddComponent<engine::Animator>();
    engine::AnimationClip in("ChangeAlpha", kFadeSeconds);
    in.Alpha(0, 0).Alpha(kFadeSeconds, 1);
    a->AddClip(std::move(in));
    engine::AnimationClip out("ChangeAlphaBackwards", kFadeSeconds);
    out.Alpha(0, 1).Alpha(kFadeSeconds, 0);
    a->AddClip(std::move(out));
    auto* image = backdrop->GetComponent<engine::Image>();
    // The clips run from 0 to 1 and the hook multiplies by this opacity, so a picture at 0.5 fades
    // between 0 and 0.5. It is read once, so the picture must have its full opacity here.
    const float full = image ? image->color.a : 0.5f;
    a->SetFloatHook(
        "alpha",
        [dim = engine::Ref<engine::Image>(image), full](float v) {
          if (auto* im = dim.get()) im->color.a = full * v;
        },
        this);
  }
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
    // Measured from the press rather than the previous frame, so clamping never shifts the knob
    // against the pointer. At 50 pixels per unit, a drag of 65 pixels moves it 1.3 units.
    knob = ClampKnob(pressKnob_ + (now - press_) * (1.0f / pixelsPerUnit));
    Apply();
  }
  if (engine::Input::GetMouseButtonUp()) {
    // last_ follows the pointer only while the button is held, so a drag that returns exactly to
    // its start also counts as a tap.
    const bool tap = (press_ - last_).sqrMagnitude() == 0;
    Close(tap);
  }
}

void Pool_SpinHandle::Apply() {
  // At the rim, knob (2.6, 0) gives offset (1.04, 0); at 50 pixels per unit the marks then stand
  // 130 and 52 pixels from their centres.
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
