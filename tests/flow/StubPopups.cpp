/*
 * Registers PlainPopup with a default layout, so that tests can open it.
 */
#include "StubPopups.h"

#include "src/ui/PopupTemplate.h"

namespace flowtest {

void RegisterStubPopups() {
  namespace ui = Tobrel::Scripts::CommonUI;
  ui::PopupLayout plain;
  ui::PopupTemplate::Register<PlainPopup>(plain);
}

}  // namespace flowtest
