#pragma once
// Advertising mediation service: start-up, consent switches, extra parameters and, per format
// (rewarded, interstitial, app-open, banner), load, ready, show and the outcome callbacks.
//
// Every callback is raised on the main thread: whatever thread produces an outcome, the service
// hands it to the MainThreadDispatcher, so it reaches the game at a dispatcher drain. Callers
// subscribe with an owner so that a destroyed listener is never called. Main-thread calls only.
#include <string>

#include "engine/core/Event.h"
#include "engine/core/Math.h"

namespace engine {

enum class AdFormat { Rewarded = 0, Interstitial = 1, AppOpen = 2, Banner = 3 };
// The format as the service reports it: "REWARDED", "INTER", "APPOPEN", "BANNER".
const char* AdFormatLabel(AdFormat format);

enum class AdErrorCode {
  Unspecified = -1,
  NoFill = 204,
  NetworkError = -1000,
  NetworkTimeout = -1001,
  NoNetwork = -1009,
  FullscreenAdAlreadyShowing = -23,
  FullscreenAdNotReady = -24,
  AdLoadFailed = -5001,
  AdDisplayFailed = -4205,
};
// "NoFill", "NetworkError", ... ("Unspecified" for unknown values).
const char* AdErrorCodeName(AdErrorCode code);

struct AdError {
  AdErrorCode code = AdErrorCode::Unspecified;
  std::string message;
};

struct AdInfo {
  std::string adUnitIdentifier;
  AdFormat format = AdFormat::Interstitial;
  std::string networkName;
  std::string placement;
  double revenue = 0;  // USD per impression
};

struct AdReward {
  std::string label;
  int amount = 0;
};

struct SdkConfiguration {
  std::string countryCode;
};

enum class BannerPosition { TopCenter, BottomCenter };

// Outcomes of one format. The unit identifier comes first.
struct AdEvents {
  Event<const std::string&, const AdInfo&> OnAdLoadedEvent;
  Event<const std::string&, const AdError&> OnAdLoadFailedEvent;
  Event<const std::string&, const AdInfo&> OnAdDisplayedEvent;
  Event<const std::string&, const AdError&, const AdInfo&> OnAdDisplayFailedEvent;
  Event<const std::string&, const AdInfo&> OnAdClickedEvent;
  Event<const std::string&, const AdInfo&> OnAdHiddenEvent;
  Event<const std::string&, const AdReward&, const AdInfo&> OnAdReceivedRewardEvent;
  Event<const std::string&, const AdInfo&> OnAdRevenuePaidEvent;
};

class AdvertService {
 public:
  virtual ~AdvertService() = default;

  // Raised once per InitializeSdk: with the configuration, or with nullptr when the start failed.
  Event<const SdkConfiguration*> OnSdkInitializedEvent;
  AdEvents& Events(AdFormat format) { return events_[static_cast<int>(format)]; }

  virtual void InitializeSdk() = 0;
  virtual bool IsInitialized() const = 0;

  virtual void SetHasUserConsent(bool consent) = 0;
  virtual bool HasUserConsent() const = 0;
  virtual void SetDoNotSell(bool doNotSell) = 0;
  virtual void SetVerboseLogging(bool on) = 0;
  virtual void SetExtraParameter(const std::string& key, const std::string& value) = 0;
  virtual void SetAdUnitExtraParameter(const std::string& unit, const std::string& key, const std::string& value) = 0;
  // The service's own inspection screen (developer builds).
  virtual void ShowMediationDebugger() = 0;

  // Full-screen formats (rewarded, interstitial, app-open).
  virtual void LoadAd(AdFormat format, const std::string& unit) = 0;
  virtual bool IsAdReady(AdFormat format, const std::string& unit) const = 0;
  virtual void ShowAd(AdFormat format, const std::string& unit, const std::string& placement) = 0;

  // Banners: created (and loaded) at a position, shown and hidden on request.
  virtual void CreateBanner(const std::string& unit, BannerPosition position, float width) = 0;
  virtual void SetBannerBackgroundColor(const std::string& unit, Color color) = 0;
  virtual void ShowBanner(const std::string& unit) = 0;
  virtual void HideBanner(const std::string& unit) = 0;
  virtual void DestroyBanner(const std::string& unit) = 0;

 private:
  AdEvents events_[4];
};

}  // namespace engine
