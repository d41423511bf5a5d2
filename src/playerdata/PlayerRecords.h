#pragma once
// The player's saved state, written to the encrypted file "ServerData" and sent to the backend.
//
// JSON form (ServerDataJson.h): one key per field, named and ordered as the fields below; enums
// and integers as numbers. Compatibility rule: new fields go at the end of their record; a key
// that is absent keeps the field's default and a missing nested record or list reads as empty,
// so files written by older builds still load. Never rename or renumber a field.
#include <cstdint>
#include <string>
#include <vector>

#include "src/playerdata/ServerDataExtension.h"

struct ServerDataExtension::LevelProgress {
  std::int32_t LevelIndex = 0;
  std::int32_t Score = 0;  // best score of that level
};

// One booster's or reward's state.
struct ServerDataExtension::PowerUpData {
  PowerUpType PowerUpTypes = PowerUpType::Coins;
  // Number owned; for an unlimited Life reward, the seconds of unlimited lives.
  std::int32_t Count = 0;
  bool IsUnlimited = false;
  // Length of the unlimited period, counted from ExpirationTime.
  std::int32_t TotalDurationInSecounds = 0;
  // Start stamp of the unlimited period (packed date-time text).
  std::string ExpirationTime;

  PowerUpData() = default;
  // An empty expiration is stamped with the common-data clock's now when that clock exists.
  PowerUpData(PowerUpType kind, int count, bool unlimited, int durationSeconds, std::string expiration);

  bool IsInfinite() const { return IsUnlimited; }
  void DebugState() const;
};

struct ServerDataExtension::PersonalData {
  std::string InstallReference = "No Reference";
  std::string AppVersion = "1.0";
  std::string SignUpVersion = "0.0";
  bool IsUserLogin = false;
  LoginType LoginMedium = LoginType::Guest;
  std::string UserName = "Guest";
  std::string UserCurrencyCode = "USD";
  std::string UserLanguage = "English";

  PersonalData() = default;
  // Empty texts take the defaults above.
  PersonalData(std::string appVersion, std::string signUpVersion, bool isLogin, LoginType medium,
               std::string userName, std::string currencyCode, std::string language);
};

struct ServerDataExtension::PlayerData {
  std::int32_t TotalCoins = 0;
  std::int32_t TotalLives = 0;
  // Start of the running life-refill period (packed date-time text); empty when none runs.
  std::string LivesExpirationTime;
  std::int32_t CurrentLevelIndex = 1;  // next level to play, from 1
  std::vector<LevelProgress> LevelProgressData;
  std::vector<ServerDataExtension::PowerUpData> PowerUpData;  // one entry per kind
  bool IsAdsRemove = false;
  bool IsTutorialComplete = false;
  bool IsExtraLengthTutorialComplete = false;
  bool IsBallInHandTutorialComplete = false;
  bool IsLightningStrikeTutorialComplete = false;
  bool IsUndoTutorialComplete = false;

  PlayerData() = default;
  PlayerData(int totalCoins, int currentLevelIndex, std::vector<LevelProgress> progress,
             std::vector<ServerDataExtension::PowerUpData> powerUps, int totalLives, std::string livesExpiration,
             bool isAdsRemove, bool isTutorialComplete, bool isExtraLengthTutorialComplete,
             bool isBallInHandTutorialComplete, bool isLightningStrikeTutorialComplete, bool isUndoTutorialComplete);

  // The first entry of the kind; null with the warning "PowerUpType {0} not found.".
  ServerDataExtension::PowerUpData* GetPowerUpData(PowerUpType kind);
  // The same without the warning.
  ServerDataExtension::PowerUpData* FindPowerUpData(PowerUpType kind);
};

// Rewards granted but not yet applied.
struct ServerDataExtension::SavePurchaseData {
  std::vector<ServerDataExtension::PowerUpData> RewardData;

  // Appends a copy; an empty expiration is stamped as a new entry's is.
  void AddReward(const ServerDataExtension::PowerUpData& reward);
  bool HasPendingRewards() const { return !RewardData.empty(); }
  void ClearRewards() { RewardData.clear(); }
};

// The whole saved state.
struct ServerDataExtension::ServerData {
  PersonalData UserProfileData;
  PlayerData CurrentData;
  SavePurchaseData PendingRewards;

  // Resets profile and progress to a new player's (remote initial lives and coins, six power-up
  // entries). The reward queue is kept.
  void AddDefault();
};

using ServerData = ServerDataExtension::ServerData;
