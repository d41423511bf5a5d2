#include "src/ui/PopupClose.h"

#include "src/startup/ProcessConfig.h"

namespace PopupClose {

namespace {
engine::Routine Retry(Tobrel::Scripts::CommonUI::Popups::Popup* popup, std::function<void()> then) {
  while (!popup->IsClosing()) {
    co_await engine::NextFrame{};
    if (!Tobrel::ProcessConfig::InProcess(false)) popup->Close(then);
  }
}
}  // namespace

void CloseWhenFree(Tobrel::Scripts::CommonUI::Popups::Popup& popup, std::function<void()> then) {
  popup.Close(then);
  // The routine belongs to the popup: it stops when the popup is destroyed.
  if (!popup.IsClosing()) popup.StartCoroutine(Retry(&popup, std::move(then)));
}

}  // namespace PopupClose
