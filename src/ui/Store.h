#pragma once
// The store window: the coin balance (counted up to each new total), the remove-ads offer (only
// while adverts are not removed) and the packs of the catalogue, brought in one after another
// with input off until the last has appeared. A pack's buy button asks the purchase front door;
// its answer opens the purchase result popup (or the no-connection message).
#include <string>
#include <string_view>
#include <vector>

#include "engine/tween/Tween.h"
#include "src/services/store/PurchaseFrontDoor.h"
#include "src/ui/Popup.h"

namespace engine {
class Text;
}

namespace Veskato::Scripts::CommonUI::Popups {

class Store : public Tobrel::Scripts::CommonUI::Popups::Popup {
 public:
  static constexpr const char* ClassName = "Store";
  static constexpr float kRevealStep = 0.1f;  // seconds of game time
  static constexpr float kCoinCountSeconds = 1.25f;
  static constexpr const char* kRemoveAdsProduct = "fennick_remove_ads";

  engine::Ref<engine::GameObject> AdsUpdate;
  std::vector<engine::Ref<engine::GameObject>> Items;
  engine::Ref<engine::Text> CoinText;  // may be absent
  int totalCoins = 0;

  // Called right after the store is opened.
  void SetData();
  // A pack's buy button: ignored while the game is busy or a purchase runs.
  void PurchaseProduct(const std::string& productId);
  bool IsRevealing() const { return revealing_; }

  // Opens the store and fills it; `onClosed` runs when it has closed.
  static Store* Open(std::function<void()> onClosed = {});

  void Init() override;
  void OnEnable() override;
  void OnDisable() override;
  static void RegisterTemplate();

 private:
  engine::Routine Reveal();
  static void ShowPurchaseResult(const PurchaseFrontDoor::Result& result);
  void ScoreUpdate(int coins);

  bool revealing_ = false;
  engine::Tween coinTween_;
};

}  // namespace Veskato::Scripts::CommonUI::Popups
