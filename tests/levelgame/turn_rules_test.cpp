// The rest poll's rule and guards, and the undo booster tutorial that a broken streak may start.
#include <gtest/gtest.h>

#include <vector>

#include "engine/physics/Rigidbody.h"
#include "src/common/InputController.h"
#include "src/levelgame/flow/ComboStrikeHandle.h"
#include "src/levelgame/flow/Kelvra_PlayingHandler.h"
#include "src/levelgame/flow/Kelvra_UIHandler.h"
#include "src/levelgame/flow/LevelFlowHooks.h"
#include "src/levelgame/flow/LevelScene.h"
#include "src/levelgame/flow/ScoreManager.h"
#include "src/levelgame/flow/ShotHooks.h"
#include "src/levelgame/table/Kelvra_PositionHandle.h"
#include "turn_world.h"

namespace {

using engine::Vector3;
using levelflow_test::World;

// Calls the end-of-turn poll by hand on three balls whose motion the tests set, and counts turn
// ends through a subscription to OnTurnComplete. SetUp places the balls, runs one frame and then
// stops them, so each poll judges only what the test changed since. The undo tutorial tests have a
// fixture of their own, with the streak and score components, and collect each tutorial asked for
// through a hook.
class RestPoll : public ::testing::Test {
 protected:
  // Has to stay the first member: the ones below are created inside this world while the fixture
  // is being built.
  World world;
  Kelvra_PlayingHandler* driver = world.Make<Kelvra_PlayingHandler>("PlayingHandler");
  int turns = 0;
  engine::GameObject* counter = engine::GameObject::Create("Counter");

  void SetUp() override {
    Kelvra_PlayingHandler::OnTurnComplete.Subscribe(counter, [this] { ++turns; });
    for (int i = 0; i < 3; ++i) {
      engine::GameObject* go = LevelScene::MakeObjectBall(nullptr);
      go->transform().SetPosition({-1.0f + static_cast<float>(i), 0, -0.28f});
      auto* ball = go->GetComponent<Kelvra_PositionHandle>();
      driver->SpawnBalls.emplace_back(ball);
      driver->RemainingBalls.emplace_back(ball);
    }
    driver->IsBallSpawn = true;
    world.host().RunFrames(1);
    // The frame just run may have set the balls moving, so they are stopped after it, not before.
    for (auto& b : driver->SpawnBalls) Still(b.get());
  }
  Kelvra_PositionHandle* Ball(int i) { return driver->SpawnBalls[static_cast<size_t>(i)].get(); }
  static void Still(Kelvra_PositionHandle* b) {
    b->Rb->SetVelocity({});
    b->Rb->SetAngularVelocity({});
  }
  // Gives the turn ends caused by this one call, as the running total is never reset.
  int Poll() {
    const int before = turns;
    driver->CheckBalls();
    return turns - before;
  }
};

TEST_F(RestPoll, EndsTheTurnOnlyWhenEveryBallRests) {
  EXPECT_EQ(Poll(), 1);
  ASSERT_NE(driver->SortedBalls, nullptr);  // the closest-ball sort ran first

  Ball(1)->Rb->SetVelocity({0.2f, 0, 0});  // speed 0.2: moving
  EXPECT_EQ(Poll(), 0);
  Ball(1)->Rb->SetVelocity({0.09f, 0, 0});  // below 0.1
  EXPECT_EQ(Poll(), 1);
  // The ball still has its linear speed of 0.09, which counts as rest, so the spin alone holds the
  // turn. A spin of 0.02 is enough, which makes that limit the tighter of the two.
  Ball(1)->Rb->SetAngularVelocity({0, 0, 0.02f});  // spinning on the spot
  EXPECT_EQ(Poll(), 0);
  Still(Ball(1));

  // A ball given its final push no longer holds the turn; another rolling ball still does.
  Ball(0)->Rb->SetVelocity({1, 0, 0});
  Ball(0)->AddLastForce = true;
  EXPECT_EQ(Poll(), 1);
  // Ball 0 is still rolling at speed 1 with its push given, so only this ball can be what holds
  // the turn.
  Ball(2)->Rb->SetVelocity({0, 1, 0});
  EXPECT_EQ(Poll(), 0);
  Ball(2)->IsActivated = false;  // taken off the table
  EXPECT_EQ(Poll(), 1);
}

TEST_F(RestPoll, NothingDuringUndoBeforeTheBallsOrAfterTheEnd) {
  ShotHooks::IsUndoApplying = [] { return true; };
  EXPECT_EQ(Poll(), 0);
  // The hook is static, so it is cleared here; left in place it would hold back every later poll.
  ShotHooks::IsUndoApplying = nullptr;

  driver->IsBallSpawn = false;
  EXPECT_EQ(Poll(), 0);
  driver->IsBallSpawn = true;

  // Made only now, which shows that the earlier polls manage without a UI handler.
  auto* ui = world.Make<Kelvra_UIHandler>("UIHandler");
  ui->IsGameCompleted = true;
  EXPECT_EQ(Poll(), 0);
  ui->IsGameCompleted = false;
  // With every guard lifted the same resting balls end the turn, so the zeros above came from the
  // guards.
  EXPECT_EQ(Poll(), 1);
}

class UndoTutorial : public ::testing::Test {
 protected:
  World world;
  Kelvra_PlayingHandler* driver = world.Make<Kelvra_PlayingHandler>("PlayingHandler");
  ComboStrikeHandle* streak = world.Make<ComboStrikeHandle>("ComboStrikeHandle");
  ScoreManager* score = world.Make<ScoreManager>("ScoreManager");
  std::vector<int> tutorials;

  void SetUp() override {
    driver->RemainingBalls.emplace_back(LevelScene::MakeObjectBall(nullptr)->GetComponent<Kelvra_PositionHandle>());
    LevelFlowHooks::SetPowerUpTutorial = [this](int kind) { tutorials.push_back(kind); };
    // The undo tutorial starts out as not done, so in the cases below only the main tutorial or
    // the panel can hold it back.
    world.SetUndoTutorialComplete(false);
    world.host().RunFrames(1);
  }
  bool InputOn() const { return InputController::IsInputEnable(); }
};

TEST_F(UndoTutorial, NotWhileTheMainTutorialRunsOrThePanelIsHidden) {
  struct Case {
    bool mainTutorialDone, panelShown;
  } cases[] = {{false, true}, {true, false}, {false, false}};
  for (auto c : cases) {
    world.SetTutorialComplete(c.mainTutorialDone);
    LevelFlowHooks::IsBoosterPanelShown = [c] { return c.panelShown; };
    streak->ResetSequence();
    world.host().RunFrames(3);
    // Input must stay on: a tutorial that is not going to start may not leave the table locked.
    EXPECT_TRUE(InputOn());  // nothing blocks the table
    EXPECT_TRUE(tutorials.empty());
  }
}

TEST_F(UndoTutorial, ABrokenStreakStartsItWhenThePanelIsThere) {
  world.SetTutorialComplete(true);
  LevelFlowHooks::IsBoosterPanelShown = [] { return true; };
  streak->ResetSequence();  // no cue in this scene: its controls count as shown
  world.host().RunFrames(2);
  EXPECT_EQ(tutorials, (std::vector<int>{static_cast<int>(PowerUpType::Undo)}));
  EXPECT_TRUE(InputOn());

  world.SetUndoTutorialComplete(true);
  streak->ResetSequence();
  world.host().RunFrames(2);
  // Once the undo tutorial is marked as done, a second broken streak adds nothing and the list
  // keeps its one entry.
  EXPECT_EQ(tutorials.size(), 1u);
}

}  // namespace
