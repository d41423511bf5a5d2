/*
 * Turns a downward drag into shot power and runs the timed stroke that ends in RequestStrike. A
 * press measures the track in screen pixels, Update turns pointer travel into a pull fraction
 * while mouseDown holds, and Release either starts the stroke or puts the stick back. The stroke
 * is a chain of three timers; isShortTacking and strikePending block new presses until it ends or
 * is dropped because the turn changed.
 */
#include "src/poolgame/Pool_PowerHandle.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/Animator.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"
#include "src/common/LogData.h"
#include "src/poolgame/Pool_AudioManager.h"
#include "src/poolgame/Pool_CueController.h"
#include "src/poolgame/Pool_GameManager.h"
#include "src/poolgame/Pool_SpinHandle.h"
#include "src/ui/UiBuild.h"

namespace {
engine::Ref<Pool_PowerHandle> g_instance;
}

Pool_PowerHandle* Pool_PowerHandle::Instance() {
  if (!g_instance) g_instance = engine::FindObjectOfType<Pool_PowerHandle>(true);
  return g_instance.get();
}

// With the default rounding mode, a raw pull of 0.374 becomes 37.4, then 37, then 0.37.
float Pool_PowerHandle::RoundedPull(float raw) { return std::nearbyint(raw * 100.0f) / 100.0f; }

// Only the whole part of cuePower is scaled, while the full value is the ceiling: with 100, a
// fraction of 0.5 gives 50 and 1.3 is cut to 100. cuePower must not be negative, since std::clamp
// needs its low bound at or below its high one.
float Pool_PowerHandle::ForceFor(float fraction, float cuePower) {
  return std::clamp(fraction * std::trunc(cuePower), 0.0f, cuePower);
}

void Pool_PowerHandle::Awake() { g_instance = this; }

void Pool_PowerHandle::Start() { CaptureTrack(); }

void Pool_PowerHandle::CaptureTrack() {
  // The stick's rest point as authored, read before anything moves it.
  if (haveTrack_ || !cue) return;
  // Start, SetPull and OpenControl all call this and whichever comes first takes the reading. The
  // flag keeps later calls from recording a stick already pulled as the rest point.
  haveTrack_ = true;
  initialPos_ = UiBuild::Rect(&cue->gameObject()).anchoredPosition3D();
  if (posEnd) endPos_ = UiBuild::Rect(&posEnd->gameObject()).anchoredPosition3D();
}

void Pool_PowerHandle::OnDestroy() {
  // The test keeps a dying component from clearing a reference that a newer one has taken over.
  if (g_instance.get() == this) g_instance.reset();
}

void Pool_PowerHandle::OnPointerDown(engine::PointerEventData& e) {
  Pool_GameManager& gm = Pool_GameManager::Instance();
  auto* controller = Pool_CueController::Instance();
  auto* spin = Pool_SpinHandle::Instance();
  if (!gm.IsPersonTurn() || (spin && spin->IsOpen()) || isShortTacking || strikePending || !IsOpen) return;
  if (controller && (controller->_isshouldnot || controller->_isdatasent)) return;
  mouseDown = isCueTouch = true;
  pressScreen_ = e.position;
  if (cue && posEnd) {
    const engine::Vector2 a = engine::RectTransformUtility::WorldToScreenPoint(nullptr, cue->position());
    const engine::Vector2 b = engine::RectTransformUtility::WorldToScreenPoint(nullptr, posEnd->position());
    // The track is measured in pixels so that the pull matches the stick on screen at any
    // resolution. The floor of 1 keeps the division in Update away from zero.
    pullPixels_ = std::max(1.0f, std::fabs(a.y - b.y));
  }
  if (controller && controller->_InHandMarker) controller->_InHandMarker->SetActive(false);
}

void Pool_PowerHandle::SetPull(float fraction) {
  // The fraction is stored unclamped and can exceed 1, while force and stick travel stop at their
  // limits. A fraction of 0.5 gives a stick force of 22.5, valuesz -0.1 and t 0.5 below, so the
  // stick stands halfway down its track.
  _CurrentForcePrecison = fraction;
  _CurrentForce = ForceFor(fraction, _Cuepower);
  _CurrentStickForce = std::clamp(fraction * 45.0f, 0.0f, 45.0f);
  valuesz = _CurrentStickForce / 45.0f * 3.8f - 2.0f;
  CaptureTrack();
  if (cue) {
    // The stick follows the pull down its track, from its rest point to the full-pull point.
    const float t = (valuesz + 2.0f) / 3.8f;
    UiBuild::Rect(&cue->gameObject())
        .SetAnchoredPosition({initialPos_.x, initialPos_.y + (endPos_.y - initialPos_.y) * t});
  }
}

void Pool_PowerHandle::Update() {
  if (!mouseDown) return;
  if (engine::Input::GetMouseButton()) {
    // Pulling down lowers the pointer's y, so the difference grows: 150 pixels down a 300 pixel
    // track is 0.5. A pointer above the press point gives a negative value, which the next line
    // turns into 0.
    const float raw = (pressScreen_.y - engine::Input::mousePosition().y) / pullPixels_;
    SetPull(RoundedPull(std::max(0.0f, raw)));
  }
  if (engine::Input::GetMouseButtonUp()) Release();
}

void Pool_PowerHandle::Release() {
  Pool_GameManager& gm = Pool_GameManager::Instance();
  if (isShortTacking || !gm.IsPersonTurn()) return;
  mouseDown = isCueTouch = false;
  auto* controller = Pool_CueController::Instance();
  if (controller) controller->StopGlow();
  // The cast drops the fraction, so a force below 1 counts as no pull and takes the reset path at
  // the end.
  const int power = static_cast<int>(_CurrentForce);
  if (!gm.stopTimer && !strikePending && power > 0 && controller && !controller->_isshouldnot) {
    const float s = StrokeTime(_CurrentForcePrecison);
    isShortTacking = true;
    strikePending = true;
    // The side is kept by value so that each timer can compare it with the side whose turn it is
    // when it fires.
    const int side = gm.offlinePlayerTurn;
    // A stroke whose turn has ended meanwhile (a time-out) comes to nothing.
    auto stale = [this, side] {
      if (Pool_GameManager::Instance().offlinePlayerTurn == side) return false;
      // Both guards are dropped with the stroke, otherwise OnPointerDown would go on refusing
      // presses.
      isShortTacking = strikePending = false;
      return true;
    };
    Invoke("Stroke", s, [this, s, power, side, stale] {
      if (stale()) return;
      // This zeroes _CurrentForce, which is why the later timers carry their own copy of power.
      resetCue();
      InvokeRealtime("SpringBack", s, [this, power, side, stale] {
        if (stale()) return;
        // strikePending stays set until the last timer, so no new press can slip in before the
        // strike.
        isShortTacking = false;
        if (auto* c = Pool_CueController::Instance()) c->isstartedshoot = true;
        Invoke("ShootBall", 0.01f, [this, power, side, stale] {
          if (stale()) return;
          strikePending = false;
          HideControl();
          HideCue();
          if (auto* audio = Pool_AudioManager::Instance()) audio->Play("SFX_Rack");
          if (auto* c = Pool_CueController::Instance()) c->RequestStrike(side, power);
        });
      });
    });
    return;
  }
  LogData::Log("Else Up");
  resetCue();
}

void Pool_PowerHandle::OpenControl() {
  IsOpen = true;
  _CurrentForce = _CurrentForcePrecison = _CurrentStickForce = 0;
  valuesz = -2;
  if (controlRoot) controlRoot->SetActive(true);
  if (_animation) _animation->Play("MakeVisible", 0.0f);
  CaptureTrack();
  if (cue) UiBuild::Rect(&cue->gameObject()).SetAnchoredPosition({initialPos_.x, initialPos_.y});
}

void Pool_PowerHandle::HideControl() {
  IsOpen = false;
  mouseDown = isCueTouch = false;
  if (!controlRoot) return;
  if (_animation && controlRoot->activeInHierarchy()) {
    _animation->Play("CueHide", 0.0f, [this] {
      // IsOpen is tested again because OpenControl may have run while the clip played; the
      // reopened control must stay visible.
      if (!IsOpen && controlRoot) controlRoot->SetActive(false);
    });
  } else {
    controlRoot->SetActive(false);
  }
}

// Both clips scale only x, opening and closing the control sideways. Their names must match the
// strings passed to Play in OpenControl and HideControl.
engine::Animator* Pool_PowerHandle::BuildAnimations(engine::GameObject& root) {
  auto* a = root.AddComponent<engine::Animator>();
  engine::AnimationClip show("MakeVisible", 0.25f);
  show.Scale(0, {0, 1, 1}).Scale(0.25f, {1, 1, 1}, engine::Ease::OutBack);
  a->AddClip(std::move(show));
  engine::AnimationClip hide("CueHide", 0.25f);
  hide.Scale(0, {1, 1, 1}).Scale(0.25f, {0, 1, 1}, engine::Ease::InQuad);
  a->AddClip(std::move(hide));
  return a;
}

void Pool_PowerHandle::ShowCue() {
  if (auto* c = Pool_CueController::Instance(); c && c->_CuePicture) c->_CuePicture->color = engine::Color::white();
}

void Pool_PowerHandle::HideCue() {
  if (auto* c = Pool_CueController::Instance(); c && c->_CuePicture) c->_CuePicture->color = DisableColor;
}

void Pool_PowerHandle::resetCue() {
  SetPull(0);
  _CurrentForce = 0;
}
