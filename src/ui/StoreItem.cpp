/*
 * Fills one shop entry from the catalogue pack with the matching product id and keeps its price
 * text up to date. A short delay after Start leads to Init, which copies the pack, draws it
 * through SetData and then asks the purchase service for the product. That answer replaces the
 * catalogue price with the localized one.
 */
#include "src/ui/StoreItem.h"

#include <nlohmann/json.hpp>

#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "src/common/Extends.h"
#include "src/common/InterfaceData.h"
#include "src/common/LogData.h"
#include "src/services/FirebaseData.h"
#include "src/services/RemoteConfigJson.h"
#include "src/services/store/StorePurchases.h"

namespace Veskato::Scripts::CommonUI::Popups {

void StoreProduct::OnPurchaseReceiveData(const engine::StoreProductInfo& product) {
  LogData::Log("Purchase Loaded: " + product.title);
}

void StoreProduct::SetData(int CoinCount, const std::string& HeaderText, const std::string& PriceText) {
  if (CoinText) InterfaceData::SetTexts(CoinText.get(), Veskato::Extends::ToMoney(CoinCount));
  if (PackHeaderText) InterfaceData::SetTexts(PackHeaderText.get(), HeaderText);
  if (PackPriceText) InterfaceData::SetTexts(PackPriceText.get(), PriceText);
  // PurchaseAction is read at tap time, so the window may set it before or after this call.
  InterfaceData::SetEvents(PurchaseButton.get(), [this] {
    if (PurchaseAction) PurchaseAction(ProductId);
  });
}

void StoreItemPowerUps::SetData(int Count) {
  if (!PowerUpCountText) return;
  const std::string text = powerUpType == ServerDataExtension::PowerUpType::Life
                               ? Veskato::Extends::FormatTime(Count, true)
                               : "x" + std::to_string(Count);
  InterfaceData::SetTexts(PowerUpCountText.get(), text);
}

void StoreItem::Start() { StartCoroutine(DelayedInit()); }

engine::Routine StoreItem::DelayedInit() {
  co_await engine::WaitSeconds{kInitDelay};
  Init();
}

void StoreItem::Init() {
  // Set even when no pack matches: it tells that the lookup has run, not that the entry has data.
  initialized_ = true;
  for (const auto& pack : FirebaseData::Data().CoinStoreData.StoreProducts) {
    if (pack.ProductIndex != ProductId) continue;
    PackItems = pack;
    const Json rewards = pack.RewardsData;
    LogData::Log(rewards.dump());
    // Drawn first with the catalogue price, so an entry whose product the service does not find
    // still shows one.
    SetData();
    // The local purchase service knows its products at once: this is the product fetch.
    if (auto product = StorePurchases::Service().Find(ProductId)) OnPurchaseReceiveData(*product);
    return;
  }
  LogData::Log("PackDetails Not Found!");
}

void StoreItem::SetData() {
  if (!PackItems) return;
  LogData::Log(LocalizePrice);
  const int coins = PackItems->GetCount(ServerDataExtension::PowerUpType::Coins);
  StoreProduct::SetData(coins, PackItems->Packages, LocalizePrice.empty() ? PackItems->ProductPrice : LocalizePrice);
  for (auto& row : Rows) row.SetData(PackItems->GetCount(row.powerUpType));
}

void StoreItem::OnPurchaseReceiveData(const engine::StoreProductInfo& product) {
  LogData::Log("Purchase Loaded: " + product.localizedPrice);
  // Kept in the field as well, so a later SetData does not fall back to the catalogue price.
  LocalizePrice = product.localizedPrice;
  if (PackPriceText) InterfaceData::SetTexts(PackPriceText.get(), LocalizePrice);
}

}  // namespace Veskato::Scripts::CommonUI::Popups
