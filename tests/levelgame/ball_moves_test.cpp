// Scripted ball moves, free-spot checks, the straight-hit drag and the undo reset of a ball.
#include <algorithm>
#include <string>
#include <vector>

#include "cue_world.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

namespace cue_test {
namespace {

// Moves balls by script and checks where they end, how their bodies are left and whether the lists
// of balls in play stay right. SetUp places the cue ball and two object balls, lets two frames
// pass and then generates the spawn points, so they are there before a test asks a ball to find a
// new spot. A scripted move makes the body kinematic at its start and frees it at its end, and the
// tests use that change to know when a move is over.
class BallMoves : public CueWorld {
 protected:
  void SetUp() override {
    CueWorld::SetUp();
    AddCueBall({0, -2});
    ball = AddBall({1.0f, 1.0f});
    other = AddBall({-1.0f, 1.0f});
    host->RunFrames(2);
    validator->GenerateSpawnPoints();
  }
  Kelvra_PositionHandle* ball = nullptr;
  Kelvra_PositionHandle* other = nullptr;
};

TEST_F(BallMoves, AScriptedMoveEndsOnThreeDecimalsHalvesToEven) {
  struct Case {
    Vector2 target;
    Vector2 expected;
  };
  // The targets are exact in binary, so the ties are real: 0.0625 is 62.5 thousandths and goes to
  // the even 62, while 0.1875 is 187.5 and goes to 188. Negative values follow the same rule,
  // -312.5 going to -312.
  const std::vector<Case> cases = {
      {{0.0625f, 0.1875f}, {0.062f, 0.188f}},
      {{-0.3125f, 1.4375f}, {-0.312f, 1.438f}},
      {{0.5f, -0.25f}, {0.5f, -0.25f}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.target.x);
    // Cleared first, so that the true value checked below must come from the move.
    ball->IsActivated = false;
    ball->MoveBall({c.target.x, c.target.y, kZ}, 0.2f, 0, engine::Quaternion::identity(), false, false, false);
    // Already kinematic before any frame has run; otherwise the wait below would end at once.
    EXPECT_TRUE(Body(ball)->isKinematic());
    host->RunUntil([&] { return !Body(ball)->isKinematic(); }, 120);
    Vector3 p = ball->transform().position();
    EXPECT_FLOAT_EQ(p.x, c.expected.x);
    EXPECT_FLOAT_EQ(p.y, c.expected.y);
    EXPECT_FLOAT_EQ(p.z, -0.28f);
    EXPECT_TRUE(ball->IsActivated);
    EXPECT_FALSE(Body(ball)->isKinematic());
    EXPECT_EQ(Body(ball)->velocity(), Vector3{});
    EXPECT_NEAR(ball->transform().localScale().x, 0.42f, 1e-5f);
  }
}

TEST_F(BallMoves, ASpotIsFreeOnlyAwayFromEveryBallAndTheProbe) {
  // Far from the other spots, so only the probe case meets it. That spot is about 1.58 from the
  // cue ball, so the probe alone rejects it.
  overlap->transform().SetPosition({0, -3.5f, kZ});
  const Vector3 b = other->transform().position();
  struct Case {
    const char* name;
    Vector3 spot;
    bool valid;
  };
  // The limit lies between 0.79 and 0.81. The zero spot is refused although its nearest ball is
  // about 1.41 away, so a zero vector counts as no position at all.
  const std::vector<Case> cases = {
      {"zero", {0, 0, 0}, false},
      {"0.79 from a ball", {b.x + 0.79f, b.y, kZ}, false},
      {"0.81 from a ball", {b.x, b.y - 0.81f, kZ}, true},
      {"a ball's own spot", ball->transform().position(), false},
      {"the cue ball's spot", cueBall->transform().position(), false},
      {"next to the probe", {0.5f, -3.5f, kZ}, false},
      {"z is ignored", {b.x, b.y - 0.81f, 5}, true},
  };
  for (const auto& c : cases) EXPECT_EQ(ball->IsPositionValid(c.spot, playing->SpawnBalls), c.valid) << c.name;
}

TEST_F(BallMoves, AStraightHitWithoutSpinKeepsTheCueBallRolling) {
  struct Case {
    const char* name;
    bool cueBallItself;
    bool serviceOn;
    bool potted;
    float angle;
    Vector3 spin;
    bool rolls;
  };
  // Each row after the first changes one field of the straight hit, which shows that any one of
  // these conditions is enough to keep the default drag.
  const std::vector<Case> cases = {
      {"straight", true, true, false, 0.2f, {}, true},
      {"cut", true, true, false, 0.6f, {}, false},
      {"with spin", true, true, false, 0.2f, {0.1f, 0, 0}, false},
      {"no shot", true, false, false, 0.2f, {}, false},
      {"cue ball potted", true, true, true, 0.2f, {}, false},
      {"object ball", false, true, false, 0.2f, {}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Kelvra_PositionHandle* h = c.cueBallItself ? cueBall : ball;
    // Without this, the drag set by an earlier row would carry over into the next.
    h->ResetPhysicsToDefault();
    cue->_isservicestart = c.serviceOn;
    cue->_trickshotposition = c.spin;
    game->isWhiteBallPoted = c.potted;
    h->CheckDrag(c.angle);
    EXPECT_FLOAT_EQ(Body(h)->drag, c.rolls ? 0.0f : Kelvra_PositionHandle::kDefaultDrag);
    EXPECT_FLOAT_EQ(Body(h)->angularDrag, c.rolls ? 1.5f : Kelvra_PositionHandle::kDefaultAngularDrag);
  }
  game->isWhiteBallPoted = false;
  cue->_trickshotposition = {};
}

TEST_F(BallMoves, UndoResetPutsAPottedBallBackInPlay) {
  // Differs from the starting material, so the bounciness check can tell whether the reset put the
  // old one back.
  engine::PhysicMaterial potted;
  potted.bounciness = 0.9f;
  ball->GetComponent<engine::Collider>()->SetMaterial(potted);
  ball->IsBallPoted = ball->IsPositionChanged = ball->m_startingpot = ball->AddLastForce = true;
  Body(ball)->SetIsKinematic(true);
  // Takes the ball out of play by hand, as a pot would leave it: gone from RemainingBalls and
  // listed in PotedBalls.
  std::erase_if(playing->RemainingBalls, [&](auto& b) { return b.get() == ball; });
  playing->PotedBalls.emplace_back(ball);
  ball->ResetBalls();
  EXPECT_FALSE(ball->IsBallPoted);
  EXPECT_FALSE(ball->IsPositionChanged);
  EXPECT_FALSE(ball->m_startingpot);
  EXPECT_FALSE(ball->AddLastForce);
  EXPECT_FALSE(Body(ball)->isKinematic());
  EXPECT_FLOAT_EQ(ball->GetComponent<engine::Collider>()->material().bounciness, ball->m_startmaterials.bounciness);
  EXPECT_TRUE(playing->PotedBalls.empty());
  EXPECT_EQ(std::count_if(playing->RemainingBalls.begin(), playing->RemainingBalls.end(),
                          [&](auto& b) { return b.get() == ball; }),
            1);
  ball->ResetBalls();  // already back: not listed twice
  EXPECT_EQ(std::count_if(playing->RemainingBalls.begin(), playing->RemainingBalls.end(),
                          [&](auto& b) { return b.get() == ball; }),
            1);
}

TEST_F(BallMoves, AReactivatedBallNeverReturnsToItsOwnSpot) {
  const Vector3 before = ball->transform().position();
  ball->gameObject().SetActive(false);
  ball->ActiveBall();
  host->RunFrames(2);
  EXPECT_TRUE(ball->gameObject().activeSelf());
  const Vector3 after = ball->transform().position();
  EXPECT_GT(Vector3::Distance(after, before), 0.01f);
  EXPECT_FLOAT_EQ(after.z, kZ);
  for (auto& b : playing->SpawnBalls)
    if (b.get() != ball) {
      // The same 0.8 clearance as the free-spot check, against every other ball on the table.
      EXPECT_GE(Vector3::Distance(b->transform().position(), after), 0.8f);
    }
  EXPECT_NEAR(ball->transform().localScale().x, 0.42f, 1e-5f);
}

TEST_F(BallMoves, AShuffleTakesTheOldSpotOnlyWhenItIsFree) {
  struct Case {
    const char* name;
    Vector3 old;
    bool keepsOld;
  };
  const Vector3 o = other->transform().position();
  const std::vector<Case> cases = {
      {"free old spot", {1.2f, -0.6f, kZ}, true},
      {"old spot beside another ball", {o.x + 0.3f, o.y, kZ}, false},
      {"no old spot", {0, 0, 0}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case starts from the same place, away from the old spots, so a ball that never moved
    // cannot pass as one that kept its spot.
    ball->transform().SetPosition({1.0f, 2.5f, kZ});
    ball->StartCoroutine(ball->ApplyShuffle(c.old, engine::Quaternion::identity(), ball));
    // Gives the coroutine time to make the body kinematic; without these frames the wait could end
    // before the move begins.
    host->RunFrames(2);
    host->RunUntil([&] { return !Body(ball)->isKinematic(); }, 240);
    const Vector3 at = ball->transform().position();
    if (c.keepsOld) {
      // The tolerance leaves room for the rounding to three decimals at the end of a move, at most
      // 0.0005 on each axis.
      EXPECT_NEAR(Vector3::Distance(at, c.old), 0.0f, 2e-3f);
    } else {
      for (auto& b : playing->SpawnBalls)
        if (b.get() != ball) {
          EXPECT_GE(Vector3::Distance(b->transform().position(), at), 0.8f);
        }
    }
    EXPECT_FLOAT_EQ(at.z, kZ);
  }
}

}  // namespace
}  // namespace cue_test
