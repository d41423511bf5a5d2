// The pot sequence of a ball: start at the pocket's trigger, the drop beneath the table, the
// completion after a speed-dependent delay, the final push clear of the mouth, the take-off.
#include <algorithm>
#include <cmath>
#include <sstream>
#include <string>

#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/SpriteRenderer.h"
#include "src/common/Extends.h"
#include "src/common/InputController.h"
#include "src/common/LogData.h"
#include "src/levelgame/flow/ComboStrikeHandle.h"
#include "src/levelgame/flow/Kelvra_GameHandler.h"
#include "src/levelgame/flow/Kelvra_PlayingHandler.h"
#include "src/levelgame/flow/LevelFlowHooks.h"
#include "src/levelgame/flow/ScoreManager.h"
#include "src/levelgame/flow/ShotHooks.h"
#include "src/levelgame/table/Kelvra_CueController.h"
#include "src/levelgame/table/Kelvra_PositionHandle.h"
#include "src/levelgame/table/Kelvra_Pots.h"
#include "src/levelgame/table/Kelvra_PowerHandle.h"
#include "src/levelgame/table/Kelvra_ShadowHandle.h"
#include "src/levelgame/table/Kelvra_TableHandler.h"
#include "src/levelgame/table/Kelvra_TapParticle.h"
#include "src/levelgame/table/RemoveCollider.h"
#include "src/playerdata/ServerDataExtension.h"

using engine::Vector3;

namespace {

constexpr float kBeneathTable = 3.0f;  // a potted ball drops this far along +z
// Entry speeds below this make RemoveBall add a push; exactly 0.25 does not count as slow.
constexpr float kSlow = 0.25f;

template <class List>
bool Contains(const List& list, const Kelvra_PositionHandle* ball) {
  return std::any_of(list.begin(), list.end(), [&](auto& r) { return r.get() == ball; });
}

// Matches by object identity. Removing a ball that is not listed changes nothing, so RemoveBall
// and SetDisable can both call it for the same ball.
template <class List>
void Remove(List& list, const Kelvra_PositionHandle* ball) {
  std::erase_if(list, [&](auto& r) { return r.get() == ball; });
}

void Play(const char* name, float volume) { ShotHooks::Play(name, volume); }

}  // namespace

// Above speed 6 the wait grows with speed and stops growing at 15: speed 9 gives 0.85 s, 15 or
// more gives 1.25 s. At 6 or below it is a flat 0.2 s, so there is a jump to about 0.65 s just
// past 6.
float Kelvra_PositionHandle::ObjectBallPotDelay(float s) { return s > 6 ? std::min(s, 15.0f) / 15.0f + 0.25f : 0.2f; }

float Kelvra_PositionHandle::CueBallPotDelay(float s) {
  float d = s < 1 ? 1.4f : 1.5f - std::min(s, 10.0f) / 10.0f;
  return std::clamp(d, 0.5f, 1.5f);
}

// The result is 0 for the first pocket and also when the table or pocket is missing or unlisted,
// so a caller can't tell these cases apart.
int Kelvra_PositionHandle::PocketIndex(const Kelvra_Pots* pot) const {
  auto* table = Kelvra_TableHandler::Instance();
  if (!table || !pot) return 0;
  for (size_t i = 0; i < table->Pots.size(); ++i)
    if (table->Pots[i].get() == &pot->gameObject()) return static_cast<int>(i);
  return 0;
}

// Balls moved by an undo or a shuffle may cross a pocket trigger without being potted. IsBallPoted
// stops a second pot of an object ball; the cue ball's path does not set it and relies on
// isWhiteBallPoted in PotStart instead.
void Kelvra_PositionHandle::OnTriggerEnter(engine::Collider& other) {
  if (ShotHooks::Ask(ShotHooks::IsUndoApplying, false) || ShotHooks::Ask(ShotHooks::IsShufflingActive, false)) return;
  if (auto* playing = Kelvra_PlayingHandler::Instance(); playing && playing->IsShufflingActive) return;
  auto* pot = other.GetComponent<Kelvra_Pots>();
  if (!pot || other.tag().find("Pot") == std::string::npos || IsBallPoted) return;
  PotStart(*pot, other);
}

// Splits into two paths that both end in RemoveBall, which starts the timer for BallIsPoted. The
// pocket must be stored in potPocket_ before that call, because GateCount and BallIsPoted find the
// gate through it.
void Kelvra_PositionHandle::PotStart(Kelvra_Pots& pot, engine::Collider& trigger) {
  if (LevelFlowHooks::StopSound) LevelFlowHooks::StopSound("SFX_pocket");
  auto* game = Kelvra_GameHandler::Instance();
  auto* cue = Kelvra_CueController::Instance();
  if (IsWhiteBall) {
    gameObject().SetLayer(8);
    // A cue ball already potted, or still in hand, stops here before it is listed or steered. Its
    // layer has changed to 8 by then.
    if ((game && game->isWhiteBallPoted) || (cue && cue->IsBallInHand)) return;
    pot.AddPottedBall(this);
    IsPotedID = PocketIndex(&pot);
    whiteball_kelvra_pots = &pot;
    potPocket_ = &pot;
    float speed = Rb ? Rb->velocity().magnitude() : 0;
    LogData::LogError("IsWhiteBall" + std::to_string(speed));
    if (Rb && pot.CenterOfPots) {
      Vector3 to = pot.CenterOfPots->position() - transform().position();
      // Dropping z keeps the steering in the table plane. Below speed 1 the strength is raised by
      // a quarter, so 0.8 passes 1.0, while 3 passes 3.
      to.z = 0;
      Veskato::Extends::AddVelocity(Rb.get(), to.normalized() * (speed < 1 ? speed * 1.25f : speed));
    }
    WhiteBallPoted(pot.IsMoveablePockets, &pot.gameObject());
    if (pot.IsMoveablePockets && cue && !cue->_isturninprocess)
      if (auto* power = Kelvra_PowerHandle::Instance()) {
        power->HideControl(false);
        power->ResetPowerHandle();
      }
    if (auto* combo = ComboStrikeHandle::Instance()) combo->ResetSequence();
    return;
  }
  pot.AddPottedBall(this);
  IsBallPoted = true;
  ResetPhysicsToDefault();
  ShotHooks::Call(ShotHooks::update_pockets_data, gameObject().layer(), 1, is_ball_pocket_using_powers);
  IsPotedID = PocketIndex(&pot);
  potPocket_ = &pot;
  if (IsObstacleBall) {
    if (ObstacleHighlightMask) ObstacleHighlightMask->gameObject().SetActive(false);
  } else {
    pot.CheckPots();
    if (auto* combo = ComboStrikeHandle::Instance()) combo->UpdateSequenceBallPocketCount(1);
    _FoundPot = &pot;
  }
  // Until BallIsPoted sets m_startingpot, the ball is turned onto the trigger's right axis at
  // unchanged speed: one arriving at 4 leaves at 4 along that axis, whatever its angle of entry.
  if (!m_startingpot && Rb) {
    Vector3 dir = trigger.transform().right();
    dir.z = 0;
    Rb->SetVelocity(dir.normalized() * Rb->velocity().magnitude());
  }
  if (!pot.IsMoveablePockets && ShotHooks::Ask(ShotHooks::IsHighlightPocketsGameEnable, false, pot.EasePocketID))
    ShotHooks::Call(ShotHooks::AddWrongBalls, this);
  RemoveBall(pot.IsMoveablePockets, &pot.gameObject(), false);
}

// The flags are set before the removal starts; isWhiteBallPoted is the one PotStart tests to
// ignore further trigger contacts of the same pot.
void Kelvra_PositionHandle::WhiteBallPoted(bool IsMoveable, engine::GameObject* PottedHoles) {
  if (auto* game = Kelvra_GameHandler::Instance()) {
    game->m_isstrikenotvalid = true;
    game->isWhiteBallPoted = true;
    game->whitePoted = true;
  }
  RemoveBall(IsMoveable, PottedHoles, false);
}

// Shared by pocketed balls and by balls struck away with no pocket, for which potObject is null
// and no direction is computed. A ball without a rigidbody leaves early: it is not listed as
// potted and no completion is scheduled.
void Kelvra_PositionHandle::RemoveBall(bool isMovable, engine::GameObject* potObject, bool isManuallyPotted) {
  if (m_collider) m_collider->SetMaterial(m_material);
  if (!Rb) return;
  // Measured before any push below, so the completion delay follows the entry speed. A cue ball
  // creeping in at 0.1 still waits 1.4 s even after being pushed.
  float s = Rb->velocity().magnitude();
  entrySpeed_ = s;
  bool slow = s < kSlow;
  Vector3 toward;
  if (potObject) {
    toward = potObject->transform().position() - transform().position();
    toward.z = 0;
    toward = toward.normalized();
  }
  // Both callers test for a slow ball first. A ball practically at rest has no direction to scale,
  // so it is pushed toward the pocket instead; otherwise 0.5 is added to its speed, so 0.1 becomes
  // 0.6.
  auto slowMoveableRule = [&] {
    if (Rb->velocity().sqrMagnitude() < 1e-10f)
      Rb->AddForce(toward * 3.0f, engine::ForceMode::VelocityChange);
    else
      Rb->SetVelocity(Rb->velocity().normalized() * std::min(s + 0.5f, 6.0f));
  };
  auto dropBeneath = [&] { Rb->SetPosition(Rb->position() + Vector3{0, 0, kBeneathTable}); };

  if (IsWhiteBall) {
    if (isMovable) {
      auto* cue = Kelvra_CueController::Instance();
      // The cue ball was not moving, so the pocket came to it. It needs a push to drop in, and the
      // stick and target lines are put away because no stroke led to this pot.
      if (!m_BallInMovement) {
        Rb->AddForce(toward * 3.0f, engine::ForceMode::VelocityChange);
        if (auto* power = Kelvra_PowerHandle::Instance()) power->HideCueHandle();
        if (cue) {
          if (cue->_TargetLines) cue->_TargetLines->SetActive(false);
          cue->_isservicestart = true;
          cue->_isdatasent = true;
        }
      } else if (slow) {
        slowMoveableRule();
      }
      m_moveablepot = true;
    } else {
      if (slow && potObject) Rb->AddForce(toward * 10.0f, engine::ForceMode::VelocityChange);
      m_moveablepot = false;
      dropBeneath();
      GateCount();
    }
    Invoke("BallIsPoted", CueBallPotDelay(s), [this] { BallIsPoted(); });
    return;
  }

  auto* playing = Kelvra_PlayingHandler::Instance();
  if (!IsObstacleBall && playing) {
    // The size of this list feeds the score, so a ball must not be listed twice. The third
    // distinct ball passes 3 to CalculateFinalScore.
    if (!Contains(playing->PotedBalls, this)) playing->PotedBalls.emplace_back(this);
    if (auto* score = ScoreManager::Instance())
      score->CalculateFinalScore(static_cast<int>(playing->PotedBalls.size()), 0);
    Remove(playing->RemainingBalls, this);
    ShotHooks::Call(ShotHooks::UpdateBallText);
  }
  ShotHooks::Call(ShotHooks::update_pockets_data, gameObject().layer(), 1, is_ball_pocket_using_powers);
  // PotStart has already set this for a pocketed ball, but RemoveCheckBalls comes here directly.
  IsBallPoted = true;
  if (!IsObstacleBall && potObject && !is_ball_pocket_using_powers)
    if (auto* pot = potObject->GetComponent<Kelvra_Pots>()) pot->PlayParticle();

  if (isMovable) {
    // The ball becomes a child of the moving pocket and travels with it, with its layer collisions
    // off. SetDisable turns them on again.
    SetLayerCollisions(false);
    if (potObject) transform().SetParent(&potObject->transform(), true);
    if (slow) slowMoveableRule();
    m_moveablepot = true;
    // A manual pot schedules no BallIsPoted in either branch, so its sound, shot scoring and gate
    // reset do not follow from here.
    if (isManuallyPotted) return;
  } else {
    if (!isManuallyPotted && potObject && slow) Rb->SetVelocity(Rb->velocity().normalized() * std::min(s + 0.5f, 6.0f));
    dropBeneath();
    m_moveablepot = false;
    GateCount();
    if (isManuallyPotted) return;
  }
  Invoke("BallIsPoted", ObjectBallPotDelay(s), [this] { BallIsPoted(); });
}

// The first ball counted still meets the gate; from the second on, collisions between that ball
// and the gate are ignored so it can pass. BallIsPoted resets the gate's count.
void Kelvra_PositionHandle::GateCount() {
  // The gate of the pocket this ball entered; a removal without a pocket counts at no gate.
  RemoveCollider* gate = potPocket_ ? potPocket_->PocketGate.get() : nullptr;
  if (!gate) return;
  gate->IncreaseBall();
  if (gate->BallCount > 1)
    if (engine::Collider* g = gate->GateCollider(); g && m_collider)
      engine::Physics::IgnoreCollision(*m_collider, *g, true);
}

// Runs from the timer set in RemoveBall. An object ball in a fixed pocket stays there afterwards,
// until a later ball makes AddPottedBall push it out.
void Kelvra_PositionHandle::BallIsPoted() {
  // The shadow shows under the pocket edge.
  if (auto* shadow = GetComponent<Kelvra_ShadowHandle>(); shadow && shadow->_shadow)
    if (auto* sprite = shadow->_shadow->GetComponent<engine::SpriteRenderer>()) sprite->sortingOrder = 25;
  Vector3 v = Rb ? Rb->velocity() : Vector3{};
  // Volume is half the sum of the speed components, so a velocity of (2, -1, 0) plays at 1.5 and a
  // resting ball at 0.
  Play("SFX_pocket", (std::fabs(v.x) + std::fabs(v.y) + std::fabs(v.z)) * 0.5f);
  m_startingpot = true;
  if (IsWhiteBall) {
    ShotHooks::Call(ShotHooks::UpdateMove, -1);
    // The undo tutorial takes the input only when it can really start.
    auto* combo = ComboStrikeHandle::Instance();
    if (!ServerDataExtension::IsUndoTutorialComplete() && combo && ComboStrikeHandle::CanStartUndoTutorial()) {
      if (auto* input = InputController::Instance()) input->DisableInput();
      combo->StartCoroutine(combo->PlayUndoTutorial());
    }
  } else if (m_moveablepot) {
    // The ball is passed as a parameter because the coroutine keeps its own copy of it; a lambda
    // capture would be gone with the temporary lambda once the routine is suspended.
    StartCoroutine([](Kelvra_PositionHandle* self) -> engine::Routine {
      co_await engine::WaitSeconds{1};
      self->SetDisable();
    }(this));
  }
  ShotKinds();
  if (potPocket_ && potPocket_->PocketGate) potPocket_->PocketGate->ResetBall();
}

// One ball can earn several awards: combo when the cue ball was not the last recorded hitter,
// multi-shot once when the count passes 1, and then either cushion or long shot.
void Kelvra_PositionHandle::ShotKinds() {
  if (IsWhiteBall || IsObstacleBall || ShotHooks::Ask(ShotHooks::IsLightningStrikeRunning, false)) return;
  auto* score = ScoreManager::Instance();
  if (!score) return;
  ++score->pottedBalls;
  LogData::Log("Score Pocket.");
  if (!hitByBall || !hitByBall->CompareTag("WhiteBall")) score->HandleComboShot();
  if (score->pottedBalls > 1 && !score->isMultiShot) {
    score->isMultiShot = true;
    score->HandleMultiShot();
  }
  if (!_FoundPot) return;
  Vector3 pocket = _FoundPot->transform().position();
  // A zero bumperCollided means no cushion was touched. A cushion point 4 from the pocket scores a
  // cushion shot; one at 2 scores neither kind, since the long-shot test is skipped.
  if (bumperCollided != Vector3{}) {
    float d = Vector3::Distance(pocket, bumperCollided);
    if (d > 3) {
      LogData::Log("Distance Verfided " + std::to_string(d));
      score->HandleCushionShot();
    }
  } else {
    float d = Vector3::Distance(pocket, initialBallPosition);
    if (d > 6) {
      LogData::Log(" Long Shot Distance Verfided " + std::to_string(d));
      score->HandleLongShot();
    }
  }
}

// AddPottedBall calls this on the oldest ball of a fixed pocket to make room. The two flags let
// the push happen once, and an object ball becomes a trigger so that it no longer bumps into
// others.
void Kelvra_PositionHandle::AddFinalMove() {
  if (AddLastForce || AddLastWhiteForce || !Rb) return;
  if (IsWhiteBall) {
    AddLastWhiteForce = true;
  } else {
    if (m_collider) m_collider->SetIsTrigger(true);
    AddLastForce = true;
  }
  if (auto* table = Kelvra_TableHandler::Instance()) {
    PocketGate = table->AvoidCollider(&transform());
    Vector3 out = table->ReturnClosetPocketsDirection(&transform());
    Vector3 v = Rb->velocity();
    // Subtracting v cancels the present motion, leaving the old speed along -out. With v (3, 0, 0)
    // and out (0, 1, 0) the change is (-3, -3, 0), and the ball moves at (0, -3, 0).
    Rb->AddForce(-out.normalized() * v.magnitude() - v, engine::ForceMode::VelocityChange);
  }
  Invoke("SetDisable", 4.0f, [this] { SetDisable(); });
}

// Can be reached from a timer, a routine or AddPottedBall, so the list updates tolerate repeats. A
// call that arrives during an undo is dropped, or it would take away a ball being restored.
void Kelvra_PositionHandle::SetDisable() {
  if (ShotHooks::Ask(ShotHooks::IsUndoApplying, false)) return;
  auto* playing = Kelvra_PlayingHandler::Instance();
  if (playing && !IsWhiteBall && !IsObstacleBall) {
    Remove(playing->RemainingBalls, this);
    if (!Contains(playing->PotedBalls, this)) playing->PotedBalls.emplace_back(this);
  }
  if (auto* shadow = GetComponent<Kelvra_ShadowHandle>()) shadow->DisableShadows();
  // AddPottedBall drops entries with this flag cleared from its pocket's list.
  IsActivated = false;
  SetLayerCollisions(true);
  bool moveable = m_moveablepot;
  if (!IsWhiteBall) gameObject().SetActive(false);
  // RemainingBalls was updated above, so the last target taken by a moving pocket closes the
  // controls and triggers the ball check here.
  if (moveable && playing && playing->RemainingBalls.empty()) {
    if (auto* power = Kelvra_PowerHandle::Instance()) power->HideControl(false);
    if (auto* cue = Kelvra_CueController::Instance()) {
      cue->HideAllControllers();
      cue->_isdatasent = true;
    }
    ShotHooks::Call(ShotHooks::CheckBalls);
  }
}

// Waits in real time, shows the strike at this object's position, then removes the passed ball, or
// this one when none is passed.
engine::Routine Kelvra_PositionHandle::RemoveCheckBalls(float RandomTime, Kelvra_PositionHandle* _Renderer) {
  co_await engine::WaitRealSeconds{RandomTime};
  ShotHooks::Call(ShotHooks::HitStrike, transform().position());
  co_await engine::WaitRealSeconds{1.45f};
  Kelvra_PositionHandle* ball = _Renderer ? _Renderer : this;
  if (ball->HitCounts == 0) {
    // Must be set before RemoveBall, which reads it to report the pot and to leave out the
    // pocket's coin effect.
    ball->is_ball_pocket_using_powers = true;
    ball->potPocket_.reset();  // struck away, not into a pocket
    if (ball->ObstacleHighlightMask) ball->ObstacleHighlightMask->gameObject().SetActive(false);
    ball->RemoveBall(false, nullptr, false);
    if (auto* shadow = ball->GetComponent<Kelvra_ShadowHandle>(); shadow && shadow->_shadow)
      if (auto* sprite = shadow->_shadow->GetComponent<engine::SpriteRenderer>()) sprite->sortingOrder = 25;
  } else {
    ball->SetDelayInHitCounts();  // a block ball takes one hit instead
  }
}
