// The "game" scene played with the pointer: level 1 laid out, the cue turned by a drag on the
// cloth, the power stick pulled and let go, the ball potted and the turn closed.
#include <gtest/gtest.h>

#include <memory>

#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Presentation.h"
#include "engine/render/SpriteRenderer.h"
#include "src/levelgame/flow/Kelvra_LevelHandler.h"
#include "src/levelgame/flow/Kelvra_PlayingHandler.h"
#include "src/levelgame/flow/Kelvra_StaticData.h"
#include "src/levelgame/flow/Kelvra_UIHandler.h"
#include "src/levelgame/flow/LevelFlowHooks.h"
#include "src/levelgame/flow/LevelLibrary.h"
#include "src/levelgame/flow/LevelScene.h"
#include "src/levelgame/flow/ShotHooks.h"
#include "src/levelgame/table/Kelvra_CueController.h"
#include "src/levelgame/table/Kelvra_PositionHandle.h"
#include "src/levelgame/table/Kelvra_PowerHandle.h"
#include "src/playerdata/UserDataHandle.h"
#include "support/TestHost.h"

namespace {

using engine::Vector2;
using engine::Vector3;

// Loads the whole game scene as level 1 and waits until it can be played, so these tests depend on
// the scene builder and the level data, unlike those that put a table together by hand. The raw
// pointers belong to the scene and are good only until TearDown resets the host.
class PlayedScene : public ::testing::Test {
 protected:
  void SetUp() override {
    ShotHooks::Reset();
    LevelFlowHooks::Reset();
    host = std::make_unique<testsupport::TestHost>();
    engine::StartPresentation(host->engine(), engine::PresentationMode::Null);
    // The player's data must exist before the scene loads: the level index selects level 1, and
    // both tutorials are marked complete.
    auto* owner = engine::GameObject::Create("UserDataHandle")->AddComponent<Tobrel::UserDataHandle>();
    owner->UserData.CurrentData.CurrentLevelIndex = 1;
    owner->UserData.CurrentData.IsTutorialComplete = true;
    owner->UserData.CurrentData.IsUndoTutorialComplete = true;
    owner->Level = LevelLibrary::Shared().Levels();
    host->engine().scenes().Register(LevelScene::kSceneName, &LevelScene::Build);
    host->engine().scenes().LoadScene(LevelScene::kSceneName);
    host->RunFrames(1);
    // The instances are looked up again on each try because they can be null while the scene is
    // still starting. The wait gives up after 900 frames, and the assertion then ends the set-up.
    ASSERT_TRUE(host->RunUntil(
        [] {
          auto* level = Kelvra_LevelHandler::Instance();
          auto* power = Kelvra_PowerHandle::Instance();
          return level && level->is_game_configure && power && power->IsOpen;
        },
        900));
    host->RunFrames(60);
    cue = Kelvra_CueController::Instance();
    power = Kelvra_PowerHandle::Instance();
    playing = Kelvra_PlayingHandler::Instance();
    ASSERT_NE(cue, nullptr);
    // Level 1 must give exactly two balls: the cue ball at index 0 and the single target at index
    // 1. The test that pots the target relies on there being no other.
    ASSERT_EQ(playing->SpawnBalls.size(), 2u);
    target = playing->SpawnBalls[1].get();
  }
  void TearDown() override {
    engine::StopPresentation(host->engine());
    host.reset();
    ShotHooks::Reset();
  }
  Vector2 Screen(Vector3 world) const {
    Vector3 s = engine::Camera::main()->WorldToScreenPoint(world);
    return {s.x, s.y};
  }
  // The cue handle's right axis points away from the shot, so the aim is its opposite.
  Vector3 Aim() const { return -cue->_CueHandle->transform().right(); }
  // Compares the aim with the line from cue ball to target in x and y only; 0 means the cue points
  // straight at the target's centre.
  float AimError() const {
    Vector3 c = cue->transform().position(), t = target->transform().position();
    return Vector2::Angle({t.x - c.x, t.y - c.y}, {Aim().x, Aim().y});
  }

  std::unique_ptr<testsupport::TestHost> host;
  Kelvra_CueController* cue = nullptr;
  Kelvra_PowerHandle* power = nullptr;
  Kelvra_PlayingHandler* playing = nullptr;
  Kelvra_PositionHandle* target = nullptr;
};

TEST_F(PlayedScene, TheCueAimsAtTheFirstBallWithItsLineAndGhostBall) {
  EXPECT_LT(AimError(), 1.0f);
  EXPECT_TRUE(cue->_TargetLines->activeSelf());
  EXPECT_TRUE(cue->CueRenderer->enabled());
  EXPECT_EQ(cue->ReflactionBall.get(), target);
  Vector3 ghost = cue->_circle->transform().position();
  Vector3 t = target->transform().position();
  // The ghost ball marks the place of contact, so its centre lies 0.42 from the target's centre,
  // and the aim line's second point shares its x.
  EXPECT_NEAR(Vector2::Distance({ghost.x, ghost.y}, {t.x, t.y}), 0.42f, 0.01f);
  EXPECT_NEAR(cue->_line01->GetPosition(1).x, ghost.x, 1e-4f);
}

TEST_F(PlayedScene, ADragOnTheClothTurnsTheCueAndATapOnTheBallTurnsItBack) {
  Vector3 c = cue->transform().position();
  // The drag passes 0.8 to the right of the cue ball, from 1.5 below it to 0.5 above. Seen from
  // the ball the finger sweeps from about -62 to 32 degrees, far more than the 3 asked for below.
  host->DragScreen(Screen({c.x + 0.8f, c.y - 1.5f, c.z}), Screen({c.x + 0.8f, c.y + 0.5f, c.z}), 30);
  host->RunFrames(10);
  EXPECT_GT(AimError(), 3.0f);
  Vector3 t = target->transform().position();
  // Press and release at one point make this a tap, and the 45 frames after it leave time for the
  // cue to turn back.
  host->PointerDown(Screen(t));
  host->RunFrames(2);
  host->PointerUp(Screen(t));
  host->RunFrames(45);
  EXPECT_LT(AimError(), 0.5f);
}

TEST_F(PlayedScene, APullOnTheStickShootsTheFirstBallIntoThePocket) {
  ASSERT_LT(AimError(), 1.0f);
  // The UI handler may be absent, so the test has two endings: with it the win is checked, without
  // it the end of the turn.
  auto* ui = Kelvra_UIHandler::Instance();
  float moves = ui ? ui->MoveCounter : 0;
  int turns = 0;
  Kelvra_PlayingHandler::OnTurnComplete.Subscribe(power, [&] { ++turns; });
  Vector3 knob = power->cue->transform().position();
  Vector3 end = power->posEnd->transform().position();
  // The finger travels 0.6 of the way from the knob to the stick's end. Both points are converted
  // from world to screen, so the pull does not depend on the window size.
  Vector2 from = Screen(knob), to = Screen({knob.x, knob.y + (end.y - knob.y) * 0.6f, knob.z});
  host->DragScreen(from, to, 20);
  ASSERT_TRUE(host->RunUntil([&] { return cue->_isballmoving; }, 120));
  if (ui) {
    EXPECT_EQ(ui->MoveCounter, moves - 1);
  }
  ASSERT_TRUE(host->RunUntil([&] { return target->IsBallPoted; }, 600)) << "the ball did not drop";
  EXPECT_EQ(playing->PotedBalls.size(), 1u);
  // The level has one target, so potting it must empty RemainingBalls as well as add to
  // PotedBalls.
  EXPECT_TRUE(playing->RemainingBalls.empty());
  if (ui) {
    // The last target ball down: the level is won and the controls stay away.
    ASSERT_TRUE(host->RunUntil([&] { return ui->IsGameCompleted; }, 600));
    EXPECT_TRUE(ui->IsPlayerWon);
    host->RunFrames(60);
    EXPECT_FALSE(cue->_TargetLines->activeSelf());
    EXPECT_FALSE(power->IsOpen);
  } else {
    // The shot ends once every ball rests.
    ASSERT_TRUE(host->RunUntil([&] { return turns == 1; }, 1200));
    EXPECT_FALSE(cue->_isballmoving);
    EXPECT_EQ(cue->gameObject().layer(), Kelvra_StaticData::kCueBallLayer);
  }
}

}  // namespace
