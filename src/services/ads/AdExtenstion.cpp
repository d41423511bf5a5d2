/*
 * Decides whether an advert request may go ahead, using the advert section of the remote
 * configuration. ShowAd first applies the limits common to all adverts in IsAdsEnabled, then finds
 * the rule for the placement and passes it to CanShowAd, which checks its switch, level and random
 * chance. Each refusal is logged with its reason.
 */
#include "src/services/ads/AdExtenstion.h"

#include <cstdio>
#include <string>

#include "engine/core/Core.h"
#include "src/common/LogData.h"
#include "src/playerdata/ServerDataExtension.h"
#include "src/services/FirebaseData.h"

namespace {

// Indexed by the numeric value of AdPlacement, so the order must follow the enum, and the count of
// 7 is repeated in both lookups below. The text must equal the AdPlacement strings in the
// configuration.
constexpr const char* kNames[] = {"REWARDED_EXTRA_FREE_LIVES",     "REWARDED_EXTRA_FREE_BOOSTER",
                                  "INTERSTITIAL_ON_LEVEL_SUCCESS", "INTERSTITIAL_ON_LEVEL_FAILED",
                                  "INTERSTITIAL_ON_LEVEL_QUIT",    "BANNER_MAIN_MENU",
                                  "APPOPEN_ON_APP_RESUME"};

std::string Number(float v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%g", static_cast<double>(v));
  return buf;
}

// Gives a percentage; drawPercent, when set, replaces the random source.
float Draw() {
  if (AdExtenstion::drawPercent) return AdExtenstion::drawPercent();
  // One source per engine, so that a run with the same seed draws the same numbers.
  static engine::Engine* owner = nullptr;
  static engine::RandomSource source;
  engine::Engine* current = engine::Engine::TryCurrent();
  // Reseeds only when the current engine changes; between changes the sequence runs on.
  if (current != owner) {
    owner = current;
    source.Seed((current ? current->config().seed : 1) ^ 0xad5eedULL);
  }
  return source.Range(0.0f, 100.0f);
}

}  // namespace

const char* AdPlacementName(AdPlacement placement) {
  const int i = static_cast<int>(placement);
  return i >= 0 && i < 7 ? kNames[i] : "Unknown";
}

// Leaves out untouched when the name is unknown.
bool AdPlacementFromName(std::string_view name, AdPlacement& out) {
  for (int i = 0; i < 7; ++i)
    if (name == kNames[i]) {
      out = static_cast<AdPlacement>(i);
      return true;
    }
  return false;
}

const Monetization& AdExtenstion::monetization() { return FirebaseData::Data().AdConfigureData; }

int AdExtenstion::GetCurrentLevelIndex() { return ServerDataExtension::CurrentLevelIndex(); }

bool AdExtenstion::IsAdsEnabled() {
  const Monetization& m = monetization();
  if (!m.IsAdEnabled) {
    LogData::Log("Ads are disabled globally.");
    return false;
  }
  if (ServerDataExtension::IsAdsRemove()) {
    LogData::Log("Ads are removed due to purchase.");
    return false;
  }
  // With AdUnlockLevel 3, level index 2 is refused and 3 passes.
  if (GetCurrentLevelIndex() < m.AdUnlockLevel) {
    LogData::Log("Ads are locked until level " + std::to_string(m.AdUnlockLevel) + ".");
    return false;
  }
  LogData::Log("Ads are enabled.");
  return true;
}

// The result points into the configuration's own list, so use it at once and do not keep it after
// the configuration is read again.
const AdPosition* AdExtenstion::GetAdPlacement(std::string_view adType, AdPlacement adPlacement) {
  const Monetization& m = monetization();
  const std::vector<AdPosition>* list = nullptr;
  if (adType == APP_OPEN)
    list = &m.AppOpenAds;
  else if (adType == BANNER)
    list = &m.BannerAds;
  else if (adType == INTERTITIAL)
    list = &m.InterstitialAds;
  else if (adType == REWARDED)
    list = &m.RewardedAds;
  if (!list) {
    LogData::LogWarning("Invalid ad type: " + std::string(adType));
    return nullptr;
  }
  for (const AdPosition& rule : *list)
    if (rule.AdPlacement == AdPlacementName(adPlacement)) return &rule;
  LogData::LogWarning("Ad placement not found: " + std::string(adType) + " - " + AdPlacementName(adPlacement));
  return nullptr;
}

bool AdExtenstion::CanShowAd(const AdPosition* placement) {
  const std::string name = placement ? placement->AdPlacement : "Unknown";
  if (!placement || !placement->IsEnabled) {
    LogData::Log("Ad position " + name + " is disabled.");
    return false;
  }
  const int level = GetCurrentLevelIndex();
  if (level < placement->UnlockIndex) {
    LogData::Log("Ad position " + name + " is locked. Unlock level: " + std::to_string(placement->UnlockIndex) +
                 ", Current level: " + std::to_string(level) + ".");
    return false;
  }
  // Drawn last, so requests refused earlier use up no random number.
  const float draw = Draw();
  // With a frequency of 50, a draw of 50 passes and 50.1 fails; 100 lets every draw through.
  if (draw <= placement->AdDisplayFrequency) {
    LogData::Log("Ad position " + name + " is allowed (Frequency Check Passed).");
    return true;
  }
  LogData::Log("Ad position " + name + " failed frequency check (" + Number(draw) + " > " +
               Number(placement->AdDisplayFrequency) + ").");
  return false;
}

bool AdExtenstion::ShowAd(std::string_view adType, AdPlacement adPlacement) {
  if (!IsAdsEnabled()) return false;
  // A missing rule arrives as null, which CanShowAd refuses.
  const bool shown = CanShowAd(GetAdPlacement(adType, adPlacement));
  const std::string tail = std::string(adType) + " at index " + AdPlacementName(adPlacement) + ".";
  LogData::Log(shown ? "Ad of type " + tail.substr(0, tail.size() - 1) + " displayed successfully."
                     : "Failed to show ad of type " + tail);
  return shown;
}
