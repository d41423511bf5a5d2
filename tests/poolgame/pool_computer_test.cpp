// The computer opponent in the pool scene: its break, one strike per turn, nothing left over
// from the last turn, the search time-out, the shot at once when its cue lines up a pot, and pots
// on easy layouts.
#include <gtest/gtest.h>

#include <cmath>

#include "PoolWorld.h"
#include "engine/physics/Rigidbody.h"
#include "src/poolgame/Pool_CueController.h"
#include "src/poolgame/Pool_GameManager.h"
#include "src/poolgame/Pool_PositionHandle.h"
#include "src/poolgame/Pool_StaticData.h"
#include "src/poolgame/Pool_UIHandler.h"

namespace {

using pooltest::PoolWorld;
using SD = Pool_StaticData;

engine::Vector3 CueBallVelocity(PoolWorld& w) { return w.cue().GetComponent<engine::Rigidbody>()->velocity(); }

TEST(PoolComputer, BreaksStraightFromTheStartPosition) {
  PoolWorld w(5);
  w.gm().ballsStriked = true;
  auto* rb = w.cue().GetComponent<engine::Rigidbody>();
  rb->SetPosition(w.cue().StartPosition);
  w.gm().offlinePlayerTurn = 2;
  w.cue().StartRotateCue();
  EXPECT_TRUE(w.cue().IsInvoking("shot_AI"));
  ASSERT_TRUE(w.RunUntil([&] { return w.cue()._isdatasent; }, 200));
  EXPECT_NEAR(std::fmod(w.cue().CueAngle() + 360, 360), 180, 0.01f);
  const engine::Vector3 v = CueBallVelocity(w);
  EXPECT_GT(v.x, 0);
  EXPECT_NEAR(v.y, 0, 1e-3f);
  // Power 15..35 at 0.031 per unit on a ball of 0.17.
  EXPECT_GT(v.magnitude(), 14 * 0.031f / 0.17f);
  EXPECT_LT(v.magnitude(), 36 * 0.031f / 0.17f);
}

TEST(PoolComputer, StrikesOncePerTurnWithinTheSearchTimeOut) {
  PoolWorld w(7);
  w.GiveComputerTheTurn();
  ASSERT_TRUE(w.RunUntil([&] { return w.cue().searchStarted; }, 1200));
  const double searchStart = engine::Time::time();
  ASSERT_TRUE(w.RunUntil([&] { return w.cue()._isdatasent; }, 1200));
  const double struck = engine::Time::time() - searchStart;
  EXPECT_LE(struck, 12.5);
  int most = 0;
  ASSERT_TRUE(w.RunUntil(
      [&] {
        most = std::max(most, w.cue().strikesThisTurn);
        return !w.cue()._isdatasent;
      },
      3000));
  EXPECT_EQ(most, 1);
}

TEST(PoolComputer, NothingOfTheLastTurnStrikes) {
  PoolWorld w(9);
  // A person's strike request left pending when the turn passes.
  w.cue()._isshouldnot = true;
  w.cue()._stepcounter = 60;
  w.cue()._strikeSide = 1;
  w.GiveComputerTheTurn();
  EXPECT_FALSE(w.cue()._isshouldnot);
  EXPECT_EQ(w.cue()._stepcounter, 0);
  // And a request from the side not on turn is refused.
  w.cue().RequestStrike(1, 60);
  w.host().RunFrames(3);
  EXPECT_FALSE(w.cue()._isdatasent);
  EXPECT_LT(CueBallVelocity(w).sqrMagnitude(), 1e-6f);
}

TEST(PoolComputer, TheSearchTimeOutDoesNothingOnceATargetOrStrikeExists) {
  PoolWorld w(11);
  w.GiveComputerTheTurn();
  w.cue()._istargetfounded = true;
  w.cue().ShotAIAfterTimeOut();
  EXPECT_FALSE(w.cue().IsInvoking("shot_AI"));
  w.cue()._istargetfounded = false;
  w.cue().ShotAIAfterTimeOut();
  EXPECT_TRUE(w.cue().IsInvoking("shot_AI"));
  // A second time-out schedules nothing more.
  w.cue().ShotAIAfterTimeOut();
  EXPECT_TRUE(w.cue()._isoppshottaken);
  // A change of turn cancels the scheduled strike.
  w.gm().offlinePlayerTurn = 1;
  w.cue().StartRotateCue();
  EXPECT_FALSE(w.cue().IsInvoking("shot_AI"));
}

// The visible cue already lines a ball up with a pocket: the computer shoots at once when that
// ball is a right target for it (any ball but an early eight on an open table), never otherwise.
TEST(PoolComputer, ShootsAtOnceWhenItsCueLinesARightTargetUpWithAPocket) {
  const engine::Vector2 pocket{0.019f, -3.26f}, u{0, 1};  // straight up from the bottom middle pocket
  struct Case {
    bool groupsAssigned;
    int ball;
    bool shoots;
  };
  for (const Case c : {Case{false, 3, true}, Case{false, 12, true}, Case{true, 3, false}, Case{true, 12, true}}) {
    SCOPED_TRACE(testing::Message() << "groups " << c.groupsAssigned << ", ball " << c.ball);
    PoolWorld w(31);
    for (int n = 1; n <= 15; ++n)
      if (n != c.ball) w.TakeOff(n);
    w.Place(c.ball, pocket.x + u.x * 1.0f, pocket.y + u.y * 1.0f);
    w.cue().GetComponent<engine::Rigidbody>()->SetPosition({pocket.x + u.x * 3.2f, pocket.y + u.y * 3.2f, SD::kBallZ});
    w.host().RunFrames(1);
    w.GiveComputerTheTurn();  // the computer has the stripes
    w.gm().playersHaveTypes = c.groupsAssigned;
    // The visible cue stands behind the ball: its angle points from the ball back along the cue.
    w.cue().SetCueAngle(std::atan2(u.y, u.x) * engine::kRad2Deg);
    w.host().RunFrames(2);
    EXPECT_EQ(w.cue()._isoppshottaken, c.shoots);
    EXPECT_EQ(w.cue().IsInvoking("shot_AI"), c.shoots);
  }
}

// One stripe a short way in front of a pocket, the cue ball behind it on the same line.
struct Layout {
  int pocket;  // 1..6
  float ballFromPocket, cueFromPocket, sideways;
};

TEST(PoolComputer, PotsOnEasyLayouts) {
  const engine::Vector2 pockets[6] = {{-5.456f, 2.095f}, {0.019f, 2.265f}, {5.494f, 2.095f},
                                      {-5.456f, -3.09f}, {0.019f, -3.26f}, {5.494f, -3.09f}};
  const Layout layouts[] = {{6, 1.0f, 3.2f, 0}, {3, 1.1f, 3.0f, 0.0f}, {1, 0.9f, 3.4f, 0}, {4, 1.2f, 2.8f, 0}};
  int pots = 0, shots = 0;
  for (const Layout& l : layouts) {
    PoolWorld w(static_cast<uint64_t>(20 + l.pocket));
    const engine::Vector2 p = pockets[l.pocket - 1];
    engine::Vector2 u = engine::Vector2{0.02f - p.x, -0.5f - p.y}.normalized();
    for (int n = 1; n <= 15; ++n)
      if (n != 10 && n != 3) w.TakeOff(n);
    w.Place(10, p.x + u.x * l.ballFromPocket, p.y + u.y * l.ballFromPocket);
    w.Place(3, 0.02f, 1.5f);
    auto* rb = w.cue().GetComponent<engine::Rigidbody>();
    rb->SetPosition({p.x + u.x * l.cueFromPocket, p.y + u.y * l.cueFromPocket, SD::kBallZ});
    w.host().RunFrames(1);
    w.GiveComputerTheTurn();
    ASSERT_TRUE(w.RunUntil([&] { return w.cue()._isdatasent; }, 3000));
    ++shots;
    ASSERT_TRUE(w.RunUntil([&] { return !w.cue()._isdatasent; }, 3000));
    if (w.ball(10).poted) ++pots;
  }
  // The computer pots from most easy lines; a casual player still beats it often enough.
  EXPECT_GE(pots, 3) << pots << " of " << shots;
}

}  // namespace
