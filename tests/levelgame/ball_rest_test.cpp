// A ball's rest detector, its slow-roll drag and the pot delays.
#include <cmath>

#include "cue_world.h"

namespace cue_test {
namespace {

// Fixture with one ball at rest whose moving flag and stable timer are put back by hand, so each
// test starts its count of stable steps from zero.
class RestDetector : public CueWorld {
 protected:
  void SetUp() override {
    // Set before the base SetUp, so the world is already built with frames one fixed step long.
    frameTime = kOneStep;
    CueWorld::SetUp();
    ball = AddBall({0.5f, 0.5f});
    RunSteps(30);  // settled on the cloth
    // A ball still creeping here would make the step counts below meaningless, so the setup stops.
    ASSERT_LT(Body(ball)->velocity().magnitude(), 0.01f);
    ball->m_BallInMovement = true;  // as after a shot
    ball->timeSinceStable = 0;
  }
  // Turns the ball by `degrees` about z between two steps: that step is not stable.
  void Nudge(float degrees) {
    // Only the rotation changes, so a step judged unstable is down to the turn and not to speed.
    engine::Quaternion q = engine::Quaternion::Euler(0, 0, degrees) * Body(ball)->rotation();
    Body(ball)->SetRotation(q);
  }
  Kelvra_PositionHandle* ball = nullptr;
};

// Steps in a tenth of a second.
const int kTenth = static_cast<int>(std::lround(0.1f / SD::TimeDeltaTime));

TEST_F(RestDetector, RestsAfterATenthOfASecondOfStableSteps) {
  RunSteps(kTenth - 1);
  // One step short of the tenth the ball still counts as moving, which pins the limit from both
  // sides.
  EXPECT_TRUE(ball->m_BallInMovement);
  RunSteps(1);
  EXPECT_FALSE(ball->m_BallInMovement);
}

TEST_F(RestDetector, OneUnstableStepStartsTheCountAgain) {
  RunSteps(kTenth - 2);
  Nudge(1.0f);
  RunSteps(1);  // the turned step
  EXPECT_TRUE(ball->m_BallInMovement);
  EXPECT_EQ(ball->timeSinceStable, 0);
  // Had the earlier kTenth - 2 steps been kept, two more would have been enough; staying in
  // movement for kTenth - 1 proves the count went back to zero.
  RunSteps(kTenth - 1);
  EXPECT_TRUE(ball->m_BallInMovement);
  RunSteps(1);
  EXPECT_FALSE(ball->m_BallInMovement);
}

TEST_F(RestDetector, ATurnBelowTheRotationToleranceStillCountsAsStable) {
  RunSteps(5);
  // The dot product is the cosine of half the turn: 0.1 degrees gives about 0.9999996, above the
  // tolerance, while the 1 degree used above gives about 0.99996, below it.
  Nudge(0.1f);  // |dot| stays above 0.999999
  RunSteps(5);
  // Holds only while kTenth is at most 10, and tells a kept count from a restarted one only while
  // kTenth is above 5.
  EXPECT_FALSE(ball->m_BallInMovement);
}

TEST_F(RestDetector, ABallAtRestStartsMovingWhenItIsHit) {
  RunSteps(10);
  ASSERT_FALSE(ball->m_BallInMovement);
  Body(ball)->SetVelocity({0.2f, 0, 0});
  RunSteps(1);
  EXPECT_TRUE(ball->m_BallInMovement);
}

struct SlowRollCase {
  const char* name;
  float speed, angular;
  float startTime;  // slow-rolling seconds so far
  bool gainsDrag;   // drag grows in this step
  float timeAfter;  // slow-rolling seconds after the step
};

// CueWorld already brings the gtest base class, so only the parameter interface is added.
class SlowRoll : public CueWorld, public ::testing::WithParamInterface<SlowRollCase> {};

TEST_P(SlowRoll, FollowsTheSlowRollingRules) {
  const SlowRollCase& c = GetParam();
  Kelvra_PositionHandle* ball = AddBall({0, 0});
  engine::Rigidbody* body = Body(ball);
  body->drag = 0.015f;
  body->angularDrag = 0.6f;
  ball->m_BallMovementTime = c.startTime;
  const float t = 0.02f;
  // Called directly with no simulation step, so nothing else alters the drag or the timer.
  ball->SlowRoll(c.speed, c.angular, t);
  EXPECT_NEAR(body->drag, c.gainsDrag ? 0.015f + 2.5f * t : 0.015f, 1e-6f) << c.name;
  EXPECT_NEAR(body->angularDrag, c.gainsDrag ? 0.6f + 2 * t : 0.6f, 1e-6f) << c.name;
  EXPECT_NEAR(ball->m_BallMovementTime, c.timeAfter, 1e-6f) << c.name;
}

// The time limit is 2 s at spin 2 and 3 s at spin 4, tested before the step is added: 1.99 becomes
// 2.01 without drag. Past the limit, speed 0.4 gains drag (0.015 to 0.065) and the timer holds,
// while speed 0.6 sets the timer to zero.
INSTANTIATE_TEST_SUITE_P(Table, SlowRoll,
                         ::testing::Values(SlowRollCase{"0.4 spin 2 before 2 s", 0.4f, 2, 1.99f, false, 2.01f},
                                           SlowRollCase{"0.4 spin 2 past 2 s", 0.4f, 2, 2.01f, true, 2.01f},
                                           SlowRollCase{"0.4 spin 4 past 2 s", 0.4f, 4, 2.5f, false, 2.52f},
                                           SlowRollCase{"0.4 spin 4 past 3 s", 0.4f, 4, 3.01f, true, 3.01f},
                                           SlowRollCase{"0.6 spin 2 past 2 s", 0.6f, 2, 2.01f, false, 0.0f},
                                           SlowRollCase{"0.6 spin 4 past 3 s", 0.6f, 4, 3.01f, false, 0.0f},
                                           SlowRollCase{"0.6 spin 4 past 2 s", 0.6f, 4, 2.5f, false, 2.52f}));

TEST_F(CueWorld, ASlowBallComesToRestOnTheCloth) {
  Kelvra_PositionHandle* ball = AddBall({0, 0});
  RunSteps(20);
  Body(ball)->SetVelocity({0.45f, 0, 0});
  RunSteps(2);
  // Without this check the wait below could end at once on a ball that never started.
  ASSERT_TRUE(ball->m_BallInMovement);
  host->RunUntil([&] { return !ball->m_BallInMovement; }, 4000);
  EXPECT_FALSE(ball->m_BallInMovement);
  EXPECT_LT(Body(ball)->velocity().magnitude(), 0.05f);
  EXPECT_TRUE(ball->IsPositionChanged);
}

struct DelayCase {
  float speed;
  float objectBall;
  float cueBall;
};

class PotDelay : public ::testing::TestWithParam<DelayCase> {};

TEST_P(PotDelay, DependsOnTheEntrySpeed) {
  const DelayCase& c = GetParam();
  EXPECT_NEAR(Kelvra_PositionHandle::ObjectBallPotDelay(c.speed), c.objectBall, 1e-4f) << c.speed;
  EXPECT_NEAR(Kelvra_PositionHandle::CueBallPotDelay(c.speed), c.cueBall, 1e-4f) << c.speed;
}

// Object ball: 0.2 s up to speed 6, then speed / 15 + 0.25 at 10 and 12, held to 1.25 at 20. The
// cue ball's values fit 1.5 - speed / 10 kept within 0.5 and 1.4: speed 4 gives 1.1, 12 would give
// 0.3 and yields 0.5.
INSTANTIATE_TEST_SUITE_P(Speeds, PotDelay,
                         ::testing::Values(DelayCase{0.5f, 0.2f, 1.4f}, DelayCase{4, 0.2f, 1.1f},
                                           DelayCase{5, 0.2f, 1.0f}, DelayCase{6, 0.2f, 0.9f},
                                           DelayCase{10, 10.0f / 15 + 0.25f, 0.5f},
                                           DelayCase{12, 12.0f / 15 + 0.25f, 0.5f}, DelayCase{20, 1.25f, 0.5f},
                                           DelayCase{0, 0.2f, 1.4f}));

}  // namespace
}  // namespace cue_test
