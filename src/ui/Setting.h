#pragma once
// The settings popup: user id and version, the music, sound and vibration switches, the privacy
// policy, terms, support mail and share links (a button whose link is empty is hidden), copying
// the user id, deleting the account (on the launch screen) and leaving the level or the game.
// The user id is shown and copied, never written to the log.
#include <string>
#include <string_view>
#include <vector>

#include "src/ui/Popup.h"

namespace engine {
class Button;
class Image;
class RectTransform;
class Text;
}  // namespace engine

namespace Tobrel::Scripts::CommonUI::Popups {

class Setting : public Popup {
 public:
  static constexpr const char* ClassName = "Setting";
  static constexpr float kSwitchSeconds = 0.25f;
  static constexpr float kLinkDelay = 0.15f;  // game time
  // The scene where the account can be deleted (and the leave button is hidden).
  static constexpr const char* kDeleteScene = "launch";
  static constexpr const char* kVibrationKey = "vibration_enable";
  static constexpr const char* kShareMessage = "Join me in Fennick to get exclusive rewards!";

  engine::Ref<engine::Text> AppVersionText, UserIdText;
  engine::Ref<engine::Image> MusicIcon, SoundIcon, VibrateIcon;
  // Element 0 the switch's handle, element 1 its background.
  std::vector<engine::Ref<engine::RectTransform>> MusicControl, SoundControl, VibrationControl;
  engine::Ref<engine::GameObject> DeleteBtn, ExitGame;
  engine::Ref<engine::GameObject> PrivacyBtn, TermsBtn, SupportBtn, ShareBtn;

  void SetMusicButton();
  void SetSoundButton();
  void SetVibrationButton();
  void PrivacyPolicyBtnEvent();
  void TermsConditionBtnEvent();
  void OnSupport();
  void Share();
  void CopyToClipboard();
  void DeleteAccount();
  void OnLeaveGameBtnClick();

  // "mailto:<address>?subject=<subject>&body=<body>", subject and body percent-encoded.
  static std::string SupportMailLink(const std::string& address, const std::string& subject, const std::string& body);
  static std::string SupportSubject();
  // Header and text of the message after a failed deletion, by its error code.
  static std::pair<std::string, std::string> DeletionFailureText(std::string_view code);

  void Init() override;
  void OnEnable() override;
  static void RegisterTemplate();

 private:
  enum class Switch { Music, Sound, Vibration };
  void DrawSwitch(Switch which, bool animated);
  void Toggle(Switch which);
  bool IsOn(Switch which) const;
  std::vector<engine::Ref<engine::RectTransform>>& Control(Switch which);
  static void OnDeleted(engine::Ref<Setting> self, bool success, const std::string& code);
  static engine::Routine DeleteAfterUploads(engine::Ref<Setting> self);
};

}  // namespace Tobrel::Scripts::CommonUI::Popups
