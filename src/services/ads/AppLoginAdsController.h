#pragma once
// The one entry to advertising. At its first frame it gathers the user's consent, passes it to
// the advert service, starts the service one second later and, once the service has started
// (or failed to start, or not answered within kStartTimeout), starts the first loads and runs
// the start-up callbacks (the launch's onboarding). It holds the four format controllers and
// the show entries the screens call. One object for the session; it survives scene loads.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Core.h"
#include "src/services/ads/AdPlacement.h"

class AppOpenAds;
class BannerAds;
class InterstitialAds;
class RewardedAds;

class AppLoginAdsController : public engine::Component {
 public:
  static constexpr float kStartDelay = 1;    // real time from consent to the service start
  static constexpr float kStartTimeout = 5;  // real time the launch waits for the service

  bool isInitialized = false;
  engine::Ref<AppOpenAds> appOpenAdController;
  engine::Ref<BannerAds> bannerAdController;
  engine::Ref<InterstitialAds> interstitialAdController;
  engine::Ref<RewardedAds> rewardedAdController;
  std::string SDK_KEY;
  std::vector<std::string> TEST_DEVICE_ID;
  std::string testDeviceHashedId;

  // The controller of the session, made (with its format controllers and the advert settings of
  // assets/config/adverts.json and the data folder's parent) when there is none.
  static AppLoginAdsController* Ensure();
  static AppLoginAdsController* Instance();

  static bool IsInitialized();
  static BannerAds* Banner();
  static AppOpenAds* AppOpen();
  static InterstitialAds* Interstitial();
  static RewardedAds* Rewarded();
  static bool IsRewardedAdFound();
  // An interstitial behind the loading popup when one is ready and the rules allow it; the
  // action runs exactly once, when the advert has closed, or at once when none shows.
  static void ShowInterstitial(std::function<void()> OnCompleteAction, AdPlacement placement);
  // The loading popup over an instant rewarded request; the action gets its answer once.
  static void ShowRewarded(std::function<void(bool)> OnCompleteAction);
  static void UpdateParameter();
  static void RunOnMainThread(std::function<void()> action);
  static const std::string& CountryCode();
  // Developer builds only (the local environment or logging on).
  void OpenAdInspector();
  // Whether the region needs the consent form (logged).
  bool ConsentRequire() const;

  // Runs `fn` once the start-up is over (at once when it already is).
  void WhenStarted(std::function<void()> fn);
  bool StartupDone() const { return startupDone_; }

  void Awake() override;
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  void OnConsentUpdated(bool failed, const std::string& message);
  void ApplyConsent();
  engine::Routine StartupRoutine();
  void InitializeService();
  void OnSdkInitialized(bool success, const std::string& countryCode);
  void FinishStartup();

  static inline engine::Ref<AppLoginAdsController> instance_;
  bool startupDone_ = false;
  bool initializeRequested_ = false;
  std::vector<std::function<void()>> whenStarted_;
  std::string countryCode_;
};
