// The dashboard: the start-up sequence's timing on the first and later map entries, the
// tournament introduction when a tournament exists, never two level start popups, the lives and
// coin widgets, the advert-revival allowance per map visit, and the save on focus loss.
#include "PopupFixture.h"
#include "engine/storage/SettingsStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "src/common/InputController.h"
#include "src/levelgame/flow/LevelLibrary.h"
#include "src/playerdata/ServerDataExtension.h"
#include "src/playerdata/UserScoreHandle.h"
#include "src/services/FirebaseConfig.h"
#include "src/services/FirebaseData.h"
#include "src/startup/ProcessConfig.h"
#include "src/ui/DashboardAutoOpen.h"
#include "src/ui/DashboardScoreHandle.h"
#include "src/ui/TournamentHooks.h"

namespace {

using Tobrel::DashboardScoreHandle;
using Tobrel::Scripts::CommonUI::DashboardAutoOpen;

class Dashboard : public flowtest::PopupFixture {
 protected:
  // Opens the map at `level`; returns the seconds from the map's first frame until `popup` opens.
  double EnterMap(int level, bool firstEntry, const char* popup = "MenuPlay", int lives = 5) {
    // The record and the launch flag are set before the scene loads, because the start-up sequence
    // picks its delay from them. Returns -1 if the popup has not opened within 600 frames.
    world->StartGameAt(level, 500, lives);
    FirebaseConfig::Instance()->IsGameLaunch = firstEntry;
    world->Load("map");
    const double start = engine::Time::realtimeSinceStartup();
    if (!world->RunUntil([&] { return world->IsOpen(popup); }, 600)) return -1;
    return engine::Time::realtimeSinceStartup() - start;
  }
  // Counts the stack entries by name, which shows a duplicate that IsOpen, a plain yes or no,
  // would hide. Empty entries are skipped.
  int OpenCount(const char* name) {
    int n = 0;
    for (auto& p : menu().popupStack)
      if (p && p->gameObject().name() == name) ++n;
    return n;
  }
  // Valid only once the map has loaded, as the instance is dereferenced without a check.
  DashboardScoreHandle& score() { return *DashboardScoreHandle::Instance(); }
};

TEST_F(Dashboard, FirstEntryOpensTheLevelStartAfterAboutZeroPointSixSeconds) {
  const double t = EnterMap(3, true);
  EXPECT_NEAR(t, 0.6, 0.05);
  // The first entry uses up the launch flag, so the next map entry takes the longer delay. Input
  // is still off at the moment the popup opens and comes back within the following 0.2 seconds.
  EXPECT_FALSE(FirebaseConfig::Instance()->IsGameLaunch);
  EXPECT_FALSE(InputController::CanInput);
  world->RunSeconds(0.2f);
  EXPECT_TRUE(InputController::CanInput);
}

TEST_F(Dashboard, LaterEntriesOpenItAfterAboutOnePointEightSeconds) {
  const double t = EnterMap(3, false);
  EXPECT_NEAR(t, 1.8, 0.05);
}

TEST_F(Dashboard, EveryLevelDoneOpensMenuOver) {
  // Levels count from 1, so one more than the library's size means that none is left to play: with
  // 50 levels the map is entered at 51.
  const int levels = static_cast<int>(LevelLibrary::Shared().Levels().size());
  // Offline, the unlocked tournament's step says so first.
  engine::SettingsStore::Current().SetInt(DashboardAutoOpen::kIntroKey, 1);
  EXPECT_LT(EnterMap(levels + 1, true, "MessagePopup"), 0.7);
  // The same notice is awaited as the popup MessagePopup and closed by its window name,
  // NoInternet. The sequence goes on to MenuOver only after it is closed.
  ASSERT_TRUE(world->CloseWindow("NoInternet"));
  ASSERT_TRUE(world->RunUntil([&] { return world->IsOpen("MenuOver"); }, 300));
  EXPECT_FALSE(world->IsOpen("MenuPlay"));
  // The Play button too.
  world->RunSeconds(0.5f);
  world->Tap("Popups/MenuOver/Panel/ContinueBtn");
  world->RunSeconds(1);
  ASSERT_TRUE(world->Tap("Dashboard/BottomBar/PlayBtn"));
  world->FinishOpening();
  EXPECT_TRUE(world->IsOpen("MenuOver"));
  EXPECT_FALSE(world->IsOpen("MenuPlay"));
}

TEST_F(Dashboard, APlayTapDuringTheWaitIsNeverStackedWithASecondPopup) {
  world->StartGameAt(4);
  FirebaseConfig::Instance()->IsGameLaunch = false;
  world->Load("map");
  // A later entry opens the popup at about 1.8 seconds, so 0.8 falls inside the wait. The tap's
  // result is left unchecked, since what counts is that one popup exists at 3.3 seconds, well
  // after the sequence should have opened its own.
  world->RunSeconds(0.8f);
  // The tournament button's start keeps the input off until the sequence has ended.
  EXPECT_FALSE(InputController::CanInput);
  world->Tap("Dashboard/BottomBar/PlayBtn");
  world->RunSeconds(2.5f);
  EXPECT_EQ(OpenCount("MenuPlay"), 1);
  EXPECT_FALSE(DashboardAutoOpen::instance()->IsRunning());
  EXPECT_EQ(OpenCount("MenuPlay"), 1);
}

TEST_F(Dashboard, TournamentIntroductionComesFirstWhenATournamentExists) {
  // The unlock level is read from the configuration, so the test follows a changed value.
  const int unlock = FirebaseData::Data().TournamentData.TournamentUnlockIndex;
  world->StartGameAt(unlock);
  FirebaseConfig::Instance()->IsGameLaunch = false;
  world->Load("map");
  ASSERT_TRUE(world->RunUntil([&] { return world->IsOpen("TournamentTutorial"); }, 120));
  world->FinishOpening();
  EXPECT_FALSE(world->IsOpen("MenuPlay"));
  ASSERT_TRUE(world->Tap("Popups/TournamentTutorial/Panel/ContinueBtn"));
  // Offline, the tournament's step says so; the level start follows once that is closed.
  ASSERT_TRUE(world->RunUntil([&] { return world->WindowShown("NoInternet"); }, 300));
  ASSERT_TRUE(world->CloseWindow("NoInternet"));
  ASSERT_TRUE(world->RunUntil([&] { return world->IsOpen("MenuPlay"); }, 300));
  EXPECT_TRUE(world->HasLog("TournamentAPI  == "));  // the tournament's own step ran
  // The stored key marks the introduction as seen, which keeps it from opening again on later
  // entries.
  EXPECT_EQ(engine::SettingsStore::Current().GetInt(DashboardAutoOpen::kIntroKey), 1);
}

TEST_F(Dashboard, BelowTheUnlockLevelTheTournamentShowsNoIntroduction) {
  const int unlock = FirebaseData::Data().TournamentData.TournamentUnlockIndex;
  // With the key at 0 the introduction still counts as unseen, so only the level, one below the
  // unlock, can be what holds it back.
  engine::SettingsStore::Current().SetInt(DashboardAutoOpen::kIntroKey, 0);
  world->StartGameAt(unlock - 1);
  world->Load("map");
  ASSERT_TRUE(world->RunUntil([&] { return world->IsOpen("MenuPlay"); }, 600));
  EXPECT_FALSE(world->IsOpen("TournamentTutorial"));
}

TEST_F(Dashboard, LivesButtonOpensTheShopOnlyBelowTheMaximum) {
  // The plus icon and the shop go together in each row: both appear at 2 lives, and neither at 5,
  // at 8 or with unlimited lives, even though that last row has a count of 0.
  struct Case {
    const char* name;
    int lives;
    bool unlimited;
    bool plus, infinite, opensShop;
  } cases[] = {
      {"below the maximum", 2, false, true, false, true},
      {"full", 5, false, false, false, false},
      {"above the maximum counts as full", 8, false, false, false, false},
      {"unlimited", 0, true, false, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The old world is destroyed before the next is built. Assigning straight from make_unique
    // would construct the new one while the old still lived, and both work on the same global
    // instances.
    world.reset();
    world = std::make_unique<flowtest::FlowWorld>();
    world->StartGameAt(2, 500, c.lives);
    if (c.unlimited) ServerDataExtension::AddInfinite(ServerDataExtension::PowerUpType::Life, 600);
    world->Load("map");
    // The popup opens slightly before input returns, so both are awaited; a tap made in between
    // could be lost.
    ASSERT_TRUE(world->RunUntil([&] { return world->IsOpen("MenuPlay") && InputController::CanInput; }, 600));
    ASSERT_TRUE(world->CloseWindow("MenuPlay"));
    EXPECT_EQ(score().LifePlusIcon->activeSelf(), c.plus);
    EXPECT_EQ(score().LifeInfiniteIcon->activeSelf(), c.infinite);
    ASSERT_TRUE(world->Tap("Dashboard/TopBar/LifeBtn"));
    world->FinishOpening();
    EXPECT_EQ(world->WindowShown("LifeShop"), c.opensShop);
    EXPECT_EQ(world->CountEvents("LIFE_BTN_CLICKED"), c.opensShop ? 1 : 0);
  }
}

TEST_F(Dashboard, CoinsCountUpToTheNewTotal) {
  world->StartGameAt(2, 500);
  world->Load("map");
  ASSERT_TRUE(world->RunUntil([&] { return world->IsOpen("MenuPlay") && InputController::CanInput; }, 600));
  ASSERT_TRUE(world->CloseWindow("MenuPlay"));
  EXPECT_EQ(score().CoinText->text, "500");
  UserScoreHandle::Instance()->AddCoins(250);
  // The label is sampled twice: after 0.6 seconds it must lie strictly between 500 and 750, which
  // rules out a jump to the total, and after 1.4 seconds it must have reached 750.
  world->RunSeconds(0.6f);
  const int partway = std::stoi(score().CoinText->text);
  EXPECT_GT(partway, 500);
  EXPECT_LT(partway, 750);
  world->RunSeconds(0.8f);
  EXPECT_EQ(score().CoinText->text, "750");
  ASSERT_TRUE(world->Tap("Dashboard/TopBar/CoinBtn"));
  world->FinishOpening();
  EXPECT_TRUE(world->WindowShown("Store"));
  EXPECT_EQ(world->EventParam("OPEN_PURCHASE_STORE", "PLACEMENT"), "DASHBOARD_BTN");
}

TEST_F(Dashboard, EveryMapVisitResetsTheAdvertRevivals) {
  world->StartGameAt(2);
  // A nonzero count is planted before the load, so the 0 read two frames later must come from the
  // map's own reset.
  FirebaseConfig::Instance()->ExtraShotsAdUseCount = 2;
  world->Load("map");
  world->host().RunFrames(2);
  EXPECT_EQ(FirebaseConfig::Instance()->ExtraShotsAdUseCount, 0);
}

TEST_F(Dashboard, LosingFocusSavesUnlessAPurchaseRuns) {
  world->StartGameAt(2, 500);
  world->Load("map");
  world->host().RunFrames(2);
  // The coins are changed directly in the record, with no save call, so 777 can reach the file
  // only through the loss of focus.
  world->Record()->CurrentData.TotalCoins = 777;
  world->engine().SetFocus(false);
  world->host().RunFrames(1);
  auto saved = world->SavedRecord();
  ASSERT_TRUE(saved);
  EXPECT_EQ(saved->CurrentData.TotalCoins, 777);

  world->engine().SetFocus(true);
  // Focus has to return first, or there would be no second loss to react to. With the purchase
  // flag set, 888 stays in memory and the file keeps the earlier 777.
  Tobrel::ProcessConfig::IsPurchasing = true;
  world->Record()->CurrentData.TotalCoins = 888;
  world->engine().SetFocus(false);
  world->host().RunFrames(1);
  EXPECT_EQ(world->SavedRecord()->CurrentData.TotalCoins, 777);
}

}  // namespace
