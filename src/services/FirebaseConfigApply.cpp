// Applying the remote configuration's values to the record, and the defaults handed over.
#include <cctype>
#include <exception>
#include <nlohmann/json.hpp>

#include "engine/platform/PlatformServices.h"
#include "engine/core/JsonText.h"
#include "engine/storage/SettingsStore.h"
#include "src/common/BinaryData.h"
#include "src/common/LogData.h"
#include "src/common/StaticData.h"
#include "src/common/TextFormat.h"
#include "src/services/FirebaseConfig.h"
#include "src/services/RemoteConfigJson.h"

namespace {
using Record = FirebaseData::StaticRemoteData;

// Compact JSON of one part of the record, used both for the defaults and for logging what was
// applied.
template <class T>
std::string JsonText(const T& value) {
  Json j;
  to_json(j, value);
  return j.dump();
}

// A number text as BinaryData reads it. A text that does not parse logs BinaryData's error
// line and keeps the current value (a malformed remote value must not zero a setting).
bool ReadInt(const std::string& key, const std::string& text, std::int32_t& field) {
  // "12" sets the field and returns true. "abc" leaves it alone and returns false, which makes
  // ApplyRemoteValues skip both its log line and any settings write for that key.
  if (auto v = BinaryData::TryParseInt32(text)) {
    field = *v;
    return true;
  }
  BinaryData::IntConversion(text);
  LogData::Log("Failed to set int data for " + key + ": not a whole number");
  return false;
}

bool ReadFloat(const std::string& key, const std::string& text, float& field) {
  if (auto v = BinaryData::TryParseFloat(text)) {
    field = *v;
    return true;
  }
  BinaryData::FloatConversion(text);
  LogData::Log("Failed to set float data for " + key + ": not a number");
  return false;
}

// Drops all white space and ignores case before comparing, so " TRUE " reads as "true". Any other
// text, including an empty one or "yes", keeps the current value.
bool ReadBool(const std::string& key, const std::string& text, bool& field) {
  std::string t;
  for (char c : text)
    if (!std::isspace(static_cast<unsigned char>(c)))
      t += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (t == "true" || t == "1") {
    field = true;
  } else if (t == "false" || t == "0") {
    field = false;
  } else {
    LogData::Log("Failed to set bool data for " + key + ": not a boolean");
    return false;
  }
  return true;
}

// A JSON value: an empty text keeps the record; otherwise the text is read over the current
// record (absent keys keep their values) and replaces it.
template <class T>
void ReadJson(const std::string& key, const std::string& text, T& field) {
  if (text.empty()) {
    LogData::LogWarning(key + " returned an empty or null JSON string.");
    return;
  }
  // Text that is not valid JSON comes back as a discarded value, and arrays or plain numbers are
  // refused too, so from_json only sees objects.
  auto j = engine::ParseJson<Json>(text);
  if (j.is_discarded() || !j.is_object()) {
    LogData::Log("Failed to parse JSON for " + key + ": " +
                 (j.is_discarded() ? "not valid JSON" : "not a JSON object"));
    return;
  }
  // Works on a copy. Keys missing from the text keep their present values, and if from_json
  // throws, the record has not been half changed. For example, {"ExtraShotCount": 3} read over
  // price 50 and count 1 gives price 50 and count 3.
  T value = field;
  from_json(j, value);
  field = std::move(value);
  LogData::Log(key + ": " + JsonText(field));
}
}  // namespace

// Nested records travel as JSON text under a single key, simple settings as plain values. Keys and
// forms must match those read in ApplyRemoteValues: a key added in one place needs its partner in
// the other. DataVersion is in neither, so a fetch does not change it.
std::map<std::string, engine::RemoteConfigValue> FirebaseConfig::BuildDefaults() {
  const Record& r = FirebaseData::Data();
  const auto& c = r.ConstantData;
  return {
      {"initial_coins", c.InitialCoins},
      {"initial_lives", c.InitialLives},
      {"auto_aim", c.AutoRotateLevelIndex},
      {"force_update", c.ForceUpdate},
      {"normal_update", c.NormalUpdate},
      {"min_supported_version", c.MinSupportedVersion},
      {"privacy_policy", c.IsPrivacyPolicyEnable},
      {"life_data", JsonText(c.LifeData)},
      {"extra_shot_data", JsonText(c.ExtraShotsData)},
      {"extra_shot_ad_data", JsonText(c.ExtraShotsAdData)},
      {"booster_data", JsonText(r.BoosterData)},
      {"store_data", JsonText(r.CoinStoreData)},
      {"ad_data", JsonText(r.AdConfigureData)},
      {"tournament_data", JsonText(r.TournamentData)},
  };
}

// Each key is read and applied on its own, so one malformed value does not hold back the others.
// An exception is different: it skips the remaining keys, while those already applied stay. The
// closing log line is written in both cases.
void FirebaseConfig::ApplyRemoteValues() {
  LogData::Log("Event : Firebase Remote Config Set Data Started.");
  try {
    auto& service = engine::PlatformServices::RemoteConfig();
    auto& store = engine::SettingsStore::Current();
    // A reference to the held record, so each change is visible at once to the FirebaseData
    // getters.
    Record& r = FirebaseData::Data();
    auto& c = r.ConstantData;
    auto value = [&service](const std::string& key) { return service.GetValue(key); };
    auto logInt = [](const std::string& key, int v) {
      LogData::Log("<color=yellow>" + key + ": " + std::to_string(v) + "</color>");
    };

    if (ReadInt("initial_coins", value("initial_coins"), c.InitialCoins)) {
      logInt("initial_coins", c.InitialCoins);
      store.SetInt(StaticData::USER_COINS, c.InitialCoins);
    }
    if (ReadInt("initial_lives", value("initial_lives"), c.InitialLives)) {
      logInt("initial_lives", c.InitialLives);
      store.SetInt(StaticData::TotalLives, c.InitialLives);
    }
    if (ReadInt("auto_aim", value("auto_aim"), c.AutoRotateLevelIndex)) logInt("auto_aim", c.AutoRotateLevelIndex);
    if (ReadInt("force_update", value("force_update"), c.ForceUpdate)) logInt("force_update", c.ForceUpdate);
    if (ReadFloat("normal_update", value("normal_update"), c.NormalUpdate))
      LogData::Log("normal_update: " + TextFormat::DoubleToShortest(c.NormalUpdate));
    if (ReadFloat("min_supported_version", value("min_supported_version"), c.MinSupportedVersion))
      LogData::Log("min_supported_version: " + TextFormat::DoubleToShortest(c.MinSupportedVersion));
    if (ReadBool("privacy_policy", value("privacy_policy"), c.IsPrivacyPolicyEnable))
      LogData::Log(std::string("privacy_policy: ") + TextFormat::FormatBool(c.IsPrivacyPolicyEnable));

    // These replace whole sub-records. Pointers obtained earlier from GetBoosterData must not be
    // used after this, since the booster list they point into is replaced.
    ReadJson("life_data", value("life_data"), c.LifeData);
    ReadJson("extra_shot_data", value("extra_shot_data"), c.ExtraShotsData);
    ReadJson("extra_shot_ad_data", value("extra_shot_ad_data"), c.ExtraShotsAdData);
    ReadJson("booster_data", value("booster_data"), r.BoosterData);
    ReadJson("store_data", value("store_data"), r.CoinStoreData);
    ReadJson("ad_data", value("ad_data"), r.AdConfigureData);
    ReadJson("tournament_data", value("tournament_data"), r.TournamentData);
  } catch (const std::exception& e) {
    LogData::LogError(std::string("Error in Firebase Remote Config Set Data: ") + e.what());
  }
  LogData::Log("Event : Firebase Remote Config Set Data Completed.");
}
