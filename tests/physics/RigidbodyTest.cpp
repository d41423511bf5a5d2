// Rigidbody semantics on top of Bullet: our drag, force modes, kinematic switch, limits, sleep.
#include <cmath>

#include "PhysicsFixtures.h"
#include "engine/physics/ConstantForce.h"

namespace physics_test {
namespace {

// The name becomes the test's suffix through the lambda given to the suite, so it has to be unique
// and hold only letters, digits or underscores.
struct DragCase {
  const char* name;
  float drag;
};

class DragFormula : public PhysicsTest, public ::testing::WithParamInterface<DragCase> {};

// v *= max(0, 1 - drag * dt) every step, for linear and angular drag alike.
TEST_P(DragFormula, OverAHundredSteps) {
  const float drag = GetParam().drag;
  GameObject* ball = Ball("ball", {0, 0, 0});
  Rigidbody* rb = Body(ball);
  rb->drag = drag;
  rb->angularDrag = drag;
  rb->SetVelocity({2, 0, 0});
  rb->SetAngularVelocity({0, 0, 1});
  Step(100);
  // The same recurrence in double gives the expected value. A drag of 0.6 multiplies by 0.994 a
  // step, about 0.548 after 100, so x ends near 1.096. A drag of -0.075 speeds the ball up by
  // 1.00075 a step, and 150 gives 1 - 1.5, which the clamp turns into 0.
  double factor = 1.0;
  for (int i = 0; i < 100; ++i) factor *= std::max(0.0, 1.0 - double(drag) * kDt);
  // The tolerance is relative for expected values above 1 and absolute below, so the stopped case
  // can still be compared with 0.
  EXPECT_NEAR(rb->velocity().x, 2 * factor, 1e-4 * std::max(1.0, 2 * factor));
  EXPECT_NEAR(rb->angularVelocity().z, factor, 1e-4 * std::max(1.0, factor));
}

INSTANTIATE_TEST_SUITE_P(Drag, DragFormula,
                         ::testing::Values(DragCase{"positive", 0.6f}, DragCase{"zero", 0.0f},
                                           DragCase{"negative", -0.075f}, DragCase{"stopping", 150.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PhysicsTest, DragGrowingEachStepStopsTheBall) {
  Rigidbody* rb = Body(Ball("ball", {0, 0, 0}));
  rb->SetVelocity({1, 0, 0});
  // From zero drag, step n multiplies the speed by 1 - 0.025 n, which reaches 0 at about n = 40;
  // the bound of 60 leaves room and ends the loop if the ball never stops. The exact comparison
  // below holds because the clamp yields a true zero, not a tiny remainder.
  for (int i = 0; i < 60 && rb->velocity().x > 0; ++i) {
    rb->drag += 2.5f;
    Step();
  }
  EXPECT_EQ(rb->velocity().x, 0);
}

struct ForceCase {
  ForceMode mode;
  float expectedDv;  // for a push of 1 along x on a 0.5 kg body, over one 0.01 s step
};

class ForceModes : public PhysicsTest, public ::testing::WithParamInterface<ForceCase> {};

TEST_P(ForceModes, ApplyAtTheNextStep) {
  Rigidbody* rb = Body(Ball("ball", {0, 0, 0}, 1, 0.5f));
  rb->AddForce({1, 0, 0}, GetParam().mode);
  EXPECT_EQ(rb->velocity().x, 0);  // pending until the step
  Step();
  EXPECT_NEAR(rb->velocity().x, GetParam().expectedDv, 1e-6f);
  Step();
  EXPECT_NEAR(rb->velocity().x, GetParam().expectedDv, 1e-6f);  // cleared after one step
}

// Force gives 1 / 0.5 * 0.01 = 0.02 and Impulse 1 / 0.5 = 2, both divided by the mass.
// Acceleration gives 0.01 and VelocityChange 1, whatever the mass.
INSTANTIATE_TEST_SUITE_P(Modes, ForceModes,
                         ::testing::Values(ForceCase{ForceMode::Force, 1 / 0.5f * kDt},
                                           ForceCase{ForceMode::Acceleration, kDt},
                                           ForceCase{ForceMode::Impulse, 1 / 0.5f},
                                           ForceCase{ForceMode::VelocityChange, 1}));

TEST_F(PhysicsTest, ForceAtAPointAlsoSpins) {
  Rigidbody* rb = Body(Ball("ball", {0, 0, 0}));
  // The lever arm runs along +x and the push along +y, so their cross product turns the ball about
  // +z.
  rb->AddForceAtPosition({0, 0.1f, 0}, {kBallRadius, 0, 0}, ForceMode::Impulse);
  Step();
  // Moment of inertia of a solid sphere, 2/5 m r². The expected spin is the angular impulse, 0.1
  // times the radius, divided by this.
  float inertia = 0.4f * 0.08f * kBallRadius * kBallRadius;
  EXPECT_NEAR(rb->velocity().y, 0.1f / 0.08f, 1e-4f);
  EXPECT_NEAR(rb->angularVelocity().z, 0.1f * kBallRadius / inertia, 1e-3f);
}

TEST_F(PhysicsTest, KinematicSwitchZeroesVelocitiesAndStopsGravity) {
  Physics::SetGravity({0, -10, 0});
  Rigidbody* rb = Body(Ball("ball", {0, 0, 0}));
  rb->SetVelocity({3, 0, 0});
  rb->SetAngularVelocity({0, 0, 5});
  rb->SetIsKinematic(true);
  EXPECT_EQ(rb->velocity(), Vector3{});
  EXPECT_EQ(rb->angularVelocity(), Vector3{});
  rb->SetVelocity({3, 0, 0});  // ignored while kinematic
  rb->AddForce({0, 100, 0});
  Step(20);
  EXPECT_EQ(rb->transform().position(), (Vector3{0, 0, 0}));

  rb->SetIsKinematic(false);
  // Nothing asked for while kinematic may come back after the switch. Ten steps under -10 give -10
  // * 10 * 0.01 = -1; had the force of 100 been kept, even one step of it would have shown in this
  // velocity.
  EXPECT_EQ(rb->velocity(), Vector3{});
  Step(10);
  EXPECT_NEAR(rb->velocity().y, -1.0f, 1e-4f);
  EXPECT_LT(rb->transform().position().y, 0);
}

TEST_F(PhysicsTest, KinematicMovePushesADynamicBall) {
  GameObject* pusher = Ball("pusher", {0, 0, 0});
  Body(pusher)->SetIsKinematic(true);
  GameObject* ball = Ball("ball", {0.45f, 0, 0});
  for (int i = 1; i <= 10; ++i) {
    // The target is an absolute position, moving on 0.02 a step, which is 2 units/s at a 0.01 s
    // step. The ball must pick up speed from that motion, not merely be shifted out of the
    // overlap.
    Body(pusher)->MovePosition({0.02f * i, 0, 0});
    Step();
  }
  EXPECT_NEAR(pusher->transform().position().x, 0.2f, 1e-5f);
  EXPECT_GT(Body(ball)->velocity().x, 1.0f);
}

TEST_F(PhysicsTest, AngularSpeedIsClampedAfterEachStep) {
  Rigidbody* rb = Body(Ball("ball", {0, 0, 0}));
  rb->maxAngularVelocity = 100;
  rb->SetAngularVelocity({0, 0, 400});
  // The limit is applied by the step, so 400 is brought down to 100 here.
  Step();
  EXPECT_NEAR(rb->angularVelocity().magnitude(), 100, 1e-3f);
  // The limit is read again at later steps: the torque alone would take the spin to 1100, and the
  // new limit holds it at 150.
  rb->maxAngularVelocity = 150;
  rb->AddTorque({0, 0, 1000}, ForceMode::VelocityChange);
  Step();
  EXPECT_NEAR(rb->angularVelocity().magnitude(), 150, 1e-3f);
}

TEST_F(PhysicsTest, RotationFreezesStopSpin) {
  Rigidbody* rb = Body(Ball("ball", {0, 0, 0}));
  rb->SetConstraints(RigidbodyConstraints::FreezeRotation);
  // Spin is attempted by both routes, a pending torque and a direct velocity, and neither may
  // leave any rotation behind, hence the exact comparisons.
  rb->AddTorque({1, 2, 3}, ForceMode::VelocityChange);
  rb->SetAngularVelocity({4, 5, 6});
  Step(5);
  EXPECT_EQ(rb->angularVelocity(), Vector3{});
  EXPECT_EQ(rb->rotation(), Quaternion::identity());
}

TEST_F(PhysicsTest, SleepThresholdZeroNeverSleepsAndPositiveSleeps) {
  Rigidbody* awake = Body(Ball("awake", {0, 0, 0}));
  // Three units away from the other ball, so no contact ties the two together and each one sleeps
  // or stays awake by its own threshold.
  Rigidbody* sleepy = Body(Ball("sleepy", {0, 3, 0}));
  awake->sleepThreshold = 0;
  sleepy->sleepThreshold = 0.005f;
  Step(200);
  EXPECT_FALSE(awake->IsSleeping());
  EXPECT_TRUE(sleepy->IsSleeping());

  // Setting a velocity wakes the body at once, without a step, and Sleep() drops that velocity
  // again.
  sleepy->SetVelocity({1, 0, 0});
  EXPECT_FALSE(sleepy->IsSleeping());
  sleepy->Sleep();
  EXPECT_TRUE(sleepy->IsSleeping());
  EXPECT_EQ(sleepy->velocity(), Vector3{});
}

TEST_F(PhysicsTest, AForcedSleepHoldsUntilABallHitsIt) {
  Rigidbody* target = Body(Ball("target", {1, 0, 0}));
  Rigidbody* hitter = Body(Ball("hitter", {-1, 0, 0}));
  // With a zero threshold the ball doesn't fall asleep by itself, so the sleep seen after 50 steps
  // can only come from the forced call.
  target->sleepThreshold = 0;
  target->Sleep();
  Step(50);
  EXPECT_TRUE(target->IsSleeping());
  EXPECT_EQ(target->transform().position(), (Vector3{1, 0, 0}));
  // At 4 units/s the hitter covers up to 2.4 units in 60 steps, enough to close the 2 units
  // between the centres.
  hitter->SetVelocity({4, 0, 0});
  Step(60);
  EXPECT_FALSE(target->IsSleeping());
  // Between equal masses hit head-on the target leaves with 4 * (1 + e) / 2, so more than 3.9
  // needs a restitution e above 0.95.
  EXPECT_GT(target->velocity().x, 3.9f);
}

TEST_F(PhysicsTest, DepenetrationSpeedIsCappedPerBody) {
  // Two balls overlapping by half a radius; the slow one is pushed out at most 1 unit/s.
  Rigidbody* slow = Body(Ball("slow", {0, 0, 0}));
  Rigidbody* other = Body(Ball("other", {2 * kBallRadius - 0.1f, 0, 0}));
  // A kinematic partner doesn't give way, so the whole correction falls on the slow ball.
  other->SetIsKinematic(true);
  slow->maxDepenetrationVelocity = 1;
  float x0 = slow->transform().position().x;
  Step(1);
  float moved = std::fabs(slow->transform().position().x - x0);
  EXPECT_GT(moved, 0);
  // At 1 unit/s one step may move the ball by 0.01 at most.
  EXPECT_LE(moved, 1 * kDt + 1e-6f);
  EXPECT_EQ(slow->velocity(), Vector3{});  // recovery moves it without giving it speed
  // The overlap of 0.1 needs at least ten steps at that cap; 31 in all leave ample time to clear
  // it.
  Step(30);
  EXPECT_LE(slow->transform().position().x, -0.1f + 1e-3f);
}

TEST_F(PhysicsTest, ZeroScaleTakesTheShapeOutUntilRestored) {
  GameObject* ball = Ball("ball", {0, 0, 0});
  Body(ball)->SetIsKinematic(true);
  GameObject* probe = Ball("probe", {-1, 0, 0});
  auto* log = probe->AddComponent<ContactLog>();
  ball->transform().SetLocalScale({0, 0, 0});
  Body(probe)->SetVelocity({3, 0, 0});
  // Forty steps at 3 units/s carry the probe from -1 to about 0.2, straight through the place of
  // the scaled-down ball.
  Step(40);
  EXPECT_FALSE(ball->GetComponent<SphereCollider>()->isSimulated());
  EXPECT_EQ(log->collisionEnter, 0);
  RaycastHit hit;
  // The probe may lie across this ray by now, so a hit as such is allowed; only a hit on the
  // scaled-down ball fails.
  EXPECT_FALSE(Physics::Raycast({0, -5, 0}, {0, 1, 0}, hit, 10) && hit.collider == ball->GetComponent<Collider>());

  ball->transform().SetLocalScale({kBallScale, kBallScale, kBallScale});
  // No new velocity is given: the probe still has its 3 units/s and meets the restored ball this
  // time. The log counts both passes, so 1 means the first pass added nothing.
  Body(probe)->SetPosition({-1, 0, 0});
  Step(40);
  EXPECT_EQ(log->collisionEnter, 1);
}

TEST_F(PhysicsTest, RadiusChangesAtRunTime) {
  GameObject* ball = Ball("ball", {0, 0, 0});
  auto* col = ball->GetComponent<SphereCollider>();
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({-2, 0, 0}, {1, 0, 0}, hit, 5));
  EXPECT_NEAR(hit.distance, 2 - kBallRadius, 1e-4f);
  col->SetRadius(0.75f);  // local units, × 0.4
  // No step lies between the change and this ray, so queries must see the new radius at once: 0.75
  // * 0.4 = 0.3.
  ASSERT_TRUE(Physics::Raycast({-2, 0, 0}, {1, 0, 0}, hit, 5));
  EXPECT_NEAR(hit.distance, 2 - 0.3f, 1e-4f);
  // The body follows: a wall 0.25 away now overlaps it and pushes it off.
  Wall("wall", {0.3f, 0, 0}, {0.1f, 2, 2});
  // The wall is 0.1 thick around x = 0.3, so its near face is at 0.25 and the ball of radius 0.3
  // overlaps it by 0.05.
  Step(20);
  EXPECT_LT(ball->transform().position().x, -0.04f);
  // The inertia has to be worked out anew from the new radius: 0.4 * 0.08 * 0.09 = 0.00288.
  EXPECT_NEAR(Body(ball)->inertiaTensor().x, 0.4f * 0.08f * 0.3f * 0.3f, 1e-6f);
}

TEST_F(PhysicsTest, ConstantForceAppliesEveryStepUntilRemoved) {
  GameObject* ball = Ball("ball", {0, 0, 0}, 1, 2.0f);
  auto* cf = ball->AddComponent<ConstantForce>();
  cf->force = {4, 0, 0};
  Step(10);
  // A force of 4 on a mass of 2 adds 0.02 a step, 0.2 after ten. The same value is expected after
  // the component is destroyed, since the ball then coasts.
  EXPECT_NEAR(Body(ball)->velocity().x, 10 * 4 / 2.0f * kDt, 1e-5f);
  Destroy(cf);
  Step(10);
  EXPECT_NEAR(Body(ball)->velocity().x, 10 * 4 / 2.0f * kDt, 1e-5f);
}

}  // namespace
}  // namespace physics_test
