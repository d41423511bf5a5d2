#pragma once
// The advertising front door's start-up as the launch sees it: gather consent, start the advert
// service, and once the service reports that it has started, call `onStarted` (on the main
// thread), which starts the onboarding sequence. Until an advert service exists, the local
// stand-in reports at once.
#include <functional>
#include <memory>

class AdsStartup {
 public:
  virtual ~AdsStartup() = default;
  // Calls onStarted once, on the main thread, when consent and the service start have reported.
  virtual void Start(std::function<void()> onStarted) = 0;

  // The installed start-up; the local stand-in by default.
  static AdsStartup& Current();
  // Null restores the stand-in.
  static void SetCurrent(std::shared_ptr<AdsStartup> startup);
};

// Reports at once: no consent form, no advert service.
class LocalAdsStartup : public AdsStartup {
 public:
  void Start(std::function<void()> onStarted) override;
};
