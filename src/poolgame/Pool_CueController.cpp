/*
 * Drives the cue ball and cue through a turn: placing the ball by hand, turning the cue by
 * dragging, and stepping the search when it is not the person's turn. Update reads the pointer and
 * records the press in flags, and rotateCue acts on them later in the same frame from LateUpdate.
 * FixedUpdate runs the collision check and the shot step. The moving, placing and data-sent flags
 * are shared by these steps and decide which of them may act.
 */
#include "src/poolgame/Pool_CueController.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Camera.h"
#include "engine/ui/EventSystem.h"
#include "src/poolgame/Pool_AudioManager.h"
#include "src/poolgame/Pool_GameHandler.h"
#include "src/poolgame/Pool_GameManager.h"
#include "src/poolgame/Pool_PositionHandle.h"
#include "src/poolgame/Pool_PowerHandle.h"
#include "src/poolgame/Pool_Rotator.h"
#include "src/poolgame/Pool_SpawnBallHandler.h"
#include "src/poolgame/Pool_StaticData.h"
#include "src/poolgame/Pool_UIHandler.h"

using engine::Vector3;
using SD = Pool_StaticData;

namespace {
engine::Ref<Pool_CueController> g_instance;
bool MatchCompleted() {
  auto* handler = Pool_GameHandler::Instance();
  // Without a handler the match counts as still running.
  return handler && handler->_IsGameCompleted;
}
}  // namespace

Pool_CueController* Pool_CueController::Instance() {
  if (!g_instance) g_instance = engine::FindObjectOfType<Pool_CueController>(true);
  return g_instance.get();
}

void Pool_CueController::Awake() {
  g_instance = this;
  _Rb = GetComponent<engine::Rigidbody>();
  _sphere = GetComponent<engine::SphereCollider>();
  handle_ = GetComponent<Pool_PositionHandle>();
  _RemainingBalls.reserve(16);
  _PlayerBalls.reserve(16);
  _RemainingBallsDistance.reserve(16);
  Currenthit.reserve(16);
}

void Pool_CueController::OnDestroy() {
  if (g_instance.get() == this) g_instance.reset();
}

void Pool_CueController::Start() {
  Pool_GameManager& gm = Pool_GameManager::Instance();
  gm.hasCueInHand = true;
  gm.Ball8ForSolid = gm.Ball8ForStriped = false;
  gm.offlineMode = true;
  gm.iWon = gm.iLost = false;
  gm.whiteBall = &gameObject();
  gm.ballHand = _InHandMarker;
  changeCueImage(gm.cueIndex);
  // The table number sets the help and the rules. Table 1 shows target lines and clears both
  // call-pocket flags, table 3 clears only callPocketAll, table 5 leaves both as they were, and
  // table 7 loses the lines.
  gm.showTargetLines = gm.tableNumber < 7;
  if (gm.tableNumber < 2) gm.callPocketBlack = false;
  if (gm.tableNumber < 4) gm.callPocketAll = false;
  // Scaled to world units, because Update compares it with distances on the table.
  if (_sphere) _radiusofsphere = _sphere->radius() * transform().localScale().x;
  PlaceCueOnBall();
  if (_InHandMarker) {
    _InHandMarker->SetActive(true);
    _InHandMarker->transform().SetPosition(transform().position() + _CueBallHandOffset);
  }
  // rotateCue does nothing until _isservicestart is set, so here only the room owner can aim from
  // the start.
  if (gm.roomOwner) {
    _isservicestart = true;
    isopponentballstopped = true;
    if (auto* audio = Pool_AudioManager::Instance()) audio->Play("SFX_YourTurn");
  }
  if (auto* audio = Pool_AudioManager::Instance()) audio->Play("SFX_Rack");
}

bool Pool_CueController::TablePoint(engine::Vector2 screen, Vector3& out) const {
  engine::Camera* camera = engine::Camera::main();
  if (!camera) return false;
  Vector3 w = camera->ScreenToWorldPoint({screen.x, screen.y, 10});
  // Takes the ball's own depth, so the point lies in the ball's plane. Without a camera, out is
  // left untouched.
  out = {w.x, w.y, transform().position().z};
  return true;
}

void Pool_CueController::Update() {
  Pool_GameManager& gm = Pool_GameManager::Instance();
  if (MatchCompleted()) {
    ShowTargetLines(false);
    _isdisplaytouch = false;
    return;
  }
  auto* ui = Pool_UIHandler::Instance();
  const bool panelOpen = ui && ui->PanelOpen();
  if (gm.IsPersonTurn()) {
    // The pointer's table point, found only on a frame that uses it.
    Vector3 point;
    bool havePoint = false, looked = false;
    auto tablePoint = [&] {
      if (!looked) havePoint = TablePoint(engine::Input::mousePosition(), point);
      // Set even when the lookup fails, so it is tried at most once a frame.
      looked = true;
      return havePoint;
    };
    // Presses on the interface (power, spin, buttons) and on the ring never turn the cue.
    auto* ring = Pool_Rotator::Instance();
    // tablePoint() has to come before the ring test, because it fills the point that Contains
    // reads.
    if (engine::Input::GetMouseButtonDown() && tablePoint() && !engine::IsPointerOverGameObject() && !panelOpen &&
        !(ring && ring->Contains(point))) {
      Vector3 ball = transform().position();
      // The side of the ball is fixed at the press, so the turning direction does not flip if the
      // drag crosses the ball. The x flag is true when the pointer is left of the ball.
      _Yisabovescreenpoint = point.y > ball.y;
      _xisabovescreenpoint = point.x < ball.x;
      const float dx = point.x - ball.x, dy = point.y - ball.y;
      // Squared distances avoid a root: the press must land within two radii of the centre, so a
      // radius of 0.25 gives a reach of 0.5.
      if (gm.hasCueInHand && !_isballmoving && !_isdatasent &&
          dx * dx + dy * dy < 4 * _radiusofsphere * _radiusofsphere)
        BeginPlacement();
      if (!_isspinsaw) {
        _stepcounter = 0;
        _isfirsttouch = true;
        _isdisplaytouch = true;
        _mouseposition = {};
      }
    }
    if (placing_ && engine::Input::GetMouseButton() && tablePoint()) DragPlacement(point);
    if (engine::Input::GetMouseButtonUp()) {
      _isdisplaytouch = false;
      if (placing_) EndPlacement();
    }
  } else {
    _isdisplaytouch = false;
  }
  // During placement the cue stays where it is; EndPlacement brings it back to the ball.
  if (!_isballmoving && !placing_) PlaceCueOnBall();
  DrawTargetLines();
  if (!gm.IsPersonTurn() && !_isballmoving && !_isdatasent) SearchStep();
  // The in-hand marker keeps beside the cue ball.
  if (_InHandMarker && _InHandMarker->activeSelf())
    _InHandMarker->transform().SetPosition(transform().position() + _CueBallHandOffset);
}

void Pool_CueController::LateUpdate() {
  if (MatchCompleted()) return;
  rotateCue();
}

void Pool_CueController::FixedUpdate() {
  checkFirstCollision();
  shotMyTurn();
}

void Pool_CueController::rotateCue() {
  Pool_GameManager& gm = Pool_GameManager::Instance();
  // BeginPlacement sets _iswhiteballmoving, so a drag that moves the ball does not also turn the
  // cue.
  if (_iswhiteballmoving || _isballmoving || !_isservicestart) return;
  _stickangle = 0;
  auto* power = Pool_PowerHandle::Instance();
  const bool powerPressed = power && power->isCueTouch;
  if (!powerPressed && _isdisplaytouch && gm.IsPersonTurn()) {
    if (_isfirsttouch) {
      // The first frame after a press only clears the flag, so pointer movement that led up to the
      // press does not turn the cue.
      _isfirsttouch = false;
    } else {
      engine::Vector2 delta = engine::Input::mouseDelta();
      const float ax = delta.x * dragSensitivity, ay = delta.y * dragSensitivity;
      // Only the stronger axis counts. The sign then depends on the side pressed: a drag to the
      // right gives a negative turn above the ball and a positive one below it.
      const bool horizontal = std::fabs(ax) > std::fabs(ay);
      _stickangle = (horizontal ? ax : ay) * _stickspeedincreaser;
      if ((horizontal && _Yisabovescreenpoint) || (!horizontal && _xisabovescreenpoint)) _stickangle = -_stickangle;
      Vector3 point;
      if (TablePoint(engine::Input::mousePosition(), point)) {
        const float dx = point.x - _mouseposition.x, dy = point.y - _mouseposition.y;
        // Faster drags turn the cue disproportionately further. A move of 0.01 units gives a
        // factor of 3, anything under 0.005 gives 1.5, and 0.02 or more gives 6.
        _stickangle *= std::clamp(std::sqrt(dx * dx + dy * dy) * 300.0f, 1.5f, 6.0f);
        _mouseposition = point;
      }
      // Capped at 1 so that a long frame cannot turn the cue by more than _stickangle. Unscaled
      // time keeps aiming independent of the time scale.
      const float fraction = std::min(1.0f, _stickmovespeed * engine::Time::unscaledDeltaTime());
      SetCueAngle(CueAngle() + _stickangle * fraction);
    }
  }
  DrawTargetLines();
  if (!gm.IsPersonTurn() && !_isdatasent) AnalyzeTarget();
}

Vector3 Pool_CueController::ClampPlacement(Vector3 p, bool breakOver) {
  // Until the break the ball is held to the head limit in x; afterwards it may go up to
  // kLimitMaxX. The y range is the same in both cases.
  p.x = std::clamp(p.x, SD::kLimitMinX, breakOver ? SD::kLimitMaxX : SD::kLimitHeadMaxX);
  p.y = std::clamp(p.y, SD::kLimitMinY, SD::kLimitMaxY);
  return p;
}

void Pool_CueController::BeginPlacement() {
  Pool_GameManager& gm = Pool_GameManager::Instance();
  if (!gm.hasCueInHand || MatchCompleted()) return;
  placing_ = true;
  _iswhiteballmoving = true;
  if (_InHandMarker) _InHandMarker->SetActive(false);
  ShowTargetLines(false);
  // The limits are shown only before the break, while the tighter x range applies.
  if (_WhiteBallLimits && !gm.ballsStriked) _WhiteBallLimits->SetActive(true);
}

void Pool_CueController::DragPlacement(Vector3 point) {
  Pool_GameManager& gm = Pool_GameManager::Instance();
  if (!gm.IsPersonTurn() || !_Rb) return;
  // Index 0 is skipped. Balls that are inactive, or whose handle says they are out of play, do not
  // block the spot.
  for (size_t i = 1; i < 16; ++i) {
    const auto& ball = gm.balls[i];
    if (!ball || !ball->activeInHierarchy()) continue;
    auto* handle = Pool_SpawnBallHandler::HandleOf(ball, i);
    if (handle && !handle->ballActive) continue;
    const Vector3 b = ball->transform().position();
    const float dx = b.x - point.x, dy = b.y - point.y;
    // Too close to another ball: the drag is ignored for this frame and the cue ball stays at its
    // last accepted position.
    if (dx * dx + dy * dy < SD::kClearance * SD::kClearance) return;
  }
  Vector3 p = ClampPlacement(point, gm.ballsStriked);
  p.z = transform().position().z;
  _Rb->SetPosition(p);
  // Clears any motion so the ball rests where it was put.
  _Rb->SetVelocity({});
  _Rb->SetAngularVelocity({});
}

void Pool_CueController::EndPlacement() {
  // hasCueInHand is not cleared here, so another press near the ball can pick it up again. Both
  // flags must drop before aiming and cue following resume.
  placing_ = false;
  _iswhiteballmoving = false;
  if (_sphere) _sphere->SetRadius(0.5f);
  if (_WhiteBallLimits) _WhiteBallLimits->SetActive(false);
  ShowTargetLines(true);
  PlaceCueOnBall();
  if (auto* power = Pool_PowerHandle::Instance()) power->ShowCue();
}
