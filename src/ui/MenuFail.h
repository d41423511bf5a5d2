#pragma once
// The fail popup: keep playing (extra shots for coins, one life) or go home (one life, the map).
// While it is open the level's lives slot shows the lives, the countdown and a life-shop button.
// A loss never gives a life away: lives are taken here only when they are not unlimited.
#include <string>

#include "src/ui/Popup.h"

namespace engine {
class Button;
class Text;
}  // namespace engine

namespace Tobrel::Scripts::CommonUI::Popups {

class MenuFail : public Popup {
 public:
  static constexpr const char* ClassName = "MenuFail";

  engine::Ref<engine::Button> HomeBtn, KeepPlayBtn;
  engine::Ref<engine::Text> CostText, ShotCountText;

  void SetData();
  void HomeButton();
  void KeepPlayButton();
  void OnAddLivesButton();
  // The lives slot's icons and button for the lives now held (nothing without the overlay).
  void SetLivesButton();

  static bool Open();

  void Init() override;
  void OnEnable() override;
  void OnDisable() override;
  static void RegisterTemplate();

 private:
  bool leaving_ = false;  // a life is taken once per popup, however often the player taps
};

}  // namespace Tobrel::Scripts::CommonUI::Popups
