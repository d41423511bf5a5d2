// The offers of a level and the map: the extra-shots countdown (skip reveal, its end at 10 s of
// real time, frozen while an advert is asked for or shown), the life shop (price, full lives,
// advert lives, too few coins), the booster purchase (coins, advert, the store round trip) and
// the store window (its reveal, the remove-ads offer, a purchase's result popup).
#include <memory>

#include "PopupFixture.h"
#include "ScriptedServices.h"
#include "engine/core/Time.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "src/common/InputController.h"
#include "src/playerdata/PlayerRecords.h"
#include "src/playerdata/ServerDataExtension.h"
#include "src/playerdata/UserScoreHandle.h"
#include "src/services/FirebaseData.h"
#include "src/ui/BuyPower.h"
#include "src/ui/ExtraTurnOffer.h"
#include "src/ui/LifeShop.h"
#include "src/ui/NoInternet.h"
#include "src/ui/Store.h"

namespace {

namespace P = Tobrel::Scripts::CommonUI::Popups;
using Kind = ServerDataExtension::PowerUpType;
using StoreWindow = Veskato::Scripts::CommonUI::Popups::Store;

// Plays the offer and shop windows through their buttons and checks what each tap does to coins,
// lives, boosters, events and the windows on screen. Scripted adverts and purchases take the place
// of the services: a test sets or gives the answer itself, by AnswerLoad and FinishAdvert for
// adverts and by the next outcome for purchases. Windows open and close over several frames, so
// tests let an opening finish before they tap and wait with Gone after a close. Loops whose cases
// need their own balance or timing call Fresh, because coins, lives and open windows would
// otherwise carry over.
int Lives() { return ServerDataExtension::GetCurrentLives(); }
int Coins() { return ServerDataExtension::GetTotalCoins(); }

class Offers : public flowtest::PopupFixture {
 protected:
  // A new session (the old one is torn down first: its teardown resets the shared hooks).
  void Fresh() {
    world.reset();
    SetUp();
  }
  // Waits until the named window has gone completely and returns false if that takes more than the
  // given frames, so callers can also use it to limit how long a close may last.
  bool Gone(const char* name, int frames = 120) {
    return world->RunUntil([&] { return world->IsGone(name); }, frames);
  }
  // Uses EXPECT because a fatal assertion cannot stand in a function that returns a value. The
  // offer is handed back once its opening has run through.
  P::ExtraTurnOffer* OpenOffer() {
    EXPECT_TRUE(P::ExtraTurnOffer::Open());
    world->FinishOpening();
    return menu().GetPopupOpened<P::ExtraTurnOffer>();
  }
  bool SkipShown() { return world->Exists("Popups/ExtraTurnOffer/Panel/SkipButton"); }
  // The ring's fill is the visible countdown: it shrinks while time runs, and an unchanged value
  // means the countdown stands still.
  float Ring(P::ExtraTurnOffer* offer) { return offer->Loading->fillAmount(); }

  flowtest::ScriptedAdverts ads;
};

TEST_F(Offers, ExtraShotsSkipShowsAfter3sAndTheCountdownEndsAt10sOfRealTime) {
  // At a scale of 0 game time does not move at all, so this pass succeeds only if the countdown
  // follows the real clock.
  for (float scale : {1.0f, 0.25f, 0.0f}) {
    SCOPED_TRACE(scale);
    Fresh();
    StartAt(5);
    // Taken before the window opens, so the opening itself is part of the measured time. The
    // checks at 2.9 and 3.1 s, and at 9.9 and 10.5 s, leave room for the frames around each
    // moment.
    const double opened = engine::Time::realtimeSinceStartup();
    OpenOffer();
    engine::Time::SetTimeScale(scale);
    world->RunUntil([&] { return engine::Time::realtimeSinceStartup() - opened >= 2.9; }, 400);
    EXPECT_FALSE(SkipShown());
    world->RunUntil([&] { return engine::Time::realtimeSinceStartup() - opened >= 3.1; }, 400);
    EXPECT_TRUE(SkipShown());
    world->RunUntil([&] { return engine::Time::realtimeSinceStartup() - opened >= 9.9; }, 800);
    EXPECT_TRUE(world->IsOpen("ExtraTurnOffer"));
    EXPECT_FALSE(world->IsOpen("EndGame"));
    world->RunUntil([&] { return engine::Time::realtimeSinceStartup() - opened >= 10.5; }, 800);
    EXPECT_TRUE(world->IsOpen("EndGame"));
    EXPECT_TRUE(world->IsGone("ExtraTurnOffer"));
    // The time scale is shared by the whole program; left at 0 it would reach the next pass and
    // the tests that follow.
    engine::Time::SetTimeScale(1);
  }
}

TEST_F(Offers, ExtraShotsSkipOpensTheCoinOffer) {
  StartAt(5);
  OpenOffer();
  world->RunSeconds(3.2f);
  ASSERT_TRUE(world->Tap("Popups/ExtraTurnOffer/Panel/SkipButton"));
  ASSERT_TRUE(Gone("ExtraTurnOffer"));
  EXPECT_TRUE(world->IsOpen("EndGame"));
  world->RunSeconds(8);  // the countdown died with the offer: no second coin offer
  // 3.2 s and 8 s make 11.2 s, past the ten seconds at which a countdown still running would have
  // opened another window.
  EXPECT_EQ(menu().popupStack.size(), 1u);
}

TEST_F(Offers, ExtraShotsCountdownStandsStillWhileAnAdvertIsRequestedOrShown) {
  StartAt(5);
  P::ExtraTurnOffer* offer = OpenOffer();
  // No advert is ready, so this tap starts a request and leaves it unanswered until the test
  // answers it.
  ASSERT_TRUE(world->Tap("Popups/ExtraTurnOffer/Panel/WatchAD/WatchADButton"));
  ASSERT_TRUE(ads.IsLoading());
  EXPECT_EQ(world->EventParam("AD_NOT_AVAILABLE", "PLACEMENT"), "REWARDED_EXTRA_FREE_BOOSTER");
  const float frozen = Ring(offer);
  // Longer than the whole countdown: had it run on, the offer would have ended and EndGame would
  // be open.
  world->RunSeconds(12);
  EXPECT_FLOAT_EQ(Ring(offer), frozen);
  EXPECT_FALSE(world->IsOpen("EndGame"));

  ads.AnswerLoad(false);  // no advert: the message, the countdown still frozen
  world->FinishOpening();
  ASSERT_TRUE(world->IsOpen("NoInternet"));
  EXPECT_TRUE(InputController::CanInput);
  world->RunSeconds(2);
  EXPECT_FLOAT_EQ(Ring(offer), frozen);
  ASSERT_TRUE(world->Tap("Popups/NoInternet/Panel/ContinueBtn"));
  ASSERT_TRUE(Gone("NoInternet"));
  world->RunSeconds(1);
  EXPECT_LT(Ring(offer), frozen);  // resumed

  // An advert that shows: frozen until it closes without the reward, then the offer goes on.
  ads.rewardedReady = true;
  world->FinishOpening();
  ASSERT_TRUE(world->Tap("Popups/ExtraTurnOffer/Panel/WatchAD/WatchADButton"));
  ASSERT_TRUE(ads.IsShowing());
  const float during = Ring(offer);
  world->RunSeconds(12);
  EXPECT_FLOAT_EQ(Ring(offer), during);
  EXPECT_TRUE(world->IsOpen("ExtraTurnOffer"));
  EXPECT_FALSE(world->IsOpen("EndGame"));
  // False means the advert closed without its reward, so the offer stays and its remaining time
  // runs out into EndGame.
  ads.FinishAdvert(false);
  EXPECT_TRUE(world->RunUntil([&] { return world->IsOpen("EndGame"); }, 11 * 60));
}

TEST_F(Offers, LifeShopPriceAndPurchase) {
  FirebaseData::Data().ConstantData.LifeData.RefillLifeCost = 10;
  // The price is the number of missing lives times the cost of one: (5 - 3) x 10 = 20. Twenty
  // coins buy both lives and leave 0; nineteen buy nothing, not even one life, and lead to the
  // store. Seven lives are more than the maximum of 5, so nothing is for sale and the seven are
  // kept rather than cut down.
  struct Case {
    const char* name;
    int lives, coins;
    const char* price;
    int livesAfter, coinsAfter;
    bool store;
  } cases[] = {
      {"3 of 5, exactly enough coins", 3, 20, "Refill <sprite index=0> 20", 5, 0, false},
      {"3 of 5, one coin short", 3, 19, "Refill <sprite index=0> 20", 3, 19, true},
      {"above the maximum counts as full", 7, 100, "Full Life", 7, 100, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Fresh();
    // Set after Fresh and before the window opens, so the new session shows a price made from this
    // cost.
    FirebaseData::Data().ConstantData.LifeData.RefillLifeCost = 10;
    world->StartGameAt(4, c.coins, c.lives);
    world->Load("neutral");
    world->RunSeconds(0.5f);
    auto* shop = Open<P::LifeShop>();
    ASSERT_NE(shop, nullptr);
    EXPECT_EQ(shop->priceTxt->text, c.price);
    EXPECT_EQ(shop->headerTxt->text, "Refill Lifes!");
    if (c.lives < 5) {
      ASSERT_TRUE(world->Tap("Popups/LifeShop/Panel/BuyLifeBtn"));
    }
    EXPECT_EQ(Lives(), c.livesAfter);
    EXPECT_EQ(Coins(), c.coinsAfter);
    if (c.store) {
      // These events write level 4 with two digits.
      EXPECT_EQ(world->EventParam("NO_COINS_FOR_LIFE_PURCHASE", "LEVEL_INDEX"), "04");
      EXPECT_TRUE(world->RunUntil([&] { return world->IsOpen("Store"); }, 60));
      // Here the store takes over from the shop, so the checks on the shop closing by itself do
      // not apply.
      continue;
    }
    if (c.lives < 5) {
      EXPECT_EQ(world->EventParam("LIFE_PURCHASE", "LEVEL_INDEX"), "04");
    }
    // Full: closes half a second later, once.
    world->RunSeconds(0.15f);
    EXPECT_TRUE(world->IsOpen("LifeShop"));
    EXPECT_TRUE(Gone("LifeShop", 40));
    // The tap on the buy button makes one click and the shop's own close another, so a purchase
    // counts two. Already full, there is no tap and the close alone counts one.
    EXPECT_EQ(world->CountSounds("ButtonClick"), c.lives < 5 ? 2 : 1);
  }
}

TEST_F(Offers, LifeShopRefusesARefillPriceOfZeroOrLess) {
  // Two missing lives at -10 each would cost -20, and taking that from the balance would add
  // coins. With such a cost the shop shows no price, and the tap changes neither coins nor lives.
  for (int cost : {0, -10}) {
    SCOPED_TRACE(cost);
    Fresh();
    StartAt(4, 100, 3);
    FirebaseData::Data().ConstantData.LifeData.RefillLifeCost = cost;
    auto* shop = Open<P::LifeShop>();
    EXPECT_EQ(shop->priceTxt->text, "Full Life");
    ASSERT_TRUE(world->Tap("Popups/LifeShop/Panel/BuyLifeBtn"));
    EXPECT_EQ(Coins(), 100);
    EXPECT_EQ(Lives(), 3);
    EXPECT_TRUE(world->IsOpen("LifeShop"));
  }
}

TEST_F(Offers, LifeShopAdvertLivesUntilFull) {
  StartAt(4, 0, 3);
  int closes = 0;
  // Opened through the menu with a callback, so the test can count how often the shop reports its
  // close.
  menu().ShowPopup<P::LifeShop>({}, [&](P::EPopupResult) { ++closes; });
  world->FinishOpening();
  for (int expected : {4, 5}) {
    if (expected == 5) world->RunSeconds(0.6f);  // the button takes a new tap after its cool-down
    ads.rewardedReady = true;
    ASSERT_TRUE(world->Tap("Popups/LifeShop/Panel/RewardAdBtn"));
    ASSERT_TRUE(ads.IsShowing());
    ads.FinishAdvert(true);
    EXPECT_EQ(Lives(), expected);
    // The event carries the number of lives after the reward, not before it.
    EXPECT_EQ(world->EventParam("ON_COLLECT_FREE_LIFE", "LIFE_COUNT"), std::to_string(expected));
    world->RunSeconds(0.2f);
  }
  EXPECT_EQ(ads.shownPlacements, (std::vector<std::string>{"REWARDED_EXTRA_FREE_LIVES", "REWARDED_EXTRA_FREE_LIVES"}));
  EXPECT_TRUE(world->IsOpen("LifeShop"));
  EXPECT_TRUE(Gone("LifeShop", 30));
  // Runs well past the close, so a second close report would still be counted.
  world->RunSeconds(1.5f);
  EXPECT_EQ(closes, 1);
}

TEST_F(Offers, LifeShopWithoutAnAdvertShowsTheMessageAndComesBack) {
  StartAt(4, 0, 3);
  Open<P::LifeShop>();
  ASSERT_TRUE(world->Tap("Popups/LifeShop/Panel/RewardAdBtn"));
  ads.AnswerLoad(false);
  ASSERT_TRUE(world->RunUntil([&] { return world->IsOpen("NoInternet"); }, 60));
  world->FinishOpening();
  EXPECT_EQ(menu().GetPopupOpened<P::NoInternet>()->HeaderTxt->text, "No Internet");  // offline
  ASSERT_TRUE(world->Tap("Popups/NoInternet/Panel/ContinueBtn"));
  EXPECT_TRUE(world->RunUntil([&] { return world->IsOpen("LifeShop"); }, 60));
}

// Counts how often the popup runs the action it was given. The action keeps a pointer to this
// object, so the object has to stay in place for as long as the popup may call it.
struct BoosterUse {
  int uses = 0;
  std::function<void()> Action() {
    return [this] { ++uses; };
  }
};

TEST_F(Offers, BoosterForExactlyItsPriceIsUsedAtOnce) {
  StartAt(8, 50);
  BoosterUse use;
  // Read beforehand, because the player may already own some. The action here merely counts and
  // uses none up, so the purchase leaves one more than this.
  const int undo = ServerDataExtension::GetPowerUpCount(Kind::Undo);
  ASSERT_TRUE(P::BuyPower::Open({Kind::Undo, "Take the last shot back.", 50}, use.Action()));
  world->FinishOpening();
  auto* popup = menu().GetPopupOpened<P::BuyPower>();
  EXPECT_EQ(popup->priceText->text, "Use <sprite index=0> 50");
  ASSERT_TRUE(world->Tap("Popups/BuyPower/Panel/PriceBtn"));
  EXPECT_EQ(use.uses, 1);
  EXPECT_EQ(Coins(), 0);
  EXPECT_EQ(ServerDataExtension::GetPowerUpCount(Kind::Undo), undo + 1);
  EXPECT_TRUE(Gone("BuyPower"));
}

TEST_F(Offers, BoosterByAdvertIsUsedAfterThePopupHasClosed) {
  StartAt(8, 0);
  BoosterUse use;
  ASSERT_TRUE(P::BuyPower::Open({Kind::LightningStrike, "Pot a ball of your choice.", 50}, use.Action()));
  world->FinishOpening();
  ads.rewardedReady = true;
  ASSERT_TRUE(world->Tap("Popups/BuyPower/Panel/WatchAdBtn"));
  ads.FinishAdvert(true);
  world->host().RunFrames(1);
  EXPECT_EQ(use.uses, 0);  // still closing
  EXPECT_EQ(world->EventParam("ON_POWERUP_WATCHAD_SHOW", "PLACEMENT"), "LIGHTNINGSTRIKE");
  // Bought with coins, the action ran during the tap itself; after an advert it waits until the
  // window has gone.
  ASSERT_TRUE(Gone("BuyPower"));
  EXPECT_EQ(use.uses, 1);
  EXPECT_EQ(ads.shownPlacements, std::vector<std::string>{"REWARDED_EXTRA_FREE_BOOSTER"});
}

TEST_F(Offers, BoosterStoreRoundTrip) {
  flowtest::ScriptedPurchases store;
  // Acts for the completed purchase by queueing one Undo as a reward. It shows in the player's
  // count once the PurchaseComplete window has been continued and has gone.
  store.onComplete = [](const std::string&) {
    ServerDataExtension::PowerUpData undo;
    undo.PowerUpTypes = Kind::Undo;
    undo.Count = 1;
    ServerDataExtension::AddToQueueRewards(&undo);
  };
  // Ten coins do not cover the price of 50, so the price button leads to the store in both passes.
  StartAt(8, 10);
  // Brings the count to zero, so the 1 read after the purchase is the bought pack's alone.
  ServerDataExtension::SetPowerUpCount(Kind::Undo, -ServerDataExtension::GetPowerUpCount(Kind::Undo));
  BoosterUse use;
  const PowerDetail detail{Kind::Undo, "Take the last shot back.", 50};
  for (bool buys : {false, true}) {
    SCOPED_TRACE(buys ? "a pack bought" : "nothing bought");
    P::BuyPower::Open(detail, use.Action());
    world->FinishOpening();
    ASSERT_TRUE(world->Tap("Popups/BuyPower/Panel/PriceBtn"));
    ASSERT_TRUE(world->RunUntil([&] { return world->IsOpen("Store"); }, 60));
    EXPECT_EQ(world->EventParam("OPEN_PURCHASE_STORE", "POWER_INDEX"), "Undo");
    // The store keeps input off while its items appear, (5 + 1) x 0.1 = 0.6 s for five items, so a
    // tap has to wait longer than that.
    world->RunSeconds(1.0f);
    if (buys) {
      ASSERT_TRUE(world->Tap("Popups/Store/Panel/Items/Item1/BuyBtn"));
      ASSERT_TRUE(world->RunUntil([&] { return world->IsOpen("PurchaseComplete"); }, 60));
      world->FinishOpening();
      ASSERT_TRUE(world->Tap("Popups/PurchaseComplete/Panel/ContinueBtn"));
      ASSERT_TRUE(Gone("PurchaseComplete"));
      EXPECT_EQ(ServerDataExtension::GetPowerUpCount(Kind::Undo), 1);
      world->RunSeconds(0.2f);  // the store fades back in
    }
    ASSERT_TRUE(world->Tap("Popups/Store/Panel/CloseBtn"));
    ASSERT_TRUE(Gone("Store"));
    // What follows the store depends on the booster count: still zero, the offer opens again; now
    // one, the waiting action runs without another tap.
    world->host().RunFrames(2);
    if (!buys) {
      EXPECT_TRUE(world->IsOpen("BuyPower"));  // the offer comes back
      EXPECT_EQ(use.uses, 0);
      world->FinishOpening();
      ASSERT_TRUE(world->Tap("Popups/BuyPower/Panel/CloseBtn"));
      ASSERT_TRUE(Gone("BuyPower"));
      world->RunSeconds(1.1f);  // destroyed: the next one is the only one by that path
    } else {
      EXPECT_EQ(use.uses, 1);  // the bought booster is used
      EXPECT_FALSE(world->IsOpen("BuyPower"));
    }
  }
  // One entry over both passes: closing the store without buying asked for no product.
  EXPECT_EQ(store.bought, std::vector<std::string>{"golden_ticket_pack_01"});
}

TEST_F(Offers, StoreRevealKeepsInputOffAndHidesRemoveAdsWhenRemoved) {
  for (bool removed : {false, true}) {
    SCOPED_TRACE(removed);
    Fresh();
    StartAt(3);
    ServerDataExtension::SetRemoveAds(removed);
    // The opening is not run to its end here, because the reveal is timed from this call.
    StoreWindow* store = StoreWindow::Open();
    ASSERT_NE(store, nullptr);
    const size_t n = store->Items.size();
    // Five items in both passes, so the timing below is the same whether or not the remove-ads
    // offer is shown.
    ASSERT_EQ(n, 5u);
    EXPECT_EQ(store->AdsUpdate->activeSelf(), !removed);
    EXPECT_EQ(store->CoinText->text, "500");
    // Item k appears at (k + 1) x 0.1 s; input comes back at (n + 1) x 0.1 s.
    for (size_t k = 0; k < n; ++k) {
      // For k = 2, 0.3 s have passed: the third item is on, the fourth still off, and input is
      // still held back.
      world->RunSeconds(0.1f);
      EXPECT_TRUE(store->Items[k]->activeSelf()) << k;
      if (k + 1 < n) {
        EXPECT_FALSE(store->Items[k + 1]->activeSelf()) << k;
      }
      EXPECT_FALSE(InputController::CanInput);
    }
    world->RunSeconds(0.1f);
    // Two extra frames absorb the rounding of the six steps of 0.1 s.
    world->host().RunFrames(2);
    EXPECT_TRUE(InputController::CanInput);
  }
}

TEST_F(Offers, StorePurchaseResults) {
  flowtest::ScriptedPurchases store;
  struct Case {
    const char* name;
    PurchaseFrontDoor::Outcome outcome;
    const char* popup;
  } cases[] = {
      {"verified", PurchaseFrontDoor::Outcome::Complete, "PurchaseComplete"},
      {"failed", PurchaseFrontDoor::Outcome::Failed, "PurchaseFail"},
      {"no purchase service", PurchaseFrontDoor::Outcome::NotInitialized, "NoInternet"},
  };
  StartAt(3);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The outcome is chosen before the tap, because the purchase answers with whatever is set at
    // that moment.
    store.next = c.outcome;
    StoreWindow::Open();
    world->RunSeconds(1.0f);
    ASSERT_TRUE(world->Tap("Popups/Store/Panel/AdsUpdate/BuyBtn"));
    ASSERT_TRUE(world->RunUntil([&] { return world->IsOpen(c.popup); }, 60));
    // The product is recorded as asked for in all three outcomes, also when the purchase fails.
    EXPECT_EQ(store.bought.back(), StoreWindow::kRemoveAdsProduct);
    world->FinishOpening();
    const std::string button = std::string("Popups/") + c.popup + "/Panel/ContinueBtn";
    ASSERT_TRUE(world->Tap(button));
    ASSERT_TRUE(Gone(c.popup));
    // This flag is shared by the whole program and must be cleared after a failure as after a
    // success, or the next purchase would begin with one seemingly under way.
    EXPECT_FALSE(Tobrel::ProcessConfig::IsPurchasing);
    world->RunSeconds(0.2f);  // the store fades back in
    ASSERT_TRUE(world->Tap("Popups/Store/Panel/CloseBtn"));
    ASSERT_TRUE(Gone("Store"));
    // Lets the closed store be destroyed, so that in the next pass the button's path leads to the
    // new window.
    world->RunSeconds(1.1f);
  }
}

TEST_F(Offers, StoreCountsTheBalanceUp) {
  StartAt(3);
  StoreWindow* store = StoreWindow::Open();
  world->RunSeconds(1.0f);
  // Added while the store is open, so the label has to follow the balance from 500 to 1000 by
  // itself.
  UserScoreHandle::Instance()->AddCoins(500);
  world->RunSeconds(0.6f);
  const int partway = std::stoi(store->CoinText->text);
  // After 0.6 s the number must be strictly between the old and the new balance, which rules out
  // both a jump and a label that stands still. By 1.4 s it has to show exactly 1000.
  EXPECT_GT(partway, 500);
  EXPECT_LT(partway, 1000);
  world->RunSeconds(0.8f);
  EXPECT_EQ(store->CoinText->text, "1000");
}

}  // namespace
