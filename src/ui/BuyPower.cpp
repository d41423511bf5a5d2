/*
 * Offers one booster for coins or for a rewarded advert and then runs the action the caller passed
 * in. CheckPower either runs that action or opens the popup, and SetPowerDetail stores the offer
 * and action for the two buttons. Paths that leave for the store or the no-adverts popup carry
 * copies of both and come back through CheckPower with a freshly read count. Once a booster is
 * granted, done_ blocks further grants from the same popup.
 */
#include "src/ui/BuyPower.h"

#include <cctype>

#include "engine/render/RenderSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "src/common/EventCode.h"
#include "src/common/InterfaceData.h"
#include "src/common/LogData.h"
#include "src/levelgame/flow/LevelFlowHooks.h"
#include "src/playerdata/UserScoreHandle.h"
#include "src/services/AnalyticsHelper.h"
#include "src/services/ads/AdvertFrontDoor.h"
#include "src/ui/MenuFlow.h"
#include "src/ui/MenuManager.h"
#include "src/ui/MenuPopups.h"
#include "src/ui/NoInternet.h"
#include "src/ui/PopupClose.h"
#include "src/ui/RewardHandler.h"
#include "src/ui/Store.h"
#include "src/ui/UiBuild.h"

namespace Tobrel::Scripts::CommonUI::Popups {

namespace {

using Kind = ServerDataExtension::PowerUpType;
constexpr const char* kPlacement = "REWARDED_EXTRA_FREE_BOOSTER";

void UpdatePowerCount() {
  if (LevelFlowHooks::RefreshBoosterCounts) LevelFlowHooks::RefreshBoosterCounts();
}

std::string Upper(std::string text) {
  // The cast to unsigned char is needed because toupper is undefined for negative char values.
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

// The index follows the order of BoosterIcon; -1 makes SetPowerDetail leave the icon as it is.
int IconIndex(Kind kind) {
  switch (kind) {
    case Kind::LightningStrike:
      return 0;
    case Kind::ExtraLength:
      return 1;
    case Kind::Undo:
      return 2;
    case Kind::CueBallInHand:
      return 3;
    default:
      return -1;
  }
}

}  // namespace

bool BuyPower::Open(const PowerDetail& detail, std::function<void()> action) {
  MenuManager* menu = MenuFlow::Menu();
  // Without a menu manager or a popup the action is dropped and the caller gets false.
  BuyPower* popup = menu ? menu->ShowPopup<BuyPower>() : nullptr;
  if (!popup) return false;
  popup->SetPowerDetail(detail, std::move(action));
  return true;
}

void BuyPower::CheckPower(int count, const PowerDetail& detail, std::function<void()> action) {
  // A hook takes over the whole decision, including the count of zero.
  if (CheckPowerHook) {
    CheckPowerHook(count, detail, std::move(action));
    return;
  }
  if (count > 0) {
    if (action) action();
    // Refreshed after the action, which may have changed the counts.
    UpdatePowerCount();
    return;
  }
  Open(detail, std::move(action));
}

void BuyPower::Init() {
  Popup::Init();
  engine::Transform& root = transform();
  if (!powerDescription) powerDescription = UiBuild::Find<engine::Text>(root, "Panel/PowerDescription");
  if (!titleText) titleText = UiBuild::Find<engine::Text>(root, "Panel/Header");
  if (!priceText) priceText = UiBuild::Find<engine::Text>(root, "Panel/PriceBtn/PriceText");
  if (!PriceBtn) PriceBtn = UiBuild::Find<engine::Button>(root, "Panel/PriceBtn");
  if (!WatchAdBtn) WatchAdBtn = UiBuild::Find<engine::Button>(root, "Panel/WatchAdBtn");
  if (!PowerIcon) PowerIcon = UiBuild::Find<engine::Image>(root, "Panel/PowerIcon");
  // The catalogue is read only when no icons were set beforehand.
  if (BoosterIcon.empty()) {
    SpriteData table = SpriteData::FromCatalogue();
    BoosterIcon = table.BoostersSprite.x256;
  }
}

void BuyPower::OnEnable() {
  // Both handlers read CurrentData and CurrentAction at the time of the tap, so they can be wired
  // before SetPowerDetail has filled them.
  InterfaceData::SetEvents(PriceBtn.get(), [this] { BuyButton(); });
  InterfaceData::SetEvents(WatchAdBtn.get(), [this] { WatchAdButton(); });
}

void BuyPower::SetPowerDetail(const PowerDetail& detail, std::function<void()> action) {
  powerTitleText = detail.powerTitle;
  InterfaceData::SetTexts(titleText.get(), ServerDataExtension::ToString(detail.powerTitle));
  InterfaceData::SetTexts(powerDescription.get(), detail.powerDescription);
  // Sprite 0 is the coin that RegisterTemplate puts into this label's sprite asset.
  InterfaceData::SetTexts(priceText.get(), "Use <sprite index=0> " + std::to_string(detail.price));
  const int icon = IconIndex(detail.powerTitle);
  // The bound check covers a catalogue with fewer icons than booster kinds; the old sprite then
  // stays.
  if (icon >= 0 && icon < static_cast<int>(BoosterIcon.size()))
    if (engine::Image* image = PowerIcon.get()) image->sprite = BoosterIcon[static_cast<size_t>(icon)];
  CurrentData = detail;
  CurrentAction = std::move(action);
}

void BuyPower::BuyButton() {
  MenuFlow::Sound("ButtonClick");
  if (done_ || IsClosing()) return;
  // Copied because the callbacks below run after the popup has begun to close and must not depend
  // on its members.
  const PowerDetail detail = CurrentData;
  const std::function<void()> action = CurrentAction;
  // With 100 coins and a price of 150 the popup closes and the store opens; with exactly 150 the
  // purchase goes ahead.
  if (ServerDataExtension::GetTotalCoins() < detail.price) {
    Close([detail, action] {
      Veskato::Scripts::CommonUI::Popups::Store::Open(
          [detail, action] { CheckPower(ServerDataExtension::GetPowerUpCount(detail.powerTitle), detail, action); });
      AnalyticsHelper::TriggerAnalyticsEvent(
          EVENT_CODE::OPEN_PURCHASE_STORE,
          {{EVENT_CODE::PLACEMENT, "BUY_POWER"},
           {EVENT_CODE::LEVEL_INDEX, AnalyticsHelper::ToText(ServerDataExtension::CurrentLevelIndex())},
           {"TOTAL_LIFE", AnalyticsHelper::ToText(ServerDataExtension::GetCurrentLives())},
           {"TOTAL_COIN", AnalyticsHelper::ToText(ServerDataExtension::GetTotalCoins())},
           {EVENT_CODE::POWER_INDEX, ServerDataExtension::ToString(detail.powerTitle)}});
    });
    return;
  }
  UserScoreHandle* score = UserScoreHandle::Instance();
  // Payment comes before anything is granted. If it fails, done_ is still false and the popup
  // stays open for another try.
  if (!score || !score->DeductCoins(detail.price)) return;
  // Set before the close is requested, so another tap in the meantime can't charge twice.
  done_ = true;
  AnalyticsHelper::TriggerPowerAnalyticEvents(detail.powerTitle, true);
  ServerDataExtension::SetPowerUpCount(detail.powerTitle, 1);
  UpdatePowerCount();
  PopupClose::CloseWhenFree(*this);
  if (action) action();
  // A second refresh, since the action may have used the booster just counted.
  UpdatePowerCount();
}

void BuyPower::WatchAdButton() {
  MenuFlow::Sound("ButtonClick");
  if (done_ || IsClosing()) return;
  AdvertFrontDoor& ads = AdvertFrontDoor::Current();
  // The advert callbacks may outlive the popup, so they hold this reference and test it rather
  // than capturing a bare this.
  engine::Ref<BuyPower> self(this);
  if (ads.IsRewardedAdFound()) {
    ads.ShowRewarded(
        kPlacement,
        [self] {
          // A repeated reward call, or one that comes when the popup is closing or gone, grants
          // nothing.
          if (!self || self->done_ || self->IsClosing()) return;
          self->done_ = true;
          MenuFlow::Sound("ButtonClick");
          const Kind kind = self->CurrentData.powerTitle;
          ServerDataExtension::SetPowerUpCount(kind, 1);
          AnalyticsHelper::TriggerAnalyticsEvent(EVENT_CODE::ON_POWERUP_WATCHAD_SHOW,
                                                 {{EVENT_CODE::PLACEMENT, Upper(ServerDataExtension::ToString(kind))}});
          UpdatePowerCount();
          std::function<void()> action = self->CurrentAction;
          // Here the action waits for the close callback, unlike the coin purchase, which runs it
          // straight after asking for the close. It is copied out first so that it doesn't depend
          // on the popup.
          PopupClose::CloseWhenFree(*self, [action] {
            if (action) action();
            UpdatePowerCount();
          });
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
    // The player may have bought the booster or closed the popup while the advert was loading.
    if (!self || self->done_ || self->IsClosing()) return;
    if (ready) {
      self->Log("New rewarded ad available");
      // Starts over from the top, so availability is tested again before the advert is shown.
      self->WatchAdButton();
      return;
    }
    const PowerDetail detail = self->CurrentData;
    const std::function<void()> action = self->CurrentAction;
    self->Close([detail, action] {
      MenuFlow::Sound("ButtonClick");
      LogData::LogError("[LifeShop] Failed to load rewarded ads - Handling error");
      // When the no-adverts popup calls back, the check runs with the current count, so the offer
      // returns if there is still no booster.
      NoInternet::OpenNoAds(
          [detail, action] { CheckPower(ServerDataExtension::GetPowerUpCount(detail.powerTitle), detail, action); });
    });
  });
}

void BuyPower::RegisterTemplate() {
  PopupLayout layout;
  layout.panelSize = {900, 1100};
  layout.header = "Booster";
  // Object names here must match the paths that Init looks up.
  MenuPopupTemplate::Register<BuyPower>(layout, [](engine::Transform& panel) {
    const engine::Color ink = engine::Color::FromBytes(40, 40, 60);
    // The icon is only a starting picture; SetPowerDetail replaces it when it finds one for the
    // booster.
    UiBuild::Icon(panel, "PowerIcon", "BoosterUndo", {0, 250}, {220, 220});
    UiBuild::Label(panel, "PowerDescription", "", 44, {0, 60}, {800, 140}, ink);
    engine::Button* price =
        UiBuild::TextButton(panel, "PriceBtn", "", {0, -130}, {560, 150}, engine::Color::FromBytes(46, 139, 87));
    // Made a child of the price button because Init looks for it under PriceBtn.
    engine::Text* priceText = UiBuild::Label(price->transform(), "PriceText", "", 52, {0, 0}, {560, 150});
    // The coin must be the first entry, as the price text refers to it by index 0; without the
    // sprite the label keeps its default asset.
    if (const engine::Sprite* coin = engine::RenderSystem::Get().sprites().Get("Coin")) priceText->spriteAsset = {coin};
    engine::Button* ad =
        UiBuild::TextButton(panel, "WatchAdBtn", "", {0, -320}, {560, 150}, engine::Color::FromBytes(52, 101, 164));
    UiBuild::Icon(ad->transform(), "AdIcon", "Play", {-180, 0}, {80, 80});
    UiBuild::Label(ad->transform(), "Label", "Free", 52, {30, 0}, {400, 150});
  });
}

}  // namespace Tobrel::Scripts::CommonUI::Popups
