#pragma once
// Shown after a purchase that failed, was cancelled or was not verified: Continue closes it.
#include "src/ui/Popup.h"

namespace engine {
class Button;
class Text;
}  // namespace engine

namespace Tobrel::Scripts::CommonUI::Popups {

class PurchaseFail : public Popup {
 public:
  static constexpr const char* ClassName = "PurchaseFail";

  engine::Ref<engine::Button> ContinueBtn;
  engine::Ref<engine::Text> HeaderTxt, InfoTxt, ContinueTxt;

  static bool Open();

  void Init() override;
  void OnEnable() override;
  void OnDisable() override;
  static void RegisterTemplate();
};

}  // namespace Tobrel::Scripts::CommonUI::Popups
