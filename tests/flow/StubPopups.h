#pragma once
// Stand-ins for popups other parts of the game own (the life shop, the store), registered so
// the flows that open them can be followed.
#include "src/ui/Popup.h"

namespace flowtest {

struct LifeShop : Tobrel::Scripts::CommonUI::Popups::Popup {
  static constexpr const char* ClassName = "LifeShop";
};
struct Store : Tobrel::Scripts::CommonUI::Popups::Popup {
  static constexpr const char* ClassName = "Store";
};
struct PlainPopup : Tobrel::Scripts::CommonUI::Popups::Popup {
  static constexpr const char* ClassName = "PlainPopup";
};

void RegisterStubPopups();

}  // namespace flowtest
