// The computer opponent of Pool_CueController: a probe cue sweeps around the cue ball, casts
// show a ball of its own running into a pocket, and the visible cue turns there and strikes.
// The per-frame search allocates nothing.
#include <algorithm>
#include <cmath>

#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/tween/Tweens.h"
#include "src/poolgame/Pool_CueController.h"
#include "src/poolgame/Pool_GameHandler.h"
#include "src/poolgame/Pool_GameManager.h"
#include "src/poolgame/Pool_PositionHandle.h"
#include "src/poolgame/Pool_PowerHandle.h"
#include "src/poolgame/Pool_Rules.h"
#include "src/poolgame/Pool_StaticData.h"
#include "src/poolgame/Pool_UIHandler.h"

using engine::Vector3;

namespace {
bool ComputerTurn() { return Pool_GameManager::Instance().offlinePlayerTurn == 2; }
// Gives 1 when there is no UI, which the callers read as plenty of time: cue turns take their
// longer duration and the late random-ball shot, which needs a value below 0.4, stays out.
float ComputerClock() {
  auto* ui = Pool_UIHandler::Instance();
  return ui ? ui->ClockFill(2) : 1.0f;
}
bool MatchCompleted() {
  auto* handler = Pool_GameHandler::Instance();
  return handler && handler->_IsGameCompleted;
}
}  // namespace

void Pool_CueController::AddRemainingBall(Pool_PositionHandle* ball) {
  _RemainingBalls.emplace_back(ball);
  _RemainingBallsDistance.push_back(0);
}

// Accepts a ball of either side, since both lists are searched, and sweeps out empty references in
// the same pass. The resize only keeps the distance list as long as the ball list; it does not
// move entries along with their balls.
void Pool_CueController::RemovePotBall(Pool_PositionHandle* ball) {
  auto drop = [ball](std::vector<engine::Ref<Pool_PositionHandle>>& list) {
    list.erase(std::remove_if(list.begin(), list.end(), [ball](const auto& r) { return !r || r.get() == ball; }),
               list.end());
  };
  drop(_RemainingBalls);
  drop(_PlayerBalls);
  _RemainingBallsDistance.resize(_RemainingBalls.size());
}

// Runs once the groups are known. The balls that are not the computer's, the eight among them,
// move to _PlayerBalls, so an empty _RemainingBalls later means that only the eight is left to
// play. If the person owns the solids, 9 to 15 stay here.
void Pool_CueController::ResetRemainingBalls() {
  const bool computerSolids = !Pool_GameManager::Instance().offlinePlayer1OwnSolid;
  for (auto it = _RemainingBalls.begin(); it != _RemainingBalls.end();) {
    Pool_PositionHandle* b = it->get();
    const bool mine = b && b->b_Id != 8 && ((b->b_Id < 8) == computerSolids);
    if (!mine) {
      // The copy has to come before the erase, which invalidates the iterator; erase then hands
      // back the next element, so the loop must not advance on this path.
      if (b) _PlayerBalls.push_back(*it);
      it = _RemainingBalls.erase(it);
    } else {
      ++it;
    }
  }
  _RemainingBallsDistance.resize(_RemainingBalls.size());
}

// Numbers outside 1 to 15 are refused first. That covers the 0 that DrawTargetLines stores for a
// cushion and the 20 that setTurnOffline stores between turns.
bool Pool_CueController::IsComputerTarget(int n) const {
  const Pool_GameManager& gm = Pool_GameManager::Instance();
  if (n < 1 || n > 15) return false;
  if (n == 8) return gm.ShooterGroupCleared();
  return gm.ownSolids ? n <= 7 : n >= 9;
}

// Gives the cue's rotation, which points from the target back to the cue ball, not the shot
// direction. With the ball at (0, 0), a target at (1, 0) gives 180 degrees and one at (0, 1) gives
// -90.
float Pool_CueController::FindAngle(Vector3 target) const {
  const Vector3 ball = transform().position();
  return std::atan2(ball.y - target.y, ball.x - target.x) * 57.29578f;
}

void Pool_CueController::SetProbeAngle(float degrees) {
  if (_AICueHandle) _AICueHandle->SetEulerAngles({0, 0, degrees});
}

// The probe's counterpart of AimDirection. The result has unit length even when the marker is
// missing or lies on the ball, so cast distances along it stay in world units.
Vector3 Pool_CueController::ProbeDirection() const {
  if (!_AIPositionDetection) return {1, 0, 0};
  Vector3 d = transform().position() - _AIPositionDetection->position();
  d.z = 0;
  return d.sqrMagnitude() > 0 ? d.normalized() : Vector3{1, 0, 0};
}

// Called at the change of turn for both sides: the reset applies to both, but only the computer's
// turn goes on to start a search. offlinePlayerTurn must therefore already name the new side.
void Pool_CueController::StartRotateCue() {
  // A new turn: nothing of the last turn's computer work survives.
  for (const char* name : {"shot_AI", "ShotAIAfterTimeOut", "Resetindex", "TurnAndShootLater"}) CancelInvoke(name);
  _isshouldnot = false;
  _stepcounter = 0;
  _strikeSide = 0;
  _isoppshottaken = false;
  if (_AICueHandle && _CueHandle) {
    _AICueHandle->SetPosition(_CueHandle->position());
    SetProbeAngle(0);
  }
  if (_CueHandle) engine::Tweens::Kill(_CueHandle.get());
  _istargetfounded = _istaskset = CanStrike = ForceOpponentShot = ForceOpponentShotToBall = false;
  _iswaiting = false;
  _rotationvalue = 0;
  _checkangleindex = 0;
  _angleoffset = {};
  search = Search::Idle;
  searchStarted = false;
  Speed = 0.35f;
  Pool_GameManager& gm = Pool_GameManager::Instance();
  if (!ComputerTurn() || gm.iWon || gm.iLost) return;
  const Vector3 d = transform().position() - StartPosition;
  // A cue ball within 0.00001 units of StartPosition in the table plane is taken as the break. No
  // search is started for it; the strike is simply scheduled after a random wait.
  if (d.x * d.x + d.y * d.y < 1e-10f) {
    // The computer's break: straight up the table.
    SetCueAngle(-180);
    SetProbeAngle(-180);
    // Keeps DrawTargetLines from starting a second shot while the break is pending, because
    // _istargetfounded is still false here.
    _isoppshottaken = true;
    gm.rayOrigin_AI.z = -5;
    Invoke("shot_AI", engine::Random::Range(1.5f, 4.0f), [this] { shot_AI(); });
    return;
  }
  // Two movements now run side by side: the visible cue drifts between balls through tweens, while
  // SearchStep turns the invisible probe. Whichever finds a pocket line first sets
  // _istargetfounded and stops the other.
  RandomMovement(0);
  search = Search::Coarse;
}

// Looks along the probe and leaves the result in Currenthit, BallNumber and the pot ray for
// GetPotStep. An early return keeps the older values: a cushion changes only Currenthit, and a
// wrong ball changes the number but not the ray.
void Pool_CueController::AnalyzeTarget() {
  if (!ComputerTurn() || _isballmoving || _isdatasent) return;
  Pool_GameManager& gm = Pool_GameManager::Instance();
  const Vector3 ball = transform().position();
  const Vector3 d = ProbeDirection();
  engine::RaycastHit hit;
  if (!engine::Physics::SphereCast(ball, _radiusofsphere, d, hit, 10, _layermask)) return;
  const std::string& tag = hit.collider->gameObject().tag();
  Currenthit = tag;
  std::optional<int> n = tag.find("Ball") != std::string::npos ? Pool_Rules::BallNumber(tag) : std::nullopt;
  if (!n) return;
  BallNumber = *n;
  if (Pool_Rules::IsWrongTarget(gm, *n)) return;
  // FinalizeTarget: the object ball's line from the probe's ghost ball.
  const Vector3 p = hit.collider->gameObject().transform().position();
  // This is the cue ball's centre at the moment of contact. The object ball leaves along the line
  // from here through its own centre: ghost (0, 0) and ball (0.3, 0.2) give the direction (0.3,
  // 0.2).
  aiGhost_ = ball + d * hit.distance;
  gm.rayOrigin_AI = {p.x, p.y, -3};
  gm.rayDirection_AI = {p.x - aiGhost_.x, p.y - aiGhost_.y, 0};
}

void Pool_CueController::SearchStep() {
  if (!ComputerTurn() || _isballmoving || _isdatasent || MatchCompleted()) return;
  // Analysis comes before the probe turns, so it judges the angle that was set in the previous
  // step.
  AnalyzeTarget();
  if (search == Search::Coarse) {
    _rotationvalue += 1;
    SetProbeAngle(_rotationvalue);
    float angle = std::fmod(_rotationvalue, 360.0f);
    if (angle < 0) angle += 360;
    // The coarse sweep moves one degree per step and ends at the first ball the computer may play,
    // or at 345 degrees if none turned up. The fine search goes on from the same angle and does
    // not restart at zero.
    if (angle >= 345 || IsComputerTarget(BallNumber)) search = Search::Fine;
    return;
  }
  if (search == Search::Fine) GetPotStep();
}

// One step of the fine search: turn the probe a little, cast along the object ball's line, then
// either take a pocket or fall back to a plainer shot as the sweep grows longer.
void Pool_CueController::GetPotStep() {
  Pool_GameManager& gm = Pool_GameManager::Instance();
  gm.rayOrigin_AI.z = 0;
  if (gm.rayDirection_AI.sqrMagnitude() > 0) gm.rayDirection_AI = gm.rayDirection_AI.normalized();
  _rotationvalue += Speed;
  // The angle keeps counting past 360, so it also measures how long the search has lasted. Beyond
  // 720, two full turns, a shot without a pocket line is allowed; beyond 950 a random ball will
  // do.
  if (_rotationvalue > 720) ForceOpponentShot = true;
  if (_rotationvalue > 950) ForceOpponentShotToBall = true;
  if (!_istargetfounded) SetProbeAngle(_rotationvalue);
  // Done once per turn. For EasyAI it also starts an eight-second limit, after which
  // ShotAIAfterTimeOut strikes wherever the visible cue happens to point; ProAI searches on
  // without that limit.
  if (!searchStarted) {
    searchStarted = true;
    _iswaiting = true;
    if (State == AIState::EasyAI) Invoke("ShotAIAfterTimeOut", 8, [this] { ShotAIAfterTimeOut(); });
  }
  const int targets = static_cast<int>(_RemainingBalls.size());
  engine::RaycastHit hit;
  // The ray is zero until AnalyzeTarget has seen a playable ball, and a zero vector has no
  // direction to cast along.
  const bool any = gm.rayDirection_AI.sqrMagnitude() > 0 &&
                   engine::Physics::SphereCast(gm.rayOrigin_AI, _radiusofsphere, gm.rayDirection_AI, hit, 500, _layer);
  if (!any) {
    HittedObject.reset();
    if (Currenthit == "bumper") Speed = 0.35f;
    return;
  }
  HittedObject = &hit.collider->gameObject();
  const bool onBall = BallNumber >= 1 && BallNumber <= 15;
  if (Currenthit == "bumper") {
    // Speed is in degrees per step and takes effect in the next step, as the probe has already
    // turned in this one. At 0.25 a full turn needs 1440 steps.
    Speed = targets < 4 ? 0.25f : 0.35f;
  } else if (!onBall) {
    Speed = targets > 3 ? 0.4f : 0.325f;
  } else if (targets > 0) {
    const bool personGroupCleared = gm.offlinePlayer1OwnSolid ? gm.solidPoted > 6 : gm.stripedPoted > 6;
    const bool personBall =
        BallNumber == 8 ? personGroupCleared : (gm.offlinePlayer1OwnSolid ? BallNumber <= 7 : BallNumber >= 9);
    if (personBall)
      Speed = targets > 3 ? 0.06f : 0.04f;
    else
      Speed = targets > 3 ? 0.2f : 0.15f;
  } else {
    Speed = BallNumber == 8 ? 0.04f : 0.15f;
  }
  // Holds until StartRotateCue clears it. While the groups are open, the sweep must first pass 125
  // degrees.
  if (gm.playersHaveTypes || _rotationvalue > 125) CanStrike = true;
  // A pocket on the object ball's line.
  if (HittedObject->tag().find("Pot") != std::string::npos && onBall) {
    bool take = false;
    if (targets > 0)
      take = gm.offlinePlayer1OwnSolid ? BallNumber > 8 : BallNumber <= 7;
    else
      take = BallNumber == 8;
    if (take) {
      engine::Log::Info("pot found ! Ball" + std::to_string(BallNumber) + " on its pocket line");
      search = Search::Idle;
      ShootBall(0, 0);
      return;
    }
  }
  // No pocket line: time presses.
  auto target = [&](int i) { return _RemainingBalls[static_cast<size_t>(i)]->transform().position(); };
  if (targets == 1 && ForceOpponentShot && _RemainingBalls[0]) {
    engine::Log::Warning("[Pool_CueController] Shooting at the last ball");
    search = Search::Idle;
    ShootToBallDirection(target(0), 6);
  } else if (targets == 0 && ForceOpponentShot && gm.balls[8]) {
    engine::Log::Warning("[Pool_CueController] Shooting at the eight ball");
    search = Search::Idle;
    ShootToBallDirection(gm.balls[8]->transform().position(), 6);
  } else if (targets >= 2) {
    // The order of the tests matters: IsComputerTarget limits BallNumber to 1 to 15 before it is
    // used as an index into gm.balls.
    if (CanStrike && ForceOpponentShot && !ForceOpponentShotToBall && IsComputerTarget(BallNumber) &&
        gm.balls[static_cast<size_t>(BallNumber)]) {
      engine::Log::Warning("[Pool_CueController] Shooting at the ball under the probe");
      search = Search::Idle;
      ShootToBallDirection(gm.balls[static_cast<size_t>(BallNumber)]->transform().position(), 5);
    } else if (ForceOpponentShotToBall && ComputerClock() < 0.4f) {
      const int i = engine::Random::Range(0, targets);
      if (_RemainingBalls[static_cast<size_t>(i)]) {
        engine::Log::Warning("[Pool_CueController] Shooting at a random ball");
        search = Search::Idle;
        ShootToBallDirection(target(i), 7);
      }
    }
  }
}

void Pool_CueController::TurnVisibleCue(float angle, float seconds, bool thenShoot) {
  if (!_CueHandle) return;
  engine::Tweens::Kill(_CueHandle.get());
  engine::Tweens::DORotate(*_CueHandle, {0, 0, angle}, seconds)
      .SetEase(engine::Ease::Linear)
      .OnComplete([this, thenShoot] {
        if (thenShoot) TurnAndShoot();
      });
}

// A loop that keeps the visible cue moving. Argument 0 starts a sweep towards a ball, 1 waits two
// to three seconds and then calls with 0; the end of a sweep picks one of the two at random. It
// stops once a target is found or the turn has passed.
void Pool_CueController::RandomMovement(int i) {
  if (_istargetfounded || !ComputerTurn()) return;
  if (i == 1) {
    if (_istaskset) return;
    Invoke("Resetindex", engine::Random::Range(2.0f, 3.0f), [this] { RandomMovement(0); });
    return;
  }
  if (_istaskset || !_CueHandle) return;
  Pool_GameManager& gm = Pool_GameManager::Instance();
  const int targets = static_cast<int>(_RemainingBalls.size());
  Vector3 goal;
  const engine::Ref<Pool_PositionHandle>* pick =
      targets > 0 ? &_RemainingBalls[static_cast<size_t>(engine::Random::Range(0, targets))] : nullptr;
  if (pick && *pick)
    goal = (*pick)->transform().position();
  else if (gm.balls[8])
    goal = gm.balls[8]->transform().position();
  else
    return;
  bool offset = false;
  if (targets <= 1) {
    // With at most one ball left, successive sweeps aim at the ball's centre and then half a unit
    // to each side of it, so that the line is not the same every time. Index 1 turns (2, 1) into
    // (2.5, 1).
    static constexpr float kOffsets[5][2] = {{0, 0}, {0.5f, 0}, {-0.5f, 0}, {0, 0.5f}, {0, -0.5f}};
    goal.x += kOffsets[_checkangleindex][0];
    goal.y += kOffsets[_checkangleindex][1];
    offset = _checkangleindex != 0;
  }
  // Set before the tween starts, so that another call cannot replace a sweep that is still
  // running.
  _istaskset = true;
  engine::Tweens::Kill(_CueHandle.get());
  engine::Tweens::DORotate(*_CueHandle, {0, 0, FindAngle(goal)}, offset ? 6.0f : 20.0f)
      .SetEase(engine::Ease::Linear)
      .OnComplete([this] {
        _istaskset = false;
        // UpgradeIndex.
        _checkangleindex = _RemainingBalls.size() > 1 ? 0 : (_checkangleindex + 1) % 5;
        RandomMovement(engine::Random::Range(0, 2));
      });
}

// With directHit 1 the visible cue already points along the found line and only the strike is
// scheduled. With 0 the probe found it, so the visible cue must first turn to the probe's angle.
// The guard lets the first decision of a turn win.
void Pool_CueController::ShootBall(int directHit, int randomHit) {
  if (!ComputerTurn() || _istargetfounded) return;
  _istargetfounded = true;
  search = Search::Idle;
  if (directHit == 1) {
    TurnAndShoot();
    return;
  }
  const float probe = _AICueHandle ? _AICueHandle->eulerAngles().z : CueAngle();
  TurnVisibleCue(probe, ComputerClock() < 0.5f ? 10.0f : 15.0f, true);
}

void Pool_CueController::ShootToBallDirection(Vector3 target, float t) {
  if (!ComputerTurn() || _istargetfounded) return;
  _istargetfounded = true;
  search = Search::Idle;
  // The time is doubled while at least half the clock is left: 6 becomes 12 seconds. The
  // random-ball call is made only below 0.4, so its 7 seconds stay as they are.
  TurnVisibleCue(FindAngle(target), ComputerClock() >= 0.5f ? 2 * t : t, true);
}

void Pool_CueController::TurnAndShoot() {
  // Checked again because the cue may have been turning for many seconds and the turn can have
  // passed meanwhile.
  if (!ComputerTurn()) return;
  Pool_GameManager& gm = Pool_GameManager::Instance();
  Speed = 0;
  gm.rayOrigin_AI.z = -5;
  _isoppshottaken = true;
  _istargetfounded = true;
  search = Search::Idle;
  const float delay = ComputerClock() >= 0.5f ? engine::Random::Range(2.0f, 4.0f) : engine::Random::Range(1.0f, 3.0f);
  Invoke("shot_AI", delay, [this] { shot_AI(); });
  // The strike takes its direction from the visible cue when it is made, so a sweep still running
  // would carry the cue off the found line during the delay.
  if (_CueHandle) engine::Tweens::Kill(_CueHandle.get());
}

// Runs from a timer, so turn, match end and an earlier strike are checked again. The power is cut
// to a whole number from 15 to 35, for example 27.8 to 27, and only requested here; shotMyTurn
// carries it out.
void Pool_CueController::shot_AI() {
  _isoppshottaken = true;
  if (!ComputerTurn() || MatchCompleted() || _isdatasent) return;
  const int power = static_cast<int>(engine::Random::Range(15.1f, 35.1f));
  RequestStrike(2, std::clamp(power, 15, 35));
  if (auto* p = Pool_PowerHandle::Instance()) p->HideCue();
}

void Pool_CueController::ShotAIAfterTimeOut() {
  _iswaiting = false;
  // Nothing to do once a target is chosen or a strike is on its way.
  if (_isoppshottaken || _istargetfounded || _isshouldnot || !ComputerTurn()) return;
  // Both flags are set before the wait, so that neither the drifting cue nor DrawTargetLines can
  // choose another shot in the meantime.
  _isoppshottaken = true;
  _istargetfounded = true;
  search = Search::Idle;
  if (_CueHandle) engine::Tweens::Kill(_CueHandle.get());
  Invoke("shot_AI", engine::Random::Range(1.5f, 4.0f), [this] { shot_AI(); });
}
