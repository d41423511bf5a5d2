// Every new window reached from where the shipped game opens it: on the map the gear, the coin
// "+", the message button, the lives button at 0 lives and the back key; in a level a loss (the
// extra-shots offer, whose reward adds its shots once) and the back key (the settings, then the
// level-quit question).
#include <gtest/gtest.h>

#include "FlowWorld.h"
#include "ScriptedServices.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiQuery.h"
#include "src/common/InputController.h"
#include "src/levelgame/flow/Kelvra_LevelHandler.h"
#include "src/levelgame/flow/Kelvra_UIHandler.h"
#include "src/levelgame/table/Kelvra_PowerHandle.h"
#include "src/playerdata/ServerDataExtension.h"
#include "src/services/FirebaseConfig.h"
#include "src/services/FirebaseData.h"
#include "src/startup/GameLaunchHandle.h"
#include "src/ui/ExtraTurnOffer.h"
#include "src/ui/MenuManager.h"

namespace {

using flowtest::FlowWorld;
namespace P = Tobrel::Scripts::CommonUI::Popups;

// Plays the game from the outside, with taps on object paths and key presses, and checks which
// window opens and what closing it leaves behind. ToMap brings a world to a quiet map, and the
// LevelWindows fixture does the same for a level. Closes shuts a window by its CloseBtn and tells
// whether it went. Windows open and close over several frames, so each step waits for a state
// before the next tap. PressBack holds the key for one frame and then releases it, so that each
// call is a press of its own.
void PressBack(FlowWorld& world) {
  world.host().Key(engine::Key::Escape, true);
  world.host().RunFrames(1);
  world.host().Key(engine::Key::Escape, false);
  world.host().RunFrames(2);
}

// The map after its start-up sequence, with the level start popup it opened closed again.
void ToMap(FlowWorld& world, int lives, int coins) {
  // StartGameAt takes coins before lives, the reverse of this helper's own order. Both are int, so
  // a swap would still compile.
  world.StartGameAt(3, coins, lives);
  // Set before the load, so that it already holds when the map scene starts.
  FirebaseConfig::Instance()->IsGameLaunch = true;
  world.Load("map");
  ASSERT_TRUE(world.RunUntil([&] { return world.IsOpen("MenuPlay"); }, 600));
  world.FinishOpening();
  world.RunSeconds(0.3f);
  ASSERT_TRUE(world.Tap("Popups/MenuPlay/Panel/CloseBtn"));
  ASSERT_TRUE(world.RunUntil([&] { return world.IsGone("MenuPlay"); }, 120));
  world.RunSeconds(1.2f);
}

bool Closes(FlowWorld& world, const char* name) {
  world.FinishOpening();
  world.RunSeconds(0.8f);  // the store brings its packs in with input off
  // A tap that does not land counts as a window that did not close.
  if (!world.Tap(std::string("Popups/") + name + "/Panel/CloseBtn")) return false;
  bool gone = world.RunUntil([&] { return world.IsGone(name); }, 120);
  // This wait runs whether or not the window went, so a caller in a loop begins its next case from
  // a settled screen.
  world.RunSeconds(1.1f);
  return gone;
}

TEST(WindowScenario, EveryMapEntryOpensItsWindow) {
  struct Case {
    const char* name;
    const char* tap;  // empty: the back key
    const char* opens;
  } cases[] = {{"the gear", "Dashboard/TopBar/SettingBtn", "Setting"},
               {"the coin plus", "Dashboard/TopBar/CoinBtn", "Store"},
               {"the message button", "Dashboard/TopBar/MessageBtn", "MessagePopup"},
               {"the back key", "", "ExitGame"}};
  FlowWorld world;
  ToMap(world, 5, 500);
  // The cases share one world, so a window that stays open would also spoil the cases after it.
  // That is why each case ends with Closes.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Reads the first character of the path: an empty string has only its terminator, so the case
    // goes to the back key.
    if (*c.tap) {
      ASSERT_TRUE(world.Tap(c.tap));
    } else {
      PressBack(world);
    }
    ASSERT_TRUE(world.RunUntil([&] { return world.IsOpen(c.opens); }, 60));
    if (std::string(c.opens) == "MessagePopup") {
      EXPECT_EQ(engine::FindByPath("Popups/MessagePopup/Panel/Body")->GetComponent<engine::Text>()->text,
                "No new messages.");
    }
    EXPECT_TRUE(Closes(world, c.opens));
  }
  EXPECT_EQ(world.Scene(), "map");
}

TEST(WindowScenario, NoLivesOnTheMapLeadToTheLifeShopAndTooFewCoinsToTheStore) {
  FlowWorld world;
  // No lives sends the lives button to the shop, and 10 coins are too few for the purchase, which
  // leads on to the store.
  ToMap(world, 0, 10);
  ASSERT_TRUE(world.Tap("Dashboard/TopBar/LifeBtn"));
  ASSERT_TRUE(world.RunUntil([&] { return world.IsOpen("LifeShop"); }, 60));
  world.FinishOpening();
  ASSERT_TRUE(world.Tap("Popups/LifeShop/Panel/BuyLifeBtn"));
  ASSERT_TRUE(world.RunUntil([&] { return world.IsOpen("Store"); }, 60));
  // The store reports the dashboard placement here too, although the life shop opened it.
  EXPECT_EQ(world.EventParam("OPEN_PURCHASE_STORE", "PLACEMENT"), "DASHBOARD_BTN");
  EXPECT_TRUE(Closes(world, "Store"));
  EXPECT_TRUE(world.IsOpen("LifeShop"));  // back under the store
  EXPECT_TRUE(Closes(world, "LifeShop"));
  // Still the 10 coins from the start: the refused purchase took nothing.
  EXPECT_EQ(ServerDataExtension::GetTotalCoins(), 10);
}

TEST(WindowScenario, TheLaunchGearOpensTheSettingsWithAccountDeletion) {
  FlowWorld world;
  GameLaunchHandle::AutoEnter = false;
  world.Load("launch");
  ASSERT_TRUE(world.RunUntil(
      [] {
        auto* launch = GameLaunchHandle::Instance();
        // The checks run from left to right, so a missing instance or button ends the test before
        // it is used. Input comes last, since the tap below needs it.
        return launch && launch->UserControlBtn && launch->UserControlBtn->activeInHierarchy() &&
               InputController::CanInput;
      },
      1200));
  EXPECT_TRUE(world.Exists("LaunchCanvas/UserControlBtn/PrivacyBtn"));  // the shipped documents
  ASSERT_TRUE(world.Tap("LaunchCanvas/SettingBtn"));
  ASSERT_TRUE(world.RunUntil([&] { return world.IsOpen("Setting"); }, 60));
  EXPECT_TRUE(world.Exists("Popups/Setting/Panel/DeleteBtn"));
  // The same window has other buttons by scene: account deletion here, and ExitGameBtn when it is
  // opened in a level.
  EXPECT_FALSE(world.Exists("Popups/Setting/Panel/ExitGameBtn"));
  EXPECT_TRUE(Closes(world, "Setting"));
}

TEST(WindowScenario, TheDeveloperStartMenuOpensTheSettingsAndTheMap) {
  FlowWorld world;
  world.Load("main");
  world.RunSeconds(0.6f);
  ASSERT_TRUE(world.Tap("Canvas/SettingsBtn"));
  ASSERT_TRUE(world.RunUntil([&] { return world.IsOpen("Setting"); }, 60));
  EXPECT_EQ(world.CountEvents("SETTING_CLICKED"), 1);
  EXPECT_TRUE(Closes(world, "Setting"));
  ASSERT_TRUE(world.Tap("Canvas/StartBtn"));
  EXPECT_TRUE(world.RunUntil([&] { return world.Scene() == "map"; }, 300));
}

class LevelWindows : public ::testing::Test {
 protected:
  void SetUp() override {
    world.StartGameAt(1, 500, 5);
    world.Load("game");
    // Ready means a configured level, an open power handle, input switched on and no popup left in
    // the menu. A popup still open here could be mistaken for the one a test waits for.
    ASSERT_TRUE(world.RunUntil(
        [&] {
          auto* level = Kelvra_LevelHandler::HasInstance() ? Kelvra_LevelHandler::Instance() : nullptr;
          auto* power = Kelvra_PowerHandle::Instance();
          return level && level->is_game_configure && power && power->IsOpen && InputController::CanInput &&
                 Tobrel::Scripts::CommonUI::MenuManager::Count() == 0;
        },
        1200));
    world.host().RunFrames(30);
  }
  FlowWorld world;
};

TEST_F(LevelWindows, ALossOffersExtraShotsAndTheRewardAddsThemOnce) {
  flowtest::ScriptedAdverts ads;
  Kelvra_UIHandler* level = Kelvra_UIHandler::Instance();
  // Starting from zero, the counter after the reward must equal the extra-shot count exactly.
  level->MoveCounter = 0;
  level->OnPlayerLose();
  ASSERT_TRUE(world.RunUntil([&] { return world.IsOpen("ExtraTurnOffer"); }, 60));
  world.FinishOpening();
  // The advert becomes ready only once the offer is open, so the watch button has to notice the
  // change.
  ads.rewardedReady = true;
  ASSERT_TRUE(world.Tap("Popups/ExtraTurnOffer/Panel/WatchAD/WatchADButton"));
  ASSERT_TRUE(ads.IsShowing());
  ads.FinishAdvert(true, true);  // the reward comes while the advert still shows
  EXPECT_EQ(level->MoveCounter, static_cast<float>(FirebaseData::ExtraShotCountAd()));
  ASSERT_TRUE(world.RunUntil([&] { return world.IsGone("ExtraTurnOffer"); }, 60));
  world.RunSeconds(11);  // neither the countdown nor a second reward comes back
  // With a reward of n shots, a second one would show here as 2n.
  EXPECT_EQ(level->MoveCounter, static_cast<float>(FirebaseData::ExtraShotCountAd()));
  EXPECT_FALSE(world.IsOpen("EndGame"));
  EXPECT_EQ(world.Scene(), "game");
}

TEST_F(LevelWindows, TheBackKeyOpensTheSettingsWhoseLeaveButtonAsksBeforeTheMap) {
  PressBack(world);
  ASSERT_TRUE(world.RunUntil([&] { return world.IsOpen("Setting"); }, 60));
  // The back key in a level logs its own event name, not the SETTING_CLICKED of the start menu.
  EXPECT_EQ(world.CountEvents("on_settings_btn"), 1);
  world.FinishOpening();
  ASSERT_TRUE(world.Tap("Popups/Setting/Panel/ExitGameBtn"));
  // The leave button only asks; the scene changes after the yes below.
  ASSERT_TRUE(world.RunUntil([&] { return world.IsOpen("Confirmation"); }, 120));
  world.FinishOpening();
  ASSERT_TRUE(world.Tap("Popups/Confirmation/Panel/YesBtn"));
  EXPECT_TRUE(world.RunUntil([&] { return world.Scene() == "map"; }, 300));
}

}  // namespace
