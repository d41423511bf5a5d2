// Eight-ball from the dashboard: the 8-Ball button opens the pool scene, a scripted person plays
// a whole match against the computer to its result, and the result panel leads back to the map.
#include <gtest/gtest.h>

#include "FlowWorld.h"
#include "engine/render/Screen.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/ui/Text.h"
#include "src/poolgame/Pool_CueController.h"
#include "src/poolgame/Pool_GameHandler.h"
#include "src/poolgame/Pool_GameManager.h"
#include "src/poolgame/Pool_PowerHandle.h"
#include "src/poolgame/Pool_UIHandler.h"
#include "src/services/FirebaseConfig.h"
#include "src/ui/UiBuild.h"

namespace {

// The person's shot: the cue turned onto the eight ball, the power stick pulled and released.
void PersonShoots(flowtest::FlowWorld& world) {
  auto* power = Pool_PowerHandle::Instance();
  if (!power || !power->IsOpen || !power->gameObject().activeInHierarchy()) return;
  auto* cue = Pool_CueController::Instance();
  if (auto& eight = Pool_GameManager::Instance().balls[8]; eight && cue)
    cue->SetCueAngle(cue->FindAngle(eight->transform().position()));
  const engine::Vector2 at = engine::RectTransformUtility::ScreenPointOf(UiBuild::Rect(&power->gameObject()));
  world.host().DragScreen(at, {at.x, at.y - 300}, 6);
  world.host().RunFrames(1);
}

TEST(PoolMatch, FromTheEightBallButtonAWholeMatchToAResultAndBackToTheMap) {
  flowtest::FlowWorld world;
  world.StartGameAt(3);
  FirebaseConfig::Instance()->IsGameLaunch = false;
  world.Load("map");
  ASSERT_TRUE(world.RunUntil([&] { return world.IsOpen("MenuPlay"); }, 600));
  world.FinishOpening();
  ASSERT_TRUE(world.Tap("Popups/MenuPlay/Panel/CloseBtn"));
  world.RunSeconds(1);
  ASSERT_TRUE(world.Tap("Dashboard/BottomBar/PlayerVsPlayerBtn"));
  ASSERT_TRUE(world.RunUntil([&] { return world.Scene() == "PvsP" && Pool_UIHandler::Instance(); }, 600));
  world.RunSeconds(1);
  ASSERT_FALSE(world.HasLog("Scene not found: PvsP"));
  EXPECT_TRUE(engine::Screen::neverSleep());

  Pool_GameManager& gm = Pool_GameManager::Instance();
  int personShots = 0;
  const bool ended = world.RunUntil(
      [&] {
        auto* handler = Pool_GameHandler::Instance();
        if (handler && handler->_IsGameCompleted) return world.Exists("PoolCanvas/ResultPanel");
        auto* cue = Pool_CueController::Instance();
        if (gm.IsPersonTurn() && cue && !cue->_isdatasent && !cue->_isshouldnot && !gm.stopTimer &&
            engine::Time::frameCount() % 30 == 0) {
          PersonShoots(world);
          ++personShots;
        }
        return false;
      },
      40000);
  ASSERT_TRUE(ended) << "the match did not end; person shots " << personShots;
  EXPECT_TRUE(gm.iWon || gm.iLost);
  auto* ui = Pool_UIHandler::Instance();
  ASSERT_TRUE(ui && ui->_StateText);
  EXPECT_EQ(ui->_StateText->text, gm.iWon ? "YOU WON !" : "YOU LOSE !");
  EXPECT_TRUE(world.HasLog("--> Game Completed"));

  ASSERT_TRUE(world.Tap("PoolCanvas/ResultPanel/Map"));
  ASSERT_TRUE(world.RunUntil([&] { return world.Scene() == "map"; }, 600));
  // The pool's time settings and the held-off screen saver stay behind in its scene.
  EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1);
  EXPECT_FALSE(engine::Screen::neverSleep());
}

}  // namespace
