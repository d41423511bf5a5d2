/*
 * Ends a turn by polling: once a shot was sent and no ball in play moves, the poll either has
 * wrong pots put back or sorts the target balls by pocket distance and raises OnTurnComplete.
 * Awake publishes methods of this object through static hooks, and OnDestroy takes them away
 * again, since the hooks capture this and must not outlive it. The sort made at the end of a turn
 * also gives the auto-aim its first candidate ball.
 */
#include "src/levelgame/flow/Kelvra_PlayingHandler.h"

#include <algorithm>
#include <limits>

#include "engine/physics/Rigidbody.h"
#include "src/levelgame/flow/Kelvra_LevelHandler.h"
#include "src/levelgame/flow/Kelvra_UIHandler.h"
#include "src/levelgame/flow/LevelFlowHooks.h"
#include "src/levelgame/flow/ScoreManager.h"
#include "src/levelgame/flow/ShotHooks.h"
#include "src/levelgame/flow/TurnFlowLinks.h"
#include "src/levelgame/table/AutoAim.h"
#include "src/levelgame/table/Kelvra_CueController.h"
#include "src/levelgame/table/Kelvra_PositionHandle.h"
#include "src/levelgame/flow/PowerDetail.h"
#include "src/ui/BuyPower.h"

Kelvra_PlayingHandler::Kelvra_PlayingHandler() : autoAim_(std::make_unique<AutoAim>()) {}
// Defined here, where AutoAim is a complete type: the header only forward-declares it, and
// unique_ptr needs the full type to delete it.
Kelvra_PlayingHandler::~Kelvra_PlayingHandler() = default;

AutoAim& Kelvra_PlayingHandler::autoAim() { return *autoAim_; }

void Kelvra_PlayingHandler::Awake() {
  SingletonBehaviour::Awake();
  // A second instance stops here, so the hooks stay bound to the one that Instance() returns.
  if (Instance() != this) return;
  // Reads the field at each call, so the hook gives null until CheckClosestBalls has run and the
  // sorted list afterwards.
  ShotHooks::SortedBalls = [this] { return static_cast<const std::vector<engine::Ref<Kelvra_PositionHandle>>*>(SortedBalls); };
  ShotHooks::CheckClosestBalls = [this] { CheckClosestBalls(); };
  ShotHooks::CheckBalls = [this] { CheckBalls(); };
  ShotHooks::IsShufflingActive = [this] { return IsShufflingActive; };
  ShotHooks::SetAutoAimCuePos = [this] { SetAutoAimCuePos(); };
  ShotHooks::IsLightingSelected = [this] { return IsLightingSelected; };
  ShotHooks::PowerButtonsStatus = [this](bool on) { PowerButtonsStatus(on); };
  Tobrel::Scripts::CommonUI::Popups::BuyPower::CheckPowerHook = [this](int count, const PowerDetail& detail,
                                                                       std::function<void()> action) {
    CheckPower(count, detail, std::move(action));
  };
}

void Kelvra_PlayingHandler::OnDestroy() {
  // The same test as in Awake: destroying a duplicate must not unbind the hooks of the live
  // instance.
  if (Instance() != this) return;
  ShotHooks::SortedBalls = nullptr;
  ShotHooks::CheckClosestBalls = nullptr;
  ShotHooks::CheckBalls = nullptr;
  ShotHooks::IsShufflingActive = nullptr;
  ShotHooks::SetAutoAimCuePos = nullptr;
  ShotHooks::IsLightingSelected = nullptr;
  ShotHooks::PowerButtonsStatus = nullptr;
  Tobrel::Scripts::CommonUI::Popups::BuyPower::CheckPowerHook = nullptr;
}

void Kelvra_PlayingHandler::Start() {
  auto* level = Kelvra_LevelHandler::Instance();
  // Without a level or table data the slower period applies. Periods are game time: at a time
  // scale of 3, 0.25 s passes in about 0.083 real seconds.
  const bool highlight = level && level->CurrentTableData && level->CurrentTableData->IsHighlightPocketsMode();
  InvokeRepeating("CheckBalls", kFirstPoll, highlight ? kHighlightPollPeriod : kPollPeriod, [this] { CheckBalls(); });
  if (auto* ui = Kelvra_UIHandler::Instance()) ui->UpdateMoveText();
  UpdatePowerCount();
}

bool Kelvra_PlayingHandler::IsMoving(const Kelvra_PositionHandle& ball) {
  const engine::Rigidbody* body = ball.Rb.get();
  // A missing or kinematic body counts as resting, so balls frozen by SetKinematic(true) cannot
  // hold up a turn.
  if (!body || body->isKinematic()) return false;
  // Either test is enough: a ball spinning on the spot at 0.02 still holds the turn although its
  // speed is 0.
  return body->velocity().sqrMagnitude() > kMovingSqrSpeed || body->angularVelocity().magnitude() > kMovingAngularSpeed;
}

bool Kelvra_PlayingHandler::AllBallsRest() const {
  for (const auto& ref : SpawnBalls) {
    const Kelvra_PositionHandle* ball = ref.get();
    // A ball given its final push into the pocket no longer holds the turn.
    if (!ball || !ball->IsActivated || ball->AddLastForce) continue;
    if (IsMoving(*ball)) return false;
  }
  // Also reached with no spawned balls at all, which is why CheckBalls tests IsBallSpawn first.
  return true;
}

void Kelvra_PlayingHandler::CheckBalls() {
  if (ShotHooks::Ask(ShotHooks::IsUndoApplying, false)) return;
  auto* ui = Kelvra_UIHandler::Instance();
  if ((ui && ui->IsGameCompleted) || !IsBallSpawn) {
    TurnFlowLinks::HideAimLines();
    return;
  }
  // Balls also rest before a shot; without this test each poll would end the turn again.
  if (!TurnFlowLinks::IsShotSent() || !TurnFlowLinks::IsServiceStarted()) return;
  if (!AllBallsRest()) return;
  // Every level mode waits for every ball. Balls potted in a wrong pocket (only highlighted-pocket
  // levels list them) go back on the table before the turn ends.
  auto* level = Kelvra_LevelHandler::Instance();
  // The turn stays open on this path. A later poll completes it once the list is empty and the
  // balls rest again. With no hook bound, the turn completes even with entries in the list.
  if (level && !level->HighlightsBallWrongPocketsLists.empty() && LevelFlowHooks::PutBackWrongPots) {
    LevelFlowHooks::PutBackWrongPots();
    return;
  }
  CompleteTurn();
}

void Kelvra_PlayingHandler::CompleteTurn() {
  // Sorted before the event, so that listeners find SortedBalls up to date.
  CheckClosestBalls();
  OnTurnComplete.Invoke();
}

int Kelvra_PlayingHandler::GetSpawnBallCount() const {
  int n = 0;
  for (const auto& ref : SpawnBalls)
    if (const Kelvra_PositionHandle* ball = ref.get(); ball && !ball->IsWhiteBall && !ball->IsObstacleBall) ++n;
  return n;
}

void Kelvra_PlayingHandler::CheckClosestBalls() {
  // Distances are refreshed for the whole list first, because the comparison below reads them.
  for (const auto& ref : RemainingBalls)
    if (Kelvra_PositionHandle* ball = ref.get()) ball->GetDistance();
  auto nearest = [](const engine::Ref<Kelvra_PositionHandle>& ref) {
    const Kelvra_PositionHandle* ball = ref.get();
    // Missing balls and balls without distances count as infinitely far and go last: 2.1, none,
    // 0.8 becomes 0.8, 2.1, none.
    return ball && !ball->Distance.empty() ? ball->Distance.front() : std::numeric_limits<float>::infinity();
  };
  // Stable, so balls at equal distance keep their order from one sort to the next.
  std::stable_sort(RemainingBalls.begin(), RemainingBalls.end(),
                   [&](const auto& a, const auto& b) { return nearest(a) < nearest(b); });
  // Points at the member itself, not at a copy: later changes to RemainingBalls show through
  // SortedBalls at once.
  SortedBalls = &RemainingBalls;
}

void Kelvra_PlayingHandler::ResetShotsData() {
  for (const auto& ref : RemainingBalls)
    if (Kelvra_PositionHandle* ball = ref.get()) {
      ball->hitByBall.reset();
      ball->bumperCollided = engine::Vector3{};
    }
  if (auto* score = ScoreManager::Instance()) {
    score->isMultiShot = false;
    score->pottedBalls = 0;
  }
}

void Kelvra_PlayingHandler::SetKinematic(bool on) {
  for (auto& body : BallRb)
    if (body) body->SetIsKinematic(on);
}

void Kelvra_PlayingHandler::ApplyMagnetZone(engine::Transform* node) {
  if (!MagnetZone || !node) return;
  MagnetZone->SetActive(true);
  // With false the zone keeps its local pose instead of its world pose; zeroing the local position
  // then puts it exactly on the node.
  MagnetZone->transform().SetParent(node, false);
  MagnetZone->transform().SetLocalPosition(engine::Vector3{});
}

void Kelvra_PlayingHandler::SetAutoAimCuePos() {
  Kelvra_CueController* cue = Kelvra_CueController::Instance();
  if (!cue) return;
  if (cue->LookAtTargets) cue->LookAtTargets->SetPosition(cue->transform().position());
  engine::Vector3 fallback;
  // After the first sort both lists are the same vector, so the RemainingBalls branch below
  // matters only before it. With neither, fallback keeps its default value.
  const auto* sorted = SortedBalls && !SortedBalls->empty() ? SortedBalls : nullptr;
  if (sorted && sorted->front())
    fallback = sorted->front()->transform().position();
  else if (!RemainingBalls.empty() && RemainingBalls.front())
    fallback = RemainingBalls.front()->transform().position();
  engine::Transform* aim = cue->FindAngle(autoAim_->CalculateShotDirectionOfAllball(fallback));
  // Without an angle the cue handle keeps its present rotation.
  if (cue->_CueHandle && aim) cue->_CueHandle->transform().SetRotation(aim->rotation());
}
