#pragma once
// Static facade over the live saved state held by the save owner (UserDataHandle), the login
// identity of the backend configuration and the reward queue. The records themselves are nested
// types defined in PlayerRecords.h, ProfileRecords.h and PurchaseRecords.h.
//
// Guarded operations answer a sentinel (and log "UserData or CurrentData is not initialized.")
// while no save owner exists. Nothing here saves unless its comment says so.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace LevelHandle {
class LevelData;
}
enum class Environment : std::int32_t;
struct SpriteData;

struct ServerDataExtension {
  // Kinds of booster and of reward. Stored as their integer values: never renumber.
  enum class PowerUpType : std::int32_t {
    Coins = 0,
    Life = 1,
    LightningStrike = 2,
    ExtraLength = 3,
    Undo = 4,
    CueBallInHand = 5,
  };
  // Login medium. Stored as its integer value.
  enum class LoginType : std::int32_t { Guest = 0, Facebook = 1, Apple = 2 };

  struct LevelProgress;
  struct PowerUpData;
  struct PersonalData;
  struct PlayerData;
  struct SavePurchaseData;
  struct ServerData;
  class UserProfile;
  struct PaymentReceipt;
  struct PurchaseState;
  struct PurchaseData;

  static const char* ToString(PowerUpType kind);
  static const char* ToString(LoginType medium);

  // The live record's CurrentData, or null (logged) when no save owner exists.
  static PlayerData* Current();

  // Level and progress.
  static int CurrentLevelIndex();
  static void SetLevelIndex(int index);
  static int GetLevelScore(int levelIndex);
  // Position `index` (zero-based) of the save owner's level list; null when out of range.
  static const LevelHandle::LevelData* GetCurrentData(int index);
  // Balls and shot allowance of the level being played; filled by the level handler.
  struct LevelShape {
    int balls = 0;
    int moves = 0;
  };
  static inline std::function<std::optional<LevelShape>()> CurrentLevelShape;
  static float OneStarScore();
  static int TwoStarScore();
  static int ThreeStarScore();
  static float OneStarScore(int balls);
  static int TwoStarScore(int balls, int moves);
  static int ThreeStarScore(int balls, int moves);

  // Coins and lives.
  static int GetTotalCoins();
  // Clamps a negative total to 0, then saves. Returns the total; -1 when not initialised.
  static int SetCoins(int coins);
  static int GetCurrentLives();
  static int SetLives(int lives, std::string_view expirationTime = {});
  static void SetLivesExpirationTime(std::string_view text);
  static std::string GetLivesExpirationTime();
  static bool IsMaxLife();
  static void AddLives(int amount);
  static void DeductLives(int amount);

  // Boosters and unlimited periods.
  static int GetPowerUpCount(PowerUpType kind);
  static bool SetPowerUpCount(PowerUpType kind, int delta);
  static bool IsInfinite(PowerUpType kind);
  static int GetPowerUpTotalDuration(PowerUpType kind);
  static std::optional<std::string> GetPowerUpExpirationTime(PowerUpType kind);
  static void AddInfinite(PowerUpType kind, int seconds);
  static void ResetPowerUpToDefault(PowerUpType kind);

  // Tutorial and purchase flags (false / no effect without a save owner).
  static bool IsTutorialComplete();
  static void SetTutorialComplete(bool value);
  static bool IsExtraLengthTutorialComplete();
  static void SetExtraLengthTutorialComplete(bool value);
  static bool IsBallInHandTutorialComplete();
  static void SetBallInHandTutorialComplete(bool value);
  static bool IsLightningStrikeTutorialComplete();
  static void SetLightingStrikeTutorialComplete(bool value);
  static bool IsUndoTutorialComplete();
  static void SetUndoTutorialComplete(bool value);
  static bool IsAdsRemove();
  static void SetRemoveAds(bool value);

  // Identity (the backend configuration's login profile and device identity).
  static LoginType GetLoginMode();
  static std::string GetDeviceUniqueID();
  static std::string GetPlayGamesID();
  static std::string GetLoginUniqueID();
  static std::string GetPhotoURL();
  // The backend environment (Production without a backend client).
  static Environment GetEnvironment();
  // The shared picture table of the reward presenter; null until it exists.
  static const SpriteData* GetSprites();
  // Stores the JSON object's text field `field` under `settingKey` when it is present and not
  // empty; otherwise logs a warning naming the field.
  static bool SetField(const nlohmann::ordered_json& object, std::string_view field, std::string_view settingKey);

  // Form of the login and save requests, fields in order. Nothing (logged) for a medium other
  // than Guest or Facebook.
  using Form = std::vector<std::pair<std::string, std::string>>;
  static std::optional<Form> CreateForm(LoginType loginType, const std::string& deviceID,
                                        const std::string& playGamesID, const std::string& loginID,
                                        bool isGameDataUpdate, const std::string& gameData);

  // Saving.
  static void SaveData(std::function<void(bool)> callback = {});
  static void SetDefault();

  // Reward queue.
  static void AddToQueueRewards(const PowerUpData* reward);
  // Applies every queued reward, dequeuing each as it is applied, then saves once.
  static void RestoreQueueRewards();
  static bool HasPendingRewards();
};

using PowerUpType = ServerDataExtension::PowerUpType;
using LoginType = ServerDataExtension::LoginType;
