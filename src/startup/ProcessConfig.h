#pragma once
// Global busy flags that every button and popup checks before it acts, and every scene change,
// made behind the loading popup. One object for the session; it survives scene loads.
#include <functional>
#include <string>
#include <string_view>

#include "engine/core/Core.h"

namespace Tobrel {

class ProcessConfig : public engine::Component {
 public:
  // Busy flags, all false at start; each is owned by its setter.
  static inline bool IsAdDisplaying = false;
  static inline bool IsUserRedirect = false;  // not read by InProcess
  static inline bool IsAnimationPlaying = false;
  static inline bool IsPopupProcessing = false;
  static inline bool IsPurchasing = false;  // not read by InProcess
  static inline bool IsLogging = false;
  static inline bool IsSigning = false;
  static inline bool IsRebooting = false;

  // Raised with the scene after a change (only when someone listens).
  static inline engine::Event<const engine::SceneInfo&> OnSceneLoadedCallback;

  static ProcessConfig* Instance() { return instance_.get(); }
  // All flags back to false (a new session, tests).
  static void ResetFlags();

  // True while input is off, or a popup is processing, or the game is rebooting, signing in,
  // logging in or showing an advert; also while an interface animation plays unless isPopupException.
  static bool InProcess(bool isPopupException = false);
  // Writes every input of InProcess and its result to the engine log.
  static void DebugInProcess(bool isPopupException = false);

  void StartGameScene();
  // Restarts the level; with no life left (and no unlimited period) opens the life shop instead.
  void RestartLevel();
  void GoToMap();
  void GoMain();
  void StartPvsPScene();
  // Shows the loading popup, loads the scene once it has opened, closes it when the load is done
  // and then runs closeAction. False (and an error line) when the scene is unknown: nothing is shown.
  bool LoadScene(std::string_view name, std::function<void()> closeAction = {});
  // Raises OnSceneLoadedCallback when scene is not the one last reported.
  void CheckEvent(const engine::SceneInfo& scene);

  // The loading popup of the scene change in progress, if any.
  engine::Component* LoadingPopup() const { return loading_.get(); }
  // A scene change is under way: from LoadScene until its loading popup has been told to close.
  static bool IsSceneChanging();

  void Awake() override;
  void OnEnable() override;

 private:
  engine::Routine LoadRoutine(std::string name);
  engine::Routine LoadWithoutPopup(std::string name, std::function<void()> closeAction);

  static inline engine::Ref<ProcessConfig> instance_;
  engine::Ref<engine::Component> loading_;
  engine::SceneInfo previouseScene{-1, "", -1};
  bool changing_ = false;  // LoadScene was asked and its load has not finished
  bool inFlight_ = false;  // the load itself runs
  bool Changing() const { return changing_ && (loading_.IsLive() || inFlight_); }
};

}  // namespace Tobrel
