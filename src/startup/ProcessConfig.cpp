/*
 * Keeps the flags that tell whether the game is busy, and carries out scene changes one at a time
 * behind a loading popup. The scene methods go through LoadScene, whose popup callback starts
 * LoadRoutine; that loads the scene, reports it through CheckEvent and closes the popup, and the
 * popup's close callback runs the caller's close action. If no popup can be shown,
 * LoadWithoutPopup does the same work directly.
 */
#include "src/startup/ProcessConfig.h"

#include "src/common/InputController.h"
#include "src/common/LogData.h"
#include "src/playerdata/ServerDataExtension.h"
#include "src/startup/SceneChangeHooks.h"
#include "src/ui/Loading.h"
#include "src/ui/MenuManager.h"

namespace Tobrel {

using Scripts::CommonUI::MenuManager;
using Scripts::CommonUI::Popups::EPopupResult;
using Scripts::CommonUI::Popups::Loading;

namespace {
const char* Bool(bool v) { return v ? "True" : "False"; }
}  // namespace

void ProcessConfig::ResetFlags() {
  IsAdDisplaying = IsUserRedirect = IsAnimationPlaying = IsPopupProcessing = false;
  IsPurchasing = IsLogging = IsSigning = IsRebooting = false;
}

// The exception lifts the animation flag alone. With only IsAnimationPlaying set, InProcess(false)
// is true and InProcess(true) is false, while a popup in process or disabled input blocks both.
// IsPurchasing and IsUserRedirect do not count here.
bool ProcessConfig::InProcess(bool isPopupException) {
  return !InputController::CanInput || IsPopupProcessing || IsRebooting || IsSigning || IsLogging || IsAdDisplaying ||
         (IsAnimationPlaying && !isPopupException);
}

void ProcessConfig::DebugInProcess(bool isPopupException) {
  using engine::Log::Info;
  Info(std::string("IsInputEnable: ") + Bool(InputController::CanInput));
  Info(std::string("IsPopupProcessing: ") + Bool(IsPopupProcessing));
  Info(std::string("IsRebooting: ") + Bool(IsRebooting));
  Info(std::string("IsSigning: ") + Bool(IsSigning));
  Info(std::string("IsLogging: ") + Bool(IsLogging));
  Info(std::string("IsAdDisplaying: ") + Bool(IsAdDisplaying));
  Info(std::string("IsAnimationPlaying: ") + Bool(IsAnimationPlaying));
  Info(std::string("IsPopupException: ") + Bool(isPopupException));
  Info(std::string("InProcess result: ") + Bool(InProcess(isPopupException)));
}

void ProcessConfig::Awake() {
  // The first instance wins and a later one removes its own object. An instance already being
  // destroyed does not count, so a replacement can take over.
  if (ProcessConfig* other = instance_.get(); other && other != this && !other->IsDestroying()) {
    engine::Destroy(&gameObject());
    return;
  }
  instance_ = this;
  if (!transform().parent()) engine::DontDestroyOnLoad(&gameObject());
}

void ProcessConfig::OnEnable() {
  // A rejected duplicate must not report the scene; only the registered instance does.
  if (instance_.get() != this) return;
  CheckEvent(engine::Engine::Current().scenes().activeScene());
}

void ProcessConfig::StartGameScene() {
  if (SceneChangeHooks::StopMusic) SceneChangeHooks::StopMusic();
  LoadScene("game");
}

void ProcessConfig::RestartLevel() {
  LogData::Log("Restart Level!");
  // Lives above zero or an unlimited period both allow a restart.
  bool unlimited = ServerDataExtension::IsInfinite(ServerDataExtension::PowerUpType::Life);
  // With 0 lives and no unlimited period the shop popup opens and the current scene stays; with 0
  // lives inside such a period the level restarts.
  if (ServerDataExtension::GetCurrentLives() <= 0 && !unlimited) {
    if (MenuManager* menu = MenuManager::Instance()) menu->ShowPopupByName("LifeShop");
    return;
  }
  StartGameScene();
}

void ProcessConfig::GoToMap() {
  if (SceneChangeHooks::PlayMusic) SceneChangeHooks::PlayMusic();
  // This invokes the callback directly, past the repeat test in CheckEvent, so listeners can hear
  // of the map once when it has loaded and again when the popup closes.
  LoadScene("map", [] { OnSceneLoadedCallback.Invoke(engine::Engine::Current().scenes().activeScene()); });
}

void ProcessConfig::GoMain() {
  LoadScene("main", [] { OnSceneLoadedCallback.Invoke(engine::Engine::Current().scenes().activeScene()); });
}

void ProcessConfig::StartPvsPScene() {
  LogData::Log("P vs P");
  LoadScene("PvsP");
}

// True means the change was accepted, not that the scene has loaded; an unknown name or a change
// under way gives false, and closeAction is then never run.
bool ProcessConfig::LoadScene(std::string_view name, std::function<void()> closeAction) {
  auto& scenes = engine::Engine::Current().scenes();
  if (!scenes.Exists(name)) {
    engine::Log::Error("[ProcessConfig] Scene not found: " + std::string(name));
    return false;
  }
  if (Changing()) {
    LogData::Log("[ProcessConfig] A scene change is under way; " + std::string(name) + " is not loaded");
    return false;
  }
  // Set before the popup is requested, so the change counts as begun even while the load itself
  // has not started.
  changing_ = true;
  // The callbacks and coroutines outlive this call, so they need an owned copy; the view may point
  // at text the caller has already released.
  std::string scene(name);
  MenuManager* menu = MenuManager::Instance();
  Loading* popup = menu ? menu->ShowPopup<Loading>(
                              [self = engine::Ref<ProcessConfig>(this), scene] {
                                if (self) self->StartCoroutine(self->LoadRoutine(scene));
                              },
                              [closeAction](EPopupResult) {
                                if (closeAction) closeAction();
                              })
                        : nullptr;
  if (!popup) {
    // No popup to hide the change behind: load anyway rather than leave the game stuck.
    engine::Log::Error("[ProcessConfig] Loading popup unavailable; loading " + scene + " directly");
    StartCoroutine(LoadWithoutPopup(scene, std::move(closeAction)));
    return true;
  }
  loading_ = popup;
  return true;
}

engine::Routine ProcessConfig::LoadRoutine(std::string name) {
  auto op = engine::Engine::Current().scenes().LoadSceneAsync(name);
  inFlight_ = static_cast<bool>(op);
  // Without an operation there is nothing to wait for. The change state must be released here, or
  // later requests would be refused.
  if (!op) {
    changing_ = false;
    if (auto* p = dynamic_cast<Loading*>(loading_.get())) p->Close();
    loading_.reset();
    co_return;
  }
  co_await op;
  // The popup moves to a local reference because a new change may fill loading_ during the waits
  // below; the loop then still closes only its own popup.
  engine::Ref<engine::Component> popup = loading_;
  loading_.reset();
  // Cleared before CheckEvent, so listeners see the change as finished while the popup may still
  // be up.
  changing_ = inFlight_ = false;
  CheckEvent(engine::Engine::Current().scenes().activeScene());
  // A close is dropped while the game is busy with something over the loading popup: ask again
  // until it goes, so a finished load never leaves the loading popup up.
  while (auto* p = dynamic_cast<Loading*>(popup.get())) {
    if (p->IsClosing() || p->IsClosed()) break;
    p->Close();
    if (p->IsClosing() || p->IsClosed()) break;
    co_await engine::NextFrame{};
  }
}

engine::Routine ProcessConfig::LoadWithoutPopup(std::string name, std::function<void()> closeAction) {
  auto op = engine::Engine::Current().scenes().LoadSceneAsync(name);
  inFlight_ = static_cast<bool>(op);
  if (!op) {
    changing_ = false;
    co_return;
  }
  co_await op;
  changing_ = inFlight_ = false;
  CheckEvent(engine::Engine::Current().scenes().activeScene());
  // No popup close to wait for, so the action follows the scene report at once; a load that failed
  // to start returns earlier without running it.
  if (closeAction) closeAction();
}

bool ProcessConfig::IsSceneChanging() {
  ProcessConfig* config = instance_.get();
  return config && config->Changing();
}

void ProcessConfig::CheckEvent(const engine::SceneInfo& scene) {
  // Handle and name must both match to count as a repeat, so the same name under a new handle is
  // reported again.
  if (scene.handle == previouseScene.handle && scene.name == previouseScene.name) return;
  // Stored before the listeners run, so a nested check for the same scene returns at once. It is
  // stored even when nobody listens.
  previouseScene = scene;
  if (OnSceneLoadedCallback.HasListeners()) OnSceneLoadedCallback.Invoke(scene);
}

}  // namespace Tobrel
