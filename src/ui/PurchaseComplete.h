#pragma once
// Shown after a verified purchase: Continue closes it. Opened through Open, it clears the
// purchasing flag once shown and applies the queued rewards when closed.
#include "src/ui/Popup.h"

namespace engine {
class Button;
}

namespace Tobrel::Scripts::CommonUI::Popups {

class PurchaseComplete : public Popup {
 public:
  static constexpr const char* ClassName = "PurchaseComplete";

  engine::Ref<engine::Button> ContinueBtn;

  static bool Open();

  void Init() override;
  void OnEnable() override;
  void OnDisable() override;
  static void RegisterTemplate();
};

}  // namespace Tobrel::Scripts::CommonUI::Popups
