// The strike, the cue ball's appearance and the re-spot of a potted cue ball.
#include <array>
#include <cmath>
#include <limits>
#include <sstream>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/WorldRenderer.h"
#include "engine/tween/Tweens.h"
#include "src/common/LogData.h"
#include "src/levelgame/flow/Kelvra_GameHandler.h"
#include "src/levelgame/flow/Kelvra_LevelHandler.h"
#include "src/levelgame/flow/Kelvra_PlayingHandler.h"
#include "src/levelgame/flow/Kelvra_StaticData.h"
#include "src/levelgame/flow/ShotHooks.h"
#include "src/levelgame/table/CheckOverlapPosition.h"
#include "src/levelgame/table/Kelvra_CueController.h"
#include "src/levelgame/table/Kelvra_PositionHandle.h"
#include "src/levelgame/table/Kelvra_PowerHandle.h"
#include "src/levelgame/table/Kelvra_ShadowHandle.h"
#include "src/levelgame/table/Kelvra_TableHandler.h"
#include "src/levelgame/table/TablePointValidator.h"
#include "src/playerdata/ServerDataExtension.h"

using engine::Vector2;
using engine::Vector3;

namespace {

std::string Text(Vector3 v) {
  std::ostringstream s;
  s << "(" << v.x << ", " << v.y << ", " << v.z << ")";
  return s.str();
}

}  // namespace

// Runs one shot from guard to lock-out. The order matters: the start position is saved and the old
// spin cleared before any force, the direction and the power are settled before the push is built,
// and _isshouldnot falls last, so a second call does nothing until other code raises it again.
void Kelvra_CueController::ShootTheBallWithForce() {
  auto* game = Kelvra_GameHandler::Instance();
  if (!_isshouldnot || _stepcounter <= 0 || IsGameCompleted() || (game && game->isWhiteBallPoted) || !_Rb) return;
  engine::Transform& ball = transform();
  // 1.
  _Rb->SetAngularVelocity({});
  if (IsRotatorOn) FadeOutRotator();
  // Must be read before the push, while the ball still stands where the turn began.
  savestartposition = ball.position();
  // 2.
  OnTurnStart.Invoke();
  // 3.
  _isshothadbeentaken = _isturninprocess = _isturncomplete = true;
  ++TotalBallShootCount;
  if (_Kelvra_PositionHandle) _Kelvra_PositionHandle->IsPositionChanged = true;
  // 4.
  ShotHooks::Call(ShotHooks::CollectData, ShotHooks::Ask(ShotHooks::IsPathOpenToTracking, false));
  ShotHooks::Call(ShotHooks::AddData);
  // 5.
  if (ShotPowerIndicator) ShotPowerIndicator->ResetSticks();
  // 6.
  if (auto* playing = Kelvra_PlayingHandler::Instance())
    for (auto& body : playing->BallRb)
      if (body) {
        // The cap is raised before the force is applied. SetTheWhiteBall gives the cue ball its
        // own cap of 150 when it is re-spotted.
        body->maxAngularVelocity = 100;
        if (auto* c = body->GetComponent<engine::Collider>()) c->SetMaterial(_BallMaterials);
      }
  // 7.
  _Rb->SetVelocity({});
  Vector3 d;
  if (_PositionDetection) {
    Vector3 delta = ball.position() - _PositionDetection->position();
    // The direction points from _PositionDetection to the ball. The length test keeps the division
    // away from zero when both lie on the same point.
    float length = delta.magnitude();
    if (length > 1e-5f) d = delta / length;
  }
  // Height is dropped after the division, so a difference in z shortens the push: a delta of (3,
  // 0, 4) has length 5 and leaves (0.6, 0, 0).
  d.z = 0;
  // 8.
  _trickshot = ball.position();
  // The push lands at the ball's centre unless an offset is set; an offset point also makes the
  // ball turn, because the force then acts beside the centre.
  if (_trickshotposition.sqrMagnitude() >= 1e-10f) _trickshot += _trickshotposition;
  // 9.
  _stepcounter = std::max(_stepcounter, 2.0f);
  if (!ServerDataExtension::IsTutorialComplete()) _stepcounter = 30;
  // Stored after both adjustments, so it holds the power really used: a pull of 0.5 is stored as
  // 2, and while the tutorial is incomplete the value is 30 whatever the pull.
  lastshotspowers = _stepcounter;
  // 10.
  if (_isballcollision) gameObject().SetLayer(Kelvra_StaticData::kAssistLayer);
  // The aim is frozen here, before the ball moves. The target point takes x and y from _circle, or
  // from _endposition without one, and its z from the ball, so start and target lie at one height.
  _startposition = ball.position();
  Vector3 ghost = _circle ? _circle->transform().position() : _endposition;
  _circleshotposition = {ghost.x, ghost.y, ball.position().z};
  _shotdirection = {d.x, d.y, 0};
  // 11.
  float k = (_cuepower + 1) * 0.001f + 0.03f;
  // With _cuepower 4, k is 5 * 0.001 + 0.03 = 0.035; a _stepcounter of 10 and _AdditonalPower of 1
  // then give a force of 0.35 along d. The sound below scales with the same force, as the sum of
  // its absolute parts over 1.8.
  Vector3 F = Vector3{d.x, d.y, 0} * (k * _stepcounter * _AdditonalPower);
  // 12.
  ShotHooks::Play("SFX_cue_collision", (std::fabs(F.x) + std::fabs(F.y) + std::fabs(F.z)) / 1.8f);
  ShotHooks::Call(ShotHooks::StopSound);
  // 13.
  _Rb->AddForceAtPosition(F, _trickshot, engine::ForceMode::Force);
  // 14.
  if (_TargetLines) _TargetLines->SetActive(false);
  Vector2 s = ShotHooks::Ask(ShotHooks::OffsetSpin, Vector2{});
  // Sideways spin turns the ball about y and vertical spin about z, each negated and cut to a
  // fifth: (0.5, -1) becomes the torque (0, -0.1, 0.2). Without an answer from the hook the torque
  // is zero.
  _Rb->AddTorque({0, -s.x / 5, -s.y / 5}, engine::ForceMode::Force);
  // 15.
  _isballmoving = true;
  if (CueSphereCollider) CueSphereCollider->SetEnabled(true);
  IsBallInHand = false;
  if (_isballinhandtriggers) _isballinhandtriggers->SetEnabled(false);
  // 16.
  if (ShotPowerIndicator) {
    // On level index 0 the first shot hides the control with true. isFistShoot then latches, so
    // later shots there take the other branch, like shots on other levels.
    if (ServerDataExtension::CurrentLevelIndex() == 0 && !isFistShoot) {
      isFistShoot = true;
      ShotPowerIndicator->HideControl(true);
    } else {
      ShotPowerIndicator->HideControl(false);
    }
  }
  // 17.
  _isdatasent = true;
  _isshouldnot = false;
}

// Grows the cue ball to kBallScale over half a second and shows the control when the growth ends.
// LoadGame does not wait for that: it is called as soon as the tween has been started. The
// callback uses this, so the controller must outlive the tween.
void Kelvra_CueController::ActiveWhiteBalls() {
  if (_Kelvra_PositionHandle && _Kelvra_PositionHandle->m_meshrenderer)
    _Kelvra_PositionHandle->m_meshrenderer->SetEnabled(true);
  engine::Tweens::DOScale(transform(), kBallScale, 0.5f).OnComplete([this] {
    _iscanshowcontroller = true;
    ShowControl();
  });
  if (auto* game = Kelvra_GameHandler::Instance()) game->LoadGame();
}

void Kelvra_CueController::SetCueBallHandPosition() {
  if (!_CueBallHand) return;
  _CueBallHand->SetActive(true);
  if (auto* a = _CueBallHand->GetComponent<engine::Animator>()) a->StartPlayback();
  if (auto* sprite = _CueBallHand->GetComponentInChildren<engine::SpriteRenderer>()) sprite->color = {1, 1, 1, 0.25f};
  Vector3 p = transform().position();
  Vector3 icon = _CueBallHand->transform().position();
  _CueBallHand->transform().SetPosition(
      {p.x + _CueBallHandOffset.x, p.y + _CueBallHandOffset.y, icon.z + _CueBallHandOffset.z});
}

// The re-spot runs after the wait and reads the table as it is then, not as it was when the
// routine was started.
engine::Routine Kelvra_CueController::UpdateWhiteBall(float delay, float /*value*/) {
  co_await engine::WaitSeconds{delay};
  SetTheWhiteBall(false);
}

// Without a table or its COM the centre falls back to the origin at the cue ball's height.
// SetTheWhiteBall uses it to push candidates inwards and ignores its z.
Vector3 Kelvra_CueController::TableCentre() const {
  auto* table = Kelvra_TableHandler::Instance();
  if (table && table->COM) return table->COM->position();
  return {0, 0, Kelvra_GameHandler::zaxis};
}

bool Kelvra_CueController::ProbeBlocked(Vector3 p) const {
  if (!OverlapSphere) return false;
  // The probe sits on the cloth, a hair into it, so that the cloth always counts as touched.
  OverlapSphere->setposition({p.x, p.y, p.z + kProbeSink});
  // The answer belongs to the place the probe was just moved to, so the move has to come first.
  // Although the method is const, it leaves the probe at the last point asked about. Without a
  // probe nothing counts as blocked, and the distances in IsSpotTaken decide alone.
  return OverlapSphere->CheckPosition();
}

// Tests the distance to the other balls first and asks the probe only when none is too near.
bool Kelvra_CueController::IsSpotTaken(Vector3 p) const {
  if (auto* playing = Kelvra_PlayingHandler::Instance())
    for (auto& ball : playing->SpawnBalls) {
      // The cue ball itself and balls off the table (potted, beneath it) take no spot.
      if (!ball || ball.get() == _Kelvra_PositionHandle.get() || ball->IsWhiteBall || ball->IsBallPoted ||
          !ball->IsActivated || !ball->gameObject().activeInHierarchy())
        continue;
      Vector3 b = ball->transform().position();
      // A ball that has been hit claims a wider circle: at a distance of 0.9 it refuses the spot,
      // while a ball with HitCounts of 0 lets it pass. Distances are measured flat, without z.
      float limit = ball->HitCounts != 0 ? 1.0f : 0.8f;
      if (Vector2::Distance({b.x, b.y}, {p.x, p.y}) < limit) return true;
    }
  return ProbeBlocked(p);
}

// Puts the cue ball back in play: stops the body, searches a free spot, moves body and transform
// there, then clears the pot state. _isservicestart stays false until the spot is final, and
// DragRotation refuses to turn the cue meanwhile.
void Kelvra_CueController::SetTheWhiteBall(bool /*value*/) {
  LogData::Log("Setting the new WhiteBall position...");
  _isservicestart = false;
  if (_Rb) {
    _Rb->SetIsKinematic(false);
    _Rb->SetVelocity({});
    _Rb->SetAngularVelocity({});
    // The new flag is added to the constraints already set; a plain assignment would drop those.
    _Rb->SetConstraints(_Rb->constraints() | engine::RigidbodyConstraints::FreezePositionZ);
    _Rb->maxAngularVelocity = 150;
  }
  if (CueRenderer) CueRenderer->SetEnabled(true);
  ShotHooks::Call(ShotHooks::CheckClosestBalls);

  auto* level = Kelvra_LevelHandler::HasInstance() ? Kelvra_LevelHandler::Instance() : nullptr;
  // Without level data the search starts from x and y of zero. The height is taken from zaxis in
  // either case.
  Vector3 start = level && level->CurrentTableData ? level->GetWhiteBallPosition() : Vector3{};
  Vector3 P{start.x, start.y, Kelvra_GameHandler::zaxis};
  LogData::Log("No ease balls, using default white ball position: " + Text(P));

  // Bounded search: after kMaxRespotTries candidates the one farthest from every ball among those
  // on the cloth (clear of cushions and pockets) is taken; with none, the head spot.
  std::vector<Kelvra_PositionHandle*> others;
  if (auto* playing = Kelvra_PlayingHandler::Instance())
    for (auto& ball : playing->SpawnBalls)
      if (ball && ball.get() != _Kelvra_PositionHandle.get() && !ball->IsWhiteBall && !ball->IsBallPoted &&
          ball->IsActivated && ball->gameObject().activeInHierarchy())
        others.push_back(ball.get());
  // With no other balls the result is infinity, so a lone candidate still beats the starting value
  // of -1.
  auto clearance = [&](Vector3 c) {
    float best = std::numeric_limits<float>::infinity();
    for (auto* b : others) {
      Vector3 q = b->transform().position();
      best = std::min(best, Vector2::Distance({q.x, q.y}, {c.x, c.y}));
    }
    return best;
  };
  const Vector3 head = P;
  Vector3 best = P;
  // Real distances are never negative, so -1 means that no candidate has passed the probe yet. The
  // fallback after the loop relies on this.
  float bestClearance = -1;
  bool accepted = false;
  for (int tries = 0; tries < kMaxRespotTries; ++tries) {
    if (!IsSpotTaken(P)) {
      accepted = true;
      break;
    }
    // A spot refused for being too near a ball can still become the fallback, but one the probe
    // rejects cannot. The cheap comparison goes first, so the probe is moved only for a candidate
    // that would win.
    if (float c = clearance(P); c > bestClearance && !ProbeBlocked(P)) {
      bestClearance = c;
      best = P;
    }
    // New candidates are built around another ball; with none there is nothing to pick, and the
    // index below would reach into an empty vector.
    if (others.empty()) break;
    Kelvra_PositionHandle* pick =
        others[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(others.size())))];
    Vector3 b = pick->transform().position();
    Vector3 u = TableCentre() - b;
    u.z = 0;
    u = u.normalized();
    // The candidate lies two units from the picked ball towards the centre, with up to half a unit
    // of scatter per axis. For a ball at (3, 0) and a centre at (0, 0) it falls around (1, 0), at
    // least 1.5 from that ball, so a refusal comes from another ball or the probe.
    P = b + u * 2.0f + Vector3{engine::Random::Range(-0.5f, 0.5f), engine::Random::Range(-0.5f, 0.5f), 0};
    P.z = Kelvra_GameHandler::zaxis;
    LogData::Log("Collision detected, recalculating position to: " + Text(P));
  }
  if (!accepted) {
    P = bestClearance >= 0 ? best : head;
    engine::Log::Warning("[CueController] No free spot for the cue ball; using the clearest one " + Text(P));
  }

  // Body and transform both get the position, and further down the same rotation, so that neither
  // still holds the old place.
  if (_Rb) _Rb->SetPosition(P);
  transform().SetPosition(P);
  if (_Kelvra_PositionHandle) {
    _Kelvra_PositionHandle->IsActivated = true;
    if (_Kelvra_PositionHandle->m_meshrenderer) _Kelvra_PositionHandle->m_meshrenderer->SetEnabled(true);
  }
  if (_CueBallHand) {
    Vector3 icon = _CueBallHand->transform().position();
    _CueBallHand->transform().SetPosition({P.x + _CueBallHandOffset.x, P.y + _CueBallHandOffset.y, icon.z});
  }
  LogData::Log("New valid position set for the white ball: " + Text(P));
  transform().SetRotation(engine::Quaternion::Euler(0, 90, 0));
  if (_Rb) _Rb->SetRotation(transform().rotation());
  WhiteRotationupdate = true;
  // Calls still queued on the handle are cancelled before its pot state is cleared below.
  if (_Kelvra_PositionHandle) _Kelvra_PositionHandle->CancelInvoke();
  // ShootTheBallWithForce refuses to shoot while this flag is set.
  if (auto* game = Kelvra_GameHandler::Instance()) game->isWhiteBallPoted = false;
  // Undoes the switch to kAssistLayer that a shot may have made.
  gameObject().SetLayer(Kelvra_StaticData::kCueBallLayer);
  _isservicestart = true;
  respotPending_ = false;
  if (_Kelvra_PositionHandle) _Kelvra_PositionHandle->IsBallPoted = false;
  if (CueSphereCollider) CueSphereCollider->SetIsTrigger(false);
  ResetPottedBall();
  if (_Kelvra_PositionHandle && CueSphereCollider)
    CueSphereCollider->SetMaterial(_Kelvra_PositionHandle->m_startmaterials);
  transform().SetLocalScale({kBallScale, kBallScale, kBallScale});
  if (auto* shadow = GetComponent<Kelvra_ShadowHandle>()) shadow->ResetShadows();
  Invoke("ShowControl", 0.5f, [this] { ShowControl(); });
  if (auto* validator = TablePointValidator::Instance()) validator->CheckPointEaseUpdate();
}

// Clears what the pot left on the cue ball's handle: the flags for late pushes, the trigger state
// of its collider and the pocket gate. Does nothing without a handle.
void Kelvra_CueController::ResetPottedBall() {
  auto* ball = _Kelvra_PositionHandle.get();
  if (!ball) return;
  ball->AddLastForce = false;
  ball->m_startingpot = false;
  if (ball->m_collider) ball->m_collider->SetIsTrigger(false);
  ball->ResetPocketGate();
  ball->AddLastWhiteForce = false;
  // The pocket of this pot is over: no later push may aim at it.
  ball->ClearPocket();
  LogData::Log("Potted ball reset completed.");
}
