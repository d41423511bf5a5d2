// Judging a finished shot, the change of turn, the re-spot and the time-outs of Pool_CueController.
#include <algorithm>

#include "engine/physics/Rigidbody.h"
#include "src/poolgame/Pool_AudioManager.h"
#include "src/poolgame/Pool_CueController.h"
#include "src/poolgame/Pool_GameManager.h"
#include "src/poolgame/Pool_GlowHandler.h"
#include "src/poolgame/Pool_PositionHandle.h"
#include "src/poolgame/Pool_PotBallController.h"
#include "src/poolgame/Pool_PowerHandle.h"
#include "src/poolgame/Pool_Rules.h"
#include "src/poolgame/Pool_SpinHandle.h"
#include "src/poolgame/Pool_StaticData.h"
#include "src/poolgame/Pool_UIHandler.h"

using engine::Vector2;
using engine::Vector3;
using SD = Pool_StaticData;

namespace {
// Returns a reference, so the empty list for a missing UI has to be static to outlive the call.
const std::vector<std::string>& Messages() {
  static const std::vector<std::string> none;
  auto* ui = Pool_UIHandler::Instance();
  return ui ? ui->_Messagelist : none;
}
}  // namespace

void Pool_CueController::StopGlow() {
  if (auto* glow = Pool_GlowHandler::Instance()) glow->StopGlow();
}

Vector2 Pool_CueController::RespotPoint(bool isInCenter, const std::vector<Vector2>& balls) {
  const float y = SD::kSpotY;
  const float r2 = SD::kClearance * SD::kClearance;
  auto free = [&](float x) {
    return std::none_of(balls.begin(), balls.end(), [&](Vector2 b) {
      const float dx = b.x - x, dy = b.y - y;
      // Compares squared distances, which saves the root. A ball exactly at the clearance distance
      // does not block the spot.
      return dx * dx + dy * dy < r2;
    });
  };
  const float start = isInCenter ? SD::kCentreSpotX : SD::kHeadSpotX;
  // Leftward in steps of 0.1 first; inside the placement limits only, then rightward.
  for (float x = start; x >= SD::kLimitMinX; x -= 0.1f)
    if (free(x)) return {x, y};
  for (float x = start + 0.1f; x <= SD::kLimitMaxX; x += 0.1f)
    if (free(x)) return {x, y};
  // The whole spot line is taken: any free point inside the limits, row by row.
  for (float yy = SD::kLimitMinY; yy <= SD::kLimitMaxY; yy += 0.2f)
    for (float x = SD::kLimitMinX; x <= SD::kLimitMaxX; x += 0.2f)
      if (std::none_of(balls.begin(), balls.end(), [&](Vector2 b) {
            const float dx = b.x - x, dy = b.y - yy;
            return dx * dx + dy * dy < r2;
          }))
        return {x, yy};
  // With no free point at all, the starting spot is returned although it is taken, so the caller
  // always gets a position.
  return {start, y};
}

void Pool_CueController::SetTheWhiteBall(bool isInCenter) {
  Pool_GameManager& gm = Pool_GameManager::Instance();
  gm.isWhiteBallPoted = false;
  std::vector<Vector2> others;
  for (size_t i = 1; i < 16; ++i) {
    const auto& ball = gm.balls[i];
    if (!ball) continue;
    auto* handle = ball->GetComponent<Pool_PositionHandle>();
    // Balls out of play must not block a spot, wherever their objects now lie. A ball without a
    // handle is counted as an obstacle.
    if (handle && !handle->ballActive) continue;
    const Vector3 p = ball->transform().position();
    others.push_back({p.x, p.y});
  }
  const Vector2 spot = RespotPoint(isInCenter, others);
  gameObject().SetActive(true);
  gameObject().SetLayer(SD::kCueBallLayer);
  if (_Rb) {
    // Speed and spin are cleared before the move, otherwise the ball would roll away from its new
    // spot. Only depth is frozen, so it can still roll and spin.
    _Rb->SetVelocity({});
    _Rb->SetAngularVelocity({});
    _Rb->SetConstraints(engine::RigidbodyConstraints::FreezePositionZ);
    _Rb->maxAngularVelocity = 150;
    _Rb->SetPosition({spot.x, spot.y, SD::kBallZ});
  }
  if (handle_) handle_->CancelPending();
  if (_InHandMarker) _InHandMarker->transform().SetPosition(transform().position() + _CueBallHandOffset);
  PlaceCueOnBall();
}

// Ends a shot or a time-out. EndTurn works on the game manager first, and what follows reads the
// result: lists and displays, cue ball, timers and controls, and last the computer's search.
void Pool_CueController::setTurnOffline(bool showTurnMessage) {
  Pool_GameManager& gm = Pool_GameManager::Instance();
  auto* ui = Pool_UIHandler::Instance();
  auto* audio = Pool_AudioManager::Instance();
  auto* power = Pool_PowerHandle::Instance();
  const Pool_Rules::TurnChange change = Pool_Rules::EndTurn(gm, Messages());
  const Pool_Rules::Judgement& j = change.judgement;
  if (j.groupsAssigned) {
    // Must come before StartRotateCue, which picks its first goal from this list.
    ResetRemainingBalls();
    if (auto* racks = Pool_PotBallController::Instance()) racks->ShowRacks(gm.offlinePlayer1OwnSolid);
    if (auto* glow = Pool_GlowHandler::Instance()) glow->SetPlayerBalls(gm.offlinePlayer1OwnSolid);
    if (ui) ui->ShowGroupIcon(gm.IsPersonTurn(), gm.offlinePlayer1OwnSolid);
  }
  if (j.decided) {
    if (power) power->HideControl();
    if (j.impactSound && audio) audio->Play("SFX_Impact");
  }
  // The cue ball is put in place before the marker, the cue and the computer's break test read its
  // position.
  if (j.respot == Pool_Rules::Respot::Centre) SetTheWhiteBall(true);
  if (j.respot == Pool_Rules::Respot::Head) SetTheWhiteBall(false);
  // The cue ball always ends a shot on its own layer.
  if (gameObject().layer() == SD::kAssistLayer) gameObject().SetLayer(SD::kCueBallLayer);
  if (audio) audio->Play("SFX_YourTurn");
  const bool decided = gm.iWon || gm.iLost;
  if (change.passed) {
    if (ui && !change.foulMessage.empty()) ui->AddMessage(change.foulMessage);
    // The new side gets fresh timers unless the match is decided. When the same side plays on, the
    // branch further down restarts them without a turn message.
    if (!decided && ui) ui->resetTimers(gm.offlinePlayerTurn, showTurnMessage);
    if (power) {
      if (gm.IsPersonTurn())
        power->OpenControl();
      else
        power->HideControl();
    }
    if (change.personInHand && _InHandMarker) {
      _InHandMarker->SetActive(true);
      _InHandMarker->transform().SetPosition(transform().position() + _CueBallHandOffset);
    }
  } else if (!decided && ui) {
    ui->resetTimers(gm.offlinePlayerTurn, false);
  }
  // Lies outside 1 to 15, so the ball of the last shot cannot pass as a target before a new cast
  // has been made.
  BallNumber = 20;
  _rotationvalue = 0;
  strikesThisTurn = 0;
  // Has to follow EndTurn and the re-spot, since it reads whose turn it is and where the cue ball
  // stands.
  StartRotateCue();
  spinPad = {};
  if (auto* spin = Pool_SpinHandle::Instance()) spin->resetPositions();
  _isballmoving = false;
  _isservicestart = true;
  iscanshowcontroller = true;
  if (!decided) {
    // The cue returns after a quarter of a second. Whose turn it is gets read when the timer
    // fires, so the power control opens only if the person is in turn at that moment. After a
    // decided match none of this is scheduled.
    Invoke("ShowControls", 0.25f, [this] {
      PlaceCueOnBall();
      if (auto* p = Pool_PowerHandle::Instance()) {
        p->ShowCue();
        if (Pool_GameManager::Instance().IsPersonTurn()) p->OpenControl();
      }
    });
  }
}

void Pool_CueController::PersonTimeOut() {
  Pool_GameManager& gm = Pool_GameManager::Instance();
  if (_InHandMarker) _InHandMarker->SetActive(false);
  gm.hasCueInHand = true;
  StopGlow();
  if (auto* ui = Pool_UIHandler::Instance()) ui->AddMessage(std::string("You ") + SD::runOutOfTime);
  if (auto* audio = Pool_AudioManager::Instance()) audio->Stop("SFX_Clock");
  gm.stopTimer = true;
  auto* power = Pool_PowerHandle::Instance();
  if (power) power->resetCue();
  // EndTurn receives no argument for the time-out, so the fault has to be in the game manager
  // before setTurnOffline is called.
  gm.wasFault = true;
  setTurnOffline(true);
  // The person may still be holding the cue ball when time runs out, so an open placement is
  // closed here.
  if (placing_) EndPlacement();
  if (power) power->resetCue();
  if (auto* spin = Pool_SpinHandle::Instance()) spin->Close();
  if (_WhiteBallLimits) _WhiteBallLimits->SetActive(false);
}

void Pool_CueController::ComputerTimeOut() {
  Pool_GameManager& gm = Pool_GameManager::Instance();
  if (auto* ui = Pool_UIHandler::Instance()) ui->AddMessage(gm.nameOpponent + " " + SD::runOutOfTime);
  gm.stopTimer = true;
  gm.hasCueInHand = true;
  if (_InHandMarker) {
    _InHandMarker->SetActive(true);
    _InHandMarker->transform().SetPosition(transform().position() + _CueBallHandOffset);
  }
  // As with the person's time-out, the fault is recorded before the turn is judged.
  gm.wasFault = true;
  setTurnOffline(true);
}
