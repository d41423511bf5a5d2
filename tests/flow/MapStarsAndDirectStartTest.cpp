// The map's pins show the stars of the saved best scores, and a program started straight in the
// map loads the player data as the launch does (coins, lives, boosters).
#include <gtest/gtest.h>

#include "FlowWorld.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiQuery.h"
#include "src/levelgame/flow/LevelData.h"
#include "src/levelgame/flow/LevelLibrary.h"
#include "src/playerdata/PlayerRecords.h"
#include "src/playerdata/ServerDataExtension.h"
#include "src/startup/DirectStart.h"
#include "src/ui/DashboardScoreHandle.h"
#include "src/ui/MenuManager.h"
#include "src/ui/TournamentHooks.h"
#include "src/ui/map/LevelPin.h"
#include "src/ui/map/MapManager.h"

namespace {

using flowtest::FlowWorld;
using Tobrel::Scripts::Map::LevelPin;
using Tobrel::Scripts::Map::MapManager;

LevelPin* Pin(int number) {
  auto* t = engine::FindByPath("MapCanvas/Map/Content/Levels/Level_" + std::to_string(number));
  return t ? t->GetComponent<LevelPin>() : nullptr;
}

int FullStars(LevelPin& pin) {
  int n = 0;
  for (auto& star : pin.Stars) n += star && star->sprite == MapManager::Instance()->StarSprite[1];
  return n;
}

TEST(MapStars, PinsShowTheStarsOfTheBestScores) {
  FlowWorld world;
  TournamentHooks::StartsDashboardSequence = [] { return true; };
  world.StartGameAt(5);
  const auto& level1 = *LevelLibrary::Shared().Levels()[0];
  const int balls = level1.BallData.Count();
  const int three = ServerDataExtension::ThreeStarScore(balls, level1.Moves);
  const int two = ServerDataExtension::TwoStarScore(balls, level1.Moves);
  auto& progress = world.Record()->CurrentData.LevelProgressData;
  // Level 1 at three stars, level 2 just above two, level 3 at none, level 4 not played.
  progress = {{1, three},
              {2, ServerDataExtension::TwoStarScore(LevelLibrary::Shared().Levels()[1]->BallData.Count(),
                                                    LevelLibrary::Shared().Levels()[1]->Moves) +
                      1},
              {3, 0}};
  world.Load("map");
  world.host().RunFrames(1);
  ASSERT_NE(Pin(1), nullptr);
  EXPECT_EQ(FullStars(*Pin(1)), 3);
  EXPECT_EQ(FullStars(*Pin(2)), 2);
  EXPECT_EQ(FullStars(*Pin(3)), 0);
  EXPECT_EQ(FullStars(*Pin(4)), 0);
  EXPECT_EQ(FullStars(*Pin(6)), 0);          // locked
  EXPECT_EQ(LevelPin::StarsFor(1, two), 1);  // two stars need more than the two-star score
  EXPECT_EQ(LevelPin::StarsFor(999, three), 0);
}

TEST(MapStars, TheWheelScrollsTheMap) {
  FlowWorld world;
  TournamentHooks::StartsDashboardSequence = [] { return true; };
  world.StartGameAt(1);
  world.Load("map");
  world.RunSeconds(1.0f);  // the dimmer of the scene change has cleared
  Tobrel::Scripts::CommonUI::MenuManager::Instance()->CloseAllPopups();
  world.RunSeconds(1.0f);
  auto* content = engine::AsRect(engine::FindByPath("MapCanvas/Map/Content")->transform());
  const float before = content->anchoredPosition().y;
  const engine::Vector2 over = engine::ScreenCenterOf(*engine::AsRect(Pin(2)->transform()));
  world.host().PointerMove(over);

  engine::InputEvent e{engine::InputEvent::Type::Scroll, over};
  e.scroll = 3;  // away from the player: further up the path
  world.engine().input().Push(e);
  world.host().RunFrames(2);
  EXPECT_LT(content->anchoredPosition().y, before - 200);
}

TEST(DirectStart, TheMapOnAFreshFolderShowsTheStartingCoinsAndLives) {
  FlowWorld world;
  TournamentHooks::StartsDashboardSequence = [] { return true; };
  DirectStart::LoadScene("map");
  ASSERT_TRUE(world.RunUntil([&] { return world.Scene() == "map"; }, 600));
  world.RunSeconds(0.5f);
  auto* score = engine::FindByPath("Dashboard")->GetComponent<Tobrel::DashboardScoreHandle>();
  ASSERT_NE(score, nullptr);
  EXPECT_EQ(score->CoinText->text, "500");
  EXPECT_EQ(score->LivesCountText->text, "5");
  EXPECT_FALSE(world.HasLog("PowerUpType Life not found"));
  EXPECT_TRUE(world.HasLog("Default data read successfully."));
}

}  // namespace
