#pragma once
// Shown while an advert or a purchase is being prepared.
#include "src/ui/Popup.h"

namespace Tobrel::Scripts::CommonUI::Popups {

class LoadingAd : public Popup {
 public:
  static constexpr const char* ClassName = "LoadingAd";
};

}  // namespace Tobrel::Scripts::CommonUI::Popups
