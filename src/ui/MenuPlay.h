#pragma once
// The level start popup: names the player's current level and how many balls to pot. Play
// starts the level scene (the current level, whatever pin was tapped) or, with no life left and
// no unlimited lives, closes and opens the life shop. With every level done it opens the
// all-levels-done popup instead of starting a level that does not exist. Its ball picture shows
// the first target ball as the level will colour it.
#include <string>

#include "src/ui/Popup.h"

namespace engine {
class Button;
class Image;
class Text;
}  // namespace engine

namespace Tobrel::Scripts::CommonUI::Popups {

class MenuPlay : public Popup {
 public:
  static constexpr const char* ClassName = "MenuPlay";

  engine::Ref<engine::Button> playButton;
  engine::Ref<engine::Text> HeaderTxt, MenuInfoTxt, PotBallText, PlayBtnTxt;
  // The picture of the level's first target ball, in the colour the level will give it.
  engine::Ref<engine::Image> BallIcon;

  // The Play button's action.
  void StartGame();
  // "Pot 1 Ball", "Pot 3 Balls".
  static std::string PotBallLabel(int count);
  // The icon sprite of a ball texture ("Ball12" -> "BallIcon12").
  static std::string IconOfTexture(const std::string& texture);

  void Init() override;
  void OnEnable() override;

  static void RegisterTemplate();
};

}  // namespace Tobrel::Scripts::CommonUI::Popups
