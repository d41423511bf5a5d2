// The cue ball outside a shot: in hand (held before it moves, kept clear of balls, only on the
// bare cloth) and shuffled (clear of every ball and every ball's new place, bounded on a crowded
// table).
#include <cmath>
#include <limits>
#include <string>

#include "cue_world.h"
#include "engine/render/SpriteRenderer.h"
#include "src/playerdata/ServerDataExtension.h"

namespace cue_test {
namespace {

using Kind = ServerDataExtension::PowerUpType;

class Placement : public CueWorld {
 protected:
  void SetUp() override {
    CueWorld::SetUp();
    auto* owner = engine::FindObjectOfType<Tobrel::UserDataHandle>();
    owner->UserData.CurrentData.PowerUpData.emplace_back(Kind::CueBallInHand, 2, false, 0, "");
    AddCueBall({0, -2});
    host->RunFrames(3);
    cue->_iscanshowcontroller = true;
  }
  Vector2 CueAt() const {
    Vector3 p = cueBall->transform().position();
    return {p.x, p.y};
  }
  // Frames that last `seconds` of game time.
  int Frames(float seconds) const {
    return static_cast<int>(std::ceil(seconds / (frameTime * engine::Time::timeScale())));
  }
  // Presses the cue ball, waits `hold` seconds of game time, drags the finger by `by` in
  // `frames` frames and keeps it there `settle` frames.
  void Drag(Vector2 by, float hold, int frames = 6, int settle = 8) {
    Vector2 from = Screen(cueBall->transform().position());
    Vector3 c = cueBall->transform().position();
    Vector2 to = Screen({c.x + by.x, c.y + by.y, c.z});
    host->PointerDown(from);
    host->RunFrames(1 + Frames(hold));
    for (int i = 1; i <= frames; ++i) {
      host->PointerMove(Vector2::Lerp(from, to, static_cast<float>(i) / static_cast<float>(frames)));
      host->RunFrames(1);
    }
    host->RunFrames(settle);
  }
  void Release() {
    host->PointerUp(host->engine().input().PointerPosition());
    host->RunFrames(2);
  }
};

TEST_F(Placement, BallInHandIsTakenOnceAndCostsOneBooster) {
  int before = ServerDataExtension::GetPowerUpCount(Kind::CueBallInHand);
  ASSERT_GE(before, 1);
  cue->ActiveBallInHand();
  EXPECT_TRUE(cue->IsBallInHand);
  EXPECT_TRUE(cue->_isballinhandtriggers->enabled());
  EXPECT_TRUE(cue->_CueBallHand->activeSelf());
  EXPECT_EQ(ServerDataExtension::GetPowerUpCount(Kind::CueBallInHand), before - 1);
  cue->ActiveBallInHand();  // already in hand
  EXPECT_EQ(ServerDataExtension::GetPowerUpCount(Kind::CueBallInHand), before - 1);

  cue->_isballmoving = true;
  cue->IsBallInHand = false;
  cue->ActiveBallInHand();  // a rolling shot
  EXPECT_FALSE(cue->IsBallInHand);
}

TEST_F(Placement, TheCueBallMovesOnlyOnceTheTouchHasBeenHeld) {
  cue->ActiveBallInHand();
  Vector2 start = CueAt();
  // Dragged and let go before the hold time: it never moves.
  Drag({0, 1}, 0, 2, 0);
  Release();
  EXPECT_LT(Vector2::Distance(CueAt(), start), 1e-4f);
  EXPECT_EQ(cue->current_mouse_down_time, 0);

  // Held, then dragged: it follows the finger, the aim hidden; let go, it stays and the controls return.
  Drag({0, 1}, Kelvra_CueController::kHoldTime + 0.05f);
  EXPECT_TRUE(cue->_iswhiteballmoving);
  EXPECT_FALSE(cue->CueSphereCollider->enabled());
  EXPECT_NEAR(CueAt().y, start.y + 1, 0.02f);
  EXPECT_NEAR(CueAt().x, start.x, 0.02f);
  Release();
  EXPECT_FALSE(cue->_iswhiteballmoving);
  EXPECT_TRUE(cue->CueSphereCollider->enabled());
  EXPECT_TRUE(cue->IsBallInHand);  // until the strike
  EXPECT_NEAR(cueBall->transform().position().z, kZ, 1e-4f);
}

TEST_F(Placement, WithoutTheBoosterTheCueBallStaysPut) {
  Vector2 start = CueAt();
  Drag({1, 0}, Kelvra_CueController::kHoldTime + 0.05f);
  Release();
  EXPECT_LT(Vector2::Distance(CueAt(), start), 1e-4f);
}

struct Clearance {
  int hits;        // the ball's hits left
  float distance;  // from the spot the finger asks for
  bool accepted;
};

class PlacementClearance : public Placement, public ::testing::WithParamInterface<Clearance> {};

TEST_P(PlacementClearance, KeepsItsDistanceFromBallsAndMoreFromBlockBalls) {
  const Clearance& c = GetParam();
  Vector2 start = CueAt();
  Vector2 spot{start.x, start.y + 1.5f};
  Kelvra_PositionHandle* ball = AddBall({spot.x, spot.y + c.distance});
  ball->HitCounts = c.hits;
  host->RunFrames(2);
  cue->ActiveBallInHand();
  Drag({0, 1.5f}, Kelvra_CueController::kHoldTime + 0.05f, 1);  // straight to the spot
  EXPECT_EQ(cue->is_position_not_available, !c.accepted);
  if (c.accepted)
    EXPECT_LT(Vector2::Distance(CueAt(), spot), 0.02f);
  else
    EXPECT_LT(Vector2::Distance(CueAt(), start), 1e-4f);
  Release();
}

INSTANTIATE_TEST_SUITE_P(Table, PlacementClearance,
                         ::testing::Values(Clearance{0, 0.3f, true}, Clearance{0, 0.2f, false},
                                           Clearance{2, 0.3f, false}, Clearance{1, 0.55f, false},
                                           Clearance{3, 0.65f, true}),
                         [](const ::testing::TestParamInfo<Clearance>& info) {
                           const Clearance& c = info.param;
                           return "Hits" + std::to_string(c.hits) + "At" +
                                  std::to_string(static_cast<int>(std::lround(c.distance * 100))) +
                                  (c.accepted ? "Accepted" : "Refused");
                         });

TEST_F(Placement, OnlyTheBareClothTakesTheCueBall) {
  Vector3 open{0, 0, kZ};
  EXPECT_TRUE(cue->IsPlacementFree(open));
  EXPECT_EQ(cue->hitColliderCount, 1);
  EXPECT_EQ(cue->hitColliders[0]->gameObject().tag(), "table_surface");

  // The probe switched on at the same spot is not counted.
  overlap->setposition(open);
  EXPECT_TRUE(cue->IsPlacementFree(open));
  overlap->CheckPosition();

  // Against a cushion the sphere touches two colliders: refused.
  const TableTemplate& t = Library().Tables()[0];
  Vector3 edge{t.PlayArea.x + 0.1f, t.PlayArea.center().y, kZ};
  EXPECT_FALSE(cue->IsPlacementFree(edge));
  EXPECT_GE(cue->hitColliderCount, 2);

  // A refused spot during a drag tints the backdrop and leaves the ball where it was.
  cue->ActiveBallInHand();
  Vector2 start = CueAt();
  Drag({edge.x - start.x, edge.y - start.y}, Kelvra_CueController::kHoldTime + 0.05f);
  EXPECT_GT(CueAt().x, edge.x + 0.05f);
  EXPECT_TRUE(cue->IsPlacementFree(cueBall->transform().position()));
  EXPECT_EQ(cue->BallInHandBG->color, cue->ball_background_negative_color);
  Release();
}

TEST_F(Placement, TheShuffleKeepsAMetreFromEveryBallAndEveryNewPlace) {
  validator->GenerateSpawnPoints();
  Kelvra_PositionHandle* a = AddBall({-1, 1});
  Kelvra_PositionHandle* b = AddBall({1, -1});
  AddBall({0.5f, 2.5f});
  a->ShufflePosition = {1, 2, kZ};
  b->ShufflePosition = {-1, -2.5f, kZ};
  host->RunFrames(2);
  // As the shuffle booster does while the balls move: the object balls are not solid.
  for (size_t i = 1; i < playing->SpawnBalls.size(); ++i) playing->SpawnBalls[i]->m_collider->SetEnabled(false);
  for (int round = 0; round < 4; ++round) {
    cue->ShuffleBall();
    Vector3 target = cueBall->ShufflePosition;
    ASSERT_NE(target, Vector3{});
    EXPECT_FLOAT_EQ(target.z, kZ);
    for (size_t i = 1; i < playing->SpawnBalls.size(); ++i) {
      auto& ball = playing->SpawnBalls[i];
      Vector3 p = ball->transform().position();
      EXPECT_GE(Vector2::Distance({p.x, p.y}, {target.x, target.y}), 1.0f);
      if (ball->ShufflePosition != Vector3{}) {
        Vector3 s = ball->ShufflePosition;
        EXPECT_GE(Vector2::Distance({s.x, s.y}, {target.x, target.y}), 1.0f);
      }
    }
    EXPECT_TRUE(cue->WhiteRotationupdate);
    host->RunFrames(Frames(1.6f));  // the move is over
    Vector3 p = cueBall->transform().position();
    EXPECT_NEAR(p.x, target.x, 1e-3f);
    EXPECT_NEAR(p.y, target.y, 1e-3f);
    EXPECT_EQ(cue->gameObject().layer(), SD::kCueBallLayer);
  }
}

TEST_F(Placement, TheShuffleOnACrowdedTableTakesTheClearestPointItDrew) {
  // Every point the table offers lies within a metre of a ball: the search stops at its bound.
  AddBall({-0.8f, 0});
  AddBall({0.8f, 0});
  host->RunFrames(2);
  validator->spawnPoints = {{-0.8f, 0.6f, -0.2f}, {0, 0.3f, -0.2f}, {0.8f, -0.7f, -0.2f}};
  cue->ShuffleBall();
  Vector3 target = cueBall->ShufflePosition;
  EXPECT_NEAR(target.x, 0, 1e-4f);
  EXPECT_NEAR(target.y, 0.3f, 1e-4f);
  EXPECT_FLOAT_EQ(target.z, kZ);

  // No free point at all: the cue ball stays.
  Vector3 before = cueBall->transform().position();
  validator->spawnPoints.clear();
  cueBall->ShufflePosition = {};
  cue->ShuffleBall();
  EXPECT_NEAR(cueBall->ShufflePosition.x, before.x, 1e-4f);
  EXPECT_NEAR(cueBall->ShufflePosition.y, before.y, 1e-4f);
}

}  // namespace
}  // namespace cue_test
