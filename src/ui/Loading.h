#pragma once
// The popup shown during every scene change. It makes no close sound and stays visible under any
// popup opened over it.
#include "src/ui/Popup.h"

namespace Tobrel::Scripts::CommonUI::Popups {

class Loading : public Popup {
 public:
  static constexpr const char* ClassName = "Loading";
  void CloseAnimationSound() override {}
  void Hide() override {}
};

}  // namespace Tobrel::Scripts::CommonUI::Popups
