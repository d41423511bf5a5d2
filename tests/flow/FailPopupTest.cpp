// The out-of-shots and fail popups: keep playing and home with the lives and coins they cost,
// the store when the coins do not reach, the lives slot (full, above the maximum, unlimited, the
// life shop), and a lost level with unlimited lives that gives no life away.
#include "PopupFixture.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "src/common/InputController.h"
#include "src/levelgame/flow/Kelvra_GameHandler.h"
#include "src/levelgame/flow/Kelvra_LevelHandler.h"
#include "src/levelgame/flow/Kelvra_UIHandler.h"
#include "src/levelgame/flow/LevelFlowHooks.h"
#include "src/playerdata/ServerDataExtension.h"
#include "src/services/FirebaseData.h"
#include "src/ui/EndGame.h"
#include "src/ui/MenuFail.h"
#include "src/ui/SlotHandle.h"

namespace {

using Tobrel::Scripts::CommonUI::Popups::MenuFail;

int Lives() { return ServerDataExtension::GetCurrentLives(); }
int Coins() { return ServerDataExtension::GetTotalCoins(); }
void Unlimited() { ServerDataExtension::AddInfinite(ServerDataExtension::PowerUpType::Life, 3600); }

// A test calls InLevel, then OpenFail, acts by tapping paths, and waits for the popup to close or
// the scene to change before it reads lives and coins. The helpers that use ASSERT_ return void
// because the macro leaves its function with a plain return.
class FailPopup : public flowtest::PopupFixture {
 protected:
  // The order matters: StartGameAt rebuilds the record, so unlimited lives are added after it, and
  // they must be in place before the level is entered, because entering takes a life.
  void InLevel(int level, int coins, int lives, bool unlimited = false) {
    world->StartGameAt(level, coins, lives);
    if (unlimited) Unlimited();
    EnterLevel();
  }
  // The real level scene: ready once its set-up is over and input is back on.
  void EnterLevel() {
    world->Load("game");
    // Load already waits for this state but returns nothing. Waiting again here makes a level that
    // never gets ready fail the test.
    ASSERT_TRUE(world->RunUntil(
        [] {
          auto* level = Kelvra_LevelHandler::HasInstance() ? Kelvra_LevelHandler::Instance() : nullptr;
          auto* game = Kelvra_GameHandler::Instance();
          return level && level->is_game_configure && InputController::CanInput && game && game->isLivesDeduct;
        },
        1200));
    world->RunSeconds(0.2f);
  }
  // The turn flow's failure: the level's life comes back, then the fail popup opens.
  void OpenFail() {
    auto* ui = Kelvra_UIHandler::HasInstance() ? Kelvra_UIHandler::Instance() : nullptr;
    ASSERT_NE(ui, nullptr);
    ui->OnPlayerFail();
    // IsOpen is already true while a popup is still opening, so the opening is run to its end
    // first and the tap that follows is not lost.
    world->FinishOpening();
    ASSERT_TRUE(world->IsOpen("MenuFail"));
  }
  bool Closed(const char* name) {
    // Waits for IsGone, not for IsOpen to turn false: a closing popup is no longer open but is
    // still on the stack, and its callbacks may not have charged anything yet.
    return world->RunUntil([&] { return world->IsGone(name); }, 120);
  }
  SlotHandle& slot() { return *SlotHandle::Instance(); }
  bool LivesSlotShown() { return slot().LivesContent->activeSelf(); }
  // Read once when the fixture is constructed, before SetUp and the test body. A price changed
  // inside a test would not show here.
  const int cost = FirebaseData::ExtraShotCost();
};

TEST_F(FailPopup, KeepPlayingCostsALifeAndTheCoins) {
  InLevel(7, 500, 3);
  OpenFail();
  EXPECT_TRUE(LivesSlotShown());
  // Starting with 3 lives, entry takes one (2) and the loss gives it back (3), so the slot shows 3
  // here. Keeping on playing then takes one, which leaves 2 below.
  EXPECT_EQ(slot().LivesCountText->text, "3");
  ASSERT_TRUE(world->Tap("Popups/MenuFail/Panel/KeepPlayBtn"));
  ASSERT_TRUE(Closed("MenuFail"));
  EXPECT_EQ(Lives(), 2);
  EXPECT_EQ(Coins(), 500 - cost);
  EXPECT_EQ(world->EventParam("ON_GAME_REVIVE", "LEVEL_INDEX"), "07");
  EXPECT_FALSE(LivesSlotShown());
  EXPECT_EQ(world->Scene(), "game");
}

TEST_F(FailPopup, KeepPlayingWithUnlimitedLivesChargesOnlyCoins) {
  InLevel(7, 500, 3, true);
  OpenFail();
  ASSERT_TRUE(world->Tap("Popups/MenuFail/Panel/KeepPlayBtn"));
  ASSERT_TRUE(Closed("MenuFail"));
  EXPECT_EQ(Lives(), 3);
  EXPECT_EQ(Coins(), 500 - cost);
}

TEST_F(FailPopup, TooFewCoinsLeadToTheStoreAndBack) {
  // One coin short, the closest amount that must still be refused. The way to the store takes no
  // life either, so the count stays at 3.
  InLevel(7, cost - 1, 3);
  OpenFail();
  ASSERT_TRUE(world->Tap("Popups/MenuFail/Panel/KeepPlayBtn"));
  ASSERT_TRUE(world->RunUntil([&] { return world->WindowShown("Store"); }, 120));
  EXPECT_FALSE(LivesSlotShown());
  EXPECT_EQ(world->EventParam("OPEN_PURCHASE_STORE", "PLACEMENT"), "END_GAME_EXTRA_SHOTS");
  EXPECT_EQ(Lives(), 3);
  world->FinishOpening();
  ASSERT_TRUE(world->CloseWindow("Store"));
  ASSERT_TRUE(world->RunUntil([&] { return world->IsOpen("MenuFail"); }, 120));
}

TEST_F(FailPopup, HomeCostsALifeAndGoesToTheMap) {
  InLevel(7, 500, 3);
  OpenFail();
  ASSERT_TRUE(world->Tap("Popups/MenuFail/Panel/HomeBtn"));
  // A second tap while it closes takes nothing more.
  world->Tap("Popups/MenuFail/Panel/HomeBtn");
  ASSERT_TRUE(SceneBecomes("map"));
  EXPECT_EQ(Lives(), 2);
  EXPECT_EQ(Coins(), 500);
  EXPECT_EQ(world->EventParam("ON_LEVEL_FAILED", "LEVEL_INDEX"), "07");
  // The count catches a second charge that the lives alone might hide: two home taps must still
  // report one lost level.
  EXPECT_EQ(world->CountEvents("ON_LEVEL_FAILED_07"), 1);
  EXPECT_EQ(world->EventParam("ON_LEVEL_FAILED_07", "LEVEL_INDEX"), "07");
}

TEST_F(FailPopup, TheBackKeyActsLikeHome) {
  InLevel(3, 500, 4);
  OpenFail();
  PressBack();
  ASSERT_TRUE(SceneBecomes("map"));
  EXPECT_EQ(Lives(), 3);
}

TEST_F(FailPopup, LivesSlotStates) {
  struct Case {
    const char* name;
    int lives;
    bool unlimited;
    // What the slot must show, and whether pressing it opens the life shop. The lives are those at
    // the start of the level and are the same again at the loss: 5 drops to 4 on entry and returns
    // to 5, so it reads as full.
    bool plus, infinite, opensShop;
  } cases[] = {
      {"below the maximum", 2, false, true, false, true},
      {"full", 5, false, false, false, false},
      {"above the maximum counts as full", 7, false, false, false, false},
      {"unlimited", 2, true, false, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The old world must be gone before the new one is built. Assigning straight over it would
    // construct the new session first, and the old destructor would then wipe the statics, clock
    // and platform services just set up.
    world.reset();
    world = std::make_unique<flowtest::FlowWorld>();
    InLevel(4, 500, c.lives, c.unlimited);
    OpenFail();
    EXPECT_EQ(slot().LifePlusIcon->activeSelf(), c.plus);
    EXPECT_EQ(slot().LifeInfiniteIcon->activeSelf(), c.infinite);
    if (!c.plus && !c.infinite) {
      EXPECT_EQ(slot().LivesTimerText->text, "FULL");
    }
    slot().LifeBtn->Press();
    world->FinishOpening();
    EXPECT_EQ(world->WindowShown("LifeShop"), c.opensShop);
    if (c.opensShop) {
      EXPECT_FALSE(LivesSlotShown());
    }
  }
}

// The level's life, the life given back at the loss and the life the home button takes: one
// life per lost level, none with unlimited lives.
TEST_F(FailPopup, ALostLevelCostsOneLifeAndNoneWhenUnlimited) {
  for (bool unlimited : {false, true}) {
    SCOPED_TRACE(unlimited);
    world.reset();
    world = std::make_unique<flowtest::FlowWorld>();
    InLevel(5, 500, 3, unlimited);
    auto* game = Kelvra_GameHandler::Instance();
    ASSERT_NE(game, nullptr);
    world->RunSeconds(0.7f);
    // With limited lives the count runs 3, 2 in the level, 3 after the loss and 2 after home. With
    // unlimited lives it stays at 3 throughout.
    EXPECT_EQ(Lives(), unlimited ? 3 : 2);
    OpenFail();
    EXPECT_EQ(Lives(), 3);
    ASSERT_TRUE(world->Tap("Popups/MenuFail/Panel/HomeBtn"));
    ASSERT_TRUE(SceneBecomes("map"));
    EXPECT_EQ(Lives(), unlimited ? 3 : 2);
  }
}

TEST_F(FailPopup, ExtraShotsForExactlyTheCost) {
  // Exactly the price is enough and leaves 0 coins. Together with the test below, which starts one
  // coin short, this pins the comparison from both sides.
  InLevel(6, cost, 3);
  ASSERT_TRUE(LevelFlowHooks::ShowEndGame());
  world->FinishOpening();
  auto* popup = menu().GetPopupOpened<Tobrel::Scripts::CommonUI::Popups::EndGame>();
  ASSERT_NE(popup, nullptr);
  // The label is built from the same configured count the popup reads, so the test holds for
  // whatever number is set.
  EXPECT_EQ(popup->ShotCountText->text, "+" + std::to_string(FirebaseData::ExtraShotCountCoin()) + " Shots");
  ASSERT_TRUE(world->Tap("Popups/EndGame/Panel/ExtraShotButton"));
  ASSERT_TRUE(Closed("EndGame"));
  EXPECT_EQ(Coins(), 0);
  EXPECT_EQ(world->EventParam("ON_GAME_REVIVE", "LEVEL_INDEX"), "06");
}

TEST_F(FailPopup, ExtraShotsWithTooFewCoinsOpenTheStore) {
  InLevel(6, cost - 1, 3);
  ASSERT_TRUE(LevelFlowHooks::ShowEndGame());
  world->FinishOpening();
  ASSERT_TRUE(world->Tap("Popups/EndGame/Panel/ExtraShotButton"));
  ASSERT_TRUE(world->RunUntil([&] { return world->WindowShown("Store"); }, 120));
  EXPECT_EQ(Coins(), cost - 1);
}

}  // namespace
