// The bot over the shipped game: launched from a fresh folder to the map, the level start popup's
// buttons are what a player can tap and no dead end is seen; with every popup closed and input
// switched off the bot reports a dead end on the map within 20-25 s of game time.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/ui/UiQuery.h"
#include "src/common/InputController.h"
#include "src/startup/GameLaunchHandle.h"
#include "src/startup/ProcessConfig.h"
#include "src/ui/MenuManager.h"
#include "tools/monkey/GameProbe.h"
#include "tools/monkey/Monkey.h"
#include "tools/monkey/MonkeyWorld.h"

namespace {

using Tobrel::Scripts::CommonUI::MenuManager;

bool RunUntil(monkey::MonkeyWorld& world, const std::function<bool()>& done, int maxFrames) {
  for (int i = 0; i < maxFrames; ++i) {
    if (done()) return true;
    world.Frame();
  }
  return done();
}

bool HasTarget(const std::string& path) {
  auto targets = monkey::TapTargets();
  return std::any_of(targets.begin(), targets.end(), [&](const monkey::TapTarget& t) { return t.path == path; });
}

TEST(StrandedGame, TheBotFindsTheDeadEndOnTheMapWithInputOff) {
  monkey::MonkeyWorld world({});
  ASSERT_TRUE(world.ok()) << world.error();

  // The launch, then Play, tapped through the pointer.
  ASSERT_TRUE(RunUntil(
      world,
      [] {
        auto* launch = GameLaunchHandle::Instance();
        return launch && launch->UserControlBtn && launch->UserControlBtn->activeInHierarchy() &&
               InputController::CanInput;
      },
      1200));
  EXPECT_TRUE(HasTarget("LaunchCanvas/UserControlBtn/PlayBtn"));
  ASSERT_TRUE(engine::Click("LaunchCanvas/UserControlBtn/PlayBtn"));
  ASSERT_TRUE(RunUntil(
      world,
      [] {
        return engine::Engine::Current().scenes().activeScene().name == "map" && MenuManager::Count() > 0 &&
               !Tobrel::ProcessConfig::IsPopupProcessing && !engine::Engine::Current().scenes().isLoading();
      },
      1200));
  ASSERT_TRUE(world.missing().empty()) << world.missing().front();

  // A player on the map can tap the level start popup's buttons: 30 s without input is no dead end.
  EXPECT_TRUE(HasTarget("Popups/MenuPlay/Panel/PlayBtn"));
  DeadEndDetector watch(world.now());
  for (int i = 0; i < 30 * 60; ++i) {
    world.Frame();
    if (i % monkey::Monkey::kLookEveryFrames == 0) watch.Observe(world.now(), monkey::Look());
    ASSERT_FALSE(watch.WantsBackProbe(world.now())) << monkey::Screen();
  }

  // Strand it: every popup closed, then all input off.
  MenuManager::Instance()->CloseAllPopups();
  ASSERT_TRUE(RunUntil(
      world, [] { return MenuManager::Count() == 0 && !Tobrel::ProcessConfig::IsPopupProcessing; }, 300));
  InputController::Instance()->DisableInput();
  EXPECT_TRUE(monkey::TapTargets().empty());

  monkey::Monkey player(world, 7);
  const double start = world.now();
  ASSERT_EQ(player.Run(40), monkey::Monkey::Outcome::DeadEnd) << player.report();
  EXPECT_GE(player.failedAt() - start, 20.0);
  EXPECT_LE(player.failedAt() - start, 25.0);
  EXPECT_GT(player.inputs(), 10);
  const std::string& report = player.report();
  EXPECT_NE(report.find("monkey: dead end at"), std::string::npos) << report;
  EXPECT_NE(report.find("scene: map"), std::string::npos) << report;
  EXPECT_NE(report.find("popup stack: (empty)"), std::string::npos) << report;
  EXPECT_NE(report.find("input: off"), std::string::npos) << report;
  EXPECT_NE(report.find("back key (dead-end check)"), std::string::npos) << report;
}

}  // namespace

namespace {

// Started in the eight-ball scene, the bot sees the person's stick once the break can be played,
// and a pull along what it reports strikes the cue ball.
TEST(StrandedGame, TheBotPullsThePoolStick) {
  monkey::MonkeyWorld world({.scene = "PvsP"});
  ASSERT_TRUE(world.ok()) << world.error();
  std::optional<monkey::StickPull> stick;
  ASSERT_TRUE(RunUntil(
      world,
      [&] {
        stick = monkey::PowerStick();
        return stick.has_value();
      },
      1200))
      << monkey::Screen();
  auto& input = world.engine().input();
  using Type = engine::InputEvent::Type;
  input.Push({Type::PointerMove, stick->knob});
  input.Push({Type::PointerDown, stick->knob});
  world.Frame();
  for (int i = 1; i <= 10; ++i) {
    input.Push({Type::PointerMove, engine::Vector2::Lerp(stick->knob, stick->fullPull, i / 10.0f)});
    world.Frame();
  }
  input.Push({Type::PointerUp, stick->fullPull});
  world.Frame();
  EXPECT_TRUE(RunUntil(
      world, [] { return monkey::Pending().find("balls rolling") != std::string::npos; }, 600))
      << monkey::Screen();
  EXPECT_FALSE(monkey::PowerStick().has_value());
}

}  // namespace
