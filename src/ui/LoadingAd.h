#pragma once
// Shown while an advert or a purchase is being prepared. It closes whatever the busy flags say,
// so that the flow waiting behind it always goes on.
#include "src/ui/Popup.h"

namespace Tobrel::Scripts::CommonUI::Popups {

class LoadingAd : public Popup {
 public:
  static constexpr const char* ClassName = "LoadingAd";

 protected:
  bool ClosesWhileBusy() const override { return true; }
};

}  // namespace Tobrel::Scripts::CommonUI::Popups
