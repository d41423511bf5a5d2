// The level scene of the shipped game: the display never sleeps while a level runs, the table
// knows when the out-of-shots popup is up, and the pocket easiness sees clear paths as clear.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "FlowWorld.h"
#include "engine/render/Screen.h"
#include "src/common/InputController.h"
#include "src/levelgame/flow/Kelvra_LevelHandler.h"
#include "src/levelgame/flow/Kelvra_PlayingHandler.h"
#include "src/levelgame/flow/ShotHooks.h"
#include "src/levelgame/table/Kelvra_PositionHandle.h"
#include "src/levelgame/table/TablePointValidator.h"
#include "src/startup/ProcessConfig.h"
#include "src/ui/EndGame.h"
#include "src/ui/MenuManager.h"

namespace {

using flowtest::FlowWorld;

// Loads real scenes into a FlowWorld and reads the outcome from shared singletons: the screen's
// sleep flag, the popup question of ShotHooks and the scores of TablePointValidator. InLevel
// carries a test from nothing to a level that takes input, and the validator and playing handler
// are read after that wait. The two easiness tests run in level 1, where a single ball makes the
// expected scores simple enough to work out again in the test.
class LevelSceneSettings : public ::testing::Test {
 protected:
  // A failed ASSERT_TRUE in here leaves this helper but not the calling test, which runs on. That
  // is why the tests that follow pointers to the table's singletons check them again first.
  void InLevel(int level) {
    world.StartGameAt(level, 500, 5);
    world.Load("game");
    ASSERT_TRUE(world.RunUntil(
        [] {
          auto* l = Kelvra_LevelHandler::HasInstance() ? Kelvra_LevelHandler::Instance() : nullptr;
          // Both conditions must hold in the same call: the level is set up and input has been
          // given back. The handler is looked up anew each time, since it may not exist yet in the
          // first calls.
          return l && l->is_game_configure && InputController::CanInput;
        },
        1200));
    world.RunSeconds(0.6f);
  }
  FlowWorld world;
};

TEST_F(LevelSceneSettings, TheDisplayNeverSleepsDuringALevelOnly) {
  world.StartGameAt(2, 500, 5);
  world.Load("map");
  // Checked on the map first, so that the true value inside the level is known to come from the
  // level.
  EXPECT_FALSE(engine::Screen::neverSleep());
  InLevel(2);
  EXPECT_TRUE(engine::Screen::neverSleep());
  Tobrel::ProcessConfig::Instance()->GoToMap();
  ASSERT_TRUE(world.RunUntil([&] { return world.Scene() == "map"; }, 600));
  EXPECT_FALSE(engine::Screen::neverSleep());
}

TEST_F(LevelSceneSettings, TheTableSeesTheOutOfShotsPopup) {
  InLevel(3);
  // The same question with the same false argument is asked before and after the popup opens, so
  // the later true cannot be that argument handed back.
  EXPECT_FALSE(ShotHooks::Ask(ShotHooks::IsEndGamePopupOpen, false));
  ASSERT_TRUE(Tobrel::Scripts::CommonUI::Popups::EndGame::Open());
  world.FinishOpening();
  EXPECT_TRUE(ShotHooks::Ask(ShotHooks::IsEndGamePopupOpen, false));
}

// A ball with nothing between it and a pocket, nor between the cue ball and it: its difficulty is
// the distance and angle part alone.
TEST_F(LevelSceneSettings, AClearPathToAPocketIsNotCountedAsBlocked) {
  InLevel(1);
  auto* validator = TablePointValidator::Instance();
  auto* playing = Kelvra_PlayingHandler::Instance();
  ASSERT_TRUE(validator && validator->cueBall && playing && !playing->RemainingBalls.empty());
  engine::Transform& ball = playing->RemainingBalls.front()->transform();
  const engine::Vector3 cue = validator->cueBall->position();
  int clear = 0;
  for (auto& pocketRef : validator->pocketPositions) {
    engine::Transform* pocket = pocketRef.get();
    if (!pocket) continue;
    const engine::Vector3 toPocket = pocket->position() - ball.position();
    const engine::Vector3 fromCue = ball.position() - cue;
    const float cosA = (toPocket.x * fromCue.x + toPocket.y * fromCue.y) /
                       (std::hypot(toPocket.x, toPocket.y) * std::hypot(fromCue.x, fromCue.y));
    // Zero degrees is a straight shot, cue ball, ball and pocket in line. Rounding can push the
    // cosine just past 1, where acos gives NaN, hence the clamp.
    const float angle = std::acos(std::clamp(cosA, -1.0f, 1.0f)) * engine::kRad2Deg;
    // Distance counts fully from 7.5 units and angle from 20 degrees, so s stays between 0 and 1.
    // A pocket 3 units away at 10 degrees gives (0.4 + 0.5) / 2 = 0.45, and an expected difficulty
    // of 0.6 x 0.45 = 0.27.
    float s = (std::min(toPocket.magnitude() / 7.5f, 1.0f) + std::clamp(angle / 20.0f, 0.0f, 1.0f)) / 2;
    // Beyond 90 degrees the ball would have to come back towards the cue ball; adding 3 ranks such
    // a pocket behind every forward shot, whose s is at most 1.
    if (angle > 90) s += 3;
    if (std::abs(validator->BallDifficulty(ball, *pocket, cue) - 0.6f * s) < 1e-4f) ++clear;
  }
  // Level 1 is one ball on an open table: most pockets are in plain view.
  EXPECT_GE(clear, 3);
}

// The pockets' easiness is measured from the targets still in play only.
TEST_F(LevelSceneSettings, PocketEasinessCountsOnlyTargetsInPlay) {
  InLevel(1);
  auto* validator = TablePointValidator::Instance();
  auto* playing = Kelvra_PlayingHandler::Instance();
  ASSERT_TRUE(validator && validator->cueBall && playing && !playing->RemainingBalls.empty());
  Kelvra_PositionHandle* ball = playing->RemainingBalls.front().get();
  // With exactly one ball, changing its flags leaves no target at all, which is the case that logs
  // the missing-data message.
  ASSERT_TRUE(ball && playing->RemainingBalls.size() == 1u);
  struct Case {
    const char* name;
    bool potted, obstacle, counted;
  } cases[] = {
      {"in play", false, false, true},
      {"potted", true, false, false},
      {"obstacle", false, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The ball stays in RemainingBalls throughout, so leaving it out must come from these two
    // flags and not from the list.
    ball->IsBallPoted = c.potted;
    ball->IsObstacleBall = c.obstacle;
    validator->pocketEasinessScores.clear();
    // Log lines pile up over the cases. Searching from this count on keeps the potted case's
    // message from being found again in the obstacle case.
    const size_t logs = world.LogLines().size();
    validator->EvaluatePocketEasiness();
    const bool missing = std::any_of(
        world.LogLines().begin() + static_cast<std::ptrdiff_t>(logs), world.LogLines().end(),
        [](const std::string& l) { return l.find("Pockets or Balls data is missing!") != std::string::npos; });
    EXPECT_EQ(missing, !c.counted);
    ASSERT_EQ(validator->pocketEasinessScores.size(), c.counted ? validator->pocketPositions.size() : 0u);
    for (auto& [pocket, score] : validator->pocketEasinessScores)
      EXPECT_FLOAT_EQ(score, validator->BallDifficulty(ball->transform(), *pocket, validator->cueBall->position()));
  }
  ball->IsBallPoted = ball->IsObstacleBall = false;
}

}  // namespace
