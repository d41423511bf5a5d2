/*
 * Sells and gives lives while keeping its labels in step with the player's count. OnEnable
 * subscribes to the life events and fills the popup once. From then on each count event runs
 * SetData, which rewrites the texts and schedules the close when the lives are full. BuyLife and
 * LivesWatchAd add lives through UserLifeHandle when it exists and through ServerDataExtension
 * otherwise. Both check for full lives first, and both set result to Continue after a grant.
 */
#include "src/ui/LifeShop.h"

#include "engine/render/RenderSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "src/common/InterfaceData.h"
#include "src/common/LogData.h"
#include "src/common/StaticData.h"
#include "src/playerdata/ServerDataExtension.h"
#include "src/playerdata/UserLifeHandle.h"
#include "src/playerdata/UserScoreHandle.h"
#include "src/services/AnalyticsHelper.h"
#include "src/services/FirebaseData.h"
#include "src/services/ads/AdvertFrontDoor.h"
#include "src/startup/ProcessConfig.h"
#include "src/ui/DashboardScoreHandle.h"
#include "src/ui/MenuFlow.h"
#include "src/ui/MenuManager.h"
#include "src/ui/MenuPopups.h"
#include "src/ui/NoInternet.h"
#include "src/ui/SlotHandle.h"
#include "src/ui/UiBuild.h"

namespace Tobrel::Scripts::CommonUI::Popups {

namespace {

constexpr const char* kPlacement = "REWARDED_EXTRA_FREE_LIVES";

std::string LevelTwoDigits() { return MenuFlow::TwoDigits(ServerDataExtension::CurrentLevelIndex()); }

bool LivesFull() { return ServerDataExtension::GetCurrentLives() >= FirebaseData::MAX_LIVES(); }

// Passed as a callback wherever the lives slot has to return, after the store and after a reopened
// shop has closed.
void ShowLivesSlot() {
  if (SlotHandle* slot = SlotHandle::Instance()) slot->AddLives();
}

}  // namespace

int LifeShop::RefillPrice() {
  // With a unit price of 100, a maximum of 5 and 2 lives left, this gives 100 x 3 = 300. At 5
  // lives it is 0, and at 6 it is -100, so callers have to test for 0 or less before charging.
  return FirebaseData::GetLifeData(false) * (FirebaseData::MAX_LIVES() - ServerDataExtension::GetCurrentLives());
}

void LifeShop::Init() {
  Popup::Init();
  engine::Transform& root = transform();
  // These paths repeat the node names built in RegisterTemplate; renaming one side alone leaves
  // the reference unset.
  if (!buyLifeButton) buyLifeButton = UiBuild::Find<engine::Button>(root, "Panel/BuyLifeBtn");
  if (!rewardAdButton) rewardAdButton = UiBuild::Find<engine::Button>(root, "Panel/RewardAdBtn");
  if (!totalLivesTxt) totalLivesTxt = UiBuild::Find<engine::Text>(root, "Panel/Heart/TotalLivesTxt");
  if (!priceTxt) priceTxt = UiBuild::Find<engine::Text>(root, "Panel/BuyLifeBtn/PriceTxt");
  if (!nextLifeTxt) nextLifeTxt = UiBuild::Find<engine::Text>(root, "Panel/NextLifeTxt");
  if (!headerTxt) headerTxt = UiBuild::Find<engine::Text>(root, "Panel/Header");
  if (!freeLifeAdTxt) freeLifeAdTxt = UiBuild::Find<engine::Text>(root, "Panel/RewardAdBtn/FreeLifeAdTxt");
}

void LifeShop::OnEnable() {
  Log("LifeShop enabled - Subscribing to events");
  UserLifeHandle::OnLivesCountUpdate.Subscribe(this, [this](int lives) { SetData(lives); });
  UserLifeHandle::OnLivesTimeUpdate.Subscribe(this, [this](const std::string& text) { UpdateLifeTimer(text); });
  // The events report later changes only, so the current count is put in by hand for the first
  // display.
  SetData(ServerDataExtension::GetCurrentLives());
  if (UserLifeHandle* lives = UserLifeHandle::Instance()) lives->TimeHandle();
}

// Removes the subscriptions made in OnEnable under the same key. Their handlers capture this, so
// they must not outlive the popup's active time.
void LifeShop::OnDisable() {
  Log("LifeShop disabled - Unsubscribing from events");
  UserLifeHandle::OnLivesCountUpdate.Unsubscribe(this);
  UserLifeHandle::OnLivesTimeUpdate.Unsubscribe(this);
  Popup::OnDisable();
}

// Runs again on every count event. The label and the full check use the argument, while
// RefillPrice reads the stored count, so the stored lives must already be up to date when the
// event is sent.
void LifeShop::SetData(int lives) {
  Log("Setting Life Shop data - Current Lives: " + std::to_string(lives));
  InterfaceData::SetTexts(totalLivesTxt.get(), lives);
  InterfaceData::SetEvents(buyLifeButton.get(), [this] { BuyLife(); });
  InterfaceData::SetEvents(rewardAdButton.get(), [this] { LivesWatchAd(); });
  InterfaceData::SetTexts(headerTxt.get(), StaticData::LifeShopHeaderText);
  const int price = RefillPrice();
  // Covers the negative price of a count above the maximum as well as zero, so the button never
  // shows a price below 1.
  if (price <= 0) {
    InterfaceData::SetTexts(priceTxt.get(), "Full Life");
  } else {
    InterfaceData::SetTexts(priceTxt.get(),
                            std::string(StaticData::RefillText) + " <sprite index=0> " + std::to_string(price));
  }
  InterfaceData::SetTexts(freeLifeAdTxt.get(), std::string("<sprite index=0> ") + StaticData::FreeLivesText);
  // Lives above the maximum (a lowered remote maximum) count as full too.
  if (lives >= FirebaseData::MAX_LIVES()) ScheduleClose();
}

void LifeShop::ScheduleClose() {
  // A purchase and the count event can both ask for the close. The flag lets the first request
  // through and drops the others until the delayed call has run.
  if (closeScheduled_ || IsClosing()) return;
  closeScheduled_ = true;
  Log("Animating life addition");
  InvokeRealtime("CloseFull", kFullCloseDelay, [this] {
    Close();
    MenuFlow::Sound("ButtonClick");
    // A close dropped while the game was busy is tried again.
    if (!IsClosing()) {
      // The flag has to be cleared before the next line, or ScheduleClose would return at its
      // first test. The attempts then repeat every half second until a close is accepted.
      closeScheduled_ = false;
      ScheduleClose();
    }
  });
}

void LifeShop::UpdateLifeTimer(const std::string& text) {
  InterfaceData::SetTexts(nextLifeTxt.get(), std::string(StaticData::NextLifeInText) + " <sprite index=0> " + text);
}

void LifeShop::BuyLife() {
  MenuFlow::Sound("ButtonClick");
  if (LivesFull()) {
    Log("Life Is Full.");
    return;
  }
  // Full lives were ruled out above, so at least one life is missing, and a price of 0 or less can
  // only come from the configured unit price.
  const int price = RefillPrice();
  if (price <= 0) {
    // Never a negative deduction: that would hand out coins.
    LogError("Refill price " + std::to_string(price) + " refused.");
    return;
  }
  const int coins = ServerDataExtension::GetTotalCoins();
  if (coins >= price) {
    Log("Buying lives - Cost: " + std::to_string(price) + ", Current Coins: " + std::to_string(coins));
    AnalyticsHelper::TriggerAnalyticsEvent(EVENT_CODE::LIFE_PURCHASE, {{EVENT_CODE::LEVEL_INDEX, LevelTwoDigits()}});
    Log("Purchasing lives and deducting coins");
    UserScoreHandle* score = UserScoreHandle::Instance();
    // Coins go first and lives follow only when DeductCoins reports success, so a refused payment
    // adds nothing and leaves the shop open.
    if (!score || !score->DeductCoins(price)) return;
    if (UserLifeHandle* lives = UserLifeHandle::Instance()) {
      lives->AddLives(FirebaseData::MAX_LIVES());
    } else {
      ServerDataExtension::AddLives(FirebaseData::MAX_LIVES());
    }
    result = EPopupResult::Continue;
    ScheduleClose();
    return;
  }
  LogError("Not enough coins to purchase lives.");
  AnalyticsHelper::TriggerAnalyticsEvent(EVENT_CODE::NO_COINS_FOR_LIFE_PURCHASE,
                                         {{EVENT_CODE::LEVEL_INDEX, LevelTwoDigits()}});
  // Where a dashboard exists, its own coin button handler takes over and the shop is not closed
  // here. The direct way to the store is for places without a dashboard.
  if (Tobrel::DashboardScoreHandle* dashboard = Tobrel::DashboardScoreHandle::Instance()) {
    dashboard->OnCoinBtnClick();
    return;
  }
  // In a level the store opens too (as from the fail popups); the lives slot comes back after it.
  if (SlotHandle* slot = SlotHandle::Instance()) slot->RemoveLives();
  MenuFlow::OpenStore("LIFE_SHOP", ShowLivesSlot);
}

void LifeShop::LivesWatchAd() {
  MenuFlow::Sound("ButtonClick");
  // Tested on every entry, including the repeated call after an advert has loaded, because the
  // lives may have filled up while the request was running.
  if (LivesFull()) {
    Log("Life Is Full.");
    return;
  }
  AdvertFrontDoor& ads = AdvertFrontDoor::Current();
  engine::Ref<LifeShop> self(this);
  if (ads.IsRewardedAdFound()) {
    ads.ShowRewarded(
        kPlacement,
        [self] {
          if (!self || self->IsClosed()) return;
          self->Log("User watched ad - Granting 1 free life");
          if (UserLifeHandle* lives = UserLifeHandle::Instance()) {
            lives->AddLives(1);
          } else {
            ServerDataExtension::AddLives(1);
          }
          // Read after the grant, so both the analytics event and the dashboard's LivesUpdate get
          // the new count.
          const int now = ServerDataExtension::GetCurrentLives();
          AnalyticsHelper::TriggerAnalyticsEvent(
              EVENT_CODE::ON_COLLECT_FREE_LIFE,
              {{EVENT_CODE::LEVEL_INDEX, LevelTwoDigits()}, {EVENT_CODE::CURRENT_LIFE, AnalyticsHelper::ToText(now)}});
          if (Tobrel::DashboardScoreHandle::Instance())
            if (UserLifeHandle* lives = UserLifeHandle::Instance()) lives->LivesUpdate(now);
          // No close is requested here. The shop can stay open for another advert, and closing is
          // left to SetData once the count reaches the maximum.
          self->result = EPopupResult::Continue;
        },
        [self] {
          if (self) self->Log("Rewarded ad closed by user");
        });
    return;
  }
  LogWarning("Rewarded ad not available - Requesting new ads");
  AnalyticsHelper::TriggerAnalyticsEvent("AD_NOT_AVAILABLE", {{EVENT_CODE::PLACEMENT, kPlacement}});
  Log("Requesting new rewarded ads");
  ads.LoadRewarded([self](bool ready) {
    if (!self || self->IsClosing()) return;
    if (ready) {
      self->Log("New rewarded ad available");
      // Starts again from the top, so the full check and the search for a ready advert are both
      // repeated before anything is shown.
      self->LivesWatchAd();
      return;
    }
    // The shop makes way for the no-adverts popup and is opened anew afterwards. The callbacks do
    // not capture self, because this instance is already closed when they run, which is also why
    // the error goes through LogData.
    self->Close([] {
      MenuFlow::Sound("ButtonClick");
      LogData::LogError("[LifeShop] Failed to load rewarded ads - Handling error");
      NoInternet::OpenNoAds([] {
        if (MenuManager* menu = MenuFlow::Menu()) menu->ShowPopup<LifeShop>({}, [](EPopupResult) { ShowLivesSlot(); });
      });
    });
  });
}

void LifeShop::RegisterTemplate() {
  PopupLayout layout;
  layout.panelSize = {900, 1100};
  layout.header = StaticData::LifeShopHeaderText;
  MenuPopupTemplate::Register<LifeShop>(layout, [](engine::Transform& panel) {
    const engine::Color ink = engine::Color::FromBytes(40, 40, 60);
    // A sprite that is not found leaves the text without a sprite list. Each text gets a list with
    // a single entry, so the same tag "<sprite index=0>" in SetData and UpdateLifeTimer means the
    // heart, the coin or the play sign depending on the text it stands in.
    const engine::Sprite* coin = engine::RenderSystem::Get().sprites().Get("Coin");
    const engine::Sprite* heart = engine::RenderSystem::Get().sprites().Get("Heart");
    const engine::Sprite* play = engine::RenderSystem::Get().sprites().Get("Play");
    engine::Image* icon =
        UiBuild::Icon(panel, "Heart", "Heart", {0, 250}, {220, 220});
    UiBuild::Label(icon->transform(), "TotalLivesTxt", "0", 80, {0, 0}, {220, 220});
    engine::Text* next = UiBuild::Label(panel, "NextLifeTxt", "", 40, {0, 90}, {800, 80}, ink);
    if (heart) next->spriteAsset = {heart};
    engine::Button* buy =
        UiBuild::TextButton(panel, "BuyLifeBtn", "", {0, -90}, {600, 150}, engine::Color::FromBytes(46, 139, 87));
    engine::Text* price = UiBuild::Label(buy->transform(), "PriceTxt", "", 52, {0, 0}, {600, 150});
    if (coin) price->spriteAsset = {coin};
    engine::Button* ad =
        UiBuild::TextButton(panel, "RewardAdBtn", "", {0, -290}, {600, 150}, engine::Color::FromBytes(52, 101, 164));
    engine::Text* free = UiBuild::Label(ad->transform(), "FreeLifeAdTxt", "", 52, {0, 0}, {600, 150});
    if (play) free->spriteAsset = {play};
  });
}

}  // namespace Tobrel::Scripts::CommonUI::Popups
