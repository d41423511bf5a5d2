#pragma once
// The local advert network: the advertising service the desktop game runs with (there is no
// real network to reach). Loads are answered by a worker thread after the set latency (real
// time) with a fill drawn from the fill rate, or as a script says; every answer reaches the game
// through the MainThreadDispatcher (see ServiceThread). A shown advert is a full-screen placard
// with a countdown (a rewarded advert rewards when it ends) and a close button that appears
// then; with autoClose (headless runs) the placard closes by itself a moment after the countdown.
// A banner is a strip at the bottom of the screen. Main-thread calls only.
#include <cstdint>
#include <deque>
#include <filesystem>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/platform/AdvertService.h"

namespace engine {

struct LocalAdvertSettings {
  static constexpr const char* kOverrideFileName = "fennick-adverts.json";

  double fillRate = 1.0;            // chance that a load fills, 0..1
  double loadLatencySeconds = 1.0;  // real time from a load request to its answer
  double initLatencySeconds = 0.5;  // real time from InitializeSdk to its answer
  double placardSeconds = 5.0;      // countdown of a full-screen advert
  double closeDelaySeconds = 0.25;  // autoClose: from the end of the countdown to the close
  double revenue = 0.002;           // USD per impression
  std::string networkName = "LocalNetwork";
  std::string countryCode = "GB";
  bool autoClose = true;     // headless: no one taps the close button
  bool synchronous = false;  // answers without the worker thread (still through the dispatcher)
  std::uint64_t seed = 1;

  // Keys as the field names ("fillRate", ...); absent or mistyped keys keep the value given.
  static LocalAdvertSettings FromJson(const nlohmann::json& json, LocalAdvertSettings base);
  // The JSON of `assetFile` with the keys of kOverrideFileName in the parent folder of the data
  // folder laid over it, key by key (either may be missing; unreadable files and values of the
  // wrong kind are logged and skipped).
  static nlohmann::json LoadMergedJson(const std::filesystem::path& assetFile, const std::filesystem::path& dataFolder);
  static std::filesystem::path OverridePath(const std::filesystem::path& dataFolder);
};

// What a scripted request does instead of drawing from the fill rate.
struct AdLoadScript {
  enum class Kind { Fill, Fail, Never } kind = Kind::Fill;
  AdErrorCode code = AdErrorCode::NoFill;
};
struct AdShowScript {
  enum class Kind { Display, DisplayFail } kind = Kind::Display;
  AdErrorCode code = AdErrorCode::AdDisplayFailed;
};
enum class AdInitScript { Success, Failure, Never };

class LocalAdvertNetwork : public AdvertService {
 public:
  explicit LocalAdvertNetwork(LocalAdvertSettings settings = {});
  ~LocalAdvertNetwork() override;

  // New settings take effect for the next requests (a change of `synchronous` restarts the worker).
  void ApplySettings(const LocalAdvertSettings& settings);
  const LocalAdvertSettings& Settings() const;

  // Scripts: the next loads (per format) or shows take these outcomes in order; afterwards the
  // fill rate decides and shows display.
  void QueueLoad(AdFormat format, AdLoadScript script);
  void QueueShow(AdFormat format, AdShowScript script);
  void SetInitScript(AdInitScript script);

  // What the game asked for (tests).
  int LoadRequests(AdFormat format) const;
  int ShowRequests(AdFormat format) const;
  std::string ExtraParameter(const std::string& key) const;
  std::string AdUnitExtraParameter(const std::string& unit, const std::string& key) const;
  bool DoNotSell() const;
  bool VerboseLogging() const;
  int DebuggerOpenings() const;

  // The player's side of a shown advert.
  bool IsPlacardShowing() const;
  // The countdown has ended (the close button shows).
  bool IsPlacardComplete() const;
  void ClickPlacard();
  void ClosePlacard();
  bool IsBannerVisible(const std::string& unit) const;
  void ClickBanner(const std::string& unit);
  // Jobs not yet answered.
  std::size_t Outstanding() const;

  void InitializeSdk() override;
  bool IsInitialized() const override;
  void SetHasUserConsent(bool consent) override;
  bool HasUserConsent() const override;
  void SetDoNotSell(bool doNotSell) override;
  void SetVerboseLogging(bool on) override;
  void SetExtraParameter(const std::string& key, const std::string& value) override;
  void SetAdUnitExtraParameter(const std::string& unit, const std::string& key, const std::string& value) override;
  void ShowMediationDebugger() override;
  void LoadAd(AdFormat format, const std::string& unit) override;
  bool IsAdReady(AdFormat format, const std::string& unit) const override;
  void ShowAd(AdFormat format, const std::string& unit, const std::string& placement) override;
  void CreateBanner(const std::string& unit, BannerPosition position, float width) override;
  void SetBannerBackgroundColor(const std::string& unit, Color color) override;
  void ShowBanner(const std::string& unit) override;
  void HideBanner(const std::string& unit) override;
  void DestroyBanner(const std::string& unit) override;

  struct State;

 private:
  std::shared_ptr<State> state_;
};

}  // namespace engine
