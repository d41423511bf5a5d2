#pragma once
// The consent popup of the launch: links to the privacy policy and the terms; its close button
// (wired by the launch) accepts them.
#include "src/ui/Popup.h"

namespace engine {
class Button;
}

namespace Tobrel::Scripts::CommonUI::Popups {

class PrivacyPolicy : public Popup {
 public:
  static constexpr const char* ClassName = "PrivacyPolicy";

  engine::Ref<engine::Button> PrivacyPolicyBtn;
  engine::Ref<engine::Button> TermsBtn;

  void Init() override;
  void OnEnable() override;
  static void RegisterTemplate();
};

}  // namespace Tobrel::Scripts::CommonUI::Popups
