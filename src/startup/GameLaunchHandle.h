#pragma once
// The launch scene's controller: one progress bar over the onboarding steps (local data and
// services, sign-in and login, notification permission, privacy consent, update check, map
// load), then the Play (or Guest) button that enters the map once it is 90 % loaded.
//
// Steps run strictly in order 0, 1, 2, 3, 4, 6; step 5 (a simulated download) never runs. The bar
// only moves forward: 0.1, 0.15, 0.2, 0.4, 0.6, 1.0. Every wait is bound to this component, so
// nothing of the sequence outlives the launch scene.
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Core.h"
#include "engine/tween/Tween.h"

namespace engine {
class AsyncOperation;
class PermissionRequest;
class Button;
class Slider;
class Text;
}  // namespace engine

class GameLaunchHandle : public engine::Component {
 public:
  static constexpr int totalSteps = 7;
  static constexpr std::array<float, totalSteps> taskWeights{0.1f, 0.05f, 0.05f, 0.2f, 0.2f, 0.0f, 0.4f};
  static constexpr float kBarTweenSeconds = 0.75f;
  static constexpr const char* kFirstLaunchText = "Ready to master the table? Your trick-shot journey starts now!";

  static GameLaunchHandle* Instance() { return instance_.get(); }
  // An off-screen run has nobody to tap Play: when set, the launch enters the game by itself as
  // soon as the entry buttons show. Unset: on exactly in an off-screen (headless window) app run.
  static inline std::optional<bool> AutoEnter;

  std::array<bool, totalSteps> taskCompletionFlags{};
  float totalProgress = 0;
  engine::Tween currentProgressTween;

  bool isFirebaseInitialized = false;
  bool isLoginCompleted = false;
  bool isNotificationPermissionGranted = false;
  bool isPrivacyPolicyAccepted = false;
  bool isUpdateCheckComplete = false;
  bool isDownloadComplete = false;
  bool isGameStarted = false;
  bool IsInitialized = false;  // the notification channel is set up

  engine::Ref<engine::GameObject> UserControlBtn;
  engine::Ref<engine::Text> UserAgreementText;
  engine::Ref<engine::Button> PlayBtn, PrivacyBtn, TermsBtn, SettingBtn, GoogleLoginBtn, GuestLoginBtn;
  engine::Ref<engine::Slider> LoadingSlider;
  engine::Ref<engine::Text> ProcessText;
  std::vector<std::string> Strings;
  engine::Ref<engine::Component> Loading;  // a loading popup of the scene, may be empty

  // Started by the advertising front door once it has started. A second start is ignored.
  void OnboardingSequence();
  void OnGameStart() { OnboardingSequence(); }
  bool IsSequenceRunning() const { return sequenceStarted_; }
  // Where the bar is heading: the sum of the weights up to the last marked step.
  float progressTarget() const { return progressTargets_.empty() ? 0.0f : progressTargets_.back(); }
  // Every target the bar was sent to, in order.
  const std::vector<float>& progressTargets() const { return progressTargets_; }
  // Progress of the map load (0 before it starts).
  float MapLoadProgress() const;

  void SetLoginButton(bool success);
  // Binds the sign-in button to the manual platform sign-in, with this screen's loading and
  // no-connection popups and its buttons (run at the first frame).
  void BindManualSignIn();
  void SetTaskName(const std::string& text);
  // Marks step i done (once) and moves the bar to the sum of the weights up to i over 0.75 s;
  // done runs when the bar gets there (at once when it is there already).
  void MarkTaskComplete(int i, std::function<void()> done = {});

  static bool IsUpdateRequire();
  static bool IsForceUpdateRequire();
  // The application version as a number ("1.2" gives 1.2; unreadable gives 0).
  static std::string AppVersionText();
  // The app's version is below a remote version number (0: none asked).
  static bool IsOlderThan(float remoteVersion);

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  engine::Routine Sequence();
  // Step 0's start: reads the start-up data and starts the remote configuration; the flag turns
  // true when the configuration has reported.
  std::shared_ptr<bool> ReadLocalDataAndServices();
  // Step 1's start: the platform sign-in, then the backend login (loginReported_ when it reports).
  void SignInAndLogin();
  // Step 2: asks for the notification permission unless the platform allows it already; the
  // sequence waits while the request returned is pending, then FinishNotificationPermission.
  std::shared_ptr<engine::PermissionRequest> StartNotificationPermission();
  void FinishNotificationPermission(const engine::PermissionRequest& request);
  engine::Routine PrivacyPolicyStep();
  engine::Routine UpdateCheck();
  engine::Routine LoadGame();
  engine::Routine LoadMap();
  // The map's asynchronous load with its activation held (once; later calls keep the first).
  void StartMapLoad();
  void OnSettingBtn();
  void EnterGame();
  void BindEntryButtons();
  void CloseUpdatePopup(bool enableInputAfter);
  void SetWelcomeText();

  static inline engine::Ref<GameLaunchHandle> instance_;
  bool sequenceStarted_ = false;
  bool entryBound_ = false;
  bool loginReported_ = false;
  std::vector<float> progressTargets_;
  std::shared_ptr<engine::AsyncOperation> mapLoad_;
};
