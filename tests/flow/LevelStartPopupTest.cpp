// The level start popup: its texts, Play with lives, without lives (the life shop) and with
// unlimited lives, the close button, and the all-levels-done guard.
#include "PopupFixture.h"
#include "engine/render/BallRenderer.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "src/levelgame/flow/Kelvra_PlayingHandler.h"
#include "src/levelgame/table/Kelvra_PositionHandle.h"
#include "src/playerdata/ServerDataExtension.h"
#include "src/ui/MenuPlay.h"

namespace {

using flowtest::PopupFixture;
using Tobrel::Scripts::CommonUI::Popups::MenuPlay;

// Tests the level start popup in two ways: its static text helpers on their own, and the opened
// window driven by taps on its buttons. StartAt sets the level, then coins and lives, and Open
// returns the window once it is up. What a tap led to is read from the scene name, the open
// windows and the player data. Where nothing should start, the test runs on for a second and then
// expects to be in the neutral scene still.
TEST(MenuPlayText, PotBallLabel) {
  struct Case {
    int count;
    const char* text;
  } cases[] = {{0, "Pot 0 Ball"}, {1, "Pot 1 Ball"}, {2, "Pot 2 Balls"}, {12, "Pot 12 Balls"}};
  // Zero takes the singular just as one does; the plural begins at two.
  for (const Case& c : cases) EXPECT_EQ(MenuPlay::PotBallLabel(c.count), c.text);
}

TEST(MenuPlayText, IconOfTexture) {
  // The whole number after the prefix is carried over, so two digits work as well as one.
  EXPECT_EQ(MenuPlay::IconOfTexture("Ball3"), "BallIcon3");
  EXPECT_EQ(MenuPlay::IconOfTexture("Ball12"), "BallIcon12");
  EXPECT_EQ(MenuPlay::IconOfTexture("Cue"), "");
}

class LevelStart : public PopupFixture {};

TEST_F(LevelStart, NamesTheLevelAndCountsOnlyTargetBalls) {
  StartAt(8);  // two target balls and an obstacle ball
  auto* popup = Open<MenuPlay>();
  ASSERT_NE(popup, nullptr);
  EXPECT_EQ(popup->HeaderTxt->text, "Level 8");
  // Three balls lie on the table, but the obstacle is not one to pot, so the label says 2.
  EXPECT_EQ(popup->PotBallText->text, "Pot 2 Balls");
  EXPECT_EQ(popup->MenuInfoTxt->text, "Clear the all balls :");
  EXPECT_EQ(popup->PlayBtnTxt->text, "Play");
}

// The popup's ball picture is the level's first target ball as the table shows it: striped or
// solid first sets, an obstacle level, and the same picture when the popup opens again.
TEST_F(LevelStart, TheBallPictureIsTheFirstTargetBall) {
  for (int level : {1, 4, 8}) {
    SCOPED_TRACE(level);
    // SetUp has already run once for this test, and each pass needs a new session. The old world
    // goes first, because its teardown must not come after the new one has been set up.
    world.reset();
    SetUp();
    StartAt(level);
    auto* popup = Open<MenuPlay>();
    ASSERT_TRUE(popup && popup->BallIcon && popup->BallIcon->sprite);
    // Copied into a string, because the window showing this sprite is closed before the name is
    // compared.
    const std::string shown = popup->BallIcon->sprite->name;
    ASSERT_TRUE(world->Tap("Popups/MenuPlay/Panel/CloseBtn"));
    world->RunSeconds(1);
    popup = Open<MenuPlay>();
    ASSERT_TRUE(popup && popup->BallIcon->sprite);
    EXPECT_EQ(popup->BallIcon->sprite->name, shown);
    ASSERT_TRUE(world->Tap("Popups/MenuPlay/Panel/PlayBtn"));
    ASSERT_TRUE(SceneBecomes("game"));
    Kelvra_PlayingHandler* playing = nullptr;
    // The lambda also assigns playing, so once the wait succeeds the pointer is set and the list
    // has at least one ball for the loop below.
    ASSERT_TRUE(world->RunUntil(
        [&] { return (playing = Kelvra_PlayingHandler::Instance()) && !playing->RemainingBalls.empty(); }, 240));
    // The first target ball built: the lowest "Ball_N" among the targets.
    engine::GameObject* first = nullptr;
    for (auto& ball : playing->RemainingBalls) {
      engine::GameObject& go = ball->gameObject();
      // "Ball_12" without its first five characters is "12". Comparing as numbers matters: as
      // text, Ball_10 would come before Ball_2.
      auto number = [](const engine::GameObject& g) { return std::stoi(g.name().substr(5)); };
      if (!first || number(go) < number(*first)) first = &go;
    }
    // Table and popup use different pictures, so the texture name is translated first: a ball with
    // Ball3 must have been announced with BallIcon3.
    auto* renderer = first->GetComponent<engine::BallRenderer>();
    ASSERT_TRUE(renderer && renderer->GetTexture("_MainTex"));
    EXPECT_EQ(MenuPlay::IconOfTexture(renderer->GetTexture("_MainTex")->name), shown);
  }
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
  // Runs on after the shop has appeared, so a scene change that came late would be caught by the
  // check on the scene.
  world->RunSeconds(1);
  EXPECT_EQ(world->Scene(), "neutral");
}

// Starts from the same level, coins and zero lives as the life shop test above. The unlimited
// entry is the one difference, so it alone accounts for the level starting.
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
  // Each way out gets its own second and its own check; the scene check at the end covers both.
  EXPECT_FALSE(world->IsOpen("MenuPlay"));
  Open<MenuPlay>();
  PressBack();
  world->RunSeconds(1);
  EXPECT_FALSE(world->IsOpen("MenuPlay"));
  EXPECT_EQ(world->Scene(), "neutral");
}

TEST_F(LevelStart, PastTheLastLevelPlayOpensMenuOver) {
  StartAt(1);
  // Set after StartAt, so the popup itself meets an index that lies past the last level.
  ServerDataExtension::SetLevelIndex(1000);
  auto* popup = Open<MenuPlay>();
  // There is no level to count balls in, so the label shows zero and the popup still opens without
  // failing.
  EXPECT_EQ(popup->PotBallText->text, "Pot 0 Ball");
  ASSERT_TRUE(world->Tap("Popups/MenuPlay/Panel/PlayBtn"));
  ASSERT_TRUE(world->RunUntil([&] { return world->IsOpen("MenuOver"); }, 120));
  world->RunSeconds(1);
  EXPECT_EQ(world->Scene(), "neutral");
}

}  // namespace
