// How far the level's cue powers move the cue ball on the level table: a soft pull a ball length
// or two, a full pull about twice the table's length.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "engine/physics/Rigidbody.h"
#include "engine/render/Presentation.h"
#include "src/common/AssetPath.h"
#include "src/levelgame/flow/Kelvra_LevelHandler.h"
#include "src/levelgame/flow/Kelvra_PlayingHandler.h"
#include "src/levelgame/flow/Kelvra_StaticData.h"
#include "src/levelgame/flow/LevelScene.h"
#include "src/levelgame/table/Kelvra_CueController.h"
#include "src/levelgame/table/Kelvra_PositionHandle.h"
#include "src/playerdata/UserDataHandle.h"
#include "support/TestHost.h"

namespace {

using engine::Vector3;

struct PullCase {
  const char* name;
  float stepcounter;  // force units from the power stick
  float minPath, maxPath;
};

class CuePower : public ::testing::TestWithParam<PullCase> {};

// Level 1 on the classic table with the cue ball low and one object ball at `ball`, configured and
// settled for half a second.
bool StartOneBallLevel(testsupport::TestHost& host, Vector3 ball) {
  SetAssetRoot(std::string(FENNICK_SOURCE_DIR) + "/assets");
  engine::StartPresentation(host.engine(), engine::PresentationMode::Null);
  auto level = std::make_shared<LevelHandle::LevelData>();
  level->LevelIndex = 1;
  level->Moves = 3;
  level->BallData.Balls.push_back({});
  level->WhiteBall.Position = {0, -3, 0};
  level->PositionData.FixedPosition = {ball};
  engine::GameObject::Create("UserDataHandle")->AddComponent<Tobrel::UserDataHandle>()->Level = {level};
  host.engine().scenes().Register(LevelScene::kSceneName, &LevelScene::Build);
  host.engine().scenes().LoadScene(LevelScene::kSceneName);
  if (!host.RunUntil(
          [] { return Kelvra_LevelHandler::Instance() && Kelvra_LevelHandler::Instance()->is_game_configure; }, 600))
    return false;
  host.RunFrames(30);
  return true;
}

TEST_P(CuePower, RollsTheCueBallAsFarAsTheTableIsMeantFor) {
  testsupport::TestHost host;
  // The object ball out of the cue ball's way in a corner.
  ASSERT_TRUE(StartOneBallLevel(host, {-1.7f, 3.3f, 0}));

  Kelvra_CueController* controller = Kelvra_CueController::Instance();
  Kelvra_PositionHandle* cue = Kelvra_PlayingHandler::Instance()->SpawnBalls[0].get();
  engine::Rigidbody* body = cue->GetComponent<engine::Rigidbody>();
  // The strike's push along the table's length, for one fixed step (the shot is under way).
  controller->_isballmoving = true;
  float k = (Kelvra_StaticData::CuePower + 1) * 0.001f + 0.03f;
  body->AddForce(Vector3{0, 1, 0} * (k * GetParam().stepcounter * Kelvra_StaticData::AdditonalPower));
  Vector3 last = body->position();
  float path = 0;
  bool stopped = false;
  for (int frame = 0; frame < 60 * 30 && !stopped; ++frame) {
    host.RunFrames(1);
    Vector3 now = body->position();
    path += engine::Vector2::Distance({now.x, now.y}, {last.x, last.y});
    last = now;
    stopped = frame > 5 && body->velocity().sqrMagnitude() < 1e-6f;
  }
  EXPECT_TRUE(stopped);
  EXPECT_GE(path, GetParam().minPath);
  EXPECT_LE(path, GetParam().maxPath);
  engine::StopPresentation(host.engine());
}

// A ball at rest on the cloth sleeps (the physics skips it); the cue ball rolling into it wakes it
// and sends it on, and it sleeps again once it has stopped.
TEST(BallSleep, AStillBallSleepsAndAKnockWakesIt) {
  testsupport::TestHost host;
  ASSERT_TRUE(StartOneBallLevel(host, {0, -1.5f, 0}));
  auto& balls = Kelvra_PlayingHandler::Instance()->SpawnBalls;
  ASSERT_EQ(balls.size(), 2u);
  engine::Rigidbody* cue = balls[0]->GetComponent<engine::Rigidbody>();
  engine::Rigidbody* ball = balls[1]->GetComponent<engine::Rigidbody>();
  EXPECT_TRUE(ball->IsSleeping());
  Vector3 start = ball->position();

  Kelvra_CueController::Instance()->_isballmoving = true;
  float k = (Kelvra_StaticData::CuePower + 1) * 0.001f + 0.03f;
  cue->AddForce(Vector3{0, 1, 0} * (k * 10 * Kelvra_StaticData::AdditonalPower));
  bool woke = false;
  for (int frame = 0; frame < 600 && !(woke && ball->IsSleeping()); ++frame) {
    host.RunFrames(1);
    woke = woke || !ball->IsSleeping();
  }
  EXPECT_TRUE(woke);
  EXPECT_TRUE(ball->IsSleeping());
  EXPECT_GT(ball->position().y - start.y, 0.5f);
  EXPECT_NEAR(ball->position().z, start.z, 1e-3f);  // still on the cloth
  engine::StopPresentation(host.engine());
}

INSTANTIATE_TEST_SUITE_P(Pulls, CuePower,
                         ::testing::Values(PullCase{"Soft", 2, 0.42f, 0.84f},  // one to two ball lengths
                                           PullCase{"Full", std::trunc(Kelvra_StaticData::StickCuePower), 16.0f,
                                                    22.0f}),  // two and a half 8-unit lengths
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
