/*
 * Creates popups from templates, stacks them and decides which one is visible, whether the scene
 * is dimmed and who gets the back key. Both public show calls end in Open, which checks,
 * instantiates, pushes and shows. When a popup closes, its static event reaches ClosePopup, which
 * removes it and brings back the one below. The stack holds Refs that can go empty when a popup is
 * destroyed elsewhere, so methods prune it before they rely on its size or entries.
 */
#include "src/ui/MenuManager.h"

#include <algorithm>

#include "engine/anim/Animator.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiObjects.h"
#include "src/common/LogData.h"
#include "src/services/AnalyticsHelper.h"
#include "src/startup/ProcessConfig.h"
#include "src/ui/Fader.h"
#include "src/ui/Loading.h"
#include "src/ui/LoadingAd.h"
#include "src/ui/MessagePopup.h"
#include "src/ui/PopupHooks.h"

namespace Tobrel::Scripts::CommonUI {

using engine::GameObject;
using Popups::EPopupResult;

namespace {
constexpr int kCanvasOrder = 100;

// With anchors on opposite corners and no size delta, the rect takes its parent's size, whatever
// the resolution.
void Stretch(engine::RectTransform& r) {
  r.SetAnchorMin({0, 0});
  r.SetAnchorMax({1, 1});
  r.SetAnchoredPosition({0, 0});
  r.SetSizeDelta({0, 0});
}

// The hook decides when it is set; otherwise the active scene's name does.
bool DashboardPresent() {
  if (PopupHooks::IsDashboardPresent) return PopupHooks::IsDashboardPresent();
  return engine::Engine::Current().scenes().activeScene().name == "map";
}

void HideBanner() {
  if (PopupHooks::HideBanner) PopupHooks::HideBanner();
}
}  // namespace

// Calling this twice is harmless. The dimmer and the advert overlay are built before the manager
// component is added, because Init finds them as children, the overlay by its exact name.
MenuManager* MenuManager::Create() {
  if (MenuManager* existing = Instance()) return existing;
  engine::Canvas* rootCanvas = engine::CreateCanvas("Popups", kCanvasOrder);
  rootCanvas->sortingLayerName = "Popup";
  GameObject* root = &rootCanvas->gameObject();

  GameObject* dim = engine::CreateUiObject("Fader", &root->transform());
  Stretch(*engine::AsRect(dim->transform()));
  auto* dimImage = dim->AddComponent<engine::Image>();
  dimImage->color = {0, 0, 0, 0};
  // The dimmer covers the whole canvas, so it must not catch taps itself.
  dimImage->raycastTarget = false;
  dim->AddComponent<Fader>();

  GameObject* overlay = engine::CreateUiObject("LoadingAds", &root->transform());
  Stretch(*engine::AsRect(overlay->transform()));
  overlay->AddComponent<engine::Image>()->color = {0, 0, 0, 0.6f};
  GameObject* label = engine::CreateUiObject("Text", &overlay->transform());
  engine::AsRect(label->transform())->SetSizeDelta({900, 120});
  auto* text = label->AddComponent<engine::Text>();
  text->text = "Loading...";
  text->fontSize = 56;
  text->alignment = engine::TextAnchor::MiddleCenter;
  text->raycastTarget = false;
  overlay->SetActive(false);

  return root->AddComponent<MenuManager>();
}

void MenuManager::Init() {
  SingletonBehaviour<MenuManager>::Init();
  // A second manager stops here, before it marks itself persistent or collects references.
  if (Instance() != this) return;
  // Only a manager without a parent is marked; a nested one lives as long as its parent.
  if (!transform().parent()) engine::DontDestroyOnLoad(&gameObject());
  if (!canvas) canvas = GetComponent<engine::Canvas>();
  if (!fader) fader = GetComponentInChildren<Fader>(true);
  if (!loadingAds)
    if (engine::Transform* t = transform().Find("LoadingAds")) loadingAds = &t->gameObject();
}

void MenuManager::OnEnable() {
  if (Instance() != this) return;
  // Unsubscribing first keeps one handler per event however often the object is enabled. A doubled
  // handler would run ClosePopup twice for one close.
  Popup::OnClosePopup.Unsubscribe(this);
  Popup::OnClosePopup.Subscribe(this, [this](Popup* p) { ClosePopup(p); });
  ProcessConfig::OnSceneLoadedCallback.Unsubscribe(this);
  ProcessConfig::OnSceneLoadedCallback.Subscribe(this, [this](const engine::SceneInfo& s) { OnSceneLoaded(s); });
  if (Fader* f = fader.get()) f->FadeAfterLoadingScene();
}

void MenuManager::OnDisable() {
  Popup::OnClosePopup.Unsubscribe(this);
  ProcessConfig::OnSceneLoadedCallback.Unsubscribe(this);
}

MenuManager::Popup* MenuManager::ShowPopupByName(std::string_view className, std::function<void()> onShow,
                                                 std::function<void(EPopupResult)> onClose,
                                                 std::function<void()> OnClose) {
  // MessagePopup is exempt because it is the replacement window itself: if its template is
  // missing, the call falls through to Open, which logs and returns null. For other classes null
  // does not mean the callbacks are dropped, since onClose gets No and then OnClose runs once the
  // message has closed. onShow is not called in that case.
  if (!engine::Resources::Exists(std::string(kTemplatePrefix) + std::string(className)) &&
      className != Popups::MessagePopup::ClassName) {
    // A window this game does not have: say so, and go on as if the player had declined it.
    engine::Log::Error("[MenuManager] Popup template missing for " + std::string(className) + ": " +
                       std::string(kTemplatePrefix) + std::string(className));
    ShowNotAvailable([onClose = std::move(onClose), OnClose = std::move(OnClose)] {
      if (onClose) onClose(EPopupResult::No);
      if (OnClose) OnClose();
    });
    return nullptr;
  }
  // The caller does not know the class, so any Popup found in the template is accepted.
  return Open(className, std::move(onShow), std::move(onClose), std::move(OnClose), [](Popup*) { return true; });
}

void MenuManager::ShowNotAvailable(std::function<void()> onClosed) {
  auto* popup = ShowPopup<Popups::MessagePopup>({}, [onClosed = std::move(onClosed)](EPopupResult) {
    if (onClosed) onClosed();
  });
  // Null when the message popup is refused, for example during a scene change; onClosed is not
  // called then.
  if (!popup) return;
  if (engine::Transform* body = popup->transform().Find("Panel/Body"))
    if (auto* text = body->gameObject().GetComponent<engine::Text>()) text->SetText(kNotAvailableText);
}

MenuManager::Popup* MenuManager::Open(std::string_view className, std::function<void()> onShow,
                                      std::function<void(EPopupResult)> onClose, std::function<void()> closeAction,
                                      const std::function<bool(Popup*)>& isExpected) {
  std::string path = std::string(kTemplatePrefix) + std::string(className);
  if (!engine::Resources::Exists(path)) {
    engine::Log::Error("[MenuManager] Popup template missing for " + std::string(className) + ": " + path);
    return nullptr;
  }
  // Loading is the one popup allowed while scenes change.
  if (className != Popups::Loading::ClassName && ProcessConfig::IsSceneChanging()) {
    LogData::Log("[MenuManager] " + std::string(className) + " is not opened during a scene change");
    return nullptr;
  }
  Prune();
  // Duplicates are found by object name, which works because each opened popup is renamed to its
  // class name below. One that is already closing does not block a new copy.
  for (const auto& open : popupStack)
    if (Popup* p = open.get(); p && !p->IsClosing() && p->gameObject().name() == className) {
      LogData::Log("[MenuManager] " + std::string(className) + " is open already");
      return nullptr;
    }
  GameObject* go = engine::Resources::Instantiate(path, &transform());
  Popup* popup = go ? go->GetComponent<Popup>() : nullptr;
  if (!popup || !isExpected(popup)) {
    engine::Log::Error("[MenuManager] Template " + path + " does not hold a " + std::string(className) + " popup");
    if (go) {
      // Deactivated first, so the rejected object is not left active while its destruction is
      // pending.
      go->SetActive(false);
      engine::Destroy(go);
    }
    return nullptr;
  }
  go->SetName(std::string(className));
  // Set-up ran when the popup woke; a template whose popup did not wake yet gets it now.
  if (!popup->IsInitDone()) popup->Init();

  // The old top is hidden before the push; afterwards TopPopup would return the new popup and hide
  // that instead. An overlap popup leaves the one below on screen.
  if (!popup->IsOverlapPopup && !popupStack.empty()) {
    LogData::Log("HIDE POPIP");
    if (Popup* top = TopPopup()) top->Hide();
  }
  popupStack.emplace_back(popup);
  ProcessConfig::IsPopupProcessing = true;
  // Show receives the caller's callbacks and may end with the popup destroyed. The Ref notices
  // that, where the raw pointer would dangle in the lines that follow.
  engine::Ref<Popup> handle(popup);
  popup->Show(std::move(onShow), std::move(onClose), std::move(closeAction));
  if (!handle) return nullptr;

  if (auto* rect = engine::AsRect(popup->transform())) {
    rect->SetOffsetMin({0, 0});
    rect->SetOffsetMax({0, 0});
    rect->SetSizeDelta({0, 0});
  }
  if (popup->fade)
    if (Fader* f = fader.get()) f->FadeIn();
  // Without a show animation nothing would ever end the opening: it ends now.
  auto* animator = popup->animator.get();
  if (!animator || !animator->HasState("popup_show")) popup->AfterShowAnimation();
  return handle.get();
}

// With A below B, closing B removes it, shows A again and keeps the dimmer only if A wants it.
// Closing the last popup fades the dimmer out, and hides the banner unless the dashboard is
// present.
void MenuManager::ClosePopup(Popup* popup) {
  if (!popupStack.empty()) std::erase_if(popupStack, [popup](const engine::Ref<Popup>& r) { return r.get() == popup; });
  Prune();
  Popup* top = TopPopup();
  if (!top) {
    if (!DashboardPresent()) HideBanner();
  } else {
    // Show without arguments brings back a popup that was opened earlier, so no new callbacks are
    // handed over.
    top->Show();
    if (!top->IsBannerAdEnable) HideBanner();
  }
  if (!top || !top->fade)
    if (Fader* f = fader.get()) f->FadeOut();
}

void MenuManager::DestroySecondToLastPopup() {
  Prune();
  if (popupStack.size() < 2) {
    LogData::Log("Not enough popups to destroy the second-to-last one.");
    return;
  }
  // For a stack A, B, C this is B. Prune has just removed empty Refs, so the pointer can be used
  // without a check.
  auto it = popupStack.end() - 2;
  Popup* popup = it->get();
  popupStack.erase(it);
  LogData::Log("Destroying Second-to-Last Popup: " + popup->gameObject().name());
  // Destroyed directly rather than through Close, which is why the stack entry is erased by hand
  // above.
  popup->gameObject().SetActive(false);
  engine::Destroy(&popup->gameObject());
}

void MenuManager::DestroyFirstMatching(std::string_view className, const std::function<bool(Popup*)>& matches) {
  Prune();
  // Searches from the bottom, so the oldest match goes. The erase invalidates the iterator, hence
  // the return straight after the removal.
  for (auto it = popupStack.begin(); it != popupStack.end(); ++it) {
    Popup* popup = it->get();
    if (!matches(popup)) continue;
    popupStack.erase(it);
    popup->gameObject().SetActive(false);
    engine::Destroy(&popup->gameObject());
    LogData::Log("Destroy Done");
    return;
  }
  LogData::Log("Not Found: " + std::string(className));
}

void MenuManager::CloseAllPopups() {
  Prune();
  // Iterates over a copy, because a Close can reach ClosePopup, which erases from popupStack and
  // would invalidate the loop.
  std::vector<engine::Ref<Popup>> all = popupStack;
  for (auto& r : all)
    if (Popup* p = r.get()) p->Close();
  // A close dropped while busy leaves its popup open: it stays on the stack rather than on screen
  // without one.
  std::erase_if(popupStack, [](const engine::Ref<Popup>& r) { return !r || r->IsClosing() || r->IsClosed(); });
}

MenuManager::Popup* MenuManager::TopPopup() const {
  // Walks from the newest down and skips popups already being destroyed, so a dying one is not
  // shown again or given the back key.
  for (auto it = popupStack.rbegin(); it != popupStack.rend(); ++it)
    if (Popup* p = it->get(); p && !p->IsDestroying()) return p;
  return nullptr;
}

void MenuManager::Prune() {
  std::erase_if(popupStack, [](const engine::Ref<Popup>& r) { return !r.IsLive(); });
}

int MenuManager::Count() {
  MenuManager* m = Instance();
  if (!m) return 0;
  m->Prune();
  return static_cast<int>(m->popupStack.size());
}

Popups::LoadingAd* MenuManager::LoadingAd() { return loadingAd_.get(); }
void MenuManager::SetLoadingAdHandle(Popups::LoadingAd* popup) { loadingAd_ = popup; }

void MenuManager::Close(std::function<void()> action) {
  // Without an open LoadingAd the action is not run.
  if (Popups::LoadingAd* p = loadingAd_.get()) p->Close(std::move(action));
}

void MenuManager::SetLoadingAd() {
  if (MenuManager* m = Instance())
    if (GameObject* o = m->loadingAds.get()) o->SetActive(true);
}

void MenuManager::RemoveLoadingAd() {
  if (MenuManager* m = Instance())
    if (GameObject* o = m->loadingAds.get()) o->SetActive(false);
}

void MenuManager::Update() {
  if (engine::Input::BackPressed()) OnBackKey();
}

void MenuManager::OnBackKey() {
  // The back key is ignored while ProcessConfig reports work in progress.
  if (ProcessConfig::InProcess(false)) return;
  Prune();
  if (Popup* top = TopPopup()) {
    // An open popup takes the key even if it does not react, so nothing opens from the scene
    // underneath. Invoking the close button's own event makes the key follow the same path as a
    // tap.
    if (top->IsBackBtnEnabled)
      if (engine::Button* close = top->closeButton.get()) close->onClick.Invoke();
    return;
  }
  const std::string& scene = engine::Engine::Current().scenes().activeScene().name;
  if (scene == "game") {
    // Without the hook, or when it refuses, the key does nothing in the game scene.
    if (PopupHooks::CanOpenSettingsFromGame && PopupHooks::CanOpenSettingsFromGame()) {
      AnalyticsHelper::TriggerAnalyticsEvent("on_settings_btn");
      ShowPopupByName("Setting");
    }
  } else if (scene == "map") {
    ShowPopupByName("ExitGame");
  }
}

void MenuManager::OnSceneLoaded(const engine::SceneInfo&) {
  LogData::Log("Loading Screen.");
  // The canvas outlives the scene while its camera may not, so the main camera is assigned again
  // after each load.
  if (engine::Canvas* c = canvas.get()) c->worldCamera = engine::Camera::main();
}

}  // namespace Tobrel::Scripts::CommonUI
