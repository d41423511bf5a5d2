#pragma once
// Out of shots with target balls left: buy extra shots for coins (or go to the store when the
// coins do not reach), or end the level, which opens the fail popup.
#include "src/ui/Popup.h"

namespace engine {
class Button;
class Text;
}  // namespace engine

namespace Tobrel::Scripts::CommonUI::Popups {

class EndGame : public Popup {
 public:
  static constexpr const char* ClassName = "EndGame";

  engine::Ref<engine::Button> ExtraShotButton, EndGameButton;
  engine::Ref<engine::Text> ShotPriceText, ShotCountText;

  // Texts and button actions; called right after the popup is opened.
  void SetData();
  void ExtraShots();
  void EndGameNow();

  // Opens the popup and sets it up; false when it cannot be opened.
  static bool Open();

  void Init() override;
  static void RegisterTemplate();

 private:
  bool chosen_ = false;
};

}  // namespace Tobrel::Scripts::CommonUI::Popups
