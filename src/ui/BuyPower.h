#pragma once
// The booster purchase popup of a level: one booster for coins (used at once) or for a rewarded
// advert (used once the popup has closed). Too few coins open the store; when the store closes,
// the booster check runs again, so a booster bought there is used and otherwise this popup
// comes back.
#include <functional>
#include <vector>

#include "src/levelgame/flow/PowerDetail.h"
#include "src/ui/Popup.h"

namespace engine {
class Button;
class Image;
class Text;
struct Sprite;
}  // namespace engine

namespace Tobrel::Scripts::CommonUI::Popups {

class BuyPower : public Popup {
 public:
  static constexpr const char* ClassName = "BuyPower";

  // The level's booster check (use the booster when there is one, else offer it). Empty: the
  // action runs when count > 0, else this popup opens again.
  static inline std::function<void(int count, const PowerDetail&, std::function<void()> action)> CheckPowerHook;

  ServerDataExtension::PowerUpType powerTitleText = ServerDataExtension::PowerUpType::Undo;
  engine::Ref<engine::Text> powerDescription, priceText, titleText;
  engine::Ref<engine::Button> PriceBtn, WatchAdBtn;
  engine::Ref<engine::Image> PowerIcon;
  // 0 lightning strike, 1 longer aim line, 2 undo, 3 cue ball in hand.
  std::vector<const engine::Sprite*> BoosterIcon;
  PowerDetail CurrentData;
  std::function<void()> CurrentAction;

  void SetPowerDetail(const PowerDetail& detail, std::function<void()> action);
  void BuyButton();
  void WatchAdButton();

  // Opens the popup for the detail; false without a template.
  static bool Open(const PowerDetail& detail, std::function<void()> action);
  static void CheckPower(int count, const PowerDetail& detail, std::function<void()> action);

  void Init() override;
  void OnEnable() override;
  static void RegisterTemplate();

 private:
  bool done_ = false;  // bought or rewarded: the popup is on its way out
};

}  // namespace Tobrel::Scripts::CommonUI::Popups
