#pragma once
// The remote configuration record the game reads (StaticRemoteData) and its typed getters.
//
// The record starts as the built-in configuration (RemoteConfigDefaults: the JSON of
// assets/config/remote_config_defaults.json); the start-up loader may replace it with the saved
// "DefaultData" file, and FirebaseConfig applies fetched values to it.
//
// JSON form: one key per field, named as below, enums as numbers. Reading is tolerant: an
// absent key or a value of the wrong type keeps the current (built-in) value. New fields go at
// the end of their record.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "src/playerdata/PlayerRecords.h"
#include "src/services/RemoteRecords.h"

class FirebaseData {
 public:
  using PowerUpType = ServerDataExtension::PowerUpType;

  struct RefillLife {
    std::int32_t RefillLifeCost = 0;    // coins for a full refill
    std::int32_t RefillLifeSecond = 0;  // seconds per life
  };
  struct ExtraShots {
    std::int32_t ExtraShotPrice = 0;
    std::int32_t ExtraShotCount = 0;
  };
  struct ExtraShotAds {
    std::int32_t ExtraShotsMaxAdsCount = 0;
    std::int32_t ExtraShotCount = 0;
  };
  struct GameBoosters {
    std::string Title;
    std::int32_t PowerUpUnlockIndex = 0;  // level number from which the booster may be used
    PowerUpType BoosterID = PowerUpType::Coins;
    bool IsInfinite = false;
    std::int32_t DefaultCount = 0;
    std::int32_t Price = 0;
    std::int32_t PriceCount = 0;
    std::string Desctiption;
  };
  struct BoosterData {
    std::vector<GameBoosters> Boosters;
    // The first row of the kind, or null.
    const GameBoosters* GetData(PowerUpType kind) const;
  };
  struct Constants {
    std::int32_t InitialLives = 0;
    std::int32_t InitialCoins = 0;
    std::int32_t AutoRotateLevelIndex = 0;
    std::int32_t ForceUpdate = 0;
    float NormalUpdate = 0;
    float MinSupportedVersion = 0;
    bool IsPrivacyPolicyEnable = false;
    RefillLife LifeData;
    ExtraShots ExtraShotsData;
    ExtraShotAds ExtraShotsAdData;
  };
  struct StaticRemoteData {
    float DataVersion = 0.1f;
    Constants ConstantData;
    FirebaseData::BoosterData BoosterData;
    CoinStore CoinStoreData;
    Monetization AdConfigureData;
    TournamentRewardsData TournamentData;
  };

  // The record now held. Main thread only.
  static StaticRemoteData& Data();
  static void SetData(const StaticRemoteData& data);
  // The built-in configuration.
  static const StaticRemoteData& BuiltIn();
  static void ResetToBuiltIn();

  // JSON of the whole record (the "DefaultData" file's content) and back. FromJson starts from
  // `base` (the built-in record when none) and answers nothing, with `error`, when the text is
  // not a JSON object.
  static std::string ToJson(const StaticRemoteData& data);
  static std::optional<StaticRemoteData> FromJson(std::string_view text, std::string* error = nullptr,
                                                  const StaticRemoteData* base = nullptr);

  // Getters.
  static float GetDataVersion();
  static bool IsPrivacyPolicyRequire();
  static const Constants& ConstantData();
  static int MAX_LIVES();
  // RefillLifeSecond when `seconds`, else RefillLifeCost.
  static int GetLifeData(bool seconds);
  static int ExtraShotsMaxAdsCount();
  static int ExtraShotCountAd();
  static int ExtraShotCountCoin();
  static int ExtraShotCost();
  // Current level index at least TournamentUnlockIndex.
  static bool IsTournamentUnlocked();
  static const GameBoosters* GetBoosterData(PowerUpType kind);
  // The row's PowerUpUnlockIndex; a kind without a row counts as never unlocked (INT32_MAX,
  // logged).
  static int GetBoosterUnlockIndex(PowerUpType kind);
};
