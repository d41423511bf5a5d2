#pragma once
// The one-time introduction to the star tournament, opened by the dashboard sequence.
#include <functional>

#include "src/ui/Popup.h"

namespace engine {
class Button;
}

namespace Tobrel::Scripts::CommonUI {

class TournamentTutorial : public Popups::Popup {
 public:
  static constexpr const char* ClassName = "TournamentTutorial";

  engine::Ref<engine::Button> ContinueBtn;

  // Continue and the close button both close the popup with `action`.
  void SetData(std::function<void()> action);

  void Init() override;
  static void RegisterTemplate();
};

}  // namespace Tobrel::Scripts::CommonUI
