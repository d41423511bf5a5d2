/*
 * Turns a press, pull and release of the power stick into a shot. Update routes the pointer:
 * OnStickDown stores the rest positions, Pulling derives the force from the grip each frame, and
 * OnStickUp leads to Release, which hands the force to the cue controller's _stepcounter and
 * animates the stroke. ShootBall then runs shortly after the stroke ends and books the move. The
 * flags mouseDown, deactivateDone and isShortTacking, together with the controller's own flags,
 * decide which of these steps may run.
 */
#include "src/levelgame/table/Kelvra_PowerHandle.h"

#include <array>
#include <cmath>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/Tweens.h"
#include "src/common/LogData.h"
#include "src/levelgame/flow/Kelvra_GameHandler.h"
#include "src/levelgame/flow/Kelvra_PlayingHandler.h"
#include "src/levelgame/flow/ShotHooks.h"
#include "src/levelgame/flow/TutorialManager.h"
#include "src/levelgame/table/Kelvra_CueController.h"
#include "src/playerdata/ServerDataExtension.h"
#include "src/startup/ProcessConfig.h"

using engine::Vector3;

namespace {

constexpr float kArrowSpacing = 80;  // arrow strip units between two arrows (it wraps there)

Kelvra_CueController* Cue() { return Kelvra_CueController::Instance(); }

// With no playing handler, targets are assumed to remain, so the control can still open.
bool TargetsLeft() {
  auto* playing = Kelvra_PlayingHandler::Instance();
  return !playing || !playing->RemainingBalls.empty();
}

}  // namespace

// Both differences carry the same sign when the grip moves toward the end, so a downward stick
// works too: rest 2, end -2 and grip 0 give 0.5. The result is not limited; it passes 1 beyond the
// end and is negative on the other side of rest.
float Kelvra_PowerHandle::PullFraction(float gripY, float restY, float endY) {
  float length = endY - restY;
  if (std::fabs(length) < 1e-6f) return 0;  // a stick without length gives no force
  return (gripY - restY) / length;
}

float Kelvra_PowerHandle::Precision(float pull) { return engine::Mathf::Round(pull * 100) / 100; }

// The cue's power loses its fraction before scaling: precision 0.5 with power 20.8 gives 10.
// Negative pulls give 0. cuePower must not be negative, since std::clamp needs its lower bound to
// be no greater than the upper.
float Kelvra_PowerHandle::ForceFor(float precision, float cuePower) {
  return std::clamp(precision * std::trunc(cuePower), 0.0f, cuePower);
}

// The stroke lasts as many seconds as the pull fraction up to 0.6, then a fixed 0.45. A pull of
// 0.3 takes 0.3 s, and a full pull is quicker than one of 0.6.
float Kelvra_PowerHandle::StrokeTime(float pull) { return pull > 0.6f ? 0.45f : std::fabs(pull); }

bool Kelvra_PowerHandle::PopupOpen() { return Kelvra_CueController::IsPointerOverUIObject(); }

void Kelvra_PowerHandle::Awake() {
  if (!instance_) instance_ = this;
}

// Clears the shared pointer only for its current holder, so destroying a duplicate leaves the
// first instance in place.
void Kelvra_PowerHandle::OnDestroy() {
  if (instance_.get() == this) instance_.reset();
}

void Kelvra_PowerHandle::Start() {
  if (cue) initialPos = cue->transform().position();
  gameManager = Kelvra_GameHandler::Instance();
}

Vector3 Kelvra_PowerHandle::FingerWorld() const {
  engine::Vector2 s = engine::Input::mousePosition();
  engine::Camera* cam = engine::Camera::main();
  return cam ? cam->ScreenToWorldPoint({s.x, s.y, 0}) : Vector3{s.x, s.y, 0};
}

// The ray sees just the touch area's layer, triggers included, and every returned hit is compared.
// Another collider of that layer in front therefore does not block the press, within the limit of
// eight hits.
bool Kelvra_PowerHandle::HitsTouchArea(engine::Vector2 screen) const {
  engine::Camera* cam = engine::Camera::main();
  if (!cam || !touchArea || !touchArea->isActiveAndEnabled()) return false;
  std::array<engine::RaycastHit, 8> hits{};
  int n = engine::Physics::RaycastAll(cam->ScreenPointToRay(screen), hits, engine::Physics::kInfinity,
                                      1 << touchArea->gameObject().layer(), engine::QueryTriggerInteraction::Collide);
  for (int i = 0; i < n; ++i)
    if (hits[static_cast<size_t>(i)].collider == touchArea.get()) return true;
  return false;
}

void Kelvra_PowerHandle::Update() {
  // The stick's pointer events: a press on its touch area, then drags and the release wherever.
  if (engine::Input::GetMouseButtonDown() && HitsTouchArea(engine::Input::mousePosition())) {
    pressedOnStick_ = true;
    OnStickDown(FingerWorld());
  } else if (pressedOnStick_ && engine::Input::GetMouseButton() && engine::Input::mouseDelta().sqrMagnitude() > 0) {
    OnStickDrag();
  }
  // Tested apart from the press, so a press and release within one frame still reach OnStickUp.
  if (pressedOnStick_ && engine::Input::GetMouseButtonUp()) {
    pressedOnStick_ = false;
    OnStickUp();
  }

  // A popup or one of these tutorial steps freezes the stick's look and force; the pointer events
  // above have already been handled.
  int step = ShotHooks::Step();
  if (PopupOpen() || step == ShotHooks::kLevel25 || step == ShotHooks::kLevel35 || step == ShotHooks::kBoosterTutorial)
    return;
  auto* c = Cue();
  if (!(c && c->_isstartedshoot) && mouseDown && !deactivateDone && c && c->_isservicestart &&
      !ShotHooks::Ask(ShotHooks::IsLightingSelected, false))
    Pulling(engine::Time::deltaTime(), engine::Time::smoothDeltaTime());
  else
    IdleLook();
}

// The visuals come first and use the force from the previous frame; the new force is computed at
// the end from the grip's new position.
void Kelvra_PowerHandle::Pulling(float dt, float smoothDt) {
  valuesx = _CurrentStickForce / kMaxStickForce;
  // Maps the force fraction 0 to 1 onto -2 to 1.8. The knob uses the negated value, so it travels
  // from y 2 at rest to -1.8 at full pull, with 0.1 at half.
  valuesz = valuesx * 3.8f - 2;
  if (_StickHandle) {
    Vector3 p = _StickHandle->localPosition();
    // Limited to 1 so a long frame lands on the target instead of overshooting. A 0.016 s frame
    // covers 16% of the remaining way.
    float f = std::clamp(smoothDt * 10, 0.0f, 1.0f);
    _StickHandle->SetLocalPosition(
        {engine::Mathf::LerpUnclamped(p.x, 0, f), engine::Mathf::LerpUnclamped(p.y, -valuesz, f), p.z});
  }
  if (contentarea) {
    Vector3 p = contentarea->localPosition();
    // The strip runs faster with a stronger pull: at full pull, a 0.02 s frame moves it 0.4 units.
    float y = engine::Mathf::LerpUnclamped(p.y, p.y + 20, std::clamp(dt * valuesx, 0.0f, 1.0f));
    contentarea->SetLocalPosition({p.x, std::fmod(y, kArrowSpacing), p.z});  // the strip is endless
  }
  for (auto& arrow : _StickPowerBackgroundArrows)
    if (arrow) arrow->color = {1, 1, 1, valuesx * 0.1f};

  if (!cue || !posEnd) return;
  Vector3 grip = cue->transform().position();
  // The grip follows the finger in height without a limit; the clamps on the two force values
  // below keep an overlong pull within range.
  cue->transform().SetPosition({grip.x, FingerWorld().y, grip.z});
  if (cueMain) {
    // Equals 1.9 times the force fraction. The move starts from the stored rest position each
    // frame, so it does not add up over frames and stops at the detector point.
    float most = (valuesz + 2) * 0.5f;
    StorePosition = Vector3::MoveTowards(initMainCuePos, initMainCouPositionDetector, most);
    cueMain->transform().SetPosition(StorePosition);
  }
  float pull = PullFraction(cue->transform().position().y, initialPos.y, posEnd->transform().position().y);
  _CurrentForcePrecison = Precision(pull);
  _CurrentForce = ForceFor(_CurrentForcePrecison, _Cuepower);
  _CurrentStickForce = std::clamp(_CurrentForcePrecison * kMaxStickForce, 0.0f, kMaxStickForce);
}

void Kelvra_PowerHandle::IdleLook() {
  if (_StickPowerBackgroundColorRenderer) _StickPowerBackgroundColorRenderer->color = {0, 0, 0, 0};
  for (auto& arrow : _StickPowerBackgroundArrows)
    if (arrow && arrow->color.a != 0) arrow->color = {1, 1, 1, 0};
}

// Opens when moves are left or the end-game popup is open, and targets remain. Zeroing the force
// means a release without any pull ends in ReleaseWithoutForce.
void Kelvra_PowerHandle::OpenControl() {
  LogData::Log("open controls");
  float moves = ShotHooks::Ask(ShotHooks::MoveCounter, 1.0f);
  bool endGame = ShotHooks::Ask(ShotHooks::IsEndGamePopupOpen, false);
  if ((moves != 0 || endGame) && TargetsLeft()) {
    int level = ServerDataExtension::CurrentLevelIndex();
    if (level == 1 && !ServerDataExtension::IsTutorialComplete() && ShotHooks::ShowTutorialPanel)
      ShotHooks::ShowTutorialPanel(true);
    else if (level != 0 && _animation)
      _animation->Play("MakeVisible", 0.0f);
    if (level == 25 && TutorialManager::Level25())
      ShotHooks::Call(ShotHooks::ShowTutorialStep, static_cast<int>(ShotHooks::kLevel25));
    else if (level == 35 && TutorialManager::Level35())
      ShotHooks::Call(ShotHooks::ShowTutorialStep, static_cast<int>(ShotHooks::kLevel35));
    IsOpen = true;
    _CurrentForce = _CurrentForcePrecison = valuesx = 0;
    valuesz = -2;
    if (_StickHandle) _StickHandle->SetLocalPosition(kIdleAnchor);
    if (cue) cue->transform().SetLocalPosition(kIdleAnchor);
    return;
  }
  LogData::Log("asjjdksdkla : " + std::to_string(moves));
  LogData::Log(std::string("asjjdksdkla : ") + (TargetsLeft() ? "True" : "False"));
}

// The argument picks between two different actions. True plays the hiding animation and leaves
// IsOpen alone; false closes an open control and does nothing when it is already closed.
void Kelvra_PowerHandle::HideControl(bool isNeedToHide) {
  if (isNeedToHide) {
    if (_animation) _animation->Play("CueHide", 0.0f);
    return;
  }
  if (!IsOpen) return;
  IsOpen = false;
  if (ServerDataExtension::CurrentLevelIndex() != 0 && _animation) _animation->Play("ShotPowerAnimation", 0.0f);
}

void Kelvra_PowerHandle::ResetSticks() { mouseDown = isCueTouch = false; }

// Uses the rest positions stored by the latest OnStickDown; for the grip, just the height is
// restored.
void Kelvra_PowerHandle::resetCue() {
  if (cue) {
    Vector3 p = cue->transform().position();
    cue->transform().SetPosition({p.x, initialPos.y, p.z});
  }
  if (cueMain) cueMain->transform().SetPosition(initMainCuePos);
}

void Kelvra_PowerHandle::ResetPowerHandle() {
  mouseDown = isCueTouch = false;
  // Locks the stick: OnStickDown refuses presses while this is set. The next release clears it,
  // even when its press was refused.
  deactivateDone = true;
  resetCue();
}

// Fades over half a second from EnableColor, not from the colour currently shown.
void Kelvra_PowerHandle::HideCueHandle() {
  if (!cueMainRenderer) return;
  engine::SpriteRenderer* r = cueMainRenderer.get();
  engine::Color from = EnableColor;
  engine::Tweens::To<engine::Color>(
      r, [from] { return from; }, [this](engine::Color c) { DeactiveCue(c.r, c.g, c.b, c.a); }, DisableColor, 0.5f);
}

void Kelvra_PowerHandle::DeactiveCue(float r, float g, float b, float a) {
  if (cueMainRenderer) cueMainRenderer->color = {r, g, b, a};
}

void Kelvra_PowerHandle::OnUpdatevalue(float value) {
  if (auto* cam = engine::Camera::main()) cam->orthographicSize = value;
}

// Refuses the press while a stroke, shuffle, undo, moving ball or running turn would conflict with
// it. mouseDown then stays false, which keeps Pulling off and makes the later release do nothing
// but clear flags.
void Kelvra_PowerHandle::OnStickDown(Vector3 fingerWorld) {
  auto* c = Cue();
  if (isShortTacking || ShotHooks::Ask(ShotHooks::IsShufflingActive, false) || (c && c->ismoving) ||
      ShotHooks::Ask(ShotHooks::IsUndoApplying, false) || (c && c->_isspinsaw) || deactivateDone ||
      (c && (c->_isstartedshoot || c->_isshouldnot || c->_isturninprocess)) || PopupOpen() ||
      ShotHooks::Ask(ShotHooks::IsLightingSelected, false))
    return;
  if (c) c->FadeOutRotator();
  ShotHooks::Call(ShotHooks::HideShotHand);
  mouseDown = isCueTouch = true;
  // Taken anew at each press, because PullFraction measures the pull from this height.
  if (cue) initialPos = cue->transform().position();
  initYPos = fingerWorld.y;
  deactivateDone = false;
  if (cueMain) initMainCuePos = cueMain->transform().position();
  if (cueMainMoveTo) initMainCouPositionDetector = cueMainMoveTo->transform().position();
  StorePosition = initMainCuePos;
  ShotHooks::Call(ShotHooks::HideCueBallHandIcon);
  valuesx = _CurrentStickForce / kMaxStickForce;
  valuesz = valuesx * 3.8f - 2;
  if (_StickHandle) _StickHandle->SetLocalPosition({0, -valuesz, 0});
}

// Handles just the side effects of a drag; the stick itself is moved by Pulling.
void Kelvra_PowerHandle::OnStickDrag() {
  if (PopupOpen()) return;
  if (!ServerDataExtension::IsTutorialComplete()) {
    if (_animation) _animation->Play("Idle", 0.0f);
    ShotHooks::Call(ShotHooks::HideShootScreen);
  }
  ShotHooks::Call(ShotHooks::PowerButtonsStatus, false);
}

// Common exit for releases that must not shoot: it unlocks the stick, restores the buttons and
// returns the grip and cue to rest.
void Kelvra_PowerHandle::ReleaseWithoutForce() {
  if (auto* c = Cue(); c && c->IsBallInHand) ShotHooks::Call(ShotHooks::ShowCueBallHandIcon);
  deactivateDone = false;
  if (_StickHandle) _StickHandle->SetLocalPosition(kIdleAnchor);
  LogData::LogError("Else Up");
  ShotHooks::Call(ShotHooks::PowerButtonsStatus, true);
  mouseDown = isCueTouch = false;
  resetCue();
  Tobrel::ProcessConfig::DebugInProcess(false);
}

void Kelvra_PowerHandle::OnStickUp() {
  // Comes first because the strike animation still needs its state; its completion clears the
  // flags itself.
  if (isShortTacking) return;
  auto* c = Cue();
  if (ShotHooks::Ask(ShotHooks::IsShufflingActive, false) || ShotHooks::Ask(ShotHooks::IsUndoApplying, false) ||
      (c && (c->_isspinsaw || c->_isstartedshoot || c->_isshouldnot || c->_isturninprocess))) {
    deactivateDone = mouseDown = isCueTouch = false;
    ShotHooks::Call(ShotHooks::PowerButtonsStatus, true);
    return;
  }
  if (PopupOpen()) {
    // Input under a popup is ignored: a release without force, the stick and its knob back at rest.
    ReleaseWithoutForce();
    return;
  }
  if (ShotHooks::Ask(ShotHooks::IsLightingSelected, false) || !mouseDown) {
    deactivateDone = mouseDown = isCueTouch = false;
    return;
  }
  Release();
}

void Kelvra_PowerHandle::Release() {
  auto* c = Cue();
  if (!c) {
    ReleaseWithoutForce();
    return;
  }
  // Stored before the checks because ShootBall reads the force from here after the animation. A
  // zero force, or a controller not ready for a shot, cancels instead.
  c->_stepcounter = _CurrentForce;
  if (c->_isshouldnot || !c->_isservicestart || c->_stepcounter <= 0 || _CurrentForce == 0) {
    ReleaseWithoutForce();
    return;
  }
  float pull =
      cue && posEnd ? PullFraction(cue->transform().position().y, initialPos.y, posEnd->transform().position().y) : 0;
  float s = StrokeTime(pull);
  // Blocks presses and releases until the strike animation completes.
  isShortTacking = true;
  if (!cueMain) return;
  engine::Transform& visible = cueMain->transform();
  // The cue strikes slightly past its rest position, 0.1 units along its negative right axis.
  Vector3 strikeAt = initMainCuePos - visible.right() * 0.1f;
  engine::Tweens::DOMove(visible, strikeAt, s).SetEase(engine::Ease::Linear).OnComplete([this, s] {
    if (_StickHandle) engine::Tweens::DOLocalMove(*_StickHandle, kIdleAnchor, s).SetUpdate(true);
    // Keeps the stick locked for the short gap until ShootBall, which unlocks it.
    deactivateDone = true;
    mouseDown = isCueTouch = false;
    if (auto* cc = Cue()) cc->_isstartedshoot = true;
    isShortTacking = false;
    if (!ServerDataExtension::IsTutorialComplete()) ShotHooks::Call(ShotHooks::ResetAllData);
    Invoke("ShootBall", 0.01f, [this] { ShootBall(); });
    StartCoroutine([](Kelvra_PowerHandle* self, float stroke) -> engine::Routine {
      co_await engine::WaitSeconds{0.01f};
      if (!self->cueMain) co_return;
      // The cue draws back to its pulled position while it fades. A 0.45 s stroke gives a move of
      // 0.54 s, with the fade starting 0.09 s in.
      engine::Tweens::DOMove(self->cueMain->transform(), self->StorePosition, stroke * 1.2f);
      if (self->cueMainRenderer) {
        engine::SpriteRenderer* r = self->cueMainRenderer.get();
        engine::Tweens::To<engine::Color>(
            r, [r] { return r->color; }, [r](engine::Color col) { r->color = col; }, self->DisableColor, stroke * 1.2f)
            .SetDelay(stroke * 0.2f);
      }
    }(this, s));
  });
}

void Kelvra_PowerHandle::ShootBall() {
  auto* c = Cue();
  if (c && c->_stepcounter > 0) {
    // Takes over the lock from deactivateDone: OnStickDown also refuses presses while this is set.
    c->_isshouldnot = true;
    deactivateDone = false;
    float moves = ShotHooks::Ask(ShotHooks::MoveCounter, 1.0f);
    // Without the hook there is no counter to reduce. A count of 3 is saved and becomes 2; a count
    // of 1 becomes 0 and also marks the player as out of sticks.
    if (moves != 0 && ShotHooks::MoveCounter) {
      ShotHooks::Call(ShotHooks::SetLastSavedMoveCount, moves);
      ShotHooks::Call(ShotHooks::SetMoveCounter, moves - 1);
      if (moves - 1 == 0) ShotHooks::Call(ShotHooks::SetUserOutOfSticks, true);
    }
    ShotHooks::Call(ShotHooks::UpdateMoveText);
    ShotHooks::Play("SFX_Rack", 1);
  } else {
    // Running tweens are stopped before the colour is restored, or a fade still in progress would
    // overwrite it.
    if (engine::Tweens::TotalPlaying() > 0) engine::Tweens::KillAll();
    if (cueMainRenderer) cueMainRenderer->color = EnableColor;
    if (c) c->_isstartedshoot = false;
  }
  // Both outcomes bring the grip back to its rest height, ready for the next pull.
  if (cue) {
    Vector3 p = cue->transform().position();
    cue->transform().SetPosition({p.x, initialPos.y, p.z});
  }
}
