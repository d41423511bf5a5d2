/*
 * Keeps one mutable configuration record for the whole game next to a read-only built-in copy. The
 * built-in JSON is parsed once, on first use, and seeds the held record, which the getters read
 * afresh on each call. SetData and ResetToBuiltIn overwrite that record in place, while FromJson
 * only returns a new one for the caller to install.
 */
#include "src/services/FirebaseData.h"

#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>

#include "engine/core/JsonText.h"
#include "engine/core/Log.h"
#include "src/playerdata/ServerDataExtension.h"
#include "src/services/RemoteConfigDefaults.h"
#include "src/services/RemoteConfigJson.h"

namespace {
FirebaseData::StaticRemoteData ParseBuiltIn() {
  FirebaseData::StaticRemoteData data;
  // The last argument turns exceptions off, so bad text yields a discarded value. The record then
  // keeps its member defaults: version 0.1, zero counts and no boosters.
  auto j = Json::parse(RemoteConfigDefaults::Json(), nullptr, false);
  if (j.is_discarded() || !j.is_object()) {
    engine::Log::Error("Built-in remote configuration is not valid JSON.");
    return data;
  }
  from_json(j, data);
  return data;
}

FirebaseData::StaticRemoteData& Held() {
  // A copy made on first use, so changes to the held record leave BuiltIn as it was.
  static FirebaseData::StaticRemoteData data = FirebaseData::BuiltIn();
  return data;
}
}  // namespace

// The pointer leads into the Boosters vector and is valid only until that list is replaced or
// resized.
const FirebaseData::GameBoosters* FirebaseData::BoosterData::GetData(PowerUpType kind) const {
  for (const auto& b : Boosters)
    if (b.BoosterID == kind) return &b;
  return nullptr;
}

FirebaseData::StaticRemoteData& FirebaseData::Data() { return Held(); }
void FirebaseData::SetData(const StaticRemoteData& data) { Held() = data; }

const FirebaseData::StaticRemoteData& FirebaseData::BuiltIn() {
  static const StaticRemoteData builtIn = ParseBuiltIn();
  return builtIn;
}

void FirebaseData::ResetToBuiltIn() { Held() = BuiltIn(); }

std::string FirebaseData::ToJson(const StaticRemoteData& data) {
  Json j;
  to_json(j, data);
  return j.dump();
}

std::optional<FirebaseData::StaticRemoteData> FirebaseData::FromJson(std::string_view text, std::string* error,
                                                                     const StaticRemoteData* base) {
  auto j = engine::ParseJson<Json>(text);
  if (j.is_discarded() || !j.is_object()) {
    if (error) *error = j.is_discarded() ? "not valid JSON" : "not a JSON object";
    return std::nullopt;
  }
  // The start record fills whatever the text leaves out, so "{}" returns it unchanged. `error` is
  // written only on failure.
  StaticRemoteData data = base ? *base : BuiltIn();
  from_json(j, data);
  return data;
}

float FirebaseData::GetDataVersion() { return Data().DataVersion; }
bool FirebaseData::IsPrivacyPolicyRequire() { return Data().ConstantData.IsPrivacyPolicyEnable; }
const FirebaseData::Constants& FirebaseData::ConstantData() { return Data().ConstantData; }
// The lives limit is the same field as the starting lives, so a remote "initial_lives" changes
// both.
int FirebaseData::MAX_LIVES() { return Data().ConstantData.InitialLives; }
int FirebaseData::GetLifeData(bool seconds) {
  const auto& life = Data().ConstantData.LifeData;
  return seconds ? life.RefillLifeSecond : life.RefillLifeCost;
}
int FirebaseData::ExtraShotsMaxAdsCount() { return Data().ConstantData.ExtraShotsAdData.ExtraShotsMaxAdsCount; }
int FirebaseData::ExtraShotCountAd() { return Data().ConstantData.ExtraShotsAdData.ExtraShotCount; }
int FirebaseData::ExtraShotCountCoin() { return Data().ConstantData.ExtraShotsData.ExtraShotCount; }
int FirebaseData::ExtraShotCost() { return Data().ConstantData.ExtraShotsData.ExtraShotPrice; }

bool FirebaseData::IsTournamentUnlocked() {
  // With an unlock index of 10, index 9 is still locked and 10 is open.
  return ServerDataExtension::CurrentLevelIndex() >= Data().TournamentData.TournamentUnlockIndex;
}

const FirebaseData::GameBoosters* FirebaseData::GetBoosterData(PowerUpType kind) {
  return Data().BoosterData.GetData(kind);
}

int FirebaseData::GetBoosterUnlockIndex(PowerUpType kind) {
  if (const auto* row = GetBoosterData(kind)) return row->PowerUpUnlockIndex;
  engine::Log::Warning(std::string("No booster row for ") + ServerDataExtension::ToString(kind) + "; it stays locked.");
  // The largest 32-bit value keeps an "at least this level" test false for any lower level.
  return std::numeric_limits<std::int32_t>::max();
}
