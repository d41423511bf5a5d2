// Pockets, gates, mouths and re-spot targets of the spawned table.
#include <algorithm>
#include <cmath>
#include <random>

#include "engine/physics/Collider.h"
#include "src/levelgame/table/Kelvra_Pots.h"
#include "src/levelgame/table/RemoveCollider.h"
#include "table_fixture.h"

namespace table_test {
namespace {

// A query point on the cloth and the name of the pocket that must be found for it.
struct NearestCase {
  engine::Vector2 at;
  const char* pocket;
};

class NearestPocket : public TableWorld, public ::testing::WithParamInterface<NearestCase> {};

TEST_P(NearestPocket, IsTheClosestInXAndYWithTheFirstWinningTies) {
  engine::GameObject* p = table->NearestPocket({GetParam().at.x, GetParam().at.y, kZ});
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->name(), GetParam().pocket);
}

// (0, 0) is equally far from both middle pockets and (0, 4) from both top ones; the left one wins
// because it comes earlier in the list.
INSTANTIATE_TEST_SUITE_P(Points, NearestPocket,
                         ::testing::Values(NearestCase{{1.8f, 3.7f}, "PotTopRight"},
                                           NearestCase{{-1.8f, 3.7f}, "PotTopLeft"},
                                           NearestCase{{1.9f, 0.3f}, "PotMiddleRight"},
                                           NearestCase{{-1.0f, -3.0f}, "PotBottomLeft"},
                                           // Equal distances: the earlier pocket of the list.
                                           NearestCase{{0, 0}, "PotMiddleLeft"}, NearestCase{{0, 4.0f}, "PotTopLeft"}));

TEST_F(TableWorld, TheGateComesFromThePocketWhateverOrderThePocketListHas) {
  engine::GameObject* ball = AddBall({-1.9f, -3.8f});
  // Another user reorders the list (as a ball sorting its pockets by distance would).
  std::mt19937 shuffle(3);
  // Only Pots is shuffled, not PotCollider, so pairing the two lists by index would give the wrong
  // gate. The fixed seed makes the order repeatable.
  std::shuffle(table->Pots.begin(), table->Pots.end(), shuffle);
  RemoveCollider* gate = table->AvoidCollider(&ball->transform());
  ASSERT_NE(gate, nullptr);
  EXPECT_EQ(gate, Pocket("PotBottomLeft")->GetComponent<Kelvra_Pots>()->PocketGate.get());
  // Besides returning the gate, AvoidCollider has switched off collisions between this ball and
  // that gate, which lets the ball through into its pocket.
  EXPECT_TRUE(engine::Physics::GetIgnoreCollision(*ball->GetComponent<engine::Collider>(), *gate->GateCollider()));
  // The other gates still hold the ball.
  auto* other = Pocket("PotTopRight")->GetComponent<Kelvra_Pots>()->PocketGate->GateCollider();
  EXPECT_FALSE(engine::Physics::GetIgnoreCollision(*ball->GetComponent<engine::Collider>(), *other));
}

// From near the top right pocket the direction is (-0.707, -0.707), diagonally back onto the
// cloth; from near the middle left one it is (1, 0). Both are unit vectors.
TEST_F(TableWorld, ThePocketDirectionIsTheMouthsRightAxisPointingOutOfThePocket) {
  engine::GameObject* ball = AddBall({1.8f, 3.7f});
  Vector3 out = table->ReturnClosetPocketsDirection(&ball->transform());
  EXPECT_NEAR(out.x, -std::sqrt(0.5f), 1e-4f);
  EXPECT_NEAR(out.y, -std::sqrt(0.5f), 1e-4f);
  engine::GameObject* middle = AddBall({-1.7f, 0.1f});
  Vector3 left = table->ReturnClosetPocketsDirection(&middle->transform());
  EXPECT_NEAR(left.x, 1, 1e-4f);
  EXPECT_NEAR(left.y, 0, 1e-4f);
}

TEST_F(TableWorld, ARespotTargetIsUsedOnceAndLandsWhereItSaysWhenFree) {
  engine::GameObject* placed = AddBall({0, 0});
  // The list is replaced by a single target, so the result is predictable and an empty list
  // afterwards proves the target was taken out.
  table->_RandomTargets = {{1.5f, 1.4f, kZ}};
  Vector3 p = table->ReturnVector3(&placed->transform());
  EXPECT_EQ(p, (Vector3{1.5f, 1.4f, kZ}));
  EXPECT_TRUE(table->_RandomTargets.empty());
}

TEST_F(TableWorld, ARespotTargetWalksLeftPastTwoBallsLinedUpBesideIt) {
  engine::GameObject* placed = AddBall({0, -3});
  AddBall({1.5f, 1.4f});
  AddBall({0.9f, 1.4f});
  // Each blocked try moves x left by 0.75 and leaves y and z alone, so the tries are 1.5, 0.75 and
  // 0.0.
  table->_RandomTargets = {{1.5f, 1.4f, kZ}};
  // 1.5 is taken, 0.75 lies 0.15 from the second ball, 0.0 is 0.9 from it.
  Vector3 p = table->ReturnVector3(&placed->transform());
  EXPECT_NEAR(p.x, 0.0f, 1e-5f);
  EXPECT_NEAR(p.y, 1.4f, 1e-6f);
  EXPECT_EQ(p.z, kZ);
}

TEST_F(TableWorld, TheBallBeingPlacedDoesNotBlockItsOwnTarget) {
  // The ball is listed with the turn driver and lies exactly on the target. If the search counted
  // it as an obstacle, the answer would move left to 0.75.
  engine::GameObject* placed = AddBall({1.5f, 1.4f});
  table->_RandomTargets = {{1.5f, 1.4f, kZ}};
  EXPECT_EQ(table->ReturnVector3(&placed->transform()), (Vector3{1.5f, 1.4f, kZ}));
}

TEST_F(TableWorld, WithoutTargetsOrOffTheClothTheRespotUsesAFreeTablePoint) {
  // SetUp does not generate the points, so a test that relies on the fallback must do it before
  // asking for a position.
  validator->GenerateSpawnPoints();
  engine::GameObject* placed = AddBall({0, -3});
  table->_RandomTargets.clear();
  Vector3 p = table->ReturnVector3(&placed->transform());
  // The radius is passed as the margin, so a centre too close to the edge is refused as well.
  EXPECT_TRUE(Library().Tables()[0].IsOnTable({p.x, p.y}, 0.21f));
  EXPECT_EQ(p.z, kZ);

  // Walking left from -1.0 past two balls leaves the cloth at -2.5: a free point instead.
  AddBall({-1.0f, 2.0f});
  AddBall({-1.75f, 2.0f});
  table->_RandomTargets = {{-1.0f, 2.0f, kZ}};
  Vector3 q = table->ReturnVector3(&placed->transform());
  EXPECT_TRUE(Library().Tables()[0].IsOnTable({q.x, q.y}, 0.21f)) << q.x << ", " << q.y;
  // -1.0 and -1.75 are taken, so -2.5 is what the walk would give without the check against the
  // cloth.
  EXPECT_NE(q.x, -2.5f);
}

TEST_F(TableWorld, ACrowdedTableEndsItsSearchesAndStillAnswers) {
  validator->GenerateSpawnPoints();
  ASSERT_FALSE(validator->spawnPoints.empty());
  // Balls 0.5 apart over the whole cloth: no grid point is free, every target is blocked.
  for (float x = -1.85f; x <= 1.86f; x += 0.5f)
    for (float y = -3.75f; y <= 3.76f; y += 0.5f) AddBall({x, y});
  // The balls form a grid of 8 by 16. The middle of four neighbours is about 0.35 from each, less
  // than the ball diameter of 0.42, so no ball fits between them. With nothing free, GetPosition
  // gives up and returns the zero vector.
  EXPECT_EQ(validator->GetPosition(), Vector3{});
  // Not listed with the driver, as it is only the ball to be placed and not part of the crowd.
  engine::GameObject* placed = AddBall({0, 0}, "Ball1", false);
  table->_RandomTargets = Library().Tables()[0].RandomTargets;
  // Each call may use up a target. Where the ball lands is left open; the test asks only that the
  // call returns and that the point is on the table plane.
  for (int i = 0; i < 3; ++i) {
    Vector3 p = table->ReturnVector3(&placed->transform());
    EXPECT_EQ(p.z, kZ);
  }
}

TEST_F(TableWorld, OnStartShowsTheFeaturesThatAreSwitchedOn) {
  table->IsSpikeActivated = true;
  table->IsWindEnbale = true;
  table->IsMoveablePocketActivated = true;
  table->MoveablePocketIndex = 4;  // the template has no such layout: nothing else is shown
  table->OnStart();
  // Its switch is left untouched, so this part must stay hidden while the three switched on above
  // are shown.
  EXPECT_FALSE(table->PortlePowers->activeSelf());
  EXPECT_TRUE(table->SpikeObstacle->activeSelf());
  EXPECT_TRUE(table->WindZone->activeSelf());
  EXPECT_TRUE(table->MoveablePockets->activeSelf());
}

TEST_F(TableWorld, TheTableHasItsNamedPartsOnTheirLayers) {
  ASSERT_EQ(table->Pots.size(), 6u);
  ASSERT_EQ(table->PotCollider.size(), 6u);
  EXPECT_EQ(table->Surface->gameObject().name(), "tablesurface");
  EXPECT_EQ(table->Surface->gameObject().tag(), "table_surface");
  for (size_t i = 0; i < table->Pots.size(); ++i) {
    auto* pots = table->Pots[i]->GetComponent<Kelvra_Pots>();
    ASSERT_NE(pots, nullptr);
    EXPECT_NE(table->Pots[i]->tag().find("Pot"), std::string::npos);
    EXPECT_TRUE(table->Pots[i]->GetComponent<engine::Collider>()->isTrigger());
    // As built, PotCollider holds the gate of the pocket at the same index; this pairing lasts
    // only while nobody reorders Pots.
    EXPECT_EQ(table->PotCollider[i].get(), pots->PocketGate->GateCollider());
    EXPECT_NE(pots->CenterOfPots, nullptr);
    EXPECT_NE(pots->OG, nullptr);
  }
  int bumpers = 0;
  // CompareTag adds 0 or 1 for each collider in the scene, so the sum is the number of colliders
  // tagged as bumpers.
  for (auto* c : engine::FindObjectsOfType<engine::Collider>()) bumpers += c->gameObject().CompareTag("bumper");
  EXPECT_EQ(bumpers, 6);
  // A ray along the table plane meets a cushion.
  engine::RaycastHit hit;
  // The ray runs up the middle from the centre. Its reach of 10 is well past the cushion face at y
  // = 4, so a miss means the cushion is not at the height of the table plane.
  ASSERT_TRUE(engine::Physics::Raycast({0, 0, kZ}, {0, 1, 0}, hit, 10));
  EXPECT_EQ(hit.collider->gameObject().tag(), "bumper");
  EXPECT_NEAR(hit.point.y, 4.0f, 1e-3f);
}

}  // namespace
}  // namespace table_test
