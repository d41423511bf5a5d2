/*
 * Builds the saved player records and gives a new player their starting values. The constructors
 * replace empty texts with defaults and empty stamps with the clock's time, and AddDefault relies
 * on them: it rebuilds the profile and progress first, then appends the power-up entries one by
 * one. Lookups walk the power-up list and return pointers into it, which stay valid only until the
 * list grows or is replaced.
 */
#include "src/playerdata/PlayerRecords.h"

#include "src/common/LogData.h"
#include "src/common/TimeHelper.h"
#include "src/playerdata/PlayerDataHooks.h"
#include "src/playerdata/RemoteValues.h"
#include "src/playerdata/UnbiasedTime.h"

namespace {
using SDE = ServerDataExtension;

// New entries are stamped by the common-data clock; without it the stamp stays empty.
std::string StampIfEmpty(std::string expiration) {
  // A stamp that is already set is kept, so passing an existing entry's values through the
  // constructor does not restart its period.
  if (!expiration.empty()) return expiration;
  if (auto* clock = Tobrel::Scripts::CommonData::UnbiasedTime::Instance()) return TimeHelper::ToText(clock->Now());
  return expiration;
}

// Only an empty text is replaced; a single space is kept, unlike in UserProfile, which tests for
// blank text.
std::string OrDefault(std::string text, const char* fallback) { return text.empty() ? std::string(fallback) : text; }
}  // namespace

SDE::PowerUpData::PowerUpData(PowerUpType kind, int count, bool unlimited, int durationSeconds, std::string expiration)
    : PowerUpTypes(kind),
      Count(count),
      IsUnlimited(unlimited),
      TotalDurationInSecounds(durationSeconds),
      ExpirationTime(StampIfEmpty(std::move(expiration))) {}

void SDE::PowerUpData::DebugState() const {
  LogData::Log(std::string("Power-Up: ") + ToString(PowerUpTypes) + ", Count: " + std::to_string(Count) +
               ", Unlimited: " + (IsUnlimited ? "True" : "False") +
               ", Duration: " + std::to_string(TotalDurationInSecounds) + "s, Expiration: " + ExpirationTime);
}

// InstallReference is not a parameter, so it takes "No Reference" from its initialiser, and
// AddDefault resets it that way too.
SDE::PersonalData::PersonalData(std::string appVersion, std::string signUpVersion, bool isLogin, LoginType medium,
                                std::string userName, std::string currencyCode, std::string language)
    : AppVersion(OrDefault(std::move(appVersion), "1.0")),
      SignUpVersion(OrDefault(std::move(signUpVersion), "0.0")),
      IsUserLogin(isLogin),
      LoginMedium(medium),
      UserName(OrDefault(std::move(userName), "Guest")),
      UserCurrencyCode(OrDefault(std::move(currencyCode), "USD")),
      UserLanguage(OrDefault(std::move(language), "English")) {}

// The arguments do not follow the field order: the level index comes second and the lives come
// after both lists. Swapped integers or flags would still compile, so check each position when
// calling this.
SDE::PlayerData::PlayerData(int totalCoins, int currentLevelIndex, std::vector<LevelProgress> progress,
                            std::vector<SDE::PowerUpData> powerUps, int totalLives, std::string livesExpiration,
                            bool isAdsRemove, bool isTutorialComplete, bool isExtraLengthTutorialComplete,
                            bool isBallInHandTutorialComplete, bool isLightningStrikeTutorialComplete,
                            bool isUndoTutorialComplete)
    : TotalCoins(totalCoins),
      TotalLives(totalLives),
      LivesExpirationTime(std::move(livesExpiration)),
      CurrentLevelIndex(currentLevelIndex),
      LevelProgressData(std::move(progress)),
      PowerUpData(std::move(powerUps)),
      IsAdsRemove(isAdsRemove),
      IsTutorialComplete(isTutorialComplete),
      IsExtraLengthTutorialComplete(isExtraLengthTutorialComplete),
      IsBallInHandTutorialComplete(isBallInHandTutorialComplete),
      IsLightningStrikeTutorialComplete(isLightningStrikeTutorialComplete),
      IsUndoTutorialComplete(isUndoTutorialComplete) {}

SDE::PowerUpData* SDE::PlayerData::FindPowerUpData(PowerUpType kind) {
  for (auto& entry : PowerUpData)
    if (entry.PowerUpTypes == kind) return &entry;
  return nullptr;
}

SDE::PowerUpData* SDE::PlayerData::GetPowerUpData(PowerUpType kind) {
  // A missing kind is reported but not created, so callers must test for null.
  if (auto* entry = FindPowerUpData(kind)) return entry;
  LogData::LogWarning(std::string("PowerUpType ") + ToString(kind) + " not found.");
  return nullptr;
}

void SDE::SavePurchaseData::AddReward(const SDE::PowerUpData& reward) {
  // Building the entry from its parts, rather than copying the struct, is what runs the stamping
  // of an empty expiration.
  RewardData.emplace_back(reward.PowerUpTypes, reward.Count, reward.IsUnlimited, reward.TotalDurationInSecounds,
                          reward.ExpirationTime);
}

void SDE::ServerData::AddDefault() {
  UserProfileData = PersonalData("1.0", "0.0", false, LoginType::Guest, "Guest", "USD", "English");
  // Each starting amount is used twice below, once as the total in the progress record and once as
  // the count of its list entry, so both begin equal.
  const int coins = RemoteValues::InitialCoins();
  const int lives = RemoteValues::InitialLives();
  // Replaces the whole progress record: level 1, no level scores, no flags set and an empty
  // power-up list.
  CurrentData = PlayerData(coins, 1, {}, {}, lives, "", false, false, false, false, false, false);
  // The list is empty at this point, so the six appends leave one entry for each kind. The empty
  // expirations passed below are stamped by the constructor.
  auto& list = CurrentData.PowerUpData;
  list.emplace_back(PowerUpType::Coins, coins, false, 0, "");
  list.emplace_back(PowerUpType::Life, lives, false, 0, "");
  list.emplace_back(PowerUpType::Undo, 1, false, 0, "");
  list.emplace_back(PowerUpType::ExtraLength, 1, false, 0, "");
  list.emplace_back(PowerUpType::LightningStrike, 1, false, 0, "");
  list.emplace_back(PowerUpType::CueBallInHand, 1, false, 0, "");
  // Calling an empty std::function throws, hence the test first.
  if (PlayerDataHooks::ClearTournamentActive) PlayerDataHooks::ClearTournamentActive();
  LogData::Log("Default PowerUpData, DailyBonusData, and FreeCoinSystemData have been added.");
}
