/*
 * Holds the built-in configuration as one JSON text and hands it out unparsed. Its top-level
 * sections carry the keys that from_json for FirebaseData::StaticRemoteData looks up: the version,
 * constants, boosters, coin store, adverts and tournament. Each section is read by its own
 * from_json, which matches keys by exact spelling. A key renamed only in this text is therefore
 * passed over, and the field keeps the value it had. The same holds for the text's types: fields
 * with integer type need whole JSON numbers, so 5 is read for InitialLives but "5" is not.
 */
#include "src/services/RemoteConfigDefaults.h"

// Copy of assets/config/remote_config_defaults.json, kept equal to it by a test. Edit both.
namespace {
// Keep odd spellings such as "Desctiption", since the reader asks for that key. Order matters in
// tournamentRewards: the first entry, with a Count of 500, is rank 1, then 300 for rank 2 and 150
// for rank 3. Entries with IsUnlimited true repeat their duration in Count, as in 3600 and 3600.
// Advert limits add up: the rewarded placements have UnlockIndex 1, but AdUnlockLevel 3 is tested
// first, so they begin at level index 3, and interstitials at 4. The empty AppOpenAds list leaves
// that type without a rule, so its requests are refused.
constexpr const char* kDefaults = R"json({
  "DataVersion": 0.1,
  "ConstantData": {
    "InitialLives": 5,
    "InitialCoins": 500,
    "AutoRotateLevelIndex": 5,
    "ForceUpdate": 0,
    "NormalUpdate": 0,
    "MinSupportedVersion": 0,
    "IsPrivacyPolicyEnable": false,
    "LifeData": {"RefillLifeCost": 100, "RefillLifeSecond": 1800},
    "ExtraShotsData": {"ExtraShotPrice": 100, "ExtraShotCount": 5},
    "ExtraShotsAdData": {"ExtraShotsMaxAdsCount": 2, "ExtraShotCount": 3}
  },
  "BoosterData": {
    "Boosters": [
      {"Title": "Undo", "PowerUpUnlockIndex": 3, "BoosterID": 4, "IsInfinite": false, "DefaultCount": 1,
       "Price": 100, "PriceCount": 3, "Desctiption": "Take back your last shot."},
      {"Title": "Long Aim", "PowerUpUnlockIndex": 6, "BoosterID": 3, "IsInfinite": false, "DefaultCount": 1,
       "Price": 120, "PriceCount": 3, "Desctiption": "See a longer aim line for one shot."},
      {"Title": "Ball In Hand", "PowerUpUnlockIndex": 9, "BoosterID": 5, "IsInfinite": false, "DefaultCount": 1,
       "Price": 150, "PriceCount": 3, "Desctiption": "Place the cue ball anywhere on the table."},
      {"Title": "Lightning Strike", "PowerUpUnlockIndex": 12, "BoosterID": 2, "IsInfinite": false, "DefaultCount": 1,
       "Price": 200, "PriceCount": 3, "Desctiption": "Strike a ball straight into a pocket."}
    ]
  },
  "CoinStoreData": {
    "StoreProducts": [
      {"Packages": "Starter Pack", "ProductIndex": "maxlume_starter_bundle_pack", "ProductPrice": "$1.99",
       "IsComboPackage": true, "IsSpecialOffersActive": true,
       "RewardsData": {"RewardsData": [
         {"PowerUpTypes": 0, "Count": 1000, "IsUnlimited": false, "TotalDurationInSecounds": 0, "ExpirationTime": ""},
         {"PowerUpTypes": 1, "Count": 3600, "IsUnlimited": true, "TotalDurationInSecounds": 3600, "ExpirationTime": ""},
         {"PowerUpTypes": 4, "Count": 2, "IsUnlimited": false, "TotalDurationInSecounds": 0, "ExpirationTime": ""},
         {"PowerUpTypes": 3, "Count": 2, "IsUnlimited": false, "TotalDurationInSecounds": 0, "ExpirationTime": ""},
         {"PowerUpTypes": 2, "Count": 2, "IsUnlimited": false, "TotalDurationInSecounds": 0, "ExpirationTime": ""},
         {"PowerUpTypes": 5, "Count": 2, "IsUnlimited": false, "TotalDurationInSecounds": 0, "ExpirationTime": ""}]}},
      {"Packages": "Handful of Coins", "ProductIndex": "golden_ticket_pack_01", "ProductPrice": "$0.99",
       "IsComboPackage": false, "IsSpecialOffersActive": false,
       "RewardsData": {"RewardsData": [
         {"PowerUpTypes": 0, "Count": 500, "IsUnlimited": false, "TotalDurationInSecounds": 0, "ExpirationTime": ""}]}},
      {"Packages": "Bag of Coins", "ProductIndex": "maxlume_themestore_pack_01", "ProductPrice": "$4.99",
       "IsComboPackage": true, "IsSpecialOffersActive": false,
       "RewardsData": {"RewardsData": [
         {"PowerUpTypes": 0, "Count": 3000, "IsUnlimited": false, "TotalDurationInSecounds": 0, "ExpirationTime": ""},
         {"PowerUpTypes": 1, "Count": 7200, "IsUnlimited": true, "TotalDurationInSecounds": 7200, "ExpirationTime": ""},
         {"PowerUpTypes": 4, "Count": 3, "IsUnlimited": false, "TotalDurationInSecounds": 0, "ExpirationTime": ""},
         {"PowerUpTypes": 3, "Count": 3, "IsUnlimited": false, "TotalDurationInSecounds": 0, "ExpirationTime": ""},
         {"PowerUpTypes": 2, "Count": 3, "IsUnlimited": false, "TotalDurationInSecounds": 0, "ExpirationTime": ""},
         {"PowerUpTypes": 5, "Count": 3, "IsUnlimited": false, "TotalDurationInSecounds": 0, "ExpirationTime": ""}]}},
      {"Packages": "Chest of Coins", "ProductIndex": "maxlume_themestore_pack_02", "ProductPrice": "$9.99",
       "IsComboPackage": true, "IsSpecialOffersActive": false,
       "RewardsData": {"RewardsData": [
         {"PowerUpTypes": 0, "Count": 7000, "IsUnlimited": false, "TotalDurationInSecounds": 0, "ExpirationTime": ""},
         {"PowerUpTypes": 1, "Count": 14400, "IsUnlimited": true, "TotalDurationInSecounds": 14400, "ExpirationTime": ""},
         {"PowerUpTypes": 4, "Count": 5, "IsUnlimited": false, "TotalDurationInSecounds": 0, "ExpirationTime": ""},
         {"PowerUpTypes": 3, "Count": 5, "IsUnlimited": false, "TotalDurationInSecounds": 0, "ExpirationTime": ""},
         {"PowerUpTypes": 2, "Count": 5, "IsUnlimited": false, "TotalDurationInSecounds": 0, "ExpirationTime": ""},
         {"PowerUpTypes": 5, "Count": 5, "IsUnlimited": false, "TotalDurationInSecounds": 0, "ExpirationTime": ""}]}},
      {"Packages": "Vault of Coins", "ProductIndex": "maxlume_themestore_pack_03", "ProductPrice": "$19.99",
       "IsComboPackage": true, "IsSpecialOffersActive": false,
       "RewardsData": {"RewardsData": [
         {"PowerUpTypes": 0, "Count": 16000, "IsUnlimited": false, "TotalDurationInSecounds": 0, "ExpirationTime": ""},
         {"PowerUpTypes": 1, "Count": 28800, "IsUnlimited": true, "TotalDurationInSecounds": 28800, "ExpirationTime": ""},
         {"PowerUpTypes": 4, "Count": 10, "IsUnlimited": false, "TotalDurationInSecounds": 0, "ExpirationTime": ""},
         {"PowerUpTypes": 3, "Count": 10, "IsUnlimited": false, "TotalDurationInSecounds": 0, "ExpirationTime": ""},
         {"PowerUpTypes": 2, "Count": 10, "IsUnlimited": false, "TotalDurationInSecounds": 0, "ExpirationTime": ""},
         {"PowerUpTypes": 5, "Count": 10, "IsUnlimited": false, "TotalDurationInSecounds": 0, "ExpirationTime": ""}]}}
    ],
    "SpinStore": {"Packages": "Lucky Spin", "ProductIndex": "maxlume_piggy_bank", "ProductPrice": "$2.99"}
  },
  "AdConfigureData": {
    "IsAdEnabled": true,
    "AdUnlockLevel": 3,
    "AppOpenAds": [],
    "BannerAds": [
      {"AdPlacement": "BANNER_MAIN_MENU", "IsEnabled": true, "AdDisplayFrequency": 100, "UnlockIndex": 3}
    ],
    "InterstitialAds": [
      {"AdPlacement": "INTERSTITIAL_ON_LEVEL_SUCCESS", "IsEnabled": true, "AdDisplayFrequency": 50, "UnlockIndex": 4},
      {"AdPlacement": "INTERSTITIAL_ON_LEVEL_FAILED", "IsEnabled": true, "AdDisplayFrequency": 50, "UnlockIndex": 4},
      {"AdPlacement": "INTERSTITIAL_ON_LEVEL_QUIT", "IsEnabled": true, "AdDisplayFrequency": 100, "UnlockIndex": 4}
    ],
    "RewardedAds": [
      {"AdPlacement": "REWARDED_EXTRA_FREE_LIVES", "IsEnabled": true, "AdDisplayFrequency": 100, "UnlockIndex": 1},
      {"AdPlacement": "REWARDED_EXTRA_FREE_BOOSTER", "IsEnabled": true, "AdDisplayFrequency": 100, "UnlockIndex": 1}
    ]
  },
  "TournamentData": {
    "TournamentUnlockIndex": 10,
    "tournamentRewards": [
      {"Data": [
        {"PowerUpTypes": 0, "Count": 500, "IsUnlimited": false, "TotalDurationInSecounds": 0, "ExpirationTime": ""},
        {"PowerUpTypes": 1, "Count": 3600, "IsUnlimited": true, "TotalDurationInSecounds": 3600, "ExpirationTime": ""},
        {"PowerUpTypes": 4, "Count": 3, "IsUnlimited": false, "TotalDurationInSecounds": 0, "ExpirationTime": ""}]},
      {"Data": [
        {"PowerUpTypes": 0, "Count": 300, "IsUnlimited": false, "TotalDurationInSecounds": 0, "ExpirationTime": ""},
        {"PowerUpTypes": 1, "Count": 1800, "IsUnlimited": true, "TotalDurationInSecounds": 1800, "ExpirationTime": ""},
        {"PowerUpTypes": 4, "Count": 2, "IsUnlimited": false, "TotalDurationInSecounds": 0, "ExpirationTime": ""}]},
      {"Data": [
        {"PowerUpTypes": 0, "Count": 150, "IsUnlimited": false, "TotalDurationInSecounds": 0, "ExpirationTime": ""},
        {"PowerUpTypes": 1, "Count": 900, "IsUnlimited": true, "TotalDurationInSecounds": 900, "ExpirationTime": ""},
        {"PowerUpTypes": 4, "Count": 1, "IsUnlimited": false, "TotalDurationInSecounds": 0, "ExpirationTime": ""}]}
    ]
  }
}
)json";
}  // namespace

// Returns the same null-terminated text on each call. It lives in static storage, so the pointer
// stays valid for the whole run and must not be freed. Nothing is parsed or checked here: a syntax
// error in the text would still compile and show up only when a caller parses it. The raw string
// literal keeps quotes and line breaks as written, so the text needs no escapes, but it must not
// contain the closing sequence of a parenthesis, json and a quote.
const char* RemoteConfigDefaults::Json() { return kDefaults; }
