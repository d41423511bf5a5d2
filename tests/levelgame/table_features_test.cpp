// The table's features in the "game" scene, with the real physics: portals, spikes, the wind and
// magnet zone and block balls.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/WorldRenderer.h"
#include "src/levelgame/flow/Kelvra_GameHandler.h"
#include "src/levelgame/flow/Kelvra_LevelHandler.h"
#include "src/levelgame/flow/Kelvra_PlayingHandler.h"
#include "src/levelgame/flow/Kelvra_StaticData.h"
#include "src/levelgame/flow/LevelAutoPlayer.h"
#include "src/levelgame/flow/LevelLibrary.h"
#include "src/levelgame/flow/LevelScene.h"
#include "src/levelgame/flow/ShotHooks.h"
#include "src/levelgame/table/Kelvra_CueController.h"
#include "src/levelgame/table/Kelvra_PositionHandle.h"
#include "src/levelgame/table/Kelvra_Pots.h"
#include "src/levelgame/table/Kelvra_TableHandler.h"
#include "src/levelgame/table/TableFeatures.h"
#include "src/startup/GameComposition.h"
#include "src/startup/SessionObjects.h"
#include "turn_world.h"

namespace {

using engine::Vector3;
using LevelHandle::TableMode;
constexpr float kZ = Kelvra_GameHandler::zaxis;

class TableFeatures : public ::testing::Test {
 protected:
  void SetUp() override {
    world = std::make_unique<levelflow_test::World>();
    GameComposition::Compose();
    EnsureSessionObjects();
    player = std::make_unique<LevelAutoPlayer>([this] {
      world->host().RunFrames(1);
      if (frameHook) frameHook();
    });
  }
  void TearDown() override {
    player.reset();
    world.reset();
  }

  // Loads a classic-table level with `modes` on, the cue ball and balls (with their block hits).
  void Play(std::vector<TableMode> modes, Vector3 cue, std::vector<Vector3> balls, std::vector<int> hits = {},
            int moves = 6) {
    auto base = levelflow_test::World::Layout(cue, balls, moves);
    auto level = std::make_shared<LevelHandle::LevelData>(*base);
    level->TableData.ActiveModes = modes;
    for (size_t i = 0; i < hits.size(); ++i) level->BallData.Balls[i].BallHitCounter = hits[i];
    world->PlayerAtLevel(1, {level});
    ASSERT_TRUE(player->Load(LevelScene::kSceneName, 2400));
  }
  Kelvra_PositionHandle* Ball(size_t i) { return Kelvra_PlayingHandler::Instance()->SpawnBalls[i + 1].get(); }
  Kelvra_PositionHandle* Cue() { return Kelvra_PlayingHandler::Instance()->SpawnBalls[0].get(); }
  Kelvra_TableHandler* Table() { return Kelvra_PlayingHandler::Instance()->SpawnTables.get(); }
  // Puts a ball somewhere with a velocity, as during a shot that has started.
  void Launch(Kelvra_PositionHandle* b, Vector3 at, Vector3 v) {
    Kelvra_CueController::Instance()->_isstartedshoot = true;
    b->Rb->SetPosition({at.x, at.y, kZ});
    b->transform().SetPosition({at.x, at.y, kZ});
    b->Rb->SetVelocity(v);
    b->Rb->SetAngularVelocity({});
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) {
      world->host().RunFrames(1);
      if (frameHook) frameHook();
    }
  }
  static float Now() { return engine::Time::time(); }

  std::unique_ptr<levelflow_test::World> world;
  std::unique_ptr<LevelAutoPlayer> player;
  std::function<void()> frameHook;
};

// Classic table portals: along x at y = -1.4 (to x = 1.35) and y = 1.4 (to x = -1.35), along y at
// x = 0.9 (to y = -3.2) and x = -0.9 (to y = 3.2).
TEST_F(TableFeatures, APortalCarriesABallAlongItsAxisKeepingItsVelocity) {
  Play({TableMode::Portle}, {0, -3, 0}, {{-1.2f, 2.8f, 0}});
  struct Case {
    Vector3 from, velocity;
    bool xAxis;
    float effect;
  };
  const Case cases[] = {
      {{-1.2f, -1.4f, 0}, {-2.0f, 0, 0}, true, 1.35f},
      {{1.2f, 1.4f, 0}, {2.4f, 0.3f, 0}, true, -1.35f},
      {{0.9f, 3.0f, 0}, {0, 2.0f, 0}, false, -3.2f},
      {{-0.9f, -3.0f, 0}, {-0.2f, -2.2f, 0}, false, 3.2f},
  };
  auto* ball = Ball(0);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.effect);
    Frames(40);  // any earlier guard has run out
    Launch(ball, c.from, c.velocity);
    Vector3 before = c.velocity;
    bool carried = false;
    for (int i = 0; i < 30 && !carried; ++i) {
      Vector3 p = ball->transform().position();
      if ((c.xAxis ? p.x : p.y) * c.effect > 0) {
        carried = true;
        break;
      }
      before = ball->Rb->velocity();
      Frames(1);
    }
    ASSERT_TRUE(carried);
    Vector3 p = ball->transform().position();
    Vector3 v = ball->Rb->velocity();
    // Carried to the portal's coordinate, give or take the last frame's roll; the other one kept.
    EXPECT_NEAR(c.xAxis ? p.x : p.y, c.effect, 0.15f);
    const float across = c.xAxis ? c.velocity.y : c.velocity.x;
    EXPECT_NEAR(c.xAxis ? p.y : p.x, c.xAxis ? c.from.y : c.from.x, std::fabs(across) + 1e-3f);
    EXPECT_NEAR(p.z, kZ, 1e-3f);
    // Same direction; the speed only as the cloth takes it in one frame.
    EXPECT_GT(Vector3::Dot(v.normalized(), before.normalized()), 0.999f);
    EXPECT_NEAR(v.magnitude(), before.magnitude(), 0.12f * before.magnitude());
    EXPECT_TRUE(ball->IsTeleport);
  }
  // The move itself keeps the velocity exactly, and a zero coordinate keeps the ball's own.
  Frames(40);
  Launch(ball, {0.3f, -0.6f, 0}, {1.25f, -0.5f, 0});
  ball->TeleportPosition({0, 2.5f, 0});
  EXPECT_EQ(ball->Rb->velocity(), (Vector3{1.25f, -0.5f, 0}));
  EXPECT_EQ(ball->transform().position(), (Vector3{0.3f, 2.5f, kZ}));
}

TEST_F(TableFeatures, APortalMoveIsGuardedForHalfASecond) {
  Play({TableMode::Portle}, {0, -3, 0}, {{-1.2f, 2.8f, 0}});
  auto* ball = Ball(0);
  Launch(ball, {-1.2f, -1.4f, 0}, {-2.0f, 0, 0});
  float carriedAt = -1;
  for (int i = 0; i < 30 && carriedAt < 0; ++i) {
    Frames(1);
    if (ball->transform().position().x > 0) carriedAt = Now();
  }
  ASSERT_GT(carriedAt, 0);
  // Straight back into the other portal of the pair: not carried while the guard holds.
  Launch(ball, {1.8f, 1.4f, 0}, {0.5f, 0, 0});
  Frames(2);
  EXPECT_GT(ball->transform().position().x, 1.7f);
  ball->TeleportPosition({-1.0f, 0, 0});
  EXPECT_GT(ball->transform().position().x, 1.7f);
  // Once it has run out, a ball moving inside the portal goes across again.
  Launch(ball, {1.8f, 1.4f, 0}, {0.05f, 0, 0});
  while (ball->IsTeleport) Frames(1);
  EXPECT_NEAR(Now() - carriedAt, Kelvra_PositionHandle::kTeleportGuard, 0.06f);
  Frames(2);
  EXPECT_LT(ball->transform().position().x, -1.2f);
}

// Classic table spikes at (-1.1, 1.9), (1.1, -0.5) and (-0.4, -2.3).
TEST_F(TableFeatures, ACueBallOnASpikeIsAFoulOfOneMoreMoveWithoutBallInHand) {
  Play({TableMode::Spike}, {1.1f, -2.0f, 0}, {{-1.5f, 3.0f, 0}}, {}, 6);
  auto* cue = Kelvra_CueController::Instance();
  const float moves = ShotHooks::Ask(ShotHooks::MoveCounter, 0.0f);
  const auto state = player->Play({{1.1f, -0.5f, kZ}, 8}, 2400);
  EXPECT_TRUE(state.cuePotted);
  EXPECT_FALSE(state.decided);
  EXPECT_FLOAT_EQ(state.movesLeft, moves - 2);  // the shot and the foul
  EXPECT_FALSE(cue->IsBallInHand);
  EXPECT_FALSE(Kelvra_GameHandler::Instance()->isWhiteBallPoted);
  // Back on the table near its start, shown and free to move.
  Vector3 p = Cue()->transform().position();
  EXPECT_LT(Vector3::Distance(p, {1.1f, -2.0f, kZ}), 1.5f);
  EXPECT_NEAR(p.z, kZ, 1e-3f);
  EXPECT_FALSE(Cue()->Rb->isKinematic());
  EXPECT_TRUE(Cue()->m_meshrenderer->enabled());
}

TEST_F(TableFeatures, AnObjectBallOnASpikeIsHiddenAndBackAtTheNextTurn) {
  Play({TableMode::Spike}, {-1.0f, -3.0f, 0}, {{1.1f, -1.6f, 0}, {-1.5f, 3.0f, 0}}, {}, 6);
  auto* ball = Ball(0);
  Launch(ball, {1.1f, -1.6f, 0}, {0, 2.0f, 0});
  for (int i = 0; i < 40 && !ball->IsSpikeActivated; ++i) Frames(1);
  ASSERT_TRUE(ball->IsSpikeActivated);
  EXPECT_FALSE(ball->m_meshrenderer->enabled());
  EXPECT_TRUE(ball->Rb->isKinematic());
  EXPECT_FALSE(ball->m_collider->enabled());  // not in the way while hidden
  EXPECT_TRUE(ball->IsActivated);             // still a target
  auto& remaining = Kelvra_PlayingHandler::Instance()->RemainingBalls;
  EXPECT_NE(std::find_if(remaining.begin(), remaining.end(), [&](auto& r) { return r.get() == ball; }),
            remaining.end());
  const Vector3 spikedAt = ball->transform().position();

  Kelvra_PlayingHandler::OnTurnComplete.Invoke();  // the turn ends
  EXPECT_FALSE(ball->IsSpikeActivated);
  EXPECT_TRUE(ball->m_meshrenderer->enabled());
  EXPECT_FALSE(ball->Rb->isKinematic());
  EXPECT_TRUE(ball->m_collider->enabled());
  Vector3 p = ball->transform().position();
  EXPECT_GT(Vector3::Distance(p, spikedAt), 0.5f);
  EXPECT_NEAR(p.z, kZ, 1e-3f);
  EXPECT_TRUE(Table()->IsOpenSpot(p));
  for (auto& other : Kelvra_PlayingHandler::Instance()->SpawnBalls)
    if (other.get() != ball) {
      EXPECT_GE(Vector3::Distance(other->transform().position(), p), 0.8f);
    }
}

// Classic table zone: centre (1.0, 1.9), radius 1.3; the table's centre point at the origin.
TEST_F(TableFeatures, TheWindLeavesAnUntouchedRestingBallAndPushesOneThatMetACushion) {
  Play({TableMode::Wind}, {0, -3, 0}, {{1.3f, 2.2f, 0}, {-1.5f, -2.0f, 0}});
  auto* zone = Table()->WindZone->GetComponent<Kelvra_Windzone>();
  ASSERT_NE(zone, nullptr);
  EXPECT_EQ(zone->_Effectzone, EffectZones::Windzone);
  EXPECT_FLOAT_EQ(zone->powers, Kelvra_StaticData::WindPowers);
  auto* ball = Ball(0);
  Kelvra_CueController::Instance()->_isstartedshoot = true;
  const Vector3 rest = ball->transform().position();
  Frames(20);
  EXPECT_LT(Vector3::Distance(ball->transform().position(), rest), 1e-4f);

  // Into the right cushion, inside the zone: afterwards the wind keeps pushing it toward the centre point.
  Launch(ball, {1.7f, 1.9f, 0}, {1.2f, 0, 0});
  for (int i = 0; i < 40 && !ball->IsBallMoveFromOrigin; ++i) Frames(1);
  ASSERT_TRUE(ball->IsBallMoveFromOrigin);
  ball->Rb->SetVelocity({});
  const Vector3 start = ball->transform().position();
  Frames(6);
  Vector3 moved = ball->transform().position() - start;
  Vector3 across = Vector3{-1.0f, -1.9f, 0}.normalized();
  EXPECT_GT(moved.magnitude(), 0.02f);
  EXPECT_GT(Vector3::Dot(moved.normalized(), across), 0.95f);

  // The push grows with the speed, from a floor of 1.5.
  const float t = engine::Time::fixedDeltaTime();
  const float unit = Kelvra_StaticData::WindPowers * t * Kelvra_Windzone::kWindScale;
  struct Speed {
    float speed, factor;
  };
  for (Speed s : {Speed{0.0f, 1.5f}, Speed{0.5f, 1.5f}, Speed{1.5f, 1.5f}, Speed{3.0f, 3.0f}}) {
    ball->Rb->SetVelocity({0, s.speed, 0});
    Vector3 f = zone->ForceOn(*ball, t);
    EXPECT_NEAR(f.magnitude(), unit * s.factor, 1e-5f) << s.speed;
    EXPECT_GT(Vector3::Dot(f.normalized(), across), 0.999f);
  }
}

TEST_F(TableFeatures, TheMagnetPullsTowardItsCentreByItsTable) {
  Play({TableMode::Magnet}, {0, -3, 0}, {{1.3f, 2.2f, 0}, {-1.5f, -2.0f, 0}});
  auto* zone = Table()->WindZone->GetComponent<Kelvra_Windzone>();
  ASSERT_NE(zone, nullptr);
  EXPECT_EQ(zone->_Effectzone, EffectZones::Magnetzone);
  EXPECT_FLOAT_EQ(zone->powers, Kelvra_StaticData::MagnetPowers);
  const float t = engine::Time::fixedDeltaTime();
  const float pull = Kelvra_StaticData::MagnetPowers * t;
  struct Case {
    Vector3 offset, velocity;
    bool cushioned, potted;
    float expected;  // force along the direction to the centre
  };
  const Case cases[] = {
      {{0.6f, 0, 0}, {0, 0, 0}, false, false, 0},         // untouched and still: left alone
      {{0.6f, 0, 0}, {0, 0, 0}, true, false, pull},       // still after a cushion: pulled
      {{0, -0.9f, 0}, {0.3f, 0, 0}, false, false, pull},  // moving: pulled, whatever its speed
      {{-0.4f, 0.4f, 0}, {3.0f, 1.0f, 0}, false, false, pull},
      {{0.5f, 0.2f, 0}, {1.0f, 0, 0}, false, true, 0},  // potted: left alone
  };
  auto* ball = Ball(0);
  const Vector3 centre = zone->transform().position();
  for (const Case& c : cases) {
    ball->transform().SetPosition({centre.x + c.offset.x, centre.y + c.offset.y, kZ});
    ball->Rb->SetVelocity(c.velocity);
    ball->IsBallMoveFromOrigin = c.cushioned;
    ball->IsBallPoted = c.potted;
    Vector3 f = zone->ForceOn(*ball, t);
    EXPECT_NEAR(f.magnitude(), c.expected, 1e-5f);
    if (c.expected > 0) {
      EXPECT_GT(Vector3::Dot(f.normalized(), (-c.offset).normalized()), 0.999f);
    }
  }
  ball->IsBallPoted = false;

  // The cue ball in hand is left alone.
  Kelvra_CueController::Instance()->IsBallInHand = true;
  Cue()->transform().SetPosition({centre.x + 0.5f, centre.y, kZ});
  Cue()->Rb->SetVelocity({1, 0, 0});
  EXPECT_EQ(zone->ForceOn(*Cue(), t).magnitude(), 0.0f);
  Kelvra_CueController::Instance()->IsBallInHand = false;

  // In the scene: a ball rolling past the centre is turned back toward it.
  Launch(ball, {centre.x - 0.8f, centre.y, 0}, {1.5f, 0, 0});
  ball->IsBallMoveFromOrigin = false;
  float farthest = 0;
  for (int i = 0; i < 30; ++i) {
    Frames(1);
    farthest = std::max(farthest, ball->transform().position().x - centre.x);
  }
  EXPECT_LT(farthest, 0.8f);  // it would have rolled on well past 0.8 beyond the centre
  EXPECT_LT(Vector3::Distance(ball->transform().position(), {centre.x, centre.y, kZ}), 0.8f);
}

TEST_F(TableFeatures, ABlockBallTakesEachHitAFifthOfASecondAfterItsExplosionThenRollsFree) {
  Play({}, {0, -2.5f, 0}, {{0, 0.5f, 0}, {-1.5f, 3.0f, 0}}, {3, 0}, 8);
  auto* block = Ball(0);
  EXPECT_EQ(block->m_CurrentStates, BallBlocks::Block_03);
  EXPECT_EQ(block->HitCounts, 3);
  EXPECT_TRUE(block->Rb->isKinematic());
  // Its picture names the hits still needed, and goes with the last one.
  engine::GameObject* picture =
      block->_HitRenderer ? &block->_HitRenderer->transform().GetChild(0)->gameObject() : nullptr;
  ASSERT_NE(picture, nullptr);
  auto shows = [&]() -> std::string {
    if (!picture->activeSelf()) return "nothing";
    auto* r = picture->GetComponent<engine::SpriteRenderer>();
    return r && r->sprite ? r->sprite->name : "no sprite";
  };
  EXPECT_EQ(shows(), "Block3");
  const Vector3 at = block->transform().position();
  auto* sparks = TableObstacleHandle::Instance();
  ASSERT_NE(sparks, nullptr);

  std::vector<float> explosions, hits;
  engine::GameObject* lastSpark = sparks->Go.get();
  int lastCount = block->HitCounts;
  frameHook = [&] {
    if (sparks->Go.get() != lastSpark) {
      lastSpark = sparks->Go.get();
      explosions.push_back(Now());
    }
    if (block->HitCounts != lastCount) {
      lastCount = block->HitCounts;
      hits.push_back(Now());
    }
  };
  // Three separate contacts of the cue ball, each sent in from the side and taken away again.
  for (int contact = 0; contact < 3; ++contact) {
    SCOPED_TRACE(contact);
    Launch(Cue(), {-1.2f, 0.5f, 0}, {2.5f, 0, 0});
    for (int i = 0; i < 40 && static_cast<int>(explosions.size()) <= contact; ++i) Frames(1);
    Cue()->Rb->SetVelocity({});
    Cue()->Rb->SetPosition({-1.2f, -2.5f, kZ});
    Cue()->transform().SetPosition({-1.2f, -2.5f, kZ});
    Frames(10);
    EXPECT_EQ(block->HitCounts, 2 - contact);
    EXPECT_EQ(shows(), contact < 2 ? "Block" + std::to_string(2 - contact) : std::string("nothing"));
    if (contact < 2) {
      EXPECT_TRUE(block->Rb->isKinematic());
      EXPECT_LT(Vector3::Distance(block->transform().position(), at), 1e-4f);  // frozen in place
    }
  }
  ASSERT_EQ(hits.size(), 3u);
  ASSERT_GE(explosions.size(), 3u);
  for (size_t i = 0; i < 3; ++i) {
    // The hit of each contact's explosion, one frame (0.05 s of game time) of sampling either way.
    float explosion = 0;
    for (float e : explosions)
      if (e <= hits[i]) explosion = e;
    EXPECT_NEAR(hits[i] - explosion, Kelvra_PositionHandle::kBlockHitDelay, 0.051f) << i;
  }
  EXPECT_FALSE(block->Rb->isKinematic());
  EXPECT_EQ(block->Rb->constraints(), engine::RigidbodyConstraints::FreezePositionZ);
  // Free now: the next contact moves it.
  Launch(Cue(), {-1.2f, 0.5f, 0}, {2.5f, 0, 0});
  Frames(20);
  EXPECT_GT(Vector3::Distance(block->transform().position(), at), 0.1f);
}

TEST_F(TableFeatures, ABlockHitStillPendingWhenTheTurnEndsIsTakenNotLost) {
  Play({}, {0, -2.5f, 0}, {{0, 0.5f, 0}, {-1.5f, 3.0f, 0}}, {2, 0}, 8);
  auto* block = Ball(0);
  auto* sparks = TableObstacleHandle::Instance();
  engine::GameObject* before = sparks->Go.get();
  Launch(Cue(), {-1.2f, 0.5f, 0}, {2.5f, 0, 0});
  for (int i = 0; i < 40 && sparks->Go.get() == before; ++i) world->host().RunFrames(1);
  ASSERT_NE(sparks->Go.get(), before);
  ASSERT_EQ(block->HitCounts, 2);  // the explosion came, the hit waits
  Kelvra_PlayingHandler::OnTurnComplete.Invoke();
  EXPECT_EQ(block->HitCounts, 1);
  EXPECT_FALSE(block->_IsDelayActivated);
}

// The wall obstacles of the level description stand under the table's wall parent and become solid
// once the level is configured.
TEST_F(TableFeatures, WallObstaclesAreSpawnedAndSolidOnceTheLevelIsConfigured) {
  auto base = levelflow_test::World::Layout({0.8f, -3, 0}, {{-1.5f, 3.0f, 0}, {1.5f, 2.0f, 0}});
  auto level = std::make_shared<LevelHandle::LevelData>(*base);
  level->TableData.ActiveModes = {TableMode::WallObstacle};
  level->TableData.ObstacleData = {{0, 0, 1.0f, 0, 0, 0, 0}, {0, -1.0f, -1.5f, 0, 0, 0, 90}};
  world->PlayerAtLevel(1, {level});
  ASSERT_TRUE(player->Load(LevelScene::kSceneName, 2400));
  EXPECT_FALSE(world->HasLog("no wall obstacle template"));
  auto* handler = Kelvra_LevelHandler::Instance();
  ASSERT_EQ(handler->WallSpawnObstacles.size(), 2u);
  for (auto& wall : handler->WallSpawnObstacles) {
    EXPECT_EQ(wall->transform().parent(), Table()->WallObstacleParent.get());
    EXPECT_TRUE(wall->GetComponent<engine::Collider>()->enabled());
  }
  EXPECT_NEAR(handler->WallSpawnObstacles[1]->transform().localPosition().x, -1.0f, 1e-5f);
  EXPECT_NEAR(handler->WallSpawnObstacles[1]->transform().eulerAngles().z, 90.0f, 1e-3f);

  // A new wall waits for the level-configured event.
  engine::GameObject* late = handler->WallObstacle(Table()->WallObstacleParent.get());
  EXPECT_FALSE(late->GetComponent<engine::Collider>()->enabled());
  Kelvra_LevelHandler::OnLevelConfigureComplete.Invoke();
  EXPECT_TRUE(late->GetComponent<engine::Collider>()->enabled());
  engine::Destroy(late);

  // A ball sent at the first wall comes back from it.
  auto* ball = Ball(1);
  Launch(ball, {0, 0.2f, 0}, {0, 2.0f, 0});
  Frames(15);
  EXPECT_LT(ball->Rb->velocity().y, 0.0f);
  EXPECT_LT(ball->transform().position().y, 0.9f);
}

// Classic table: the moving pocket travels between (-1.3, 2.3) and (1.3, 2.3).
TEST_F(TableFeatures, TheMovingPocketShowsItsLayoutMovesAndTakesABallOffTheTable) {
  Play({TableMode::MovablePocket}, {0.8f, -3, 0}, {{-1.5f, -2.0f, 0}, {1.5f, -1.0f, 0}});
  auto* table = Table();
  EXPECT_TRUE(table->MoveablePockets->activeSelf());
  ASSERT_EQ(table->Moveable_Pockets_Obstacle.size(), 3u);
  for (size_t i = 0; i < 3; ++i) EXPECT_EQ(table->Moveable_Pockets_Obstacle[i]->activeSelf(), i == 0) << i;
  engine::GameObject* pocket = nullptr;
  for (int i = 0; i < table->MoveablePockets->transform().childCount(); ++i)
    if (auto* pots = table->MoveablePockets->transform().GetChild(i)->gameObject().GetComponent<Kelvra_Pots>())
      pocket = &pots->gameObject();
  ASSERT_NE(pocket, nullptr);
  const Vector3 a = pocket->transform().position();
  Frames(10);
  const Vector3 b = pocket->transform().position();
  EXPECT_GT(Vector3::Distance(a, b), 0.05f);
  EXPECT_NEAR(b.y, 2.3f, 1e-4f);
  EXPECT_LE(std::fabs(b.x), 1.3f + 1e-4f);

  auto* ball = Ball(0);
  Launch(ball, {b.x, b.y + 0.7f, 0}, {0, -2.0f, 0});
  for (int i = 0; i < 20 && !ball->IsBallPoted; ++i) Frames(1);
  ASSERT_TRUE(ball->IsBallPoted);
  EXPECT_TRUE(ball->m_moveablepot);
  const float pottedAt = Now();
  for (int i = 0; i < 60 && ball->IsActivated; ++i) {
    Frames(1);
    if (ball->IsActivated) {  // held in the moving pocket
      EXPECT_LT(Vector3::Distance(ball->transform().position(), pocket->transform().position()), 0.35f);
    }
  }
  EXPECT_FALSE(ball->IsActivated);
  EXPECT_FALSE(ball->gameObject().activeSelf());
  EXPECT_NEAR(Now() - pottedAt, Kelvra_PositionHandle::ObjectBallPotDelay(2.0f) + 1.0f, 0.15f);
  auto& potted = Kelvra_PlayingHandler::Instance()->PotedBalls;
  EXPECT_NE(std::find_if(potted.begin(), potted.end(), [&](auto& r) { return r.get() == ball; }), potted.end());
}

}  // namespace
