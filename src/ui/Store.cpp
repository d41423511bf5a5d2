/*
 * Runs the shop window, from building its template out of the catalogue to handing a tap over to
 * the purchase front door. Init binds the template's nodes by name, SetData hides the packs and
 * turns input off, and the Reveal coroutine brings them back and turns it on again. A purchase
 * goes through a loading popup whose callback asks the front door; the answer closes that popup
 * and then opens a result. Coin changes arrive by subscription while the window is enabled.
 * ProcessConfig::IsPurchasing is the shared lock from the tap to the result.
 */
#include "src/ui/Store.h"

#include "engine/render/RenderSystem.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "src/common/Extends.h"
#include "src/common/InterfaceData.h"
#include "src/common/LogData.h"
#include "src/common/StaticData.h"
#include "src/playerdata/ServerDataExtension.h"
#include "src/playerdata/UserScoreHandle.h"
#include "src/services/AnalyticsHelper.h"
#include "src/services/FirebaseData.h"
#include "src/services/store/PurchaseFrontDoor.h"
#include "src/startup/ProcessConfig.h"
#include "src/ui/MenuFlow.h"
#include "src/ui/MenuManager.h"
#include "src/ui/LoadingAd.h"
#include "src/ui/MenuPopups.h"
#include "src/ui/NoInternet.h"
#include "src/ui/PurchaseComplete.h"
#include "src/ui/PurchaseFail.h"
#include "src/ui/StoreItem.h"
#include "src/ui/UiBuild.h"

namespace Veskato::Scripts::CommonUI::Popups {

using Tobrel::ProcessConfig;
using Tobrel::Scripts::CommonUI::MenuManager;
using Tobrel::Scripts::CommonUI::PopupLayout;
namespace P = Tobrel::Scripts::CommonUI::Popups;

namespace {

constexpr const char* kItemsPath = "Panel/Items";

// The contents rows a pack shows beside its coins: lives and the boosters it holds.
struct RowKind {
  ServerDataExtension::PowerUpType type;
  const char* sprite;
};
// The order here is the left-to-right order of the rows in a pack. A kind needs an entry to get a
// row at all.
constexpr RowKind kRowKinds[] = {{ServerDataExtension::PowerUpType::Life, "Heart"},
                                 {ServerDataExtension::PowerUpType::Undo, "Undo"}};

}  // namespace

// Null comes back without a menu or when the popup is not shown, and SetData is skipped then.
Store* Store::Open(std::function<void()> onClosed) {
  MenuManager* menu = MenuFlow::Menu();
  Store* store = menu ? menu->ShowPopup<Store>({},
                                               [onClosed](P::EPopupResult) {
                                                 if (onClosed) onClosed();
                                               })
                      : nullptr;
  if (store) store->SetData();
  return store;
}

// References that are already set are kept, so the lookup by path fills in just the gaps. Handlers
// are attached afterwards, since they need Items and AdsUpdate in place.
void Store::Init() {
  Popup::Init();
  engine::Transform& root = transform();
  if (!CoinText) CoinText = UiBuild::Find<engine::Text>(root, "Panel/CoinBar/CoinText");
  if (!AdsUpdate)
    if (engine::Transform* ads = root.Find("Panel/AdsUpdate")) AdsUpdate = &ads->gameObject();
  if (Items.empty())
    if (engine::Transform* items = root.Find(kItemsPath))
      for (engine::Transform* item : items->children()) Items.emplace_back(&item->gameObject());
  // Each pack entry fills itself from the catalogue; its tap buys through this window.
  for (auto& item : Items)
    if (item)
      if (auto* entry = item->GetComponent<StoreItem>()) entry->PurchaseAction = [this](const std::string& id) {
        PurchaseProduct(id);
      };
  if (AdsUpdate)
    InterfaceData::SetEvents(UiBuild::Find<engine::Button>(AdsUpdate->transform(), "BuyBtn"),
                             [this] { PurchaseProduct(kRemoveAdsProduct); });
}

void Store::OnEnable() {
  UserScoreHandle::OnScoreUpdate.Subscribe(this, [this](int coins) { ScoreUpdate(coins); });
}

void Store::OnDisable() {
  UserScoreHandle::OnScoreUpdate.Unsubscribe(this);
  // Closed (or destroyed) before every pack appeared: input must not stay off.
  if (revealing_) {
    revealing_ = false;
    MenuFlow::SetInput(true);
  }
  Popup::OnDisable();
}

void Store::SetData() {
  if (engine::GameObject* ads = AdsUpdate.get()) ads->SetActive(!ServerDataExtension::IsAdsRemove());
  MenuFlow::SetInput(false);
  // The total is set directly here, without counting up; it also becomes the start value for the
  // next coin tween.
  totalCoins = ServerDataExtension::GetTotalCoins();
  InterfaceData::SetTexts(CoinText.get(), totalCoins);
  for (auto& item : Items) {
    if (engine::GameObject* go = item.get()) {
      go->SetActive(false);
      go->transform().SetLocalScale({1, 1, 1});
    }
  }
  // Raised before the coroutine starts, so that OnDisable can tell that input is still off and
  // give it back if the window goes away halfway.
  revealing_ = true;
  StartCoroutine(Reveal());
}

// Five packs take 0.6 s: one step of 0.1 s before the first and one after each. An entry whose
// object is gone still costs its step.
engine::Routine Store::Reveal() {
  co_await engine::WaitSeconds{kRevealStep};
  for (auto& item : Items) {
    if (engine::GameObject* go = item.get()) {
      go->SetActive(true);
      Veskato::Extends::OnClick(&go->transform(), 0.05f);
    }
    co_await engine::WaitSeconds{kRevealStep};
  }
  revealing_ = false;
  MenuFlow::SetInput(true);
}

void Store::ScoreUpdate(int coins) {
  engine::Log::Info("Updating Coins: " + std::to_string(coins));
  // The running count is stopped first, or two tweens would write totalCoins at once. The new one
  // starts from the number on display: a count from 100 to 200 caught at 150 goes on from 150.
  coinTween_.Kill();
  coinTween_ = Own(engine::Tweens::To<int>(
                       this, [this] { return totalCoins; },
                       [this](int v) {
                         totalCoins = v;
                         InterfaceData::SetTexts(CoinText.get(), v);
                       },
                       coins, kCoinCountSeconds)
                       .SetEase(engine::Ease::InSine));
}

void Store::PurchaseProduct(const std::string& productId) {
  if (ProcessConfig::InProcess(false) || ProcessConfig::IsPurchasing || IsClosing()) return;
  MenuFlow::Sound("ButtonClick");
  ProcessConfig::IsPurchasing = true;
  MenuFlow::SetInput(false);
  // Holds its own copy of the id and no pointer to the window, because it runs from the loading
  // popup's callback and its answer may come after the store is gone.
  auto start = [productId] {
    AnalyticsHelper::TriggerAnalyticsEvent("PURCHASE_CLICKED", {{"PRODUCT_ID", productId}});
    MenuFlow::SetInput(true);
    PurchaseFrontDoor::Current().Purchase(productId, [](const PurchaseFrontDoor::Result& result) {
      // Every answer closes the loading popup first, then shows its result.
      auto show = [result] { ShowPurchaseResult(result); };
      P::LoadingAd* loading = MenuManager::LoadingAd();
      MenuManager::SetLoadingAdHandle(nullptr);
      if (loading)
        loading->Close(show);
      else
        show();
    });
  };
  MenuManager* menu = MenuFlow::Menu();
  P::LoadingAd* loading = menu ? menu->ShowPopup<P::LoadingAd>(start) : nullptr;
  // Without a loading popup nothing would call start, so it runs here; otherwise the tap would
  // leave IsPurchasing set and input off.
  if (!loading) {
    start();
    return;
  }
  MenuManager::SetLoadingAdHandle(loading);
}

void Store::ShowPurchaseResult(const PurchaseFrontDoor::Result& result) {
  using Outcome = PurchaseFrontDoor::Outcome;
  MenuFlow::SetInput(true);
  if (result.outcome == Outcome::Complete) {
    // The complete popup clears the purchasing flag once shown and applies the rewards on close.
    P::PurchaseComplete::Open();
    return;
  }
  // Every outcome except Complete releases the lock here, before a failure window opens, so the
  // player can try again.
  ProcessConfig::IsPurchasing = false;
  if (result.outcome == Outcome::NotInitialized || result.outcome == Outcome::NotAvailable) {
    const std::string message =
        result.outcome == Outcome::NotInitialized ? "IAP not initialized." : "Product not available for purchase.";
    AnalyticsHelper::TriggerAnalyticsEvent("PURCHASE_FAILED", {{"ERROR", message}});
    LogData::LogError(message);
  }
  if (result.outcome == Outcome::NotInitialized) {
    P::NoInternet::Open(StaticData::NO_INTERNET, StaticData::NO_INTERNET_MESSAGE);
  } else {
    // A product that cannot be bought says so too, rather than leaving the tap unanswered.
    P::PurchaseFail::Open();
  }
}

// Node names are a contract: Init looks up CoinText, AdsUpdate, Items and BuyBtn by these strings,
// so a renamed node stays unbound.
void Store::RegisterTemplate() {
  PopupLayout layout;
  layout.panelSize = {1000, 1720};
  layout.header = "Store";
  MenuPopupTemplate::Register<Store>(layout, [](engine::Transform& panel) {
    const engine::Color ink = engine::Color::FromBytes(40, 40, 60);

    engine::GameObject* bar = UiBuild::Node(panel, "CoinBar", {0, 640}, {420, 100});
    UiBuild::Icon(bar->transform(), "CoinIcon", "Coin", {-140, 0}, {80, 80});
    UiBuild::Label(bar->transform(), "CoinText", "0", 56, {40, 0}, {300, 100}, ink);

    engine::GameObject* items = UiBuild::Node(panel, "Items", {0, 0}, {900, 1200});
    const auto& packs = FirebaseData::Data().CoinStoreData.StoreProducts;
    float y = 440;
    // At most five rows are built: y runs 440, 225, 10, -205, -420, and the step of 215 leaves 20
    // units between rows 195 high. Later catalogue packs are not shown.
    for (size_t i = 0; i < packs.size() && i < 5; ++i, y -= 215) {
      const CoinStoreProductData& pack = packs[i];
      engine::GameObject* row = UiBuild::Node(items->transform(), "Item" + std::to_string(i), {0, y}, {900, 195});
      auto* back = row->AddComponent<engine::Image>();
      back->sprite = engine::RenderSystem::Get().sprites().Get("Panel");
      back->type = engine::Image::Type::Sliced;
      back->color = engine::Color::FromBytes(236, 240, 248);
      back->raycastTarget = false;
      auto* header = UiBuild::Label(row->transform(), "PackHeaderText", pack.GetHeader(), 46, {-150, 40}, {560, 70}, ink);
      UiBuild::Icon(row->transform(), "CoinIcon", "Coin", {-400, -40}, {56, 56});
      auto* coins = UiBuild::Label(row->transform(), "CoinText", "", 34, {-280, -40}, {180, 70}, ink);
      auto* buy = UiBuild::TextButton(row->transform(), "BuyBtn", pack.GetPrice(), {300, 0}, {240, 120},
                                      engine::Color::FromBytes(46, 139, 87));
      // The entry gets its product id and texts here; the coin and contents texts stay blank until
      // StoreItem fills them after its start delay.
      auto* entry = row->AddComponent<StoreItem>();
      entry->ProductId = pack.ProductIndex;
      entry->PurchaseButton = buy;
      entry->PackHeaderText = header;
      entry->CoinText = coins;
      entry->PackPriceText = UiBuild::ButtonLabel(buy);
      float x = -150;
      for (const RowKind& kind : kRowKinds) {
        // A negative count means no row for this kind. x stays put then, so a pack without lives
        // shows Undo at -150 instead of 50; a count of 0 still gets a row.
        if (pack.GetCount(kind.type) < 0) continue;
        const std::string name = std::string(kind.sprite) + "Row";
        UiBuild::Icon(row->transform(), name + "Icon", kind.sprite, {x, -40}, {56, 56});
        auto* count = UiBuild::Label(row->transform(), name, "", 34, {x + 80, -40}, {110, 70}, ink);
        entry->Rows.push_back(StoreItemPowerUps{kind.type, count});
        x += 200;
      }
    }

    engine::GameObject* ads = UiBuild::Node(panel, "AdsUpdate", {0, -690}, {900, 170});
    auto* adsBack = ads->AddComponent<engine::Image>();
    adsBack->sprite = engine::RenderSystem::Get().sprites().Get("Panel");
    adsBack->type = engine::Image::Type::Sliced;
    adsBack->color = engine::Color::FromBytes(255, 236, 200);
    adsBack->raycastTarget = false;
    UiBuild::Label(ads->transform(), "Label", "Remove Ads", 48, {-150, 0}, {560, 100}, ink);
    UiBuild::TextButton(ads->transform(), "BuyBtn", "$2.99", {300, 0}, {240, 120},
                        engine::Color::FromBytes(52, 101, 164));
  });
}

}  // namespace Veskato::Scripts::CommonUI::Popups
