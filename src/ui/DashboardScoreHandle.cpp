/*
 * Keeps the coin and life display in step with the player data. Start fills in the stored values,
 * and from then on the score and life events drive the texts and icons while the component is
 * enabled. totalCoins holds the number on display, not necessarily the balance, because the coin
 * tween moves it step by step. The button handlers open the store or the life shop, and the
 * developer controls pass through DeveloperOnly first.
 */
#include "src/ui/DashboardScoreHandle.h"

#include <algorithm>
#include <charconv>

#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "src/common/EventCode.h"
#include "src/common/Extends.h"
#include "src/common/InterfaceData.h"
#include "src/common/LogData.h"
#include "src/playerdata/ServerDataExtension.h"
#include "src/playerdata/UserLifeHandle.h"
#include "src/playerdata/UserScoreHandle.h"
#include "src/services/AnalyticsHelper.h"
#include "src/ui/MenuFlow.h"
#include "src/ui/MenuManager.h"
#include "src/ui/PopupHooks.h"

namespace Tobrel {

namespace {

// An unlimited period is tested before the life count wherever both matter, since it overrides a
// full or partly used stock.
bool Unlimited() { return ServerDataExtension::IsInfinite(ServerDataExtension::PowerUpType::Life); }

void SetShown(const engine::Ref<engine::GameObject>& go, bool on) {
  if (go) go->SetActive(on);
}

// Returns true when the caller may go on; otherwise it logs the name of the refused control, so
// callers just return.
bool DeveloperOnly(const char* what) {
  if (Veskato::Extends::IsLevelEditor()) return true;
  engine::Log::Warning(std::string("[Dashboard] ") + what + " is a developer control.");
  return false;
}

}  // namespace

void DashboardScoreHandle::Awake() { instance_ = this; }

void DashboardScoreHandle::OnDestroy() {
  if (instance_.get() == this) instance_.reset();
}

void DashboardScoreHandle::Start() {
  if (PopupHooks::ShowBanner) PopupHooks::ShowBanner();
  if (LoadingLevelText) LoadingLevelText->SetText(std::to_string(ServerDataExtension::CurrentLevelIndex()));
  // Seeds the number the first coin tween starts from; left at 0, the first update would count up
  // from zero.
  totalCoins = ServerDataExtension::GetTotalCoins();
  InterfaceData::SetTexts(LivesCountText.get(), ServerDataExtension::GetCurrentLives());
  InterfaceData::SetTexts(CoinText.get(), totalCoins);
  // The listener is keyed by this and added in Start rather than OnEnable, so re-enabling the
  // dashboard does not add it again.
  if (LifeBtn) LifeBtn->onClick.AddListener(this, [this] { OnLifeBtnClick(); });
  if (CoinBtn) CoinBtn->onClick.AddListener(this, [this] { OnCoinBtnClick(); });
  SetLivesIcons();
  // No countdown runs while lives are full: say so until the first tick.
  if (ServerDataExtension::IsMaxLife() && !Unlimited()) InterfaceData::SetTexts(LivesTimerText.get(), "FULL");
}

void DashboardScoreHandle::OnEnable() {
  UserScoreHandle::OnScoreUpdate.Subscribe(this, [this](int coins) { ScoreUpdate(coins); });
  // The icons are refreshed with each time update, so the end of an unlimited period shows without
  // a separate event.
  UserLifeHandle::OnLivesTimeUpdate.Subscribe(this, [this](const std::string& text) {
    SetLivesIcons();
    InterfaceData::SetTexts(LivesTimerText.get(), text);
  });
  UserLifeHandle::OnLivesCountUpdate.Subscribe(this, [this](int count) {
    LogData::Log("Updating Lives Count: " + std::to_string(count));
    InterfaceData::SetTexts(LivesCountText.get(), count);
  });
  // Called after the subscriptions so that an update it raises already reaches the handlers above.
  if (UserLifeHandle* lives = UserLifeHandle::Instance()) lives->TimeHandle();
}

void DashboardScoreHandle::OnDisable() {
  // Matches OnEnable one for one; a subscription left behind would call into a disabled or
  // destroyed dashboard.
  UserScoreHandle::OnScoreUpdate.Unsubscribe(this);
  UserLifeHandle::OnLivesTimeUpdate.Unsubscribe(this);
  UserLifeHandle::OnLivesCountUpdate.Unsubscribe(this);
}

void DashboardScoreHandle::SetLivesIcons() {
  if (Unlimited()) {
    SetShown(LifeInfiniteIcon, true);
    SetShown(LifePlusIcon, false);
  } else if (!ServerDataExtension::IsMaxLife()) {
    SetShown(LifeInfiniteIcon, false);
    SetShown(LifePlusIcon, true);
  } else {
    SetShown(LifeInfiniteIcon, false);
    SetShown(LifePlusIcon, false);
  }
}

void DashboardScoreHandle::ScoreUpdate(int coins) {
  LogData::Log("Updating Coins: " + std::to_string(coins));
  // Stops the earlier count so that two tweens do not write totalCoins at once. The new one starts
  // from the number on display: if a count from 100 to 300 has reached 180 when 350 arrives, it
  // goes on from 180 to 350.
  coinTween_.Kill();
  coinTween_ = engine::Tweens::To<int>(
                   this, [this] { return totalCoins; },
                   [this](int v) {
                     totalCoins = v;
                     InterfaceData::SetTexts(CoinText.get(), v);
                   },
                   coins, kCoinCountSeconds)
                   .SetEase(engine::Ease::InSine);
}

void DashboardScoreHandle::OnCoinBtnClick() {
  Veskato::Extends::OnClick(CoinBtn.get(), -0.2f);
  LogData::Log("Coin Button Clicked - Opening Shop Screen");
  MenuFlow::OpenStore("DASHBOARD_BTN", {});
}

void DashboardScoreHandle::OnLifeBtnClick() {
  // Neither an unlimited period nor a full stock opens the shop, since there is nothing to refill;
  // the tap is only logged.
  if (Unlimited()) {
    LogData::Log("Life Button Clicked - Infinite Lives Active");
    return;
  }
  if (ServerDataExtension::IsMaxLife()) {
    LogData::Log("Life Button Clicked - Lives are Full");
    return;
  }
  const int lives = ServerDataExtension::GetCurrentLives();
  // Reported only when the player taps with no lives left, in addition to the click event below,
  // which carries the current count.
  if (lives == 0)
    AnalyticsHelper::TriggerAnalyticsEvent(
        EVENT_CODE::LIFE_EMPTY,
        {{EVENT_CODE::LEVEL_INDEX, AnalyticsHelper::ToText(ServerDataExtension::CurrentLevelIndex())}});
  Veskato::Extends::OnClick(LifeBtn.get(), -0.2f);
  AnalyticsHelper::TriggerAnalyticsEvent(
      EVENT_CODE::LIFE_BTN_CLICKED,
      {{EVENT_CODE::PLACEMENT, EVENT_CODE::DASHBOARD}, {EVENT_CODE::CURRENT_LIFE, AnalyticsHelper::ToText(lives)}});
  if (auto* menu = MenuFlow::Menu()) menu->ShowPopupByName("LifeShop");
  MenuFlow::Sound("ButtonClick");
}

void DashboardScoreHandle::AddLife(int amount) {
  if (!DeveloperOnly("AddLife")) return;
  UserLifeHandle* lives = UserLifeHandle::Instance();
  if (!lives) return;
  if (amount < 0) {
    LogData::Log("Deducting Life");
    lives->DeductLives();
  } else {
    LogData::Log("Adding Life");
    lives->AddLives(1);
  }
}

void DashboardScoreHandle::AddCoins(int amount) {
  if (!DeveloperOnly("AddCoins")) return;
  LogData::Log("Adding Coins: " + std::to_string(amount));
  if (UserScoreHandle* coins = UserScoreHandle::Instance()) coins->AddCoins(amount);
}

void DashboardScoreHandle::UpdateCurrentLevel() {
  if (!DeveloperOnly("UpdateCurrentLevel") || !LoadingLevelText) return;
  const std::string& text = LoadingLevelText->text();
  int level = 0;
  // Reads the leading number and ignores what follows: "12abc" gives 12. Empty text, text without
  // a leading number, or a number too large for int sets an error, and the level stays as it was.
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), level);
  (void)end;
  if (error != std::errc()) return;
  // The upper bound is one past the last level. With 50 levels, 0 becomes 1 and 80 becomes 51.
  ServerDataExtension::SetLevelIndex(std::clamp(level, 1, MenuFlow::LevelCount() + 1));
}

void DashboardScoreHandle::OpenInspector() {
  if (!DeveloperOnly("OpenInspector")) return;
  LogData::Log("Opening ad Inspector.");
}

}  // namespace Tobrel
