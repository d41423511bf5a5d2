#pragma once
// Sign-in to the platform's game service: silently in the launch sequence and manually from
// the launch screen's button. Each attempt races a 20 s watchdog of real time; the first to
// finish wins and the other is ignored, so the callback runs once per attempt. The service may
// answer on any thread: answers are handed to the main thread through the engine dispatcher.
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Core.h"
#include "engine/platform/GameServiceSignIn.h"

class PlayGamesSignIn : public engine::Component {
 public:
  static constexpr float kSignInTimeout = 20.0f;  // seconds of real time

  static PlayGamesSignIn* Instance();

  // What the manual sign-in needs from the launch screen; each may be empty.
  struct ManualHooks {
    // Opens the loading popup and calls `onShown` once it has shown (at once when empty).
    std::function<void(std::function<void()> onShown)> showLoading;
    std::function<void()> closeLoading;
    // Shows or hides the sign-in button for a result.
    std::function<void(bool signedIn)> setLoginButton;
    // The backend login; calls `done` when it reports (any result).
    std::function<void(std::function<void()> done)> backendLogin;
    // After a successful manual login (raises the user-data-received event by default).
    std::function<void()> onDataReceive;
    // Failure while connected (a toast), and while offline (the no-connection popup).
    std::function<void()> showToast;
    std::function<void(const std::string& header, const std::string& text)> showNoInternet;
  };
  ManualHooks manualHooks;

  // Silent sign-in; `callback` gets the result once. Refused (no callback) while IsSigning.
  void SignIn(std::function<void(bool)> callback);
  // The sign-in button.
  void ManualSignIn();

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  struct Attempt;
  // Starts the authentication and its watchdog; `report` runs once with the result.
  void StartAttempt(bool manual, std::function<void(bool)> report);
  engine::Routine Watchdog(std::shared_ptr<Attempt> attempt);
  void OnAuthenticated(const std::shared_ptr<Attempt>& attempt, engine::SignInStatus status);
  void OnManualResult(bool success);

  std::shared_ptr<Attempt> current_;
};
