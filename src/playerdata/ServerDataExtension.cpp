/*
 * Gives the game static access to the live player record, which belongs to UserDataHandle, and to
 * the identity held by ServerDataConfig. Each call looks its owner up again and, when there is
 * none, answers with a fallback or does nothing, so calls made too early or too late do not crash.
 * Changes go directly into the record in memory; most setters leave saving to the caller, while
 * SetCoins and RestoreQueueRewards save themselves. Rewards take a detour through a pending queue
 * and are applied together later.
 */
#include "src/playerdata/ServerDataExtension.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/DeviceInfo.h"
#include "engine/storage/SettingsStore.h"
#include "src/backend/ServerDataConfig.h"
#include "src/common/LogData.h"
#include "src/common/StaticData.h"
#include "src/common/TimeHelper.h"
#include "src/playerdata/PlayerRecords.h"
#include "src/playerdata/RemoteValues.h"
#include "src/playerdata/ServerDataJson.h"
#include "src/playerdata/UserDataHandle.h"
#include "src/playerdata/UserLifeHandle.h"
#include "src/playerdata/UserScoreHandle.h"

using SDE = ServerDataExtension;

namespace {

constexpr const char* kNotInitialized = "UserData or CurrentData is not initialized.";

// Without a running engine the instance is not even asked for. Callers must handle null.
Tobrel::UserDataHandle* Owner() {
  if (!engine::Engine::TryCurrent()) return nullptr;
  return Tobrel::UserDataHandle::Instance();
}

}  // namespace

// These texts are also part of the setting key that ResetPowerUpToDefault writes, so changing one
// changes that key.
const char* SDE::ToString(PowerUpType kind) {
  switch (kind) {
    case PowerUpType::Coins: return "Coins";
    case PowerUpType::Life: return "Life";
    case PowerUpType::LightningStrike: return "LightningStrike";
    case PowerUpType::ExtraLength: return "ExtraLength";
    case PowerUpType::Undo: return "Undo";
    case PowerUpType::CueBallInHand: return "CueBallInHand";
  }
  // Reached by a number outside the enum, which a cast can produce. With no default case,
  // compilers can warn when a new kind is missing above.
  return "Unknown";
}

const char* SDE::ToString(LoginType medium) {
  switch (medium) {
    case LoginType::Guest: return "Guest";
    case LoginType::Facebook: return "Facebook";
    case LoginType::Apple: return "Apple";
  }
  return "Unknown";
}

// The pointer is borrowed from the owner; fetch it again for each operation instead of storing it.
SDE::PlayerData* SDE::Current() {
  if (auto* owner = Owner()) return &owner->UserData.CurrentData;
  LogData::LogWarning(kNotInitialized);
  return nullptr;
}

// ---- Level and progress ----

int SDE::CurrentLevelIndex() {
  // Without a record the answer is 1, the same level a new player starts on.
  auto* data = Current();
  return data ? data->CurrentLevelIndex : 1;
}

void SDE::SetLevelIndex(int index) {
  if (auto* data = Current()) data->CurrentLevelIndex = index;
}

int SDE::GetLevelScore(int levelIndex) {
  auto* owner = Owner();
  if (!owner) {
    LogData::LogWarning("LevelProgressData is null or UserData is not initialized.");
    return 0;
  }
  for (const auto& progress : owner->UserData.CurrentData.LevelProgressData)
    if (progress.LevelIndex == levelIndex) return progress.Score;
  // A level without an entry scores 0, so callers cannot tell "never played" from a stored score
  // of 0.
  return 0;
}

const LevelHandle::LevelData* SDE::GetCurrentData(int index) {
  auto* owner = Owner();
  // The index counts from 0. The negative test must come before the cast, which would turn -1 into
  // a huge unsigned number. The result stays owned by the Level list.
  if (!owner || index < 0 || static_cast<std::size_t>(index) >= owner->Level.size()) return nullptr;
  return owner->Level[static_cast<std::size_t>(index)].get();
}

// This works out at 400 points a ball: 10 balls give 4000.
float SDE::OneStarScore(int balls) { return static_cast<float>(balls) * 1000.0f / 2.5f; }
int SDE::TwoStarScore(int balls, int moves) {
  // Each ball is worth 1000 and each pair of spare moves 250. For 10 balls and 15 moves, half of 5
  // is 2.5, floored to 2, which gives 10000 + 500 = 10500. floor rounds downwards below zero too,
  // so 9 moves give -1 and 9750.
  return balls * 1000 + static_cast<int>(std::floor((moves - balls) * 0.5)) * 250;
}
// Here each spare move counts in full: 10 balls and 15 moves give 10000 + 1250 = 11250.
int SDE::ThreeStarScore(int balls, int moves) { return balls * 1000 + (moves - balls) * 250; }

namespace {
// Asks the CurrentLevelShape hook for the level being played. With no hook, or no shape from it, a
// default LevelShape is used, so the star scores can be asked for at any time.
SDE::LevelShape CurrentShape() {
  if (SDE::CurrentLevelShape)
    if (auto shape = SDE::CurrentLevelShape()) return *shape;
  return {};
}
}  // namespace

float SDE::OneStarScore() { return OneStarScore(CurrentShape().balls); }
int SDE::TwoStarScore() {
  auto s = CurrentShape();
  return TwoStarScore(s.balls, s.moves);
}
int SDE::ThreeStarScore() {
  auto s = CurrentShape();
  return ThreeStarScore(s.balls, s.moves);
}

// ---- Coins and lives ----

int SDE::GetTotalCoins() {
  auto* data = Current();
  // -1 marks a missing record; a stored balance set through SetCoins is 0 or more.
  return data ? data->TotalCoins : -1;
}

// Takes the new total, not a change, and returns the total as stored: SetCoins(-50) stores and
// returns 0.
int SDE::SetCoins(int coins) {
  auto* data = Current();
  if (!data) return -1;
  // Clamp first: the file and the upload must never hold a negative balance.
  data->TotalCoins = std::max(0, coins);
  // Every call saves, so several changes are better added up first and set once.
  SaveData();
  return data->TotalCoins;
}

int SDE::GetCurrentLives() {
  auto* data = Current();
  return data ? data->TotalLives : 0;
}

// Takes the new total without limiting it to the maximum, and does not save. A missing record
// gives -1, whereas GetCurrentLives gives 0.
int SDE::SetLives(int lives, std::string_view expirationTime) {
  auto* data = Current();
  if (!data) return -1;
  data->TotalLives = lives;
  // An empty time leaves the running refill period as it was. To clear the stamp, call
  // SetLivesExpirationTime with an empty text.
  if (!expirationTime.empty()) SetLivesExpirationTime(expirationTime);
  LogData::Log("Updated lives to " + std::to_string(lives) + ". Expiration time: " + std::string(expirationTime));
  return data->TotalLives;
}

void SDE::SetLivesExpirationTime(std::string_view text) {
  if (auto* data = Current()) data->LivesExpirationTime = std::string(text);
}

std::string SDE::GetLivesExpirationTime() {
  auto* data = Current();
  return data ? data->LivesExpirationTime : std::string();
}

bool SDE::IsMaxLife() {
  auto* data = Current();
  // Uses "at least" because SetLives can store more than the maximum. Without a record the answer
  // is false.
  return data && data->TotalLives >= RemoteValues::InitialLives();
}

void SDE::AddLives(int amount) {
  auto* data = Current();
  if (!data) return;
  const int max = RemoteValues::InitialLives();
  // Lives beyond the maximum are dropped: with a maximum of 5, adding 3 to 4 gives 5.
  data->TotalLives = std::min(data->TotalLives + amount, max);
  LogData::Log("Added " + std::to_string(amount) + " lives. New total: " + std::to_string(data->TotalLives) + "/" +
               std::to_string(max));
}

void SDE::DeductLives(int amount) {
  auto* data = Current();
  if (!data) return;
  // With nothing left to take, the call ends here and only logs it.
  if (data->TotalLives <= 0) {
    LogData::Log("No lives left to deduct.");
    return;
  }
  // Stops at zero: deducting 3 from 1 leaves 0.
  data->TotalLives = std::max(data->TotalLives - amount, 0);
  LogData::Log("Deducted " + std::to_string(amount) + " lives. New total: " + std::to_string(data->TotalLives));
}

// ---- Boosters ----

namespace {
// Shared lookup for the booster calls below. A missing owner and a missing kind both end in null,
// each with its own warning.
SDE::PowerUpData* Entry(PowerUpType kind) {
  auto* owner = Owner();
  if (!owner) {
    LogData::LogWarning("PowerUpData is null or not initialized.");
    return nullptr;
  }
  return owner->UserData.CurrentData.GetPowerUpData(kind);
}
}  // namespace

int SDE::GetPowerUpCount(PowerUpType kind) {
  auto* entry = Entry(kind);
  // -1 means there is no entry, which differs from owning none (0).
  return entry ? entry->Count : -1;
}

bool SDE::SetPowerUpCount(PowerUpType kind, int delta) {
  auto* entry = Entry(kind);
  if (!entry) return false;
  // The number is added to the count rather than replacing it: 3 owned with a delta of -1 leaves
  // 2. There is no lower limit here, so callers spending a booster check the count first.
  entry->Count += delta;
  LogData::Log(std::string("Set Count for ") + ToString(kind) + " to: " + std::to_string(delta));
  return true;
}

bool SDE::IsInfinite(PowerUpType kind) {
  auto* entry = Entry(kind);
  return entry && entry->IsUnlimited;
}

int SDE::GetPowerUpTotalDuration(PowerUpType kind) {
  auto* entry = Entry(kind);
  return entry ? entry->TotalDurationInSecounds : -1;
}

std::optional<std::string> SDE::GetPowerUpExpirationTime(PowerUpType kind) {
  auto* entry = Entry(kind);
  // No value means there is no entry; an empty text means the entry exists without a stamp.
  if (!entry) return std::nullopt;
  return entry->ExpirationTime;
}

// The owner does the actual work of granting the period; this adds the check for a missing owner
// and a log line.
void SDE::AddInfinite(PowerUpType kind, int seconds) {
  auto* owner = Owner();
  if (!owner) {
    LogData::LogWarning("PowerUpData is null or not initialized.");
    return;
  }
  owner->AddInfinite(kind, seconds);
  // Looked up after the grant, so the log shows the start and length now in the record. The quiet
  // lookup is used because the entry matters only to the log.
  if (auto* entry = owner->UserData.CurrentData.FindPowerUpData(kind)) {
    LogData::Log(std::string(ToString(kind)) + " unlimited from " + entry->ExpirationTime + " for " +
                 std::to_string(entry->TotalDurationInSecounds) + "s");
  }
}

// Ends an unlimited period. The count is not touched, so boosters owned before the period remain.
void SDE::ResetPowerUpToDefault(PowerUpType kind) {
  auto* entry = Entry(kind);
  if (!entry) return;
  // An entry that is not unlimited keeps its duration and stamp unchanged.
  if (!entry->IsUnlimited) {
    LogData::Log(std::string("Power-up ") + ToString(kind) + " is not marked as unlimited, no reset needed.");
    return;
  }
  entry->TotalDurationInSecounds = 0;
  entry->ExpirationTime = TimeHelper::ToText(DateTime::UtcNow());
  entry->IsUnlimited = false;
  // The time is also written outside the record, under the kind's name followed by EXP_TIME, for
  // example "Life" plus that suffix.
  TimeHelper::WriteTime(std::string(ToString(kind)) + TimeHelper::EXP_TIME, TimeHelper::CurrentTime());
}

// ---- Flags ----

#define FENNICK_FLAG(Getter, Setter, Field)      \
  bool SDE::Getter() {                           \
    auto* data = Current();                      \
    return data && data->Field;                  \
  }                                              \
  void SDE::Setter(bool value) {                 \
    if (auto* data = Current()) data->Field = value; \
  }
// Each line below creates a pair: a getter that answers false when there is no record, and a
// setter that then does nothing. The setters change memory only, so the caller must save.
FENNICK_FLAG(IsTutorialComplete, SetTutorialComplete, IsTutorialComplete)
FENNICK_FLAG(IsExtraLengthTutorialComplete, SetExtraLengthTutorialComplete, IsExtraLengthTutorialComplete)
FENNICK_FLAG(IsBallInHandTutorialComplete, SetBallInHandTutorialComplete, IsBallInHandTutorialComplete)
FENNICK_FLAG(IsLightningStrikeTutorialComplete, SetLightingStrikeTutorialComplete, IsLightningStrikeTutorialComplete)
FENNICK_FLAG(IsUndoTutorialComplete, SetUndoTutorialComplete, IsUndoTutorialComplete)
FENNICK_FLAG(IsAdsRemove, SetRemoveAds, IsAdsRemove)
#undef FENNICK_FLAG

// ---- Identity ----

LoginType SDE::GetLoginMode() {
  // Without a configuration the player counts as a guest.
  auto* config = ServerDataConfig::Instance();
  return config ? config->UserProfile.LoginMethod : LoginType::Guest;
}

std::string SDE::GetDeviceUniqueID() {
  auto* config = ServerDataConfig::Instance();
  // The configured identifier wins when it is not empty; otherwise the platform's own is used, so
  // a caller gets an answer even before the configuration exists.
  return config && !config->DeviceID.empty() ? config->DeviceID : engine::DeviceInfo::UniqueDeviceIdentifier();
}

std::string SDE::GetPlayGamesID() {
  auto* config = ServerDataConfig::Instance();
  return config ? config->PlayGamesID : std::string();
}

std::string SDE::GetLoginUniqueID() {
  auto* config = ServerDataConfig::Instance();
  return config ? config->UserProfile.LoginUniqueID : std::string();
}

std::string SDE::GetPhotoURL() {
  auto* config = ServerDataConfig::Instance();
  return config ? config->UserProfile.AvatarURL : std::string();
}

Environment SDE::GetEnvironment() {
  auto* config = ServerDataConfig::Instance();
  // Falls back to Production, so a missing configuration does not select another environment.
  return config ? config->Environment : Environment::Production;
}

// Copies one text field of a reply into the settings. On failure nothing is written and the
// earlier setting remains.
bool SDE::SetField(const nlohmann::ordered_json& object, std::string_view field, std::string_view settingKey) {
  const std::string name(field);
  // A value that is not an object is treated like an object without the field. A number is refused
  // as well: {"id": 5} fails for "id", while {"id": "5"} is stored.
  auto it = object.is_object() ? object.find(name) : object.end();
  if (it == object.end() || !it->is_string() || it->get<std::string>().empty()) {
    LogData::LogWarning("Field '" + name + "' was not found or was empty.");
    return false;
  }
  engine::SettingsStore::Current().SetString(settingKey, it->get<std::string>());
  return true;
}

// Builds the login fields in order. The login type decides which identifier is sent: loginID for
// Facebook, playGamesID for a guest.
std::optional<SDE::Form> SDE::CreateForm(LoginType loginType, const std::string& deviceID,
                                         const std::string& playGamesID, const std::string& loginID,
                                         bool isGameDataUpdate, const std::string& gameData) {
  // Apple is a valid LoginType but has no form here, so it ends with an error and no value.
  // Callers must test the result before sending.
  if (loginType != LoginType::Guest && loginType != LoginType::Facebook) {
    LogData::LogError(std::string("Unsupported login medium: ") + ToString(loginType));
    return std::nullopt;
  }
  auto& settings = engine::SettingsStore::Current();
  const std::string userName = settings.GetString(StaticData::USER_NAME);
  Form form;
  form.emplace_back("deviceId", deviceID);
  if (loginType == LoginType::Facebook) {
    form.emplace_back("fbid", loginID);
    form.emplace_back("loginType", "FB");
  } else {
    form.emplace_back("gid", playGamesID);
    form.emplace_back("userName", userName);
    form.emplace_back("loginType", "guest");
  }
  form.emplace_back("platform", engine::DeviceInfo::PlatformName());
  // The game data goes along only together with its change flag; otherwise gameData is ignored.
  if (isGameDataUpdate) {
    form.emplace_back("isGameDataChanged", "true");
    form.emplace_back("gameData", gameData);
  }
  // The field is left out altogether when no token has been stored, rather than sent empty.
  if (settings.HasKey(StaticData::FCM_TOKEN))
    form.emplace_back("notificationToken", settings.GetString(StaticData::FCM_TOKEN));
  LogData::Log("PlayGamesID : " + engine::Log::Redact(playGamesID));
  LogData::Log("PlayGamesName : " + userName);
  return form;
}

// ---- Saving and the reward queue ----

void SDE::SaveData(std::function<void(bool)> callback) {
  if (auto* owner = Owner()) {
    // The callback moves to the owner, which takes over reporting the result; it must not be used
    // here afterwards.
    owner->SaveData(std::move(callback));
    return;
  }
  LogData::LogWarning(kNotInitialized);
  // A caller waiting for the result is still answered when there is nothing to save.
  if (callback) callback(false);
}

void SDE::SetDefault() {
  if (auto* owner = Owner()) owner->SetDefault();
}

bool SDE::HasPendingRewards() {
  auto* owner = Owner();
  return owner && owner->UserData.PendingRewards.HasPendingRewards();
}

// Holds a reward until RestoreQueueRewards runs. Nothing is saved here, so the caller must save if
// the queue has to survive a restart.
void SDE::AddToQueueRewards(const PowerUpData* reward) {
  auto* owner = Owner();
  if (!reward || !owner) return;
  auto& queue = owner->UserData.PendingRewards.RewardData;
  for (auto& entry : queue) {
    if (entry.PowerUpTypes == reward->PowerUpTypes) {
      // Rewards of one kind are merged: 2 Undo waiting and 3 more arriving make a single entry of
      // 5.
      entry.Count += reward->Count;
      LogData::Log(std::string("Updated existing pending reward: ") + ToString(entry.PowerUpTypes) +
                   ", New Count: " + std::to_string(entry.Count));
      return;
    }
  }
  // A plain copy, without the stamping that AddReward does, so an empty expiration stays empty
  // until the reward is applied.
  queue.push_back(*reward);
  LogData::Log(std::string("Added new pending reward: ") + ToString(reward->PowerUpTypes) +
               ", Count: " + std::to_string(reward->Count));
}

// Applies the waiting rewards in the order they were queued, then saves once at the end.
void SDE::RestoreQueueRewards() {
  auto* owner = Owner();
  if (!owner || !owner->UserData.PendingRewards.HasPendingRewards()) {
    LogData::Log("No pending rewards to process.");
    return;
  }
  auto& queue = owner->UserData.PendingRewards.RewardData;
  // Each reward leaves the queue as it is applied, so a failure part-way never grants twice.
  while (!queue.empty()) {
    // Copied before the erase, which would destroy the element a reference pointed to.
    const PowerUpData reward = queue.front();
    queue.erase(queue.begin());
    // Looked up afresh on each pass, because adding an entry to the list can move the others in
    // memory.
    auto* entry = owner->UserData.CurrentData.FindPowerUpData(reward.PowerUpTypes);
    if (!entry) {
      owner->UserData.CurrentData.PowerUpData.push_back(reward);
      // An unlimited period without a start stamp would never run out: it starts now.
      auto& added = owner->UserData.CurrentData.PowerUpData.back();
      if (added.IsUnlimited && added.ExpirationTime.empty()) added.ExpirationTime = TimeHelper::CurrentTime();
    } else if (reward.PowerUpTypes == PowerUpType::Life) {
      if (reward.IsUnlimited) {
        // For an unlimited Life reward, Count holds seconds: 1800 means half an hour of unlimited
        // lives.
        AddInfinite(PowerUpType::Life, reward.Count);
      } else if (auto* lives = UserLifeHandle::Instance()) {
        // Lives go through the life handler when it exists, otherwise directly into the record,
        // limited to the maximum.
        lives->AddLives(reward.Count);
      } else {
        AddLives(reward.Count);
      }
    } else if (reward.PowerUpTypes == PowerUpType::Coins) {
      if (auto* coins = UserScoreHandle::Instance()) {
        coins->AddCoins(reward.Count);
      } else {
        // SetCoins saves immediately. The reward has already left the queue, so that save does not
        // list it as still pending.
        SetCoins(GetTotalCoins() + reward.Count);
      }
    } else {
      // The other boosters have no separate total, so their count in the list is the balance
      // itself.
      entry->Count += reward.Count;
    }
  }
  // Stores the applied rewards and the emptied queue together.
  SaveData();
  LogData::Log("All pending rewards have been processed and added.");
}
