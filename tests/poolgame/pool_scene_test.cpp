// The pool scene: match start, the strike, the turn clock and both time-outs, bubbles and the
// turn change that waits for them, the ball return, the cue ball's layer and shadow, the sound switch,
// interface presses, the ring, the information panel, the cue pictures, the racks and the restart.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "PoolWorld.h"
#include "engine/anim/Animator.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/storage/SettingsStore.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"
#include "src/poolgame/PoolScene.h"
#include "src/poolgame/Pool_AudioManager.h"
#include "src/poolgame/Pool_CueController.h"
#include "src/poolgame/Pool_GameHandler.h"
#include "src/poolgame/Pool_GameManager.h"
#include "src/poolgame/Pool_GlowHandler.h"
#include "src/poolgame/Pool_PositionHandle.h"
#include "src/poolgame/Pool_PotBallController.h"
#include "src/poolgame/Pool_PowerHandle.h"
#include "src/poolgame/Pool_Rotator.h"
#include "src/poolgame/Pool_SpawnBallHandler.h"
#include "src/poolgame/Pool_SpinHandle.h"
#include "src/poolgame/Pool_StaticData.h"
#include "src/poolgame/Pool_UIHandler.h"
#include "src/ui/UiBuild.h"

namespace {

using pooltest::PoolWorld;
using SD = Pool_StaticData;

engine::Rigidbody& CueBody(PoolWorld& w) { return *w.cue().GetComponent<engine::Rigidbody>(); }

TEST(PoolScene, AMatchStartsWithTheRackAndThePersonBreaking) {
  PoolWorld w;
  EXPECT_FLOAT_EQ(engine::Time::timeScale(), 2);
  EXPECT_FLOAT_EQ(engine::Time::fixedDeltaTime(), 0.01f);
  EXPECT_EQ(w.ui().ShownMessage(), "You are breaking, Good Luck");
  EXPECT_TRUE(w.gm().IsPersonTurn());
  EXPECT_TRUE(w.gm().hasCueInHand);
  EXPECT_TRUE(Pool_PowerHandle::Instance()->IsOpen);
  for (int n = 0; n <= 15; ++n) {
    ASSERT_TRUE(w.gm().balls[static_cast<size_t>(n)]) << n;
    EXPECT_EQ(w.gm().balls[static_cast<size_t>(n)]->tag(), n == 0 ? "WhiteBall" : "Ball" + std::to_string(n));
  }
  // The eight in the middle of the third row.
  const engine::Vector3 eight = w.gm().balls[8]->transform().position();
  EXPECT_NEAR(eight.x, SD::kRackApexX + 1.8f * 0.19f * 2, 1e-3f);
  EXPECT_NEAR(eight.y, SD::kSpotY, 1e-3f);
  // The person's clock runs at 1/300 per game second.
  w.RunSeconds(5);
  EXPECT_NEAR(w.ui().ClockFill(1), 1 - 10.0f / 300, 0.005f);
  EXPECT_FLOAT_EQ(w.ui().ClockFill(2), 1);
}

TEST(PoolScene, FullPowerOnAUnitAimGivesAnImpulseOfThreePointOne) {
  PoolWorld w;
  w.cue().RequestStrike(1, 0);  // zero power: nothing
  w.host().RunFrames(2);
  EXPECT_FALSE(w.cue()._isdatasent);
  w.cue().SetCueAngle(90);  // aim toward -y, away from the rack
  w.cue().RequestStrike(1, 100);
  w.host().RunFrames(1);
  ASSERT_TRUE(w.cue()._isdatasent);
  const engine::Vector3 v = CueBody(w).velocity();
  // 3.1 on 0.17, less a few steps of rolling friction and drag.
  EXPECT_NEAR(v.magnitude(), 3.1f / Pool_PositionHandle::kMass, 1.0f);
  EXPECT_LT(v.y, 0);
  EXPECT_NEAR(v.x, 0, 0.05f);
  EXPECT_TRUE(w.gm().stopTimer);
  EXPECT_FALSE(w.gm().hasCueInHand);
}

TEST(PoolScene, ThePowerStickStrikesOnceOnRelease) {
  {
    PoolWorld w;
    ASSERT_TRUE(w.PullAndRelease(500));
    ASSERT_TRUE(w.RunUntil([&] { return w.cue()._isdatasent; }, 120));
    EXPECT_EQ(w.cue().strikesThisTurn, 1);
  }
  // Releasing without pulling leaves the turn as it was.
  PoolWorld w(2);
  ASSERT_TRUE(w.PullAndRelease(0));
  w.host().RunFrames(60);
  EXPECT_FALSE(w.cue()._isdatasent);
  EXPECT_TRUE(w.gm().IsPersonTurn());
}

TEST(PoolScene, BothTimeOuts) {
  PoolWorld w;
  w.gm().playerTime = 4;  // game seconds
  ASSERT_TRUE(w.RunUntil([&] { return !w.gm().IsPersonTurn(); }, 400));
  const auto& list = w.ui()._Messagelist;
  EXPECT_NE(std::find(list.begin(), list.end(), "You ran out of time"), list.end());
  EXPECT_NE(std::find(list.begin(), list.end(), "You made an illegal break"), list.end());
  EXPECT_EQ(w.cue().strikesThisTurn, 0);
  // The computer's clock runs out before it strikes: the person gets the cue ball in hand.
  w.gm().hasCueInHand = false;
  w.gm().playerTime = 1;
  ASSERT_TRUE(w.RunUntil([&] { return w.gm().IsPersonTurn(); }, 400));
  EXPECT_NE(std::find(list.begin(), list.end(), "COMPUTER ran out of time"), list.end());
  EXPECT_TRUE(w.gm().hasCueInHand);
  EXPECT_FALSE(w.cue()._isdatasent);
  EXPECT_FALSE(w.cue().IsInvoking("shot_AI"));
}

TEST(PoolScene, BubblesShowInOrderAndTheTurnWaitsForTheLast) {
  PoolWorld w;
  w.RunUntil([&] { return w.ui().ShownMessage().empty(); }, 600);
  Pool_GameManager& gm = w.gm();
  gm.ballsStriked = gm.playersHaveTypes = true;
  // The person owns the other group than the apex ball: the straight shot at it is a foul.
  int apex = 1;
  for (int n = 1; n <= 15; ++n)
    if (std::fabs(w.gm().balls[static_cast<size_t>(n)]->transform().position().x - SD::kRackApexX) < 1e-3f) apex = n;
  gm.ownSolids = gm.offlinePlayer1OwnSolid = apex >= 8;
  w.cue().RequestStrike(1, 40);
  std::vector<std::string> shown;
  double lastHidden = -1, turnChanged = -1;
  auto& ui = w.ui();
  ASSERT_TRUE(w.RunUntil(
      [&] {
        const std::string m = ui.ShownMessage();
        if (!m.empty() && (shown.empty() || shown.back() != m)) shown.push_back(m);
        if (m.empty() && !shown.empty() && turnChanged < 0) lastHidden = engine::Time::time();
        if (turnChanged < 0 && !gm.IsPersonTurn()) turnChanged = engine::Time::time();
        return !shown.empty() && shown.back() == "COMPUTER turn" && m.empty();
      },
      3000));
  const auto& list = ui._Messagelist;
  auto turn = std::find(list.begin(), list.end(), "COMPUTER turn");
  ASSERT_NE(turn, list.end());
  // Every message of the shot appeared, one at a time, in the order queued.
  std::vector<std::string> expected(list.begin() + 1, turn + 1);
  EXPECT_EQ(shown, expected);
  ASSERT_GE(expected.size(), 2u) << "a foul before the turn message";
  // The turn changed only after the foul's bubble had closed.
  EXPECT_GE(turnChanged, lastHidden);
  EXPECT_GT(lastHidden, 0);
}

TEST(PoolScene, PottedBallsReachTheReturnTwoSecondsApart) {
  PoolWorld w;
  for (int n : {2, 3, 4}) w.TakeOff(n);
  std::vector<double> arrived(3, -1);
  ASSERT_TRUE(w.RunUntil(
      [&] {
        for (int i = 0; i < 3; ++i)
          if (arrived[static_cast<size_t>(i)] < 0 && w.ball(i + 2).gameObject().transform().position().x > 5.5f &&
              w.ball(i + 2).gameObject().transform().position().z < 6)
            arrived[static_cast<size_t>(i)] = engine::Time::time();
        return std::all_of(arrived.begin(), arrived.end(), [](double t) { return t > 0; });
      },
      900));
  std::sort(arrived.begin(), arrived.end());
  EXPECT_GE(arrived[1] - arrived[0], 1.9);  // one frame of polling
  EXPECT_GE(arrived[2] - arrived[1], 1.9);
  // They come to rest in the return, apart, each with the pocket's material.
  w.RunSeconds(6);
  for (int a = 2; a <= 4; ++a)
    for (int b = a + 1; b <= 4; ++b) {
      const engine::Vector3 d = w.ball(a).transform().position() - w.ball(b).transform().position();
      EXPECT_GE(d.magnitude(), 0.37f) << a << " " << b;
    }
  for (int n = 2; n <= 4; ++n)
    EXPECT_EQ(w.ball(n).GetComponent<engine::SphereCollider>()->material().name, "PoolPocket");
}

TEST(PoolScene, TheCueBallEndsEveryShotOnItsOwnLayer) {
  PoolWorld w;
  w.RunUntil([&] { return w.ui().ShownMessage().empty(); }, 600);
  // Aimed at the rack but far too soft to reach it: the predicted contact never happens.
  ASSERT_TRUE(w.cue()._isballcollision);
  w.cue().RequestStrike(1, 2);
  w.host().RunFrames(2);
  EXPECT_EQ(w.cue().gameObject().layer(), SD::kAssistLayer);
  ASSERT_TRUE(w.RunToNextTurn());
  EXPECT_EQ(w.cue().gameObject().layer(), SD::kCueBallLayer);
}

// A potted cue ball's shadow hides with it and comes back under it at the re-spot.
TEST(PoolScene, TheCueBallsShadowLeavesWithItAndReturnsAtTheReSpot) {
  PoolWorld w;
  w.RunUntil([&] { return w.ui().ShownMessage().empty(); }, 600);
  w.gm().ballsStriked = true;
  for (int n = 1; n <= 15; ++n)
    if (n != 9) w.TakeOff(n);
  w.Place(9, 3, 1);
  CueBody(w).SetPosition({0.019f, -2.4f, SD::kBallZ});  // above the bottom middle pocket
  w.host().RunFrames(1);
  w.cue().SetCueAngle(90);  // straight down into it
  engine::GameObject* shadow = w.cue().GetComponent<Pool_PositionHandle>()->shadow.get();
  ASSERT_TRUE(shadow);
  EXPECT_TRUE(shadow->activeSelf());
  w.cue().RequestStrike(1, 30);
  ASSERT_TRUE(w.RunUntil([&] { return w.gm().isWhiteBallPoted; }, 600));
  EXPECT_FALSE(shadow->activeSelf());
  ASSERT_TRUE(w.RunUntil([&] { return !w.cue()._isdatasent; }, 3000));
  w.host().RunFrames(2);
  ASSERT_TRUE(w.cue().gameObject().activeSelf());
  EXPECT_EQ(w.cue().gameObject().layer(), SD::kCueBallLayer);
  EXPECT_TRUE(shadow->activeSelf());
  const engine::Vector3 d = shadow->transform().position() - w.cue().transform().position();
  EXPECT_LT(std::hypot(d.x, d.y), 0.05f);
}

// After the break every ball left on the table sleeps, also those that some touch left stopped
// dead while awake.
TEST(PoolScene, EveryBallOnTheTableSleepsOnceTheBreakHasRested) {
  PoolWorld w;
  w.RunUntil([&] { return w.ui().ShownMessage().empty(); }, 600);
  w.cue().RequestStrike(1, 100);
  ASSERT_TRUE(w.RunToNextTurn());
  w.host().RunFrames(2);
  for (int n = 0; n <= 15; ++n) {
    SCOPED_TRACE(n);
    Pool_PositionHandle& ball = n == 0 ? *w.cue().GetComponent<Pool_PositionHandle>() : w.ball(n);
    if (!ball.ballActive) continue;
    EXPECT_TRUE(ball.GetComponent<engine::Rigidbody>()->IsSleeping());
  }
}

// The break from the head: the cue ball runs straight to the ghost ball, its first contact is
// made from there, and from then on it is an ordinary ball that no later crossing moves back.
TEST(PoolScene, TheBreaksFirstContactIsMadeFromTheGhostBallAndNeverRedone) {
  for (uint64_t seed : {1u, 2u, 3u}) {
    SCOPED_TRACE(seed);
    PoolWorld w(seed);
    w.RunUntil([&] { return w.ui().ShownMessage().empty(); }, 600);
    ASSERT_TRUE(w.cue()._isballcollision);
    const engine::Vector3 start = w.cue().transform().position();
    const engine::Vector3 ghost = w.cue()._endposition;
    const float toGhost = std::hypot(ghost.x - start.x, ghost.y - start.y);
    ASSERT_GT(toGhost, 4 * 0.19f);  // far more than a ball diameter
    w.cue().RequestStrike(1, 100);
    int reached = -1, corrected = -1;
    int jumps = 0;
    engine::Vector3 last = start;
    float lastSpeed = 0;
    for (int frame = 0; frame < 600 && (frame < 5 || w.cue()._isdatasent); ++frame) {
      w.host().RunFrames(1);
      const engine::Vector3 p = w.cue().transform().position();
      const float along = std::hypot(p.x - start.x, p.y - start.y);
      if (reached < 0 && along >= toGhost - 0.01f) reached = frame;
      if (corrected < 0 && w.cue().gameObject().layer() == SD::kCueBallLayer) corrected = frame;
      // A frame's move is what the ball's speed explains; more is a jump back to the ghost ball.
      const float speed = CueBody(w).velocity().magnitude();
      const float reach = std::max(speed, lastSpeed) * engine::Time::timeScale() / 60 * 1.2f + 0.02f;
      if (std::hypot(p.x - last.x, p.y - last.y) > reach) ++jumps;
      last = p;
      lastSpeed = speed;
    }
    ASSERT_GE(reached, 0);
    ASSERT_GE(corrected, 0);
    EXPECT_LE(corrected, reached);
    EXPECT_EQ(jumps, 0);
  }
}

TEST(PoolScene, PoolSoundsFollowTheSoundSwitch) {
  for (int setting : {0, 1}) {
    PoolWorld w;
    engine::SettingsStore::Current().SetInt("sound_enable", setting);
    auto* audio = Pool_AudioManager::Instance();
    const size_t before = audio->playedCount();
    w.cue().RequestStrike(1, 50);
    w.host().RunFrames(60);
    const size_t after = audio->playedCount();
    if (setting == 0)
      EXPECT_GT(after, before);
    else
      EXPECT_EQ(after, before);
  }
}

TEST(PoolScene, OnlyTableTouchesTurnTheCue) {
  PoolWorld w;
  w.RunUntil([&] { return w.ui().ShownMessage().empty(); }, 600);
  const float start = w.cue().CueAngle();
  // Drags that start on the power stick (sideways, so it pulls nothing) and on the spin opener.
  engine::GameObject* opener = engine::Engine::Current().Find("PoolCanvas/SpinOpener");
  ASSERT_TRUE(opener);
  for (engine::GameObject* element : {&Pool_PowerHandle::Instance()->gameObject(), opener}) {
    SCOPED_TRACE(element->name());
    const engine::Vector2 at = engine::RectTransformUtility::ScreenPointOf(UiBuild::Rect(element));
    w.host().DragScreen(at, {at.x - 200, at.y + 40}, 10);
    w.host().RunFrames(2);
    EXPECT_NEAR(w.cue().CueAngle(), start, 1e-3f);
  }
  // The same drag on the table turns it.
  const engine::Vector3 table = engine::Camera::main()->WorldToScreenPoint({0.5f, 1.0f, SD::kBallZ});
  w.host().DragScreen({table.x, table.y}, {table.x - 200, table.y + 40}, 10);
  w.host().RunFrames(2);
  EXPECT_GT(std::fabs(w.cue().CueAngle() - start), 1.0f);
}

// Through the restart button, or through the scene loaded afresh (as after leaving it mid-match).
TEST(PoolScene, RestartStartsAFreshMatch) {
  for (const bool button : {true, false}) {
    SCOPED_TRACE(button ? "restart button" : "scene loaded again");
    PoolWorld w;
    Pool_GameManager& gm = w.gm();
    gm.isWhiteBallPoted = gm.whitePoted = true;
    gm.offlinePlayerTurn = 2;
    gm.playersHaveTypes = true;
    gm.solidPoted = 3;
    gm.iWon = true;
    if (button)
      Pool_GameHandler::Instance()->RestartGame();
    else
      engine::Engine::Current().scenes().LoadScene(PoolScene::kSceneName);
    w.host().RunFrames(20);
    EXPECT_FALSE(gm.isWhiteBallPoted || gm.whitePoted || gm.playersHaveTypes || gm.iWon);
    EXPECT_EQ(gm.solidPoted, 0);
    EXPECT_TRUE(gm.IsPersonTurn());
    ASSERT_NE(Pool_UIHandler::Instance(), nullptr);
    EXPECT_EQ(Pool_UIHandler::Instance()->ShownMessage(), "You are breaking, Good Luck");
    EXPECT_EQ(Pool_UIHandler::Instance()->_Messagelist.size(), 1u);
  }
}

}  // namespace

namespace {

TEST(PoolScene, TheCueBallInHandIsPlacedInsideTheHeadZoneAwayFromBalls) {
  PoolWorld w;
  w.RunUntil([&] { return w.ui().ShownMessage().empty(); }, 600);
  engine::Camera* camera = engine::Camera::main();
  auto screen = [&](float x, float y) {
    const engine::Vector3 s = camera->WorldToScreenPoint({x, y, SD::kBallZ});
    return engine::Vector2{s.x, s.y};
  };
  const engine::Vector3 start = w.cue().transform().position();
  // Dragged far up the table: held at the head zone's edge.
  w.host().DragScreen(screen(start.x, start.y), screen(1.0f, 0.5f), 12);
  w.host().RunFrames(2);
  engine::Vector3 p = w.cue().transform().position();
  EXPECT_NEAR(p.x, SD::kLimitHeadMaxX, 1e-3f);
  EXPECT_NEAR(p.y, 0.5f, 0.05f);
  EXPECT_FLOAT_EQ(p.z, start.z);
  EXPECT_FALSE(w.cue()._iswhiteballmoving);
  // Onto a ball: the cue ball stays where it was.
  w.Place(5, -4.5f, -1.5f);
  w.host().RunFrames(1);
  w.host().DragScreen(screen(p.x, p.y), screen(-4.5f, -1.5f), 12);
  w.host().RunFrames(2);
  const engine::Vector3 q = w.cue().transform().position();
  EXPECT_GE(std::hypot(q.x + 4.5f, q.y + 1.5f), SD::kClearance - 1e-3f);
}

TEST(PoolScene, TheLeavePanelStopsTheClockAndTheBalls) {
  PoolWorld w;
  w.cue().SetCueAngle(90);
  w.cue().RequestStrike(1, 60);
  w.host().RunFrames(2);
  w.host().Key(engine::Key::Escape, true);
  w.host().RunFrames(1);
  w.host().Key(engine::Key::Escape, false);
  w.host().RunFrames(2);  // the release opens the panel; the next frame's steps already stand still
  ASSERT_TRUE(w.ui().PanelOpen());
  const engine::Vector3 at = w.cue().transform().position();
  const float fill = w.ui().ClockFill(1);
  w.RunSeconds(2);
  EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0);
  EXPECT_EQ(w.cue().transform().position().y, at.y);
  EXPECT_FLOAT_EQ(w.ui().ClockFill(1), fill);
  w.ui().CloseLeavePanel();
  w.host().RunFrames(2);
  EXPECT_FLOAT_EQ(engine::Time::timeScale(), 2);
  EXPECT_NE(w.cue().transform().position().y, at.y);
}

TEST(PoolScene, ThePersonsBallsGlowWhenTheAimRestsOnNoBall) {
  PoolWorld w;
  Pool_GameManager& gm = w.gm();
  gm.ballsStriked = gm.playersHaveTypes = true;
  gm.ownSolids = gm.offlinePlayer1OwnSolid = true;
  auto* glow = engine::FindObjectOfType<Pool_GlowHandler>();
  ASSERT_NE(glow, nullptr);
  glow->SetPlayerBalls(true);
  w.cue().SetCueAngle(90);  // toward the bottom cushion: no ball on the line
  w.RunSeconds(2);
  EXPECT_FALSE(glow->isglowing);
  w.RunSeconds(2);  // past 5 s of game time
  EXPECT_TRUE(glow->isglowing);
  ASSERT_TRUE(glow->glows[3]);
  EXPECT_TRUE(glow->glows[3]->activeSelf());
  EXPECT_FALSE(glow->glows[12]);
  // A strike puts it out.
  w.cue().RequestStrike(1, 30);
  w.host().RunFrames(3);
  EXPECT_FALSE(glow->isglowing);
}

}  // namespace

namespace {

TEST(PoolScene, TheFineAimStripTurnsTheCueByItsOffsetOverMinusFifty) {
  PoolWorld w;
  w.RunUntil([&] { return w.ui().ShownMessage().empty(); }, 600);
  const float start = w.cue().CueAngle();
  engine::GameObject* strip = engine::Engine::Current().Find("PoolCanvas/FineAim");
  ASSERT_NE(strip, nullptr);
  const engine::Vector2 at = engine::RectTransformUtility::ScreenPointOf(UiBuild::Rect(strip));
  // 50 screen pixels of a 540-pixel screen: 100 canvas units, two degrees.
  w.host().PointerDown(at);
  w.host().RunFrames(1);
  for (int i = 1; i <= 5; ++i) {
    w.host().PointerMove({at.x + 10.0f * static_cast<float>(i), at.y});
    w.host().RunFrames(1);
  }
  auto angleDelta = [&] { return std::remainder(w.cue().CueAngle() - start, 360.0f); };
  EXPECT_NEAR(angleDelta(), -2.0f, 0.05f);
  w.host().PointerUp({at.x + 50, at.y});
  w.host().RunFrames(2);
  EXPECT_NEAR(angleDelta(), -2.0f, 0.05f);
}

}  // namespace

namespace {

TEST(PoolScene, AReleaseJustBeforeTheTimeOutNeverStrikes) {
  PoolWorld w;
  w.RunUntil([&] { return w.ui().ShownMessage().empty(); }, 600);
  w.gm().playerTime = 1;  // game seconds left on a fresh clock
  w.ui().resetTimers(1, false);
  ASSERT_TRUE(w.PullAndRelease(400));  // the stroke is on its way when the clock runs out
  ASSERT_TRUE(w.RunUntil([&] { return !w.gm().IsPersonTurn(); }, 120));
  w.gm().playerTime = 300;
  w.RunSeconds(1.5f);
  EXPECT_EQ(w.cue().strikesThisTurn, 0);
  EXPECT_FALSE(Pool_PowerHandle::Instance()->strikePending);
  EXPECT_FALSE(Pool_PowerHandle::Instance()->isShortTacking);
}

TEST(PoolScene, SpinIsClearedAtEveryTurnChange) {
  PoolWorld w;
  w.cue().spinPad = {0.8f, -0.5f};
  w.cue().setTurnOffline(true);
  EXPECT_FLOAT_EQ(w.cue().spinPad.x, 0);
  EXPECT_FLOAT_EQ(w.cue().spinPad.y, 0);
}

}  // namespace

namespace {

TEST(PoolScene, TheRingTurnsTheCueTowardThePointerAndFollowsItDuringAShot) {
  PoolWorld w;
  w.host().RunFrames(2);
  auto* ring = Pool_Rotator::Instance();
  ASSERT_NE(ring, nullptr);
  engine::Camera* camera = engine::Camera::main();
  const engine::Vector3 ball = w.cue().transform().position();
  auto onRing = [&](float degrees) {
    const float a = degrees / 57.29578f;
    const engine::Vector3 s =
        camera->WorldToScreenPoint({ball.x + 0.7f * std::cos(a), ball.y + 0.7f * std::sin(a), ball.z});
    return engine::Vector2{s.x, s.y};
  };
  auto delta = [&](float from) { return std::remainder(w.cue().CueAngle() - from, 360.0f); };
  const float start = w.cue().CueAngle();
  // Pressed on the ring: the cue keeps its angle and no table touch starts.
  w.host().PointerDown(onRing(0));
  w.host().RunFrames(1);
  EXPECT_TRUE(ring->held);
  EXPECT_FALSE(w.cue()._isdisplaytouch);
  EXPECT_NEAR(delta(start), 0, 1e-3f);
  // Carried a quarter turn round the ball: the cue follows by the same angle.
  for (int i = 1; i <= 9; ++i) {
    w.host().PointerMove(onRing(10.0f * static_cast<float>(i)));
    w.host().RunFrames(1);
  }
  w.host().RunFrames(60);
  EXPECT_NEAR(delta(start), 90, 0.5f);
  w.host().PointerUp(onRing(90));
  w.host().RunFrames(1);
  EXPECT_FALSE(ring->held);
  // During a shot the ring copies the cue.
  w.cue().SetCueAngle(37);
  w.cue().RequestStrike(1, 40);
  w.host().RunFrames(3);
  EXPECT_NEAR(std::remainder(ring->angle - w.cue().CueAngle(), 360.0f), 0, 1e-3f);
  EXPECT_FALSE(ring->held);
}

}  // namespace

namespace {

TEST(PoolScene, APottedBallsIconLeavesItsRackWhenItsAnimationEnds) {
  PoolWorld w;
  auto* racks = Pool_PotBallController::Instance();
  ASSERT_NE(racks, nullptr);
  racks->BallPoted(3);  // before the groups: remembered
  racks->ShowRacks(true);
  EXPECT_EQ(racks->ShownOnRack(true), 6);
  EXPECT_EQ(racks->ShownOnRack(false), 7);
  racks->BallPoted(1);
  w.host().RunFrames(2);
  EXPECT_EQ(racks->ShownOnRack(true), 6);  // still animating
  w.RunSeconds(Pool_PotBallController::kPotAnimSeconds / 2 + 0.1f);
  EXPECT_EQ(racks->ShownOnRack(true), 5);
  // Closed up: the shown icons stand on consecutive slots from the first.
  std::vector<float> xs;
  for (int n = 1; n <= 7; ++n)
    if (racks->balls[static_cast<size_t>(n - 1)]->activeSelf())
      xs.push_back(UiBuild::Rect(racks->balls[static_cast<size_t>(n - 1)].get()).anchoredPosition().x);
  ASSERT_EQ(xs.size(), 5u);
  for (size_t i = 0; i < xs.size(); ++i)
    EXPECT_FLOAT_EQ(xs[i], racks->playerSlot0.x + racks->slotStep * static_cast<float>(i));
}

}  // namespace

namespace {

TEST(PoolScene, TheInformationPanelPausesTheMatchAndTheCueShowsItsPicture) {
  PoolWorld w;
  w.host().RunFrames(2);
  // The "i" button opens the panel; the match stands still until it closes.
  engine::GameObject* info = engine::Engine::Current().Find("PoolCanvas/InfoBtn");
  ASSERT_NE(info, nullptr);
  const engine::Vector2 at = engine::RectTransformUtility::ScreenPointOf(UiBuild::Rect(info));
  w.host().PointerDown(at);
  w.host().RunFrames(1);
  w.host().PointerUp(at);
  w.host().RunFrames(2);
  ASSERT_TRUE(w.ui().PanelOpen());
  EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0);
  w.ui().CloseInformationPanel();
  w.host().RunFrames(2);
  EXPECT_FLOAT_EQ(engine::Time::timeScale(), 2);
  // Cue pictures by index; an index without one keeps the picture shown.
  Pool_CueController& cue = w.cue();
  ASSERT_GE(cue._CueTextures.size(), 2u);
  EXPECT_EQ(cue._CuePicture->sprite, cue._CueTextures[0]);
  cue.changeCueImage(1);
  EXPECT_EQ(cue._CuePicture->sprite, cue._CueTextures[1]);
  cue.changeCueImage(99);
  EXPECT_EQ(cue._CuePicture->sprite, cue._CueTextures[1]);
}

}  // namespace

namespace {

engine::Vector2 ScreenOf(const char* path) {
  engine::GameObject* go = engine::Engine::Current().Find(path);
  EXPECT_NE(go, nullptr) << path;
  return go ? engine::RectTransformUtility::ScreenPointOf(UiBuild::Rect(go)) : engine::Vector2{};
}

void Tap(PoolWorld& w, engine::Vector2 at) {
  w.host().PointerDown(at);
  w.host().RunFrames(1);
  w.host().PointerUp(at);
  w.host().RunFrames(1);
}

TEST(PoolScene, TheSpinPadFadesInBlocksTheOtherControlsAndATapClearsItsSpinAsItFadesOut) {
  PoolWorld w;
  w.RunUntil([&] { return w.ui().ShownMessage().empty(); }, 600);
  auto* spin = Pool_SpinHandle::Instance();
  ASSERT_NE(spin, nullptr);
  const engine::Vector2 opener = ScreenOf("PoolCanvas/SpinOpener");
  Tap(w, opener);
  ASSERT_TRUE(spin->IsOpen());
  EXPECT_TRUE(spin->pad->GetComponent<engine::Animator>()->IsInState("CueSpinFade"));
  EXPECT_TRUE(spin->backdrop->activeSelf());
  EXPECT_TRUE(spin->backdrop->GetComponent<engine::Animator>()->IsInState("ChangeAlpha"));
  EXPECT_TRUE(w.cue()._isspinsaw);

  // A press on the power stick while the pad is open lands on the backdrop: no pull.
  auto* power = Pool_PowerHandle::Instance();
  const engine::Vector2 stick = engine::RectTransformUtility::ScreenPointOf(UiBuild::Rect(&power->gameObject()));
  w.host().PointerDown(stick);
  w.host().RunFrames(1);
  EXPECT_FALSE(power->isCueTouch);
  w.host().PointerUp(stick);
  w.host().RunFrames(1);

  // Drag the knob: the spin follows; release fades the pad out and keeps the spin.
  const engine::Vector2 pad = ScreenOf("PoolCanvas/SpinPad");
  w.host().DragScreen(pad, {pad.x + 60, pad.y}, 6);
  w.host().RunFrames(1);
  EXPECT_FALSE(spin->IsOpen());
  EXPECT_FALSE(w.cue()._isspinsaw);
  EXPECT_TRUE(spin->pad->GetComponent<engine::Animator>()->IsInState("CueSpinFadeOut"));
  w.RunSeconds(0.5f);
  EXPECT_FALSE(spin->pad->activeSelf());
  EXPECT_FALSE(spin->backdrop->activeSelf());
  const engine::Vector2 kept = w.cue().spinPad;
  EXPECT_GT(kept.magnitude(), 0.1f);

  // A tap without movement clears it, once the closing animation has switched the pad off.
  Tap(w, opener);
  ASSERT_TRUE(spin->IsOpen());
  Tap(w, pad);
  EXPECT_FALSE(spin->IsOpen());
  w.RunSeconds(0.5f);
  EXPECT_FLOAT_EQ(w.cue().spinPad.magnitude(), 0);
  // With the pad closed, the stick takes presses again.
  w.host().PointerDown(stick);
  w.host().RunFrames(1);
  EXPECT_TRUE(power->isCueTouch);
  w.host().PointerUp(stick);
  w.host().RunFrames(1);
}

TEST(PoolScene, EachTurnLightsItsSideAndDimsTheOther) {
  PoolWorld w;
  auto& ui = w.ui();
  // The racks' icons join their side's sprites when the groups are given.
  Pool_PotBallController::Instance()->ShowRacks(true);
  EXPECT_EQ(ui._PlayerSprite.size(), 7u);
  EXPECT_EQ(ui._ComputerSprite.size(), 7u);
  EXPECT_EQ(ui._PlayerBlackHoleSprite.size(), 8u);
  auto check = [&](bool person) {
    SCOPED_TRACE(person ? "person's turn" : "computer's turn");
    const auto& mine = person ? ui._PlayerSprite : ui._ComputerSprite;
    const auto& theirs = person ? ui._ComputerSprite : ui._PlayerSprite;
    ASSERT_FALSE(mine.empty());
    ASSERT_FALSE(theirs.empty());
    EXPECT_EQ(mine[0]->color, ui.ActiveColor);
    EXPECT_TRUE(mine[0]->GetComponent<engine::Animator>()->enabled());
    EXPECT_EQ(theirs[0]->color, ui.DisableColor);
    EXPECT_FALSE(theirs[0]->GetComponent<engine::Animator>()->enabled());
    const auto& myHoles = person ? ui._PlayerBlackHoleSprite : ui._ComputerBlackHoleSprite;
    const auto& theirHoles = person ? ui._ComputerBlackHoleSprite : ui._PlayerBlackHoleSprite;
    EXPECT_EQ(myHoles[0]->color, ui.ActiveColor);
    EXPECT_EQ(theirHoles[0]->color, ui.DisableColorForPotImages);
    EXPECT_EQ(ui._PlayerImage[person ? 0 : 1]->color, ui.ActiveColor);
    EXPECT_EQ(ui._PlayerImage[person ? 1 : 0]->color, ui.DisableColor);
    for (const auto& picture : Pool_SpinHandle::Instance()->openerPictures)
      EXPECT_FLOAT_EQ(picture->color.a, person ? 1.0f : 0.5f);
  };
  check(true);
  ui.ActiveProfile(false);
  check(false);
  ui.ActiveProfile(true);
  check(true);
}

TEST(PoolScene, ThePowerControlShowsWithItsClipAndHidesWithTheOther) {
  PoolWorld w;
  auto* power = Pool_PowerHandle::Instance();
  ASSERT_TRUE(power->_animation);
  power->HideControl();
  EXPECT_TRUE(power->_animation->IsInState("CueHide"));
  EXPECT_TRUE(power->controlRoot->activeSelf());  // still animating
  w.RunSeconds(0.5f);
  EXPECT_FALSE(power->controlRoot->activeSelf());
  power->OpenControl();
  EXPECT_TRUE(power->controlRoot->activeSelf());
  EXPECT_TRUE(power->_animation->IsInState("MakeVisible"));
  // Opened again before a hide finishes: it stays shown.
  power->HideControl();
  power->OpenControl();
  w.RunSeconds(0.5f);
  EXPECT_TRUE(power->controlRoot->activeSelf());
}

}  // namespace

namespace {

TEST(PoolScene, TheGroupIconShowsTheRightPictureForTheTurnAndTheGroups) {
  PoolWorld w;
  auto& ui = w.ui();
  auto& sprites = engine::RenderSystem::Get().sprites();
  struct Case {
    bool personTurn, personSolids;
    std::string shown;  // empty: the picture it had
  } cases[] = {
      {false, true, ui._solids},
      {false, false, ui._stripes},
      {true, true, ui._solids},
      {true, false, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.personTurn ? "person's turn" : "computer's turn") +
                 (c.personSolids ? ", person solids" : ", person stripes"));
    ui._typesImage->sprite = nullptr;
    ui.ShowGroupIcon(c.personTurn, c.personSolids);
    EXPECT_TRUE(ui._typeshandle->activeSelf());
    if (c.shown.empty())
      EXPECT_EQ(ui._typesImage->sprite, nullptr);
    else
      EXPECT_EQ(ui._typesImage->sprite, sprites.Get(c.shown));
  }
}

}  // namespace
