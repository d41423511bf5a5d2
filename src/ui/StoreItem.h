#pragma once
// The store window's pack entries. A StoreProduct is bound to one product of the purchase service
// (its id) and shows a header, a coin count and a price on a tap target; a StoreItem fills them
// from the remote catalogue's pack of that id 0.1 s after it starts, with one text per contents
// row, and shows the service's localized price once the product has been fetched.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Core.h"
#include "engine/platform/PurchaseService.h"
#include "src/playerdata/PlayerRecords.h"
#include "src/services/RemoteRecords.h"

namespace engine {
class Button;
class Text;
}  // namespace engine

namespace Veskato::Scripts::CommonUI::Popups {

class StoreProduct : public engine::Component {
 public:
  std::string ProductId;  // the purchase service's product identifier
  engine::Ref<engine::Button> PurchaseButton;
  engine::Ref<engine::Text> PackHeaderText;  // may be absent
  engine::Ref<engine::Text> CoinText;        // may be absent
  engine::Ref<engine::Text> PackPriceText;
  // What a tap does (the store window's purchase of ProductId).
  std::function<void(const std::string&)> PurchaseAction;

  // The product has been fetched from the purchase service.
  virtual void OnPurchaseReceiveData(const engine::StoreProductInfo& product);
  // Coin text with thousands separators, header, price; the tap target gets the purchase action.
  void SetData(int CoinCount, const std::string& HeaderText, const std::string& PriceText);
};

// One contents row: the count of one kind.
struct StoreItemPowerUps {
  ServerDataExtension::PowerUpType powerUpType = ServerDataExtension::PowerUpType::Coins;
  engine::Ref<engine::Text> PowerUpCountText;
  // Lives as a duration ("2h", "30m", "45s"), every other kind "x" and the count.
  void SetData(int Count);
};

class StoreItem : public StoreProduct {
 public:
  static constexpr float kInitDelay = 0.1f;  // seconds of game time

  std::optional<CoinStoreProductData> PackItems;
  std::vector<StoreItemPowerUps> Rows;
  std::string LocalizePrice;

  void Start() override;
  // Finds this entry's pack in the catalogue and shows it; leaves the entry as built without one.
  void Init();
  void SetData();
  void OnPurchaseReceiveData(const engine::StoreProductInfo& product) override;
  bool IsInitialized() const { return initialized_; }

 private:
  engine::Routine DelayedInit();
  bool initialized_ = false;
};

}  // namespace Veskato::Scripts::CommonUI::Popups
