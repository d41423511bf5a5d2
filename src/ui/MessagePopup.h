#pragma once
// The general message popup; its header reads "Message".
#include "src/ui/Popup.h"

namespace engine {
class Text;
}

namespace Tobrel::Scripts::CommonUI::Popups {

class MessagePopup : public Popup {
 public:
  static constexpr const char* ClassName = "MessagePopup";
  engine::Ref<engine::Text> HeaderTxt;

  void Start() override;
};

}  // namespace Tobrel::Scripts::CommonUI::Popups
