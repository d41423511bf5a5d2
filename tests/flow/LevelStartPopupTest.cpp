// The level start popup: its texts, Play with lives, without lives (the life shop) and with
// unlimited lives, the close button, and the all-levels-done guard.
#include "PopupFixture.h"
#include "engine/ui/Text.h"
#include "src/playerdata/ServerDataExtension.h"
#include "src/ui/MenuPlay.h"

namespace {

using flowtest::PopupFixture;
using Tobrel::Scripts::CommonUI::Popups::MenuPlay;

TEST(MenuPlayText, PotBallLabel) {
  struct Case {
    int count;
    const char* text;
  } cases[] = {{0, "Pot 0 Ball"}, {1, "Pot 1 Ball"}, {2, "Pot 2 Balls"}, {12, "Pot 12 Balls"}};
  for (const Case& c : cases) EXPECT_EQ(MenuPlay::PotBallLabel(c.count), c.text);
}

class LevelStart : public PopupFixture {};

TEST_F(LevelStart, NamesTheLevelAndCountsOnlyTargetBalls) {
  StartAt(8);  // two target balls and an obstacle ball
  auto* popup = Open<MenuPlay>();
  ASSERT_NE(popup, nullptr);
  EXPECT_EQ(popup->HeaderTxt->text, "Level 8");
  EXPECT_EQ(popup->PotBallText->text, "Pot 2 Balls");
  EXPECT_EQ(popup->MenuInfoTxt->text, "Clear the all balls :");
  EXPECT_EQ(popup->PlayBtnTxt->text, "Play");
}

TEST_F(LevelStart, PlayWithALifeStartsTheLevel) {
  StartAt(1, 500, 1);
  Open<MenuPlay>();
  ASSERT_TRUE(world->Tap("Popups/MenuPlay/Panel/PlayBtn"));
  ASSERT_TRUE(SceneBecomes("game"));
  EXPECT_EQ(world->EventParam("LEVELPLAY_BTN_CLICKED", "LEVEL_INDEX"), "1");
  // The level set-up takes the life, not the popup.
  EXPECT_EQ(ServerDataExtension::GetCurrentLives(), 1);
}

TEST_F(LevelStart, PlayWithoutLivesOpensTheLifeShop) {
  StartAt(3, 500, 0);
  Open<MenuPlay>();
  ASSERT_TRUE(world->Tap("Popups/MenuPlay/Panel/PlayBtn"));
  ASSERT_TRUE(world->RunUntil([&] { return world->WindowShown("LifeShop"); }, 120));
  EXPECT_FALSE(world->IsOpen("MenuPlay"));
  world->RunSeconds(1);
  EXPECT_EQ(world->Scene(), "neutral");
}

TEST_F(LevelStart, UnlimitedLivesStartWithNoLifeLeft) {
  StartAt(3, 500, 0);
  ServerDataExtension::AddInfinite(ServerDataExtension::PowerUpType::Life, 600);
  ASSERT_TRUE(ServerDataExtension::IsInfinite(ServerDataExtension::PowerUpType::Life));
  Open<MenuPlay>();
  ASSERT_TRUE(world->Tap("Popups/MenuPlay/Panel/PlayBtn"));
  ASSERT_TRUE(SceneBecomes("game"));
  EXPECT_FALSE(world->IsOpen("LifeShop"));
}

TEST_F(LevelStart, CloseAndBackStartNothing) {
  StartAt(2);
  Open<MenuPlay>();
  ASSERT_TRUE(world->Tap("Popups/MenuPlay/Panel/CloseBtn"));
  world->RunSeconds(1);
  EXPECT_FALSE(world->IsOpen("MenuPlay"));
  Open<MenuPlay>();
  PressBack();
  world->RunSeconds(1);
  EXPECT_FALSE(world->IsOpen("MenuPlay"));
  EXPECT_EQ(world->Scene(), "neutral");
}

TEST_F(LevelStart, PastTheLastLevelPlayOpensMenuOver) {
  StartAt(1);
  ServerDataExtension::SetLevelIndex(1000);
  auto* popup = Open<MenuPlay>();
  EXPECT_EQ(popup->PotBallText->text, "Pot 0 Ball");
  ASSERT_TRUE(world->Tap("Popups/MenuPlay/Panel/PlayBtn"));
  ASSERT_TRUE(world->RunUntil([&] { return world->IsOpen("MenuOver"); }, 120));
  world->RunSeconds(1);
  EXPECT_EQ(world->Scene(), "neutral");
}

}  // namespace
