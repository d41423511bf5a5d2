/*
 * Carries the cue ball through a turn, from scene setup to the next aim. FixedUpdate drives the
 * play in a fixed order: touches, the automatic turn of the cue at the start of a turn, cue
 * placement and drag, the assisted contact check, then the strike. When OnTurnComplete fires,
 * ResetData clears the shot state and calls EndOfTurnCheck, which settles win or loss and then
 * either starts the re-spot of a potted cue ball or schedules ShowControl. The steps talk through
 * shared flags: _isservicestart opens aiming, and WhiteRotationupdate asks for one automatic turn
 * of the cue.
 */
#include "src/levelgame/table/Kelvra_CueController.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioSource.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/EventSystem.h"
#include "src/common/InputController.h"
#include "src/common/LogData.h"
#include "src/levelgame/flow/Kelvra_GameHandler.h"
#include "src/levelgame/flow/Kelvra_LevelHandler.h"
#include "src/levelgame/flow/Kelvra_PlayingHandler.h"
#include "src/levelgame/flow/Kelvra_StaticData.h"
#include "src/levelgame/flow/ShotHooks.h"
#include "src/levelgame/table/Kelvra_PositionHandle.h"
#include "src/levelgame/table/Kelvra_PowerHandle.h"
#include "src/levelgame/table/Kelvra_TapParticle.h"
#include "src/playerdata/ServerDataExtension.h"
#include "src/services/FirebaseData.h"
#include "src/ui/MenuManager.h"

using engine::Quaternion;
using engine::Vector2;
using engine::Vector3;

Kelvra_CueController* Kelvra_CueController::Instance() {
  if (!instance_) instance_ = engine::FindObjectOfType<Kelvra_CueController>();
  return instance_.get();
}

bool Kelvra_CueController::IsPointerOverUIObject() { return Tobrel::Scripts::CommonUI::MenuManager::Count() > 0; }

void Kelvra_CueController::turnstart() { OnTurnStart.Invoke(); }

void Kelvra_CueController::Awake() {
  // The first controller to wake keeps the slot, and a later one does not replace it.
  if (!instance_) instance_ = this;
  _Rb = GetComponent<engine::Rigidbody>();
  CueSphereCollider = GetComponent<engine::SphereCollider>();
  _Kelvra_PositionHandle = GetComponent<Kelvra_PositionHandle>();
  BuildRig();
}

void Kelvra_CueController::OnDestroy() {
  // Gives up the slot only when this object holds it, so destroying a second controller leaves the
  // registered one reachable.
  if (instance_.get() == this) instance_.reset();
}

void Kelvra_CueController::OnEnable() {
  // The subscription is keyed by this, which is how OnDisable finds and removes it; the two must
  // stay paired or ResetData would run on a disabled controller.
  Kelvra_PlayingHandler::OnTurnComplete.Subscribe(this, [this] { ResetData(); });
}

void Kelvra_CueController::OnDisable() { Kelvra_PlayingHandler::OnTurnComplete.Unsubscribe(this); }

void Kelvra_CueController::Start() {
  engine::EventSystem::SetMultiTouchEnabled(false);
  if (auto* game = Kelvra_GameHandler::Instance()) game->ballHand = _CueBallHand;
  // Filled only when empty, so a handler set earlier stays. The lambdas look the controller up
  // through Instance() on each call instead of capturing this, because the static hooks can
  // outlive the object.
  if (!ShotHooks::ShowCueBallHandIcon)
    ShotHooks::ShowCueBallHandIcon = [] {
      if (auto* c = Instance()) c->SetCueBallHandPosition();
    };
  if (!ShotHooks::HideCueBallHandIcon)
    ShotHooks::HideCueBallHandIcon = [] {
      if (auto* c = Instance(); c && c->_CueBallHand) c->_CueBallHand->SetActive(false);
    };
  // The ghost ball stays invisible at zero scale until an aim pass sets its scale to 1.
  if (_circle) _circle->transform().SetLocalScale({});
  _Rb = GetComponent<engine::Rigidbody>();
  CueSphereCollider = GetComponent<engine::SphereCollider>();
  _Kelvra_PositionHandle = GetComponent<Kelvra_PositionHandle>();
  PlaceCue();
  _isservicestart = true;
  ShotHooks::Play("SFX_Start", 0.04f);
  ApplyLineColours();
  if (_CueRotator && _CueHandle) _CueRotator->transform().SetRotation(_CueHandle->transform().rotation());
  // The ball may still be scaled to zero before it appears: its nominal size counts.
  float scale = std::fabs(transform().localScale().x);
  if (scale < 1e-4f) scale = kBallScale;
  // Collider radius times scale gives world units. With no collider and a ball still at zero scale
  // this is 0.5 * 0.42 = 0.21, the same as the field's default.
  _radiusofsphere = (CueSphereCollider ? CueSphereCollider->radius() : 0.5f) * scale;
}

bool Kelvra_CueController::IsGameCompleted() const { return ShotHooks::Ask(ShotHooks::IsGameCompleted, false); }

bool Kelvra_CueController::IsConfigured() const {
  auto* level = Kelvra_LevelHandler::HasInstance() ? Kelvra_LevelHandler::Instance() : nullptr;
  return !level || level->is_game_configure;  // a table without a level handler (tests) is ready
}

bool Kelvra_CueController::IsLightningSelected() const { return ShotHooks::Ask(ShotHooks::IsLightingSelected, false); }

Vector3 Kelvra_CueController::CuePosition() const {
  Vector3 p = transform().position();
  return {p.x, p.y, kCueZ};
}

void Kelvra_CueController::PlaceCue() {
  if (_CueHandle) _CueHandle->transform().SetPosition(CuePosition());
}

// Without a camera the pixels are passed on unchanged as x and y. Otherwise the depth from the
// conversion is dropped and replaced by the table's own plane.
Vector3 Kelvra_CueController::TouchWorld(Vector2 screen) const {
  engine::Camera* cam = engine::Camera::main();
  if (!cam) return {screen.x, screen.y, 0};
  Vector3 w = cam->ScreenToWorldPoint({screen.x, screen.y, 0});
  return {w.x, w.y, Kelvra_GameHandler::zaxis};
}

void Kelvra_CueController::LateUpdate() {
  // Silences the cue's own audio source again on each frame, so a volume set on it elsewhere does
  // not last.
  if (_CueHandle)
    if (auto* sound = _CueHandle->GetComponent<engine::AudioSource>()) sound->volume = 0;
}

void Kelvra_CueController::FixedUpdate() {
  // An open popup skips the whole step, not just the touches: neither the contact check nor the
  // strike runs until it closes.
  if (IsPointerOverUIObject()) return;
  bool completed = IsGameCompleted();
  if (!completed && IsConfigured()) {
    // Two calls per step make the flow texture scroll at 2 * 0.75 = 1.5 units per second; dropping
    // one would halve the speed.
    IdleUpkeep();
    IdleUpkeep();
    if (ShotHooks::Step() != ShotHooks::kBoosterTutorial) {
      if (engine::Input::GetMouseButtonDown()) TouchDown(engine::Input::mousePosition());
      if (engine::Input::GetMouseButtonUp()) TouchRelease(engine::Input::mousePosition());
    }
  }
  bool lightning = IsLightningSelected();
  // First choice for the turn's automatic aim: the hook, on levels up to the configured one.
  // Clearing WhiteRotationupdate here keeps TurnStartRotation below from turning the cue a second
  // time; without the hook, or on later levels, that fallback does the work.
  if (!completed && WhiteRotationupdate && !lightning && ShotHooks::SetAutoAimCuePos &&
      ServerDataExtension::CurrentLevelIndex() <= FirebaseData::Data().ConstantData.AutoRotateLevelIndex) {
    ShotHooks::SetAutoAimCuePos();
    WhiteRotationupdate = false;
  }
  if (!completed && WhiteRotationupdate && !lightning) TurnStartRotation();
  // While the ball rolls the cue stays where it was, and drags do not turn it; once the ball
  // rests, the cue is set onto it again on each step.
  bool rolling = _Kelvra_PositionHandle && _Kelvra_PositionHandle->m_BallInMovement;
  if (!rolling && !lightning) {
    PlaceCue();
    DragRotation();
  }
  // Both conditions are needed: DrawLines raises the flag while aiming, and the layer tells that
  // an assisted shot is under way. Either kind of first contact puts the layer back and so ends
  // the check.
  if (_isballcollision && gameObject().layer() == Kelvra_StaticData::kAssistLayer) checkFirstCollision();
  // Comes last so that the strike sees the cue as this step's drag left it.
  ShootTheBallWithForce();
}

// Restores the default damping and mass while the ball is idle, which also undoes the values
// OnCollisionEnter sets for a spin shot. The early return protects those values while the ball is
// still moving.
void Kelvra_CueController::IdleUpkeep() {
  if (_isballmoving || ShotHooks::Ask(ShotHooks::IsUserOutOfSticks, false) || IsLightningSelected() || _isspinsaw)
    return;
  if (_Rb) {
    _Rb->angularDrag = Kelvra_PositionHandle::kDefaultAngularDrag;
    _Rb->drag = Kelvra_PositionHandle::kDefaultDrag;
    _Rb->SetMass(Kelvra_PositionHandle::kDefaultMass);
  }
  if (!_DirectionFlow) return;
  if (_DirectionFlow->gameObject().activeInHierarchy() && _DirectionFlow->enabled()) {
    Offset -= 0.75f * engine::Time::fixedDeltaTime();
    _DirectionFlow->textureOffset = {Offset, -0.01f};
  } else {
    // The scroll starts again from zero each time the line reappears.
    Offset = 0;
    _DirectionFlow->textureOffset = {0, 0};
  }
}

// Points the cue at the first of the sorted balls, or else at a random remaining ball. With
// neither, the target stays at the world origin.
void Kelvra_CueController::TurnStartRotation() {
  // Must come before FindAngle, which measures from this pivot's position.
  if (LookAtTargets) LookAtTargets->SetPosition(transform().position());
  Vector3 target{};
  auto* playing = Kelvra_PlayingHandler::Instance();
  const auto* sorted = ShotHooks::Ask(ShotHooks::SortedBalls,
                                      static_cast<const std::vector<engine::Ref<Kelvra_PositionHandle>>*>(nullptr));
  if (sorted && !sorted->empty() && sorted->front()) {
    target = sorted->front()->transform().position();
  } else if (playing && !playing->RemainingBalls.empty()) {
    // The result is used directly as an index, so the range has to exclude its upper bound.
    int i = engine::Random::Range(0, static_cast<int>(playing->RemainingBalls.size()));
    if (auto& ball = playing->RemainingBalls[static_cast<size_t>(i)]) target = ball->transform().position();
  }
  if (_CueHandle) _CueHandle->transform().SetRotation(FindAngle(target)->rotation());
  WhiteRotationupdate = false;
}

// Both differences are negated, so the pivot's right axis points away from the target, as the cue
// does. With the pivot at (0, 0) and the target at (0, 1), z is -90 degrees and right is (0, -1).
// Callers copy the rotation of the returned transform.
engine::Transform* Kelvra_CueController::FindAngle(Vector3 target) {
  engine::Transform* pivot = LookAtTargets ? LookAtTargets.get() : &transform();
  Vector3 p = pivot->position();
  float z = std::atan2(-(target.y - p.y), -(target.x - p.x)) * engine::kRad2Deg;
  if (LookAtTargets) LookAtTargets->SetRotation(Quaternion::Euler(0, 0, z));
  return pivot;
}

void Kelvra_CueController::RotateCueOnDirection(Vector3 point) {
  auto* power = ShotPowerIndicator.get();
  if (_iswhiteballmoving || _isballmoving || !_isservicestart || (power && power->isCueTouched()) || ismoving) return;
  if (!_CueHandle) return;
  // Held for the half second of the tween. It refuses further turns and also makes the aim pass
  // ignore a ball it sweeps over.
  ismoving = true;
  if (LookAtTargets) LookAtTargets->SetPosition(transform().position());
  Vector3 euler = FindAngle(point)->rotation().eulerAngles();
  engine::Tweens::DORotate(_CueHandle->transform(), euler, 0.5f).SetEase(engine::Ease::Linear).OnComplete([this] {
    RotationComplete();
  });
}

void Kelvra_CueController::ActiveCue(float r, float g, float b, float a) {
  if (CueRenderer) CueRenderer->color = {r, g, b, a};
}

void Kelvra_CueController::OnUpdatevalue(float value) {
  if (auto* cam = engine::Camera::main()) cam->orthographicSize = value;
}

void Kelvra_CueController::HideAllControllers() {
  if (_TargetLines) _TargetLines->SetActive(false);
  if (CueRenderer) CueRenderer->SetEnabled(false);
}

void Kelvra_CueController::ShowControl() {
  _isturninprocess = false;
  // The turn flag above is cleared even when the controls may not be shown yet; ResetData grants
  // that permission.
  if (!_iscanshowcontroller) return;
  if (IsConfigured() && ServerDataExtension::CurrentLevelIndex() != 0 && ShotPowerIndicator)
    ShotPowerIndicator->OpenControl();
  if (_TargetLines) _TargetLines->SetActive(true);
  if (_CueHandle) {
    engine::Transform& cue = _CueHandle->transform();
    PlaceCue();
    if (CueRenderer) {
      CueRenderer->transform().SetLocalPosition(cueRestLocal_);
      CueRenderer->SetEnabled(true);
      CueRenderer->color = {1, 1, 1, 0};
    }
    // The cue starts 3 units behind the ball along its own axis and slides in over a second.
    // PlaceCue has just centred it, so repeated calls do not add up.
    cue.SetPosition(cue.position() + cue.right() * 3.0f);
    engine::Tweens::DOMove(cue, CuePosition(), 1.0f);
    engine::Color from = ShotPowerIndicator ? ShotPowerIndicator->DisableColor : engine::Color{1, 1, 1, 0};
    engine::Color to = ShotPowerIndicator ? ShotPowerIndicator->EnableColor : engine::Color::white();
    if (CueRenderer)
      engine::Tweens::To<engine::Color>(
          CueRenderer.get(), [from] { return from; }, [this](engine::Color c) { ActiveCue(c.r, c.g, c.b, c.a); }, to,
          1.0f);
  }
  if (_CueRotator) {
    Vector3 p = transform().position();
    _CueRotator->transform().SetPosition({p.x, p.y, kRingZ});
    if (_CueHandle) _CueRotator->transform().SetRotation(_CueHandle->transform().rotation());
  }
  ShotHooks::Call(ShotHooks::PowerButtonsStatus, true);
  LogData::LogError("SHOW CONTROL");
}

void Kelvra_CueController::ResetData() {
  auto* power = ShotPowerIndicator.get();
  auto* game = Kelvra_GameHandler::Instance();
  if (power) power->mouseDown = false;
  gameObject().SetLayer(Kelvra_StaticData::kCueBallLayer);
  if (power) power->_CurrentStickForce = 0;
  // Stops all running tweens, so anything animated for the next turn has to start after this
  // point. The cue's slide-in does, because EndOfTurnCheck delays ShowControl.
  engine::Tweens::KillAll();
  if (_Rb) _Rb->SetIsKinematic(false);
  _isturncomplete = _isstartedshoot = _isdatasent = _isballmoving = _iscanrunning = false;

  // Level 0 gets no automatic turn, so the cue keeps its angle there.
  if (ServerDataExtension::CurrentLevelIndex() != 0) WhiteRotationupdate = true;
  LogData::LogError("Rotate");
  PlaceCue();

  ShotHooks::Play("CollectItems", 0.075f);
  ShotHooks::Call(ShotHooks::ResetTimers, 1);
  ShotHooks::Call(ShotHooks::ResetSpin);
  _isballmoving = false;
  if (game) game->m_isstrikenotvalid = false;
  _isservicestart = _iscanshowcontroller = true;
  if (!IsGameCompleted() && !ShotHooks::Ask(ShotHooks::IsUserOutOfSticks, false) && power) power->OpenControl();

  if (_CueRotator) {
    Vector3 p = transform().position();
    _CueRotator->transform().SetPosition({p.x, p.y, kRingZ});
  }
  if (_Kelvra_PositionHandle) _Kelvra_PositionHandle->hitByBall.reset();
  IsFirstCollision = _isshothadbeentaken = false;
  // Cleared before EndOfTurnCheck, which raises it when the cue ball was potted; the end of this
  // method derives _isservicestart from it.
  respotPending_ = false;
  EndOfTurnCheck();
  if (!IsGameCompleted()) {
    ShotHooks::Call(ShotHooks::ResetTimers, 1);
    _isshouldnot = false;
  }
  _BallNumber = 20;
  _rotationvalue = 0;
  ShotHooks::Call(ShotHooks::ResetSpin);
  _isballmoving = false;
  if (game) game->m_isstrikenotvalid = false;
  // A potted cue ball stays out of play until its re-spot.
  _isservicestart = !respotPending_;
  _iscanshowcontroller = true;
}

void Kelvra_CueController::EndOfTurnCheck() {
  auto* level = Kelvra_LevelHandler::HasInstance() ? Kelvra_LevelHandler::Instance() : nullptr;
  const LevelHandle::LevelData* data = level ? level->CurrentTableData.get() : nullptr;
  auto* playing = Kelvra_PlayingHandler::Instance();
  bool endGameOpen = ShotHooks::Ask(ShotHooks::IsEndGamePopupOpen, false);
  if (!data || data->IsNormalMode() || data->IsOneBallGame()) {
    // Counts object balls without the cue ball and obstacles: eight spawned balls including the
    // cue ball and one obstacle give 6 targets.
    int targets = 0;
    if (playing)
      for (auto& b : playing->SpawnBalls)
        if (b && !b->IsWhiteBall && !b->IsObstacleBall) ++targets;
    size_t potted = playing ? playing->PotedBalls.size() : 0;
    // The targets > 0 test keeps an empty table, where 0 equals 0, from counting as a win.
    if (playing && targets > 0 && static_cast<int>(potted) == targets) {
      ShotHooks::Call(ShotHooks::SetIsWinning, true);
      ShotHooks::Call(ShotHooks::SetUserOutOfSticks, false);
      ShotHooks::Call(ShotHooks::CheckForWin);
    } else if (ShotHooks::Ask(ShotHooks::MoveCounter, 1.0f) != 0 || endGameOpen) {
      ShotHooks::Play("CollectItems", 0.075f);
    } else {
      ShotHooks::Call(ShotHooks::SetUserOutOfSticks, true);
      ShotHooks::Call(ShotHooks::CheckForWin);
    }
  } else {
    if (!data->IsCoinBonusMode()) ShotHooks::Call(ShotHooks::LuckyShotCheckWin);
    ShotHooks::Call(ShotHooks::CheckForWin);
  }
  // Out of sticks leaves the controls closed, unless the end popup was already open when this
  // check began.
  if (ShotHooks::Ask(ShotHooks::IsUserOutOfSticks, false) && !endGameOpen) return;
  auto* game = Kelvra_GameHandler::Instance();
  // Asked after the win checks above, so a win made by this very shot is seen.
  if (IsGameCompleted()) {
    HideAllControllers();
  } else if (game && game->isWhiteBallPoted) {
    _isservicestart = false;
    respotPending_ = true;
    StartCoroutine(UpdateWhiteBall(1, 0));
  } else {
    _isservicestart = true;
    // Half a second later, by which time ResetData has finished and allowed the controls.
    Invoke("ShowControl", 0.5f, [this] { ShowControl(); });
  }
}
