/*
 * Runs the settings popup from building its layout to deleting the account. RegisterTemplate
 * creates the nodes, Init finds them again by path and wires the buttons, and OnEnable refreshes
 * texts, visible buttons and switches. A tap on a switch goes through Toggle, which writes the
 * stored setting and then has DrawSwitch show what IsOn reports. Account deletion is a chain:
 * DeleteAccount blocks input and holds uploads, DeleteAfterUploads waits for a running save, and
 * OnDeleted restores input, closes the popup and cleans up or shows the failure. The hold set at
 * the start has to be lifted on both outcomes.
 */
#include "src/ui/Setting.h"

#include "engine/net/UrlEncode.h"
#include "engine/platform/Clipboard.h"
#include "engine/platform/DeviceInfo.h"
#include "engine/platform/UrlOpener.h"
#include "engine/render/RenderSystem.h"
#include "engine/storage/SettingsStore.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "src/backend/ServerDataConfig.h"
#include "src/common/ErrorCode.h"
#include "src/common/EventCode.h"
#include "src/common/Extends.h"
#include "src/common/InterfaceData.h"
#include "src/common/LogData.h"
#include "src/common/StaticData.h"
#include "src/levelgame/flow/FloatingTextController.h"
#include "src/playerdata/GameDataHandle.h"
#include "src/playerdata/ServerDataExtension.h"
#include "src/playerdata/UserDataHandle.h"
#include "src/services/AnalyticsHelper.h"
#include "src/startup/ProcessConfig.h"
#include "src/startup/SceneChangeHooks.h"
#include "src/ui/Confirmation.h"
#include "src/ui/ExitGame.h"
#include "src/ui/MenuFlow.h"
#include "src/ui/MenuManager.h"
#include "src/ui/MenuPopups.h"
#include "src/ui/NoInternet.h"
#include "src/ui/RewardHandler.h"
#include "src/ui/SettingHooks.h"
#include "src/ui/UiBuild.h"

namespace Tobrel::Scripts::CommonUI::Popups {

namespace {

// The catalogue gives the same picture for on and off, so besides the handle's position the tint
// tells the states apart: green or grey for the background, dark ink or the same grey for the
// icon.
const engine::Color kOnColor = engine::Color::FromBytes(46, 139, 87);
const engine::Color kOffColor = engine::Color::FromBytes(170, 170, 180);
const engine::Color kInk = engine::Color::FromBytes(40, 40, 60);

std::string ActiveScene() { return engine::Engine::Current().scenes().activeScene().name; }

// Prefers the shared table and otherwise builds a private one, kept for later calls.
// EnableControlBGSprite serves as the mark that the build worked: while it is null, the next call
// builds the table again, so a picture added to the catalogue later still turns up.
const SpriteData& Sprites() {
  static SpriteData fallback;
  if (const SpriteData* table = ServerDataExtension::GetSprites()) return *table;
  if (!fallback.EnableControlBGSprite) fallback = SpriteData::FromCatalogue();
  return fallback;
}

void SetShown(const engine::Ref<engine::GameObject>& go, bool on) {
  if (go) go->SetActive(on);
}

// Opens a link of the configuration; an empty one is only logged.
void OpenLink(const std::string& url, const char* what) {
  try {
    if (url.empty()) {
      LogData::LogWarning(std::string("[Setting] ") + what + " link is empty.");
      return;
    }
    Veskato::Extends::OpenURL(url);
    LogData::Log(std::string("[Setting] ") + what + " link opened.");
  } catch (const std::exception& e) {
    LogData::LogError(std::string("[Setting] ") + what + " link failed: " + e.what());
  }
}

// Percent-encoded like any other part, with "@" kept.
std::string EncodeAddress(const std::string& address) {
  std::string encoded = engine::UrlEncode(address);
  std::string out;
  for (size_t i = 0; i < encoded.size(); ++i) {
    if (encoded.compare(i, 3, "%40") == 0) {
      out.push_back('@');
      i += 2;
    } else {
      out.push_back(encoded[i]);
    }
  }
  return out;
}

}  // namespace

// The parts are encoded one by one before joining; a raw "&" in the subject would otherwise end it
// and start a new field of the link.
std::string Setting::SupportMailLink(const std::string& address, const std::string& subject, const std::string& body) {
  return "mailto:" + EncodeAddress(address) + "?subject=" + engine::UrlEncode(subject) +
         "&body=" + engine::UrlEncode(body);
}

std::string Setting::SupportSubject() {
  return GameDataHandle::ConstantData().StoreTitle +
         " Android Feedback - Version: " + engine::DeviceInfo::AppVersion() +
         " - UserID: " + AnalyticsHelper::GetUniqueID();
}

// The codes tested here get their own wording; any other code falls through to the no-internet
// message.
std::pair<std::string, std::string> Setting::DeletionFailureText(std::string_view code) {
  if (code == ERROR_CODE::ERR_TIMEOUT) return {"Timed Out", "The server did not answer in time. Please try again."};
  if (code == ERROR_CODE::ERR_SERVER_ERROR)
    return {"Server Error", "Your account could not be deleted. Please try again later."};
  if (code == ERROR_CODE::ERR_REQUEST_IN_PROGRESS)
    return {"Please Wait", "Another request is still running. Please try again in a moment."};
  return {StaticData::NO_INTERNET, StaticData::NO_INTERNET_MESSAGE};
}

void Setting::Init() {
  Popup::Init();
  engine::Transform& root = transform();
  // References that are already set are kept; only empty ones are looked up. The paths have to
  // match the node names given in RegisterTemplate, because a name changed on one side leaves the
  // reference empty.
  if (!AppVersionText) AppVersionText = UiBuild::Find<engine::Text>(root, "Panel/AppVersionText");
  if (!UserIdText) UserIdText = UiBuild::Find<engine::Text>(root, "Panel/UserIdText");
  auto findControl = [&root](std::vector<engine::Ref<engine::RectTransform>>& control, const char* row,
                             engine::Ref<engine::Image>& icon) {
    const std::string base = std::string("Panel/") + row;
    if (!icon) icon = UiBuild::Find<engine::Image>(root, base + "/Icon");
    if (control.empty()) {
      engine::Transform* handle = root.Find(base + "/Switch/Handle");
      engine::Transform* back = root.Find(base + "/Switch");
      // The handle has to come first and the background second, as DrawSwitch reads them by index.
      // With either node missing the list stays empty, and DrawSwitch then updates just the icon.
      if (handle && back) control = {engine::AsRect(*handle), engine::AsRect(*back)};
    }
  };
  findControl(MusicControl, "MusicRow", MusicIcon);
  findControl(SoundControl, "SoundRow", SoundIcon);
  findControl(VibrationControl, "VibrationRow", VibrateIcon);
  auto object = [&root](engine::Ref<engine::GameObject>& ref, const char* path) {
    if (!ref)
      if (engine::Transform* t = root.Find(path)) ref = &t->gameObject();
  };
  object(DeleteBtn, "Panel/DeleteBtn");
  object(ExitGame, "Panel/ExitGameBtn");
  object(PrivacyBtn, "Panel/PrivacyBtn");
  object(TermsBtn, "Panel/TermsBtn");
  object(SupportBtn, "Panel/SupportBtn");
  object(ShareBtn, "Panel/ShareBtn");

  auto wire = [&root](const char* path, std::function<void()> action) {
    InterfaceData::SetEvents(UiBuild::Find<engine::Button>(root, path), std::move(action));
  };
  wire("Panel/MusicRow/Switch", [this] { SetMusicButton(); });
  wire("Panel/SoundRow/Switch", [this] { SetSoundButton(); });
  wire("Panel/VibrationRow/Switch", [this] { SetVibrationButton(); });
  wire("Panel/PrivacyBtn", [this] { PrivacyPolicyBtnEvent(); });
  wire("Panel/TermsBtn", [this] { TermsConditionBtnEvent(); });
  wire("Panel/SupportBtn", [this] { OnSupport(); });
  wire("Panel/ShareBtn", [this] { Share(); });
  wire("Panel/CopyBtn", [this] { CopyToClipboard(); });
  wire("Panel/DeleteBtn", [this] { DeleteAccount(); });
  wire("Panel/ExitGameBtn", [this] { OnLeaveGameBtnClick(); });
}

void Setting::OnEnable() {
  try {
    ServerDataExtension::SaveData();
    InterfaceData::SetTexts(UserIdText.get(), "User ID : " + AnalyticsHelper::GetUniqueID());
    InterfaceData::SetTexts(AppVersionText.get(), engine::DeviceInfo::AppVersion());
    const std::string scene = ActiveScene();
    // The delete and leave buttons lie on the same spot of the panel, so exactly one of them is
    // shown: delete in the "launch" scene, leave elsewhere.
    const bool deleteHere = scene == kDeleteScene;
    SetShown(DeleteBtn, deleteHere);
    SetShown(ExitGame, !deleteHere);
    if (ExitGame)
      if (engine::Text* label = UiBuild::Find<engine::Text>(ExitGame->transform(), "Label"))
        label->SetText(scene == "game" ? "Leave Level" : "Exit Game");
    const ConstantSettings& links = GameDataHandle::ConstantData();
    SetShown(PrivacyBtn, !links.PrivacyURL.empty());
    SetShown(TermsBtn, !links.TermsURL.empty());
    SetShown(SupportBtn, !links.SupportEmail.empty());
    SetShown(ShareBtn, !links.AppURL.empty());
    DrawSwitch(Switch::Music, false);
    DrawSwitch(Switch::Sound, false);
    DrawSwitch(Switch::Vibration, false);
  } catch (const std::exception& e) {
    LogData::LogError(std::string("[Setting] Error initializing settings: ") + e.what());
  }
}

std::vector<engine::Ref<engine::RectTransform>>& Setting::Control(Switch which) {
  switch (which) {
    case Switch::Music:
      return MusicControl;
    case Switch::Sound:
      return SoundControl;
    default:
      return VibrationControl;
  }
}

bool Setting::IsOn(Switch which) const {
  switch (which) {
    case Switch::Music:
      return StaticData::IsMusicActive();
    case Switch::Sound:
      return StaticData::IsSoundActive();
    default:
      return false;  // nothing vibrates
  }
}

// Brings icon, background and handle in line with IsOn and never changes the setting itself.
// Without animation the handle still goes through the tween, only with a length of 0.01 instead of
// kSwitchSeconds, so both cases end in the same position.
void Setting::DrawSwitch(Switch which, bool animated) {
  auto& control = Control(which);
  const bool on = IsOn(which);
  const SpriteData& sprites = Sprites();
  engine::Image* icon = which == Switch::Music   ? MusicIcon.get()
                        : which == Switch::Sound ? SoundIcon.get()
                                                 : VibrateIcon.get();
  const auto& icons = which == Switch::Music   ? sprites.MusicIcon
                      : which == Switch::Sound ? sprites.SoundIcon
                                               : sprites.VibrationIcon;
  if (icon) {
    // Picture 0 is on and 1 is off; a list with fewer than two entries leaves the picture as it
    // is, while the tint still changes.
    if (icons.size() > 1) icon->sprite = icons[on ? 0 : 1];
    icon->color = on ? kInk : kOffColor;
  }
  if (control.size() < 2 || !control[0] || !control[1]) return;
  engine::RectTransform* handle = control[0].get();
  engine::RectTransform* back = control[1].get();
  if (auto* image = handle->gameObject().GetComponent<engine::Image>())
    image->sprite = on ? sprites.EnableControlHandleSprite : sprites.DisableControlHandleSprite;
  if (auto* image = back->gameObject().GetComponent<engine::Image>()) {
    image->sprite = on ? sprites.EnableControlBGSprite : sprites.DisableControlBGSprite;
    image->color = on ? kOnColor : kOffColor;
  }
  // A slide still running is stopped before the position is read, so the new one starts from where
  // the handle stands and two tweens never pull at it together.
  engine::Tweens::Kill(handle);
  const engine::Vector2 fromAnchor = handle->anchorMin();
  const engine::Vector2 fromPos = handle->anchoredPosition();
  // The anchor moves from one end of the background to the other, and the offset keeps the handle
  // 42 units inside it. On a switch 180 wide the handle rests at 180 - 42 = 138 when on and at 42
  // when off; halfway through a full slide the anchor is at 0.5 and the offset at 0, which is the
  // middle, 90.
  const engine::Vector2 toAnchor = on ? engine::Vector2{1, 0.5f} : engine::Vector2{0, 0.5f};
  const engine::Vector2 toPos = on ? engine::Vector2{-42, 0} : engine::Vector2{42, 0};
  auto progress = std::make_shared<float>(0.0f);
  Own(engine::Tweens::To<float>(
          handle, [progress] { return *progress; },
          [handle, progress, fromAnchor, fromPos, toAnchor, toPos](float t) {
            *progress = t;
            const engine::Vector2 anchor = fromAnchor + (toAnchor - fromAnchor) * t;
            handle->SetAnchorMin(anchor);
            handle->SetAnchorMax(anchor);
            handle->SetAnchoredPosition(fromPos + (toPos - fromPos) * t);
          },
          1.0f, animated ? kSwitchSeconds : 0.01f)
          .SetUpdate(true));
}

void Setting::Toggle(Switch which) {
  auto& control = Control(which);
  // A tap while the handle still moves is ignored: two quick taps toggle once.
  if (!control.empty() && control[0] && engine::Tweens::IsTweening(control[0].get())) return;
  MenuFlow::Sound("ButtonClick");
  if (control.size() > 1 && control[1]) Veskato::Extends::OnClick(control[1].get(), -0.2f);
  auto& store = engine::SettingsStore::Current();
  switch (which) {
    case Switch::Music:
      // A key that was never written reads as 0, so the first tap stores 1 and the next one 0.
      store.SetInt(StaticData::MUSIC_ENABLE, store.GetInt(StaticData::MUSIC_ENABLE, 0) == 0 ? 1 : 0);
      break;
    case Switch::Sound:
      store.SetInt(StaticData::SOUND_ENABLE, store.GetInt(StaticData::SOUND_ENABLE, 0) == 0 ? 1 : 0);
      break;
    case Switch::Vibration:
      store.SetInt(kVibrationKey, 1);
      break;
  }
  DrawSwitch(which, true);
  if (which == Switch::Music) {
    const bool on = IsOn(which);
    AnalyticsHelper::TriggerAnalyticsEvent(on ? EVENT_CODE::MUSIC_ON : EVENT_CODE::MUSIC_OFF);
    // The hook is empty until a music player fills it in, and calling an empty std::function
    // throws std::bad_function_call.
    if (SettingHooks::SetMusic) SettingHooks::SetMusic(on);
  } else if (which == Switch::Sound) {
    AnalyticsHelper::TriggerAnalyticsEvent(IsOn(which) ? EVENT_CODE::AUDIO_ON : EVENT_CODE::AUDIO_OFF);
  }
}

void Setting::SetMusicButton() { Toggle(Switch::Music); }
void Setting::SetSoundButton() { Toggle(Switch::Sound); }
void Setting::SetVibrationButton() { Toggle(Switch::Vibration); }

void Setting::PrivacyPolicyBtnEvent() {
  MenuFlow::Sound("ButtonClick");
  OpenLink(GameDataHandle::ConstantData().PrivacyURL, "Privacy policy");
}

void Setting::TermsConditionBtnEvent() {
  MenuFlow::Sound("ButtonClick");
  OpenLink(GameDataHandle::ConstantData().TermsURL, "Terms");
}

void Setting::OnSupport() {
  MenuFlow::Sound("ButtonClick");
  AnalyticsHelper::TriggerAnalyticsEvent(EVENT_CODE::SUPPORT_CLICKED);
  // The mail opens kLinkDelay later, and the address is read at that moment, not at the tap; if it
  // is empty by then, nothing opens. The lambda uses only static functions and so keeps no
  // reference to the popup.
  Invoke("Support", kLinkDelay, [] {
    const std::string& address = GameDataHandle::ConstantData().SupportEmail;
    if (address.empty()) return;
    Veskato::Extends::OpenURL(SupportMailLink(address, SupportSubject(), "Please describe your issue here..."));
    // The link carries the user id: it is not logged.
    LogData::Log("[Setting] Support mail opened.");
  });
}

void Setting::Share() {
  MenuFlow::Sound("ButtonClick");
  const std::string url = GameDataHandle::ConstantData().AppURL;
  if (url.empty()) {
    LogData::LogError("App URL is missing in the game data. Sharing aborted.");
    return;
  }
  LogData::Log(std::string("Preparing to share with message: ") + kShareMessage + " and URL: " + url);
  Invoke("Share", kLinkDelay, [url] {
    AnalyticsHelper::TriggerAnalyticsEvent(EVENT_CODE::INVITE_FRIEND_CLICKED);
    // The recipient is left empty for the user to choose. Message and URL are joined with a space
    // and encoded as one body, so that a "&" inside the URL does not cut the body short.
    const std::string link = "mailto:?subject=" + engine::UrlEncode("Share Fennick") +
                             "&body=" + engine::UrlEncode(std::string(kShareMessage) + " " + url);
    const bool shared = engine::UrlOpener::Open(link);
    if (shared) {
      ProcessConfig::IsUserRedirect = true;
      LogData::Log("Fennick successfully shared!");
    } else {
      LogData::LogWarning("Share operation completed with result: failed");
    }
  });
}

void Setting::CopyToClipboard() {
  MenuFlow::Sound("ButtonClick");
  try {
    // A refusal is turned into an exception so that it ends in the same log line as a failure
    // while reading the id.
    if (!engine::Clipboard::SetText(engine::SettingsStore::Current().GetString(StaticData::USER_UNIQUE_ID)))
      throw std::runtime_error("the clipboard refused the text");
    LogData::Log("[Setting] User ID copied to clipboard.");
  } catch (const std::exception& e) {
    LogData::LogError(std::string("[Setting] Failed to copy to clipboard: ") + e.what());
  }
}

// Refuses to start while another process runs. Each path past that check is routed to OnDeleted,
// also when there is no backend, so that input and uploads are released in one place.
void Setting::DeleteAccount() {
  if (ProcessConfig::InProcess(false)) {
    LogData::LogWarning("Delete account action aborted. A process is already in progress.");
    return;
  }
  AnalyticsHelper::TriggerAnalyticsEvent(EVENT_CODE::DELETE_ACCOUNT_CLICKED);
  LogData::Log("Initiating account deletion...");
  ServerDataConfig* backend = ServerDataConfig::Instance();
  if (!backend) {
    OnDeleted(engine::Ref<Setting>(this), false, ERROR_CODE::ERR_SERVER_ERROR);
    return;
  }
  MenuFlow::SetInput(false);
  engine::Ref<Setting> self(this);
  auto* owner = Tobrel::UserDataHandle::Instance();
  if (!owner) {
    backend->DeleteUserData([self](bool success, const std::string& code) { OnDeleted(self, success, code); });
    return;
  }
  // No save may reach the backend after the deletion: new ones stay local, and the one in flight
  // (bounded by its own time-out) lands first.
  owner->HoldUploads(true);
  // Runs on the UserDataHandle and not on the popup, so closing the window does not stop the
  // deletion halfway.
  owner->StartCoroutine(DeleteAfterUploads(self));
}

// As this is a static coroutine, self is taken by value and lives in the coroutine's frame across
// the waits. Instance is asked again each frame, because the object may disappear during the wait,
// and the backend is fetched only afterwards for the same reason.
engine::Routine Setting::DeleteAfterUploads(engine::Ref<Setting> self) {
  while (Tobrel::UserDataHandle::Instance() && Tobrel::UserDataHandle::Instance()->IsUpdateDataRequest)
    co_await engine::NextFrame{};
  ServerDataConfig* backend = ServerDataConfig::Instance();
  if (!backend) {
    OnDeleted(self, false, ERROR_CODE::ERR_SERVER_ERROR);
    co_return;
  }
  backend->DeleteUserData([self](bool success, const std::string& code) { OnDeleted(self, success, code); });
}

// Static and given a reference that may have become empty, so that the result is handled with or
// without the popup. Request flag and input are restored at once; the rest waits in the lambda,
// which copies success and code because it may run after this call has returned.
void Setting::OnDeleted(engine::Ref<Setting> self, bool success, const std::string& code) {
  if (ServerDataConfig* backend = ServerDataConfig::Instance()) backend->IsRequestInProgress = false;
  MenuFlow::SetInput(true);
  LogData::Log("Delete Account!");
  auto after = [success, code] {
    MenuFlow::Sound("ButtonClick");
    if (success) {
      LogData::Log("Account deletion successful. User data has been removed.");
      LogData::Log("Performing post-deletion cleanup and redirection.");
      // Local data is wiped before HoldUploads(false) lets saves through again; the other way
      // round, a save could carry the deleted account's data back to the backend. The new login is
      // requested only after that.
      engine::SettingsStore::Current().DeleteAll();
      ServerDataExtension::SetDefault();
      ServerDataConfig* backend = ServerDataConfig::Instance();
      if (backend) backend->UserProfile.ResetToDefaults();
      if (GameDataHandle* data = GameDataHandle::Instance()) data->ResetLocalData();
      if (auto* owner = Tobrel::UserDataHandle::Instance()) owner->HoldUploads(false);
      if (backend) {
        backend->IsRequestInProgress = false;
        backend->RequestLoginUserData([](bool, const std::string&) {
          if (Tobrel::UserDataHandle* owner = Tobrel::UserDataHandle::Instance()) owner->OnDataReceive();
        });
      }
      if (ProcessConfig* process = MenuFlow::Process())
        process->LoadScene("map", [] {
          LogData::Log("Game Restart!");
          if (FloatingTextController* text = FloatingTextController::Instance())
            text->SpawnFloatingText("Your account deleted successfully.");
          if (SceneChangeHooks::PlayMusic) SceneChangeHooks::PlayMusic();
        });
      return;
    }
    // After a failure the game goes on with the same account, so saves must be let through again.
    if (auto* owner = Tobrel::UserDataHandle::Instance()) owner->HoldUploads(false);
    LogData::LogError("Account deletion failed. ErrorCode: " + code);
    auto [header, info] = DeletionFailureText(code);
    NoInternet::Open(header, info, [] {
      if (MenuManager* menu = MenuFlow::Menu()) menu->ShowPopup<Setting>();
    });
    LogData::Log("Retry logic or error handling can be implemented for ErrorCode: " + code);
  };
  // Acted on even when the window went away meanwhile.
  if (Setting* popup = self.get()) {
    // Close receives the handler as its callback. If the popup is not closing after the call, the
    // handler is run below instead, as it is when the popup no longer exists.
    popup->Close(after);
    if (popup->IsClosing()) return;
  }
  after();
}

void Setting::OnLeaveGameBtnClick() {
  try {
    LogData::Log("[Setting] Leave Game button clicked.");
    Close([] {
      MenuFlow::Sound("ButtonClick");
      MenuManager* menu = MenuFlow::Menu();
      if (!menu) {
        LogData::LogWarning("[Setting] MenuManager instance is null. Unable to show Exit Game popup.");
        return;
      }
      LogData::Log("[Setting] Showing Exit Game popup.");
      if (ActiveScene() == "game") {
        menu->ShowPopup<Confirmation>();
      } else {
        // The full name is needed: inside Setting, plain ExitGame means the button member and not
        // the popup class.
        menu->ShowPopup<Tobrel::Scripts::CommonUI::Popups::ExitGame>();
      }
    });
  } catch (const std::exception& e) {
    LogData::LogError(std::string("[Setting] Error occurred while handling Leave Game button click: ") + e.what());
  }
}

void Setting::RegisterTemplate() {
  PopupLayout layout;
  layout.panelSize = {900, 1560};
  layout.header = "Settings";
  MenuPopupTemplate::Register<Setting>(layout, [](engine::Transform& panel) {
    const engine::Color blue = engine::Color::FromBytes(52, 101, 164);
    // Builds one switch row. The child names Icon, Switch and Handle are those Init looks for, and
    // the button sits on Switch, so the whole background takes the tap and not just the handle.
    auto row = [&panel](const char* name, const char* icon, const char* label, float y) {
      engine::GameObject* go = UiBuild::Node(panel, name, {0, y}, {760, 130});
      UiBuild::Icon(go->transform(), "Icon", icon, {-320, 0}, {100, 100}, kInk);
      engine::Text* text = UiBuild::Label(go->transform(), "Label", label, 52, {-80, 0}, {340, 110}, kInk);
      text->alignment = engine::TextAnchor::MiddleLeft;
      engine::GameObject* sw = UiBuild::Node(go->transform(), "Switch", {270, 0}, {180, 84});
      auto* back = sw->AddComponent<engine::Image>();
      back->sprite = engine::RenderSystem::Get().sprites().Get("Pill");
      back->type = engine::Image::Type::Sliced;
      back->color = kOnColor;
      sw->AddComponent<engine::Button>();
      // The handle starts in the on position. Its centre is 42 from the end, half the switch's
      // height of 84, which leaves (84 - 70) / 2 = 7 units around the knob.
      engine::Image* knob = UiBuild::Icon(sw->transform(), "Handle", "Circle", {-42, 0}, {70, 70});
      UiBuild::Rect(&knob->gameObject()).SetAnchorMin({1, 0.5f});
      UiBuild::Rect(&knob->gameObject()).SetAnchorMax({1, 0.5f});
    };
    row("MusicRow", "Music", "Music", 530);
    row("SoundRow", "Sound", "Sound", 390);
    row("VibrationRow", "Vibration", "Vibration", 250);
    UiBuild::TextButton(panel, "PrivacyBtn", "Privacy Policy", {-200, 90}, {370, 120}, blue);
    UiBuild::TextButton(panel, "TermsBtn", "Terms", {200, 90}, {370, 120}, blue);
    UiBuild::TextButton(panel, "SupportBtn", "Support", {-200, -50}, {370, 120}, blue);
    UiBuild::TextButton(panel, "ShareBtn", "Share", {200, -50}, {370, 120}, blue);
    UiBuild::Label(panel, "UserIdText", "User ID : ", 30, {0, -180}, {840, 60}, kInk);
    UiBuild::TextButton(panel, "CopyBtn", "Copy User ID", {0, -270}, {320, 90},
                        engine::Color::FromBytes(150, 150, 160));
    UiBuild::Label(panel, "AppVersionText", "", 32, {0, -350}, {700, 50}, kInk);
    UiBuild::TextButton(panel, "DeleteBtn", "Delete Account", {0, -520}, {520, 130},
                        engine::Color::FromBytes(190, 60, 60));
    UiBuild::TextButton(panel, "ExitGameBtn", "Exit Game", {0, -520}, {520, 130},
                        engine::Color::FromBytes(190, 60, 60));
  });
}

}  // namespace Tobrel::Scripts::CommonUI::Popups
