// Pots: the delay of a real pot, two balls into one pocket, removals without a pocket and the
// re-spot of a potted cue ball.
#include <algorithm>
#include <memory>

#include "cue_world.h"
#include "engine/physics/BoxCollider.h"
#include "src/levelgame/flow/Kelvra_LevelHandler.h"
#include "src/levelgame/table/Kelvra_Pots.h"
#include "src/levelgame/table/RemoveCollider.h"

namespace cue_test {
namespace {

class Pots : public CueWorld {
 protected:
  void SetUp() override {
    frameTime = kOneStep;
    CueWorld::SetUp();
  }
  RemoveCollider* Gate(const char* pocket) { return Pocket(pocket)->GetComponent<Kelvra_Pots>()->PocketGate.get(); }
  int GatesCounting() {
    int n = 0;
    for (auto& pot : table->AllPots) n += pot->PocketGate->BallCount;
    return n;
  }
  // A level handler that only answers for the level: the cue ball's start and "configured".
  void LevelWithCueAt(Vector2 start) {
    GameObject* go = GameObject::Create("LevelHandler");
    go->SetActive(false);
    auto* level = go->AddComponent<Kelvra_LevelHandler>();
    auto data = std::make_shared<LevelHandle::LevelData>();
    data->WhiteBall.Position = {start.x, start.y, 0};
    level->CurrentTableData = data;
    level->is_game_configure = true;
    Kelvra_LevelHandler::SetInstance(level);
  }
};

TEST_F(Pots, AnObjectBallEnteringAtModerateSpeedCompletesItsPotAfterAFifthOfASecond) {
  AddCueBall({0, -3});
  Kelvra_PositionHandle* ball = AddBall({-1.5f, 0});
  RunSteps(10);
  Body(ball)->SetVelocity({-3, 0, 0});
  ASSERT_TRUE(host->RunUntil([&] { return ball->IsBallPoted; }, 400));
  double potted = engine::Time::time();
  EXPECT_EQ(ball->_FoundPot.get(), Pocket("PotMiddleLeft")->GetComponent<Kelvra_Pots>());
  EXPECT_GT(ball->transform().position().z, 2.0f);  // beneath the cloth
  EXPECT_EQ(Gate("PotMiddleLeft")->BallCount, 1);
  EXPECT_EQ(playing->PotedBalls.size(), 1u);
  EXPECT_TRUE(playing->RemainingBalls.empty());
  ASSERT_TRUE(host->RunUntil([&] { return ball->m_startingpot; }, 400));
  EXPECT_NEAR(engine::Time::time() - potted, 0.2, 0.011);
  EXPECT_EQ(Gate("PotMiddleLeft")->BallCount, 0);  // the gate counts one pot at a time
  RunSteps(2);
  EXPECT_TRUE(ball->AddLastForce);
  EXPECT_TRUE(ball->m_collider->isTrigger());
}

TEST_F(Pots, ASecondBallIntoTheSamePocketPassesItsGateWhateverOrderThePocketListsHave) {
  AddCueBall({0, -3});
  Kelvra_PositionHandle* first = AddBall({-1.5f, 0});
  Kelvra_PositionHandle* second = AddBall({-1.05f, 0});
  RunSteps(10);
  // Someone reorders the table's list and each ball sorts its own: the gate still comes from the
  // pocket the ball entered.
  std::reverse(table->Pots.begin(), table->Pots.end());
  first->GetDistance();
  second->GetDistance();
  Body(first)->SetVelocity({-4, 0, 0});
  Body(second)->SetVelocity({-4, 0, 0});
  ASSERT_TRUE(host->RunUntil([&] { return second->IsBallPoted; }, 400));
  ASSERT_TRUE(first->IsBallPoted);
  ASSERT_FALSE(first->m_startingpot) << "the first pot is still under way";
  RemoveCollider* gate = Gate("PotMiddleLeft");
  EXPECT_EQ(gate->BallCount, 2);
  EXPECT_EQ(GatesCounting(), 2);
  EXPECT_TRUE(engine::Physics::GetIgnoreCollision(*second->m_collider, *gate->GateCollider()));
  EXPECT_TRUE(first->AddLastForce) << "the first ball is pushed out of the mouth at once";
  EXPECT_EQ(second->IsPotedID, first->IsPotedID);
  EXPECT_EQ(table->Pots[static_cast<size_t>(second->IsPotedID)].get(), Pocket("PotMiddleLeft"));
}

TEST_F(Pots, ABallStruckAwayWithoutAPocketDropsWithoutAnyPushOrGateCount) {
  AddCueBall({0, -3});
  Kelvra_PositionHandle* ball = AddBall({0.5f, 1.0f});
  RunSteps(10);
  Vector3 at = ball->transform().position();
  ball->StartCoroutine(ball->RemoveCheckBalls(0, ball));
  ASSERT_TRUE(host->RunUntil([&] { return ball->IsBallPoted; }, 2000));
  EXPECT_TRUE(ball->is_ball_pocket_using_powers);
  EXPECT_NEAR(ball->transform().position().x, at.x, 1e-3f);
  EXPECT_NEAR(ball->transform().position().y, at.y, 1e-3f);
  EXPECT_GT(ball->transform().position().z, 2.0f);
  EXPECT_LT(Vector2(Body(ball)->velocity().x, Body(ball)->velocity().y).magnitude(), 1e-3f);
  EXPECT_EQ(GatesCounting(), 0);
  EXPECT_EQ(playing->PotedBalls.size(), 1u);
}

TEST_F(Pots, APottedCueBallIsDrawnIntoItsPocketAndReSpottedAtTheLevelsCuePosition) {
  LevelWithCueAt({0.5f, -2.5f});
  AddCueBall({-1.5f, 0});
  Kelvra_PositionHandle* ball = AddBall({1.0f, 2.0f});
  RunSteps(10);
  int moves = 0;
  ShotHooks::UpdateMove = [&](int delta) { moves += delta; };
  Body(cueBall)->SetVelocity({-3, 0, 0});
  cue->_isdatasent = true;  // as after a strike
  ASSERT_TRUE(host->RunUntil([&] { return game->isWhiteBallPoted; }, 400));
  EXPECT_EQ(cueBall->whiteball_kelvra_pots.get(), Pocket("PotMiddleLeft")->GetComponent<Kelvra_Pots>());
  EXPECT_TRUE(game->m_isstrikenotvalid);
  // The turn ends once everything rests; a second later the cue ball is back.
  ASSERT_TRUE(host->RunUntil([&] { return cueBall->m_startingpot; }, 2000));
  EXPECT_EQ(moves, -1) << "the foul costs a move when the pot completes";
  ASSERT_TRUE(host->RunUntil([&] { return !game->isWhiteBallPoted; }, 20000));
  Vector3 p = cueBall->transform().position();
  EXPECT_NEAR(p.x, 0.5f, 1e-4f);
  EXPECT_NEAR(p.y, -2.5f, 1e-4f);
  EXPECT_NEAR(p.z, kZ, 1e-4f);
  EXPECT_EQ(cue->gameObject().layer(), SD::kCueBallLayer);
  EXPECT_TRUE(cueBall->IsActivated);
  EXPECT_FALSE(cueBall->m_startingpot);
  EXPECT_FALSE(cueBall->AddLastWhiteForce);
  EXPECT_FALSE(cueBall->m_collider->isTrigger());
  EXPECT_FALSE(cueBall->whiteball_kelvra_pots) << "the pocket of the old pot is forgotten";
  EXPECT_TRUE(cue->_isservicestart);
  EXPECT_FALSE(cue->IsBallInHand);
  EXPECT_TRUE(ball->IsActivated);
  RunSteps(60);
  EXPECT_TRUE(cue->_TargetLines->activeSelf());

  // A later foul without a pocket (a spike) draws the ball nowhere, least of all to the old pocket.
  Body(cueBall)->SetVelocity({0.3f, 0, 0});
  cueBall->WhiteBallPoted(false, nullptr);
  RunSteps(30);
  Vector3 v = Body(cueBall)->velocity();
  EXPECT_GT(v.x, 0.1f);
  EXPECT_NEAR(v.y, 0, 1e-3f);
}

TEST_F(Pots, TheReSpotAvoidsBallsAndEndsOnACrowdedTable) {
  LevelWithCueAt({0, -2});
  AddCueBall({0, 3});
  Kelvra_PositionHandle* blocker = AddBall({0.2f, -2.0f});  // on the cue ball's start
  RunSteps(5);
  game->isWhiteBallPoted = true;
  cue->SetTheWhiteBall(false);
  Vector3 p = cueBall->transform().position();
  Vector3 b = blocker->transform().position();
  EXPECT_GE(Vector2::Distance({p.x, p.y}, {b.x, b.y}), 0.8f);
  EXPECT_FALSE(game->isWhiteBallPoted);

  // Nothing on this table is free to the probe: the search stops after its bound.
  GameObject* cover = GameObject::Create("Cover");
  cover->transform().SetPosition({0, 0, kZ});
  auto* box = cover->AddComponent<engine::BoxCollider>();
  box->SetSize({20, 20, 1});
  box->SetIsTrigger(true);
  RunSteps(1);
  game->isWhiteBallPoted = true;
  cue->SetTheWhiteBall(false);
  EXPECT_FALSE(game->isWhiteBallPoted);
  EXPECT_TRUE(cue->_isservicestart);
  // No spot the probe accepts: the level's cue position.
  EXPECT_NEAR(cueBall->transform().position().x, 0.0f, 1e-4f);
  EXPECT_NEAR(cueBall->transform().position().y, -2.0f, 1e-4f);
  EXPECT_NEAR(cueBall->transform().position().z, kZ, 1e-4f);
}

}  // namespace
}  // namespace cue_test
