#pragma once
// Closing a popup that must close even when the game is busy at that moment (an advert still
// closing, another popup opening): tried now, then once per frame until it takes.
#include <functional>

#include "src/ui/Popup.h"

namespace PopupClose {

// `then` replaces the popup's close callback, as with Popup::Close(action). The retries die with
// the popup.
void CloseWhenFree(Tobrel::Scripts::CommonUI::Popups::Popup& popup, std::function<void()> then = {});

}  // namespace PopupClose
