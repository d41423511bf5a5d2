#pragma once
// A plain popup with no behaviour of its own, for tests of the popup stack.
#include "src/ui/Popup.h"

namespace flowtest {

struct PlainPopup : Tobrel::Scripts::CommonUI::Popups::Popup {
  static constexpr const char* ClassName = "PlainPopup";
};

void RegisterStubPopups();

}  // namespace flowtest
