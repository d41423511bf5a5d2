/*
 * Wires the pause buttons and keeps two switches in the settings store. Init resolves widgets by
 * path from the template, OnEnable attaches the handlers and redraws the icons, and OnDisable
 * detaches the three main buttons. Actions that leave the level are passed to Close as callbacks,
 * so they wait for this popup to be gone. The store is the only record of the switches: Flip
 * writes it and RefreshImages reads it back.
 */
#include "src/ui/MenuPause.h"

#include "engine/storage/SettingsStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "src/common/InterfaceData.h"
#include "src/common/StaticData.h"
#include "src/services/AnalyticsHelper.h"
#include "src/startup/ProcessConfig.h"
#include "src/ui/Confirmation.h"
#include "src/ui/MenuFlow.h"
#include "src/ui/MenuManager.h"
#include "src/ui/MenuPopups.h"
#include "src/ui/RewardHandler.h"
#include "src/ui/UiBuild.h"

namespace Tobrel::Scripts::CommonUI::Popups {

namespace {
const engine::Color kInk = engine::Color::FromBytes(40, 40, 60);
const engine::Color kOff = engine::Color::FromBytes(170, 170, 180);

// The stored value is the sprite index; one outside the list leaves the current sprite in place.
// The tint is chosen separately: 0 gives kInk, any other value kOff.
void Picture(engine::Image* image, const std::vector<const engine::Sprite*>& sprites, int value) {
  if (!image) return;
  if (value >= 0 && value < static_cast<int>(sprites.size())) image->sprite = sprites[static_cast<size_t>(value)];
  image->color = value == 0 ? kInk : kOff;
}
}  // namespace

void MenuPause::Init() {
  Popup::Init();
  engine::Transform& root = transform();
  // Fills only empty references, so a button that was already assigned is kept.
  auto button = [&root](engine::Ref<engine::Button>& ref, const char* path) {
    if (!ref) ref = UiBuild::Find<engine::Button>(root, path);
  };
  button(Music_Btn, "Panel/MusicBtn");
  button(Sound_Btn, "Panel/SoundBtn");
  button(Notification_Btn, "Panel/NotificationBtn");
  button(mapButton, "Panel/MapBtn");
  button(ResumeButton, "Panel/ResumeBtn");
  button(restartButton, "Panel/RestartBtn");
  if (!Music_Img) Music_Img = UiBuild::Find<engine::Image>(root, "Panel/MusicBtn/Icon");
  if (!Sound_Img) Sound_Img = UiBuild::Find<engine::Image>(root, "Panel/SoundBtn/Icon");
  if (!Notification_Img) Notification_Img = UiBuild::Find<engine::Image>(root, "Panel/NotificationBtn/Icon");
  if (!HeaderTxt) HeaderTxt = UiBuild::Find<engine::Text>(root, "Panel/Header");
  if (!ResumeTxt) ResumeTxt = UiBuild::Find<engine::Text>(root, "Panel/ResumeBtn/Label");
  if (!QuitGameTxt) QuitGameTxt = UiBuild::Find<engine::Text>(root, "Panel/MapBtn/Label");
  // One test covers both lists: if MusicSprite already has entries, SoundSprite is left as it is
  // too.
  if (MusicSprite.empty()) {
    SpriteData table = SpriteData::FromCatalogue();
    MusicSprite = table.MusicIcon;
    SoundSprite = table.SoundIcon;
  }
  // The close button resumes, once.
  InterfaceData::SetEvents(closeButton.get(), [this] { Play(); });
}

void MenuPause::OnEnable() {
  // These listeners are registered under this popup as owner, which lets OnDisable remove exactly
  // them. Without that pairing, each hide and show would add another, and one tap would act
  // several times.
  if (engine::Button* b = ResumeButton.get()) b->onClick.AddListener(this, [this] { Play(); });
  if (engine::Button* b = mapButton.get()) b->onClick.AddListener(this, [this] { GoToMap(); });
  if (engine::Button* b = restartButton.get()) b->onClick.AddListener(this, [this] { Restart(); });
  InterfaceData::SetEvents(Music_Btn.get(), [this] { OnClickMusicBtn(); });
  InterfaceData::SetEvents(Sound_Btn.get(), [this] { OnClickSoundBtn(); });
  InterfaceData::SetEvents(Notification_Btn.get(), [this] { OnClickNotificationBtn(); });
  RefreshImages();
  InterfaceData::SetTexts(HeaderTxt.get(), StaticData::PauseHeaderText);
  InterfaceData::SetTexts(ResumeTxt.get(), StaticData::ResumeText);
  InterfaceData::SetTexts(QuitGameTxt.get(), StaticData::QuitGameText);
}

void MenuPause::OnDisable() {
  for (engine::Button* b : {ResumeButton.get(), mapButton.get(), restartButton.get()})
    if (b) b->onClick.RemoveListeners(this);
  Popup::OnDisable();
}

void MenuPause::RefreshImages() {
  auto& store = engine::SettingsStore::Current();
  // A missing key reads as 0, the same default Flip uses, so the icon and the next toggle agree.
  Picture(Music_Img.get(), MusicSprite, store.GetInt(StaticData::MUSIC_ENABLE, 0));
  Picture(Sound_Img.get(), SoundSprite, store.GetInt(StaticData::SOUND_ENABLE, 0));
}

void MenuPause::Play() {
  // A second tap during the closing animation is dropped, with no second sound or Close. Restart
  // and GoToMap guard themselves the same way.
  if (IsClosing()) return;
  MenuFlow::Sound("ButtonClick");
  Close();
}

void MenuPause::Restart() {
  if (IsClosing()) return;
  // The callback captures nothing from this popup, which may no longer exist when it runs, and
  // looks the process up only then.
  Close([] {
    if (ProcessConfig* process = MenuFlow::Process()) process->RestartLevel();
  });
  MenuFlow::Sound("ButtonClick");
}

void MenuPause::GoToMap() {
  if (IsClosing()) return;
  // Closed first: a popup opened from here never leaves this one lingering below it.
  Close([] {
    if (MenuManager* menu = MenuFlow::Menu())
      menu->ShowPopup<Confirmation>({}, [](EPopupResult answer) {
        MenuFlow::Sound("ButtonClick");
        // Only Yes leaves for the map. Any other answer just plays the click, and the pause popup
        // is not reopened.
        if (answer == EPopupResult::Yes)
          if (ProcessConfig* process = MenuFlow::Process()) process->GoToMap();
      });
  });
  MenuFlow::Sound("ButtonClick");
}

void MenuPause::Flip(const char* key, const char* event) {
  MenuFlow::Sound("ButtonClick");
  auto& store = engine::SettingsStore::Current();
  // Toggles between 0 and 1: an unset key counts as 0, so the first tap stores 1 and the second 0.
  // Any other non-zero value also becomes 0. The write must come before RefreshImages, which reads
  // the store.
  store.SetInt(key, store.GetInt(key, 0) == 0 ? 1 : 0);
  RefreshImages();
  AnalyticsHelper::TriggerAnalyticsEvent(event, {{"SceneName", engine::Engine::Current().scenes().activeScene().name}});
}

void MenuPause::OnClickMusicBtn() {
  engine::Log::Info("OnClickMusicBtn");
  Flip(StaticData::MUSIC_ENABLE, "on_music_btn");
}

void MenuPause::OnClickSoundBtn() {
  engine::Log::Info("OnClickSoundBtn");
  Flip(StaticData::SOUND_ENABLE, "on_sound_btn");
}

void MenuPause::OnClickNotificationBtn() { engine::Log::Info("OnClickNotificationBtn"); }

// The object names given here are the paths Init searches for, including the Icon child of each
// round button; renaming one side leaves the reference empty.
void MenuPause::RegisterTemplate() {
  PopupLayout layout;
  layout.panelSize = {900, 1100};
  layout.header = StaticData::PauseHeaderText;
  MenuPopupTemplate::Register<MenuPause>(layout, [](engine::Transform& panel) {
    auto round = [&panel](const char* name, const char* icon, float x) {
      engine::Button* b =
          UiBuild::TextButton(panel, name, "", {x, 260}, {160, 160}, engine::Color::FromBytes(236, 240, 248));
      UiBuild::Icon(b->transform(), "Icon", icon, {0, 0}, {100, 100}, kInk);
    };
    // The centres are 260 apart and the buttons 160 wide, which leaves a gap of 100.
    round("MusicBtn", "Music", -130);
    round("SoundBtn", "Sound", 130);
    // The three wide buttons step down by 180 (40, -140, -320) and are 150 high, so 30 stays free
    // between them.
    UiBuild::TextButton(panel, "ResumeBtn", StaticData::ResumeText, {0, 40}, {560, 150},
                        engine::Color::FromBytes(46, 139, 87));
    UiBuild::TextButton(panel, "RestartBtn", "Restart", {0, -140}, {560, 150}, engine::Color::FromBytes(52, 101, 164));
    UiBuild::TextButton(panel, "MapBtn", StaticData::QuitGameText, {0, -320}, {560, 150},
                        engine::Color::FromBytes(190, 60, 60));
  });
}

}  // namespace Tobrel::Scripts::CommonUI::Popups
