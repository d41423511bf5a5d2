// The micro-table: the contact behaviours the tables rely on.
#include <cmath>

#include "PhysicsFixtures.h"

namespace physics_test {
namespace {

// One bounciness and the speeds it must give. For equal masses the cue ball keeps (1 - e) / 2 and
// the object ball takes (1 + e) / 2: e = 0.5 gives 0.25 and 0.75, or 1 and 3 units/s from 4.
struct HitCase {
  float bounciness;
  float cueAfter;     // fraction of the incoming speed
  float objectAfter;
};

class StraightHit : public MicroTable, public ::testing::WithParamInterface<HitCase> {};

// The object ball rests and nothing has friction, so momentum is shared along x alone; y and z
// must stay as they were.
TEST_P(StraightHit, TransfersSpeedAsTheMaterialsSay) {
  const HitCase& c = GetParam();
  Build(c.bounciness);
  Body(cue)->SetVelocity({4, 0, 0});
  Step(60);  // 1.6 units to cover at 4 units/s: the hit happens well before
  ASSERT_EQ(cueLog->collisionEnter >= 1, true);
  EXPECT_NEAR(Body(cue)->velocity().x, 4 * c.cueAfter, 0.02f);
  EXPECT_NEAR(Body(object)->velocity().x, 4 * c.objectAfter, 0.02f);
  EXPECT_NEAR(Body(object)->velocity().y, 0, 1e-4f);
  EXPECT_NEAR(cue->transform().position().z, 0, 0.01f);
}

INSTANTIATE_TEST_SUITE_P(Bounciness, StraightHit,
                         ::testing::Values(HitCase{1.0f, 0.0f, 1.0f}, HitCase{0.5f, 0.25f, 0.75f},
                                           HitCase{0.0f, 0.5f, 0.5f}));

TEST_F(MicroTable, BallSlowerThanTheBounceThresholdDoesNotBounce) {
  Build();
  object->SetActive(false);
  // 0.05 units/s into the right cushion: below the 0.1 threshold, the ball stops against it.
  Body(cue)->SetPosition({kHalfLength - kBallRadius - 0.001f, 0, 0});
  // The gap of 0.001 closes in about two steps at 0.0005 a step. Both materials have bounciness 1,
  // so it is the threshold that takes the speed away.
  Body(cue)->SetVelocity({0.05f, 0, 0});
  Step(20);
  EXPECT_GE(cueLog->collisionEnter, 1);
  EXPECT_NEAR(Body(cue)->velocity().x, 0, 1e-3f);

  // Above the threshold it comes straight back.
  Body(cue)->SetPosition({kHalfLength - kBallRadius - 0.05f, 0, 0});
  Body(cue)->SetVelocity({1, 0, 0});
  // The gap is 0.05 and the ball moves 0.01 a step: it hits after about five steps and has the
  // rest to come back.
  Step(20);
  EXPECT_NEAR(Body(cue)->velocity().x, -1, 0.02f);
}

TEST_F(MicroTable, FastBallDoesNotPassThroughAThinWall) {
  Build();
  object->SetActive(false);
  GameObject* wall = Wall("thin", {1.0f, 0, 0}, {0.02f, 2.0f, 1.0f});
  wall->SetTag("bumper");
  // The ball moves 0.4 units a step, twenty times the wall's thickness, so checking overlaps at
  // step ends alone could miss the wall.
  Body(cue)->SetVelocity({40, 0, 0});
  float slowest = 40;
  for (int i = 0; i < 12; ++i) {
    Step();
    ASSERT_LT(cue->transform().position().x, 1.0f - 0.01f) << "step " << i;
    // Keeps the lowest signed velocity, so the bounce counts whatever the ball does afterwards.
    slowest = std::min(slowest, Body(cue)->velocity().x);
  }
  EXPECT_LT(slowest, -30);  // came back off the wall
}

TEST_F(MicroTable, TriggerStayKeepsFiringForARestingBall) {
  Build();
  Body(object)->SetPosition(pocket->transform().position());
  Step(1);
  ASSERT_EQ(pocketLog->triggerEnter, 1);
  ASSERT_EQ(objectLog->triggerEnter, 1);
  int stayBefore = pocketLog->triggerStay;
  Step(100);
  EXPECT_LT(Body(object)->velocity().sqrMagnitude(), 1e-8f);
  // Exactly one stay per step, even though the ball is at rest. Game code may count on this for a
  // ball lying in a pocket.
  EXPECT_EQ(pocketLog->triggerStay - stayBefore, 100);
  EXPECT_EQ(objectLog->triggerStay, pocketLog->triggerStay);
  EXPECT_EQ(pocketLog->lastTriggerOther, object->GetComponent<SphereCollider>());
  EXPECT_EQ(pocketLog->triggerExit, 0);
  // Asleep too.
  Body(object)->Sleep();
  stayBefore = pocketLog->triggerStay;
  // A sleeping body still gets its stays, and delivering them must not wake it.
  Step(10);
  EXPECT_TRUE(Body(object)->IsSleeping());
  EXPECT_EQ(pocketLog->triggerStay - stayBefore, 10);

  Body(object)->SetPosition({0, 0, 0});
  Step(1);
  EXPECT_EQ(pocketLog->triggerExit, 1);
  EXPECT_EQ(objectLog->triggerExit, 1);
}

TEST_F(MicroTable, LayerPairSwitchedOffLetsBallsPassAndSwitchedOnCollides) {
  Build();
  cue->SetLayer(8);
  object->SetLayer(15);
  Physics::IgnoreLayerCollision(8, 15, true);
  Body(cue)->SetVelocity({4, 0, 0});
  Step(80);  // through the object ball and on
  // A search instead of a full comparison, as the log already holds the contact with the surface
  // from Build.
  EXPECT_EQ(cueLog->order.find("E:Ball1"), std::string::npos) << cueLog->order;
  EXPECT_GT(cue->transform().position().x, 0.5f + 2 * kBallRadius);
  EXPECT_LT(Body(object)->velocity().magnitude(), 1e-3f);

  Physics::IgnoreLayerCollision(8, 15, false);
  Body(cue)->SetPosition({-1.5f, 0, 0});
  Body(cue)->SetVelocity({4, 0, 0});
  // The balls are 1.6 units short of touching and the cue ball covers 2.4 in 60 steps.
  Step(60);
  EXPECT_NE(cueLog->order.find("E:Ball1"), std::string::npos) << cueLog->order;
  EXPECT_GT(Body(object)->velocity().x, 3.9f);
}

TEST_F(MicroTable, SweepStartingInsideTheCueBallIsNotBlockedByIt) {
  Build();
  Vector3 start = cue->transform().position();
  RaycastHit hit;
  float r = kBallRadius + 0.05f;
  // The sphere is larger than the cue ball and, at radius 0.25, also reaches into the surface at z
  // 0.2. Both overlap it at the start and must be skipped.
  ASSERT_TRUE(Physics::SphereCast(start, r, {1, 0, 0}, hit, 10));
  EXPECT_EQ(hit.collider, object->GetComponent<SphereCollider>());
  // The distance is how far the sphere's centre travels before touching: 2.0 - 0.2 - 0.25 = 1.55.
  EXPECT_NEAR(hit.distance, 2.0f - kBallRadius - r, 2e-3f);
  EXPECT_NEAR(hit.normal.x, -1, 1e-3f);
  EXPECT_EQ(hit.rigidbody, Body(object));
  // A ray from the same centre also ignores the ball it starts in.
  ASSERT_TRUE(Physics::Raycast(start, {1, 0, 0}, hit, 10));
  EXPECT_EQ(hit.collider, object->GetComponent<SphereCollider>());
  EXPECT_NEAR(hit.distance, 2.0f - kBallRadius, 1e-3f);
}

TEST_F(MicroTable, FrozenZKeepsABallInThePlaneUnderADiagonalImpulse) {
  Build();
  Physics::SetGravity({0, 0, 0});
  object->SetActive(false);
  Rigidbody* rb = Body(cue);
  rb->SetConstraints(RigidbodyConstraints::FreezePositionZ);
  float z0 = cue->transform().position().z;
  // With a mass of 0.08 this impulse gives 1 unit/s on each axis that is not frozen.
  rb->AddForce(Vector3{1, 1, 1} * 0.08f, ForceMode::Impulse);
  Step(100);
  // Compared exactly: a frozen axis may not drift even by rounding.
  EXPECT_EQ(cue->transform().position().z, z0);
  EXPECT_EQ(rb->velocity().z, 0);
  EXPECT_NE(cue->transform().position().x, -1.5f);
  EXPECT_NE(cue->transform().position().y, 0);
}

}  // namespace
}  // namespace physics_test
