/*
 * While enabled, answers each OnTurnComplete by activating one random inactive target ball,
 * provided the current table is a one-ball game.
 */
#include "src/levelgame/flow/OneBallGameHandle.h"

#include <vector>

#include "engine/physics/Rigidbody.h"
#include "src/common/LogData.h"
#include "src/levelgame/flow/Kelvra_LevelHandler.h"
#include "src/levelgame/flow/Kelvra_PlayingHandler.h"
#include "src/levelgame/table/Kelvra_PositionHandle.h"

void OneBallGameHandle::OnEnable() {
  Kelvra_PlayingHandler::OnTurnComplete.Subscribe(this, [this] { OneBallSpawnGame(); });
}

// The subscribed lambda captures this, so the subscription must end before the object goes away.
void OneBallGameHandle::OnDisable() { Kelvra_PlayingHandler::OnTurnComplete.Unsubscribe(this); }

void OneBallGameHandle::OneBallSpawnGame() {
  auto* level = Kelvra_LevelHandler::Instance();
  auto* playing = Kelvra_PlayingHandler::Instance();
  if (!level || !level->CurrentTableData || !level->CurrentTableData->IsOneBallGame() || !playing) return;
  // Expired references, obstacle balls and balls already active are left out; if nothing remains,
  // the turn brings in no ball.
  std::vector<Kelvra_PositionHandle*> hidden;
  for (const auto& ref : playing->RemainingBalls)
    if (Kelvra_PositionHandle* ball = ref.get(); ball && !ball->IsObstacleBall && !ball->gameObject().activeSelf())
      hidden.push_back(ball);
  if (hidden.empty()) return;
  // The index relies on Range excluding its upper bound: 3 hidden balls need 0 to 2.
  Kelvra_PositionHandle* pick = hidden[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(hidden.size())))];
  LogData::Log("Activate Ball As It Was OneBallGame");
  pick->ActiveBall();
  // Hidden, it was held still: in play it rolls again (unless a block holds it).
  if (pick->Rb) pick->Rb->SetIsKinematic(pick->m_CurrentStates != BallBlocks::None && pick->HitCounts > 0);
}
