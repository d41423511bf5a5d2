// The tunnelling guard and the ball shadows.
#include "engine/physics/BoxCollider.h"
#include "engine/render/BallRenderer.h"
#include "src/levelgame/flow/LevelScene.h"
#include "src/levelgame/table/DontGoThroughThings.h"
#include "src/levelgame/table/Kelvra_PositionHandle.h"
#include "src/levelgame/table/Kelvra_ShadowHandle.h"
#include "table_fixture.h"

namespace table_test {
namespace {

class Guard : public TableWorld {
 protected:
  // A free ball with the guard, not listed with the turn driver.
  DontGoThroughThings* GuardedBall(Vector3 at, bool zeroScale = false) {
    GameObject* go = GameObject::Create("Guarded");
    go->SetLayer(Kelvra_StaticData::kFirstObjectBallLayer);
    go->transform().SetPosition(at);
    // Scale 0 lets a test add the guard while the collider has no world size.
    float s = zeroScale ? 0.0f : Kelvra_StaticData::kBallScale;
    go->transform().SetLocalScale({s, s, s});
    go->AddComponent<engine::SphereCollider>();
    // Kept in the fixture so tests can move the body; a second guarded ball would replace it.
    body = go->AddComponent<engine::Rigidbody>();
    body->useGravity = false;
    auto* guard = go->AddComponent<DontGoThroughThings>();
    // The mask is a bit set, so the layer number is shifted into place; the guard looks at the
    // cushion layer alone.
    guard->layerMask = 1 << Kelvra_StaticData::kCushionLayer;
    return guard;
  }
  // The box is 0.02 thick and centred on x, so its near face lies at x - 0.01. It spans y 1.5 to
  // 2.5, across the path of balls moving along y = 2.
  GameObject* Wall(const char* name, float x) {
    GameObject* go = GameObject::Create(name);
    go->SetLayer(Kelvra_StaticData::kCushionLayer);
    go->transform().SetPosition({x, 2.0f, kZ});
    go->AddComponent<engine::BoxCollider>()->SetSize({0.02f, 1, 1});
    return go;
  }
  engine::Rigidbody* body = nullptr;
};

struct PassCase {
  const char* wall;
  float expectedX;
};

class GuardHit : public Guard, public ::testing::WithParamInterface<PassCase> {};

// The face stands at -1 + 0.6 = -0.4 and the ball jumps from -1 to 0, right across it. A stopping
// wall puts the centre back to -0.4 - 0.189 = -0.589, where 0.189 is 0.9 of the radius 0.21.
TEST_P(GuardHit, AStepThroughAThinColliderIsPutBackShortOfItUnlessItLetsBallsThrough) {
  DontGoThroughThings* guard = GuardedBall({-1, 2, kZ}, /*zeroScale=*/true);
  Wall(GetParam().wall, -1 + 0.6f + 0.01f);  // its near face 0.6 ahead
  // Created at scale 0: the extents still come from the ball's radius 0.21.
  EXPECT_NEAR(guard->partialExtent, 0.189f, 1e-6f);
  guard->transform().SetLocalScale({0.42f, 0.42f, 0.42f});
  // Both ends of the step are set by hand and FixedUpdate is called directly, so no physics step
  // adds movement of its own.
  guard->previousPosition = {-1, 2, kZ};
  body->SetPosition({0, 2, kZ});  // one unit in one step
  guard->FixedUpdate();
  EXPECT_NEAR(body->position().x, GetParam().expectedX, 1e-4f);
  // The guard must remember where the ball ended up, corrected or not, because the next step is
  // measured from there.
  EXPECT_EQ(guard->previousPosition, body->position());
}

// All four walls share the same layer, place and size, so the name alone decides whether the ball
// is put back.
INSTANTIATE_TEST_SUITE_P(Walls, GuardHit,
                         ::testing::Values(PassCase{"CushionStrip", -1 + 0.6f - 0.189f}, PassCase{"Coin_3", 0},
                                           PassCase{"kelvra_obstacle_wall", 0}, PassCase{"RoundSphereCollision", 0}));

// The ball does cross the wall, from -1 past the face at -0.91 to -0.8, and still stays there. The
// step of 0.2 is longer than the partial extent 0.189 but shorter than the radius 0.21, so a limit
// set at the partial extent would fail here.
TEST_F(Guard, AShortStepIsNotCorrected) {
  DontGoThroughThings* guard = GuardedBall({-1, 2, kZ});
  Wall("CushionStrip", -1 + 0.1f);
  guard->previousPosition = {-1, 2, kZ};
  body->SetPosition({-1 + 0.2f, 2, kZ});  // less than the radius
  guard->FixedUpdate();
  EXPECT_NEAR(body->position().x, -0.8f, 1e-6f);
}

TEST_F(Guard, ABallAtFortyUnitsASecondStaysInsideTheCushions) {
  DontGoThroughThings* guard = GuardedBall({0, 1.5f, kZ});
  body->useGravity = true;
  // At a fixed step of 0.01 s this is 0.4 per step, nearly twice the radius, so the guard has to
  // act on it.
  body->SetVelocity({40, 0, 0});
  for (int step = 0; step < 60; ++step) {
    host->RunFrames(1);
    // Checked after every frame, so a ball that slips out and comes back also fails.
    ASSERT_LT(guard->transform().position().x, 2.1f) << "frame " << step;
    ASSERT_GT(guard->transform().position().x, -2.1f) << "frame " << step;
  }
}

class Shadows : public TableWorld {
 protected:
  // The base must run first because the ball is made in its host. One frame then passes so the
  // shadow is already updated when a test begins.
  void SetUp() override {
    TableWorld::SetUp();
    ball = LevelScene::MakeObjectBall(nullptr);
    ball->transform().SetPosition({1, 1, kZ});
    handle = ball->GetComponent<Kelvra_PositionHandle>();
    shadow = ball->GetComponent<Kelvra_ShadowHandle>();
    host->RunFrames(1);
  }
  GameObject* ball = nullptr;
  Kelvra_PositionHandle* handle = nullptr;
  Kelvra_ShadowHandle* shadow = nullptr;
};

TEST_F(Shadows, FollowTheBallAndShrinkToNothingWithIt) {
  ASSERT_NE(shadow->_shadow, nullptr);
  ASSERT_NE(shadow->_projector, nullptr);
  EXPECT_TRUE(shadow->_shadow->activeSelf());
  EXPECT_EQ(shadow->_shadow->transform().localScale(), (Vector3{0.14f, 0.14f, 0.14f}));
  Vector3 s = shadow->_shadow->transform().position();
  // The shadow sits off the table plane by its own offset, and x may lean slightly, hence the
  // wider tolerance there. The projector's child below follows x and y exactly but stays at z =
  // -2.
  EXPECT_NEAR(s.z, kZ + shadow->offset, 1e-5f);
  EXPECT_NEAR(s.x, 1, 0.02f);
  EXPECT_EQ(shadow->_projector->transform().GetChild(0)->position(), (Vector3{1, 1, -2}));
  ball->transform().SetLocalScale({0, 0, 0});
  host->RunFrames(1);
  EXPECT_EQ(shadow->_shadow->transform().localScale(), Vector3{});
}

TEST_F(Shadows, AreHiddenForABallOutOfPlayHiddenOrBeneathTheTable) {
  handle->IsActivated = false;
  host->RunFrames(1);
  EXPECT_FALSE(shadow->_shadow->activeSelf());
  EXPECT_FALSE(shadow->_projector->activeSelf());
  // Putting the flag back must show the shadow again, which proves that hiding is decided anew and
  // is not final.
  handle->IsActivated = true;
  host->RunFrames(1);
  EXPECT_TRUE(shadow->_shadow->activeSelf());
  ball->GetComponent<engine::BallRenderer>()->SetEnabled(false);  // on a spike
  host->RunFrames(1);
  EXPECT_FALSE(shadow->_shadow->activeSelf());
  // Switched back on first, so the depth is the only reason left for the shadow to be hidden.
  ball->GetComponent<engine::BallRenderer>()->SetEnabled(true);
  ball->transform().SetPosition({1, 1, kZ + 3});  // potted
  host->RunFrames(1);
  EXPECT_FALSE(shadow->_shadow->activeSelf());
}

}  // namespace
}  // namespace table_test
