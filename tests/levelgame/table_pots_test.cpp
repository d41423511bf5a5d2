// A pocket's list of the balls that entered it this turn, its glow and its gate.
#include "engine/physics/Collider.h"
#include "src/levelgame/flow/LevelScene.h"
#include "src/levelgame/table/Kelvra_PositionHandle.h"
#include "src/levelgame/table/Kelvra_Pots.h"
#include "src/levelgame/table/RemoveCollider.h"
#include "table_fixture.h"

namespace table_test {
namespace {

// Drives one pocket's Kelvra_Pots component directly, with balls built by LevelScene instead of
// rolled in, and checks what its list holds afterwards. The list tests fetch the same component
// through pots() at each step, so a change made by one call is there for the next. The last two
// tests use the plain table fixture and look at the pocket's glow and at which colliders its gate
// ignores.
class PocketList : public TableWorld {
 protected:
  Kelvra_PositionHandle* Ball(bool cue = false) {
    GameObject* go = LevelScene::MakeObjectBall(nullptr);
    // Tag and flag are set together, so code that reads either one sees the same kind of ball.
    if (cue) go->SetTag("WhiteBall");
    auto* handle = go->GetComponent<Kelvra_PositionHandle>();
    handle->IsWhiteBall = cue;
    return handle;
  }
  Kelvra_Pots* pots() { return Pocket("PotTopRight")->GetComponent<Kelvra_Pots>(); }
};

TEST_F(PocketList, ASecondBallFinishesTheOldestAndTakesItsPlace) {
  auto* first = Ball();
  auto* second = Ball();
  pots()->AddPottedBall(first);
  pots()->AddPottedBall(first);  // listed once
  ASSERT_EQ(pots()->PottedBalls.size(), 1u);
  pots()->AddPottedBall(second);
  ASSERT_EQ(pots()->PottedBalls.size(), 1u);
  EXPECT_EQ(pots()->PottedBalls[0].get(), second);
  EXPECT_TRUE(first->AddLastForce);  // pushed clear of the mouth
  EXPECT_FALSE(second->AddLastForce);
}

TEST_F(PocketList, BallsOutOfPlayAllLeaveTheListAndTheCueBallIsNeverPushed) {
  auto* gone1 = Ball();
  auto* gone2 = Ball();
  auto* cue = Ball(true);
  auto* next = Ball();
  // The list is filled by hand because adding through AddPottedBall would finish each ball as the
  // next came in and never leave three entries.
  pots()->PottedBalls = {engine::Ref<Kelvra_PositionHandle>(gone1), engine::Ref<Kelvra_PositionHandle>(gone2),
                         engine::Ref<Kelvra_PositionHandle>(cue)};
  gone1->IsActivated = false;
  gone2->IsActivated = false;  // two in a row: both go, not every other one
  pots()->AddPottedBall(next);
  ASSERT_EQ(pots()->PottedBalls.size(), 1u);
  EXPECT_EQ(pots()->PottedBalls[0].get(), next);
  EXPECT_FALSE(cue->AddLastWhiteForce);
  EXPECT_FALSE(gone1->AddLastForce);
}

TEST_F(PocketList, TheTurnsEndEmptiesTheList) {
  pots()->AddPottedBall(Ball());
  Kelvra_PlayingHandler::OnTurnComplete.Invoke();
  EXPECT_TRUE(pots()->PottedBalls.empty());
}

TEST_F(TableWorld, TheGlowShowsOnlyWhileThePocketIsHighlighted) {
  host->RunFrames(1);
  auto* pots = Pocket("PotMiddleLeft")->GetComponent<Kelvra_Pots>();
  ASSERT_NE(pots->PocketHighlightGlow, nullptr);
  EXPECT_FALSE(pots->PocketHighlightGlow->activeSelf());
  EXPECT_FALSE(pots->PocketBlocker->activeSelf());
  pots->HighlightOn(false);
  EXPECT_TRUE(pots->PocketHighlightGlow->activeSelf());
  EXPECT_TRUE(pots->IsHighlightPocketActivated);
  // The glow was lit on the pocket but is closed through the table, so this also shows that the
  // table reaches this pocket.
  table->CloseHighlightsGlow();
  EXPECT_FALSE(pots->PocketHighlightGlow->activeSelf());
  EXPECT_FALSE(pots->IsHighlightPocketActivated);
}

TEST_F(TableWorld, AvoidingAGateLetsOnlyThatBallThrough) {
  GameObject* ball = AddBall({1.0f, 1.0f});
  GameObject* other = AddBall({-1.0f, 1.0f});
  auto* pots = Pocket("PotBottomRight")->GetComponent<Kelvra_Pots>();
  pots->AvoidCollisionWithPocket(ball->GetComponent<engine::Collider>());
  auto* gate = pots->PocketGate->GateCollider();
  EXPECT_TRUE(engine::Physics::GetIgnoreCollision(*ball->GetComponent<engine::Collider>(), *gate));
  // The ignore holds for one pair of colliders, so a second ball must still meet the gate.
  EXPECT_FALSE(engine::Physics::GetIgnoreCollision(*other->GetComponent<engine::Collider>(), *gate));
}

}  // namespace
}  // namespace table_test
