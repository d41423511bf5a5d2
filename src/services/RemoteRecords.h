#pragma once
// Records of the remote configuration's JSON values for adverts ("ad_data"), the store
// ("store_data") and tournament rewards ("tournament_data"). JSON keys are the field names;
// reading is tolerant (absent or mistyped keys keep the defaults below).
#include <cstdint>
#include <string>
#include <vector>

#include "src/playerdata/PlayerRecords.h"

// One advert placement rule.
struct AdPosition {
  std::string AdPlacement;  // AdPlacement value name, e.g. "INTERSTITIAL_ON_LEVEL_SUCCESS"
  bool IsEnabled = false;
  float AdDisplayFrequency = 100;  // percent chance that an allowed request shows
  std::int32_t UnlockIndex = 0;    // no advert here before this level index
};

struct Monetization {
  bool IsAdEnabled = false;
  std::int32_t AdUnlockLevel = 0;
  std::vector<AdPosition> AppOpenAds;
  std::vector<AdPosition> BannerAds;
  std::vector<AdPosition> InterstitialAds;
  std::vector<AdPosition> RewardedAds;
};

struct StoreRewards {
  std::vector<ServerDataExtension::PowerUpData> RewardsData;
  // Count of the first entry of the kind; -1 when absent.
  int GetCount(ServerDataExtension::PowerUpType type) const;
  std::vector<ServerDataExtension::PowerUpData> GetRewards() const;
};

struct CoinStoreProductData {
  std::string Packages;      // header text
  std::string ProductIndex;  // store product id
  std::string ProductPrice;  // shown until the store's localized price is known
  bool IsComboPackage = false;
  bool IsSpecialOffersActive = false;
  StoreRewards RewardsData;

  int GetCount(ServerDataExtension::PowerUpType type) const { return RewardsData.GetCount(type); }
  std::vector<ServerDataExtension::PowerUpData> GetRewards() const { return RewardsData.GetRewards(); }
  const std::string& GetHeader() const { return Packages; }
  const std::string& GetPrice() const { return ProductPrice; }
};

struct CoinStoreFeaturesProductData {
  std::string Packages;
  std::string ProductIndex;
  std::string ProductPrice;
};

struct CoinStore {
  std::vector<CoinStoreProductData> StoreProducts;
  CoinStoreFeaturesProductData SpinStore;
};

// Rewards of one final rank.
struct TournamentRewards {
  std::vector<ServerDataExtension::PowerUpData> Data;
};

struct TournamentRewardsData {
  std::int32_t TournamentUnlockIndex = 0;
  std::vector<TournamentRewards> tournamentRewards;  // entry r - 1: rank r
};
