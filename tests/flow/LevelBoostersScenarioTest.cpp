// Boosters in the shipped game: level 45's cluster taken by a lightning strike tapped with the
// pointer, through the game's own composition.
#include <gtest/gtest.h>

#include "FlowWorld.h"
#include "engine/render/Camera.h"
#include "src/common/InputController.h"
#include "src/levelgame/flow/Kelvra_GameHandler.h"
#include "src/levelgame/flow/Kelvra_LevelHandler.h"
#include "src/levelgame/flow/Kelvra_LightingManager.h"
#include "src/levelgame/flow/Kelvra_PlayingHandler.h"
#include "src/levelgame/flow/Kelvra_UIHandler.h"
#include "src/playerdata/PlayerRecords.h"
#include "src/playerdata/ServerDataExtension.h"

namespace {

using engine::Vector3;
using flowtest::FlowWorld;

// Each test gets its own FlowWorld, so the player record changed in InLevel does not carry over to
// another test.
class BoosterScenario : public ::testing::Test {
 protected:
  // The record is edited between StartGameAt and Load, so the level scene starts with these
  // boosters already in it. A failed assertion here ends this helper but not the test that called
  // it.
  void InLevel(int level, int strikes) {
    world.StartGameAt(level, 500, 5);
    auto& data = world.Record()->CurrentData;
    data.IsLightningStrikeTutorialComplete = true;
    // Old entries of this type are dropped before one is added, so the count is exactly `strikes`,
    // whatever the starting record held.
    std::erase_if(data.PowerUpData, [](const auto& p) { return p.PowerUpTypes == PowerUpType::LightningStrike; });
    data.PowerUpData.emplace_back(PowerUpType::LightningStrike, strikes, false, 0, "");
    world.Load("game");
    ASSERT_TRUE(world.RunUntil(
        [] {
          auto* l = Kelvra_LevelHandler::HasInstance() ? Kelvra_LevelHandler::Instance() : nullptr;
          return l && l->is_game_configure && InputController::CanInput;
        },
        1200));
    world.RunSeconds(1.0f);
  }
  void Tap(Vector3 at) {
    // The z of `at` is ignored: the game's own plane depth replaces it before the point is
    // projected to the screen.
    Vector3 s = engine::Camera::main()->WorldToScreenPoint({at.x, at.y, Kelvra_GameHandler::zaxis});
    world.host().PointerDown({s.x, s.y});
    world.host().RunFrames(2);
    world.host().PointerUp({s.x, s.y});
    world.host().RunFrames(2);
  }
  FlowWorld world;
};

TEST_F(BoosterScenario, ALightningStrikeTappedOnLevel45TakesItsCluster) {
  InLevel(45, 2);
  auto* playing = Kelvra_PlayingHandler::Instance();
  // Both figures are taken before the strike, as the later checks compare against them.
  const size_t targets = playing->RemainingBalls.size();
  const float moves = Kelvra_UIHandler::Instance()->MoveCounter;
  Kelvra_LevelHandler::Instance()->LightingStrike();
  ASSERT_TRUE(playing->IsLightingSelected);
  Tap({0, 1.9f, 0});
  // Two strikes were given and the tap uses one. This is read before the wait below, so the
  // booster is spent at the tap and not when the effect ends.
  EXPECT_EQ(ServerDataExtension::GetPowerUpCount(PowerUpType::LightningStrike), 1);
  ASSERT_TRUE(world.RunUntil(
      [] {
        auto* s = Kelvra_LightingManager::Instance();
        return !s->is_lightning_strikes_activated && !Kelvra_PlayingHandler::Instance()->IsLightingSelected;
      },
      900));
  // The five balls of the cluster are gone; the one by the far pocket stays, and no move is spent.
  EXPECT_EQ(playing->PotedBalls.size(), 5u);
  EXPECT_EQ(playing->RemainingBalls.size(), targets - 5);
  EXPECT_EQ(Kelvra_UIHandler::Instance()->MoveCounter, moves);
  EXPECT_FALSE(Kelvra_UIHandler::Instance()->IsGameCompleted);
}

}  // namespace
