#pragma once
// A pause popup for the level scene: resume, restart, map (after a confirmation), and the music
// and sound switches. It closes before it opens anything else.
#include <vector>

#include "src/ui/Popup.h"

namespace engine {
class Button;
class Image;
class Text;
struct Sprite;
}  // namespace engine

namespace Tobrel::Scripts::CommonUI::Popups {

class MenuPause : public Popup {
 public:
  static constexpr const char* ClassName = "MenuPause";

  std::vector<const engine::Sprite*> MusicSprite, SoundSprite, NotificationSprite;  // index = stored value
  engine::Ref<engine::Image> Music_Img, Sound_Img, Notification_Img;
  engine::Ref<engine::Button> Music_Btn, Sound_Btn, Notification_Btn, mapButton, ResumeButton, restartButton;
  engine::Ref<engine::Text> HeaderTxt, ResumeTxt, QuitGameTxt;

  void Play();
  void Restart();
  void GoToMap();
  void OnClickMusicBtn();
  void OnClickSoundBtn();
  void OnClickNotificationBtn();

  void Init() override;
  void OnEnable() override;
  void OnDisable() override;
  static void RegisterTemplate();

 private:
  void RefreshImages();
  void Flip(const char* key, const char* event);
};

}  // namespace Tobrel::Scripts::CommonUI::Popups
