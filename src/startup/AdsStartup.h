#pragma once
// The advertising front door's start-up as the launch sees it: gather consent, start the advert
// service, and once the service has started (or failed to, or not answered in time), call
// `onStarted` (on the main thread), which starts the onboarding sequence.
#include <functional>
#include <memory>

class AdsStartup {
 public:
  virtual ~AdsStartup() = default;
  // Calls onStarted once, on the main thread, when consent and the service start have reported.
  virtual void Start(std::function<void()> onStarted) = 0;

  // The installed start-up; the advertising front door's by default.
  static AdsStartup& Current();
  // Null restores the default.
  static void SetCurrent(std::shared_ptr<AdsStartup> startup);
};

// The advertising controller of the session gathers consent and starts the advert service.
class AdvertFrontDoorStartup : public AdsStartup {
 public:
  void Start(std::function<void()> onStarted) override;
};

// Reports at once: no consent form, no advert service.
class LocalAdsStartup : public AdsStartup {
 public:
  void Start(std::function<void()> onStarted) override;
};
