/*
 * Builds analytics events and hands them to the platform's analytics service. Every send goes
 * through the two-argument TriggerAnalyticsEvent, which adds the user's id, passes identifier
 * values through redaction and only then sends and logs them. The power-up methods build on it and
 * report each purchase or use twice, once as a general event and once under a name of its own.
 * EventDataCollection only stores and logs events; it sends nothing itself.
 */
#include "src/services/AnalyticsHelper.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdio>
#include <exception>

#include "engine/core/Log.h"
#include "engine/platform/PlatformServices.h"
#include "engine/storage/SettingsStore.h"
#include "src/common/EventCode.h"
#include "src/common/LogData.h"
#include "src/common/StaticData.h"
#include "src/common/TextFormat.h"

namespace {
// Matched exactly, including case. A parameter carrying an identifier under a new key must be
// listed here, or its value is sent as it stands.
constexpr std::array kIdentifierKeys{"userID",   "USER_ID",  "loginID",           "playgamesID",
                                     "uniqueId", "deviceId", "notificationToken", "token"};

std::string JoinEntries(const AnalyticsHelper::Params& params) {
  std::string out;
  for (const auto& [k, v] : params) {
    if (!out.empty()) out += ", ";
    out += k + ": " + v;
  }
  return out;
}

std::string Upper(std::string s) {
  // The cast to unsigned char matters because toupper is undefined for negative values other than
  // EOF, which a plain char can hold.
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

// Pads but never cuts: 7 gives "07" and 123 gives "123".
std::string TwoDigits(int value) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%02d", value);
  return buf;
}
}  // namespace

AnalyticsHelper::EventData::EventData(std::string name, const Params& params) : EventName(std::move(name)) {
  for (const auto& [k, v] : params) Parameters.push_back({k, v});
}

void AnalyticsHelper::EventDataCollection::AddEvent(const std::string& name, const Params& params) {
  Events.emplace_back(name, params);
  LogData::Log("Event added: " + name + " with parameters: " + JoinEntries(params));
}

bool AnalyticsHelper::IsIdentifierKey(const std::string& key) {
  return std::find(kIdentifierKeys.begin(), kIdentifierKeys.end(), key) != kIdentifierKeys.end();
}

void AnalyticsHelper::TriggerAnalyticsEvent(const std::string& name) { TriggerAnalyticsEvent(name, {}); }

// params is taken by value, so the rewriting below leaves the caller's list alone. An empty name
// is dropped without a log line.
void AnalyticsHelper::TriggerAnalyticsEvent(const std::string& name, Params params) {
  try {
    if (name.empty()) return;
    std::string userId = GetUniqueID();
    // A userID given by the caller is overwritten, so the event carries the id from GetUniqueID.
    // Only the first such entry is replaced, but later duplicates are still redacted below.
    auto it = std::find_if(params.begin(), params.end(), [](const auto& p) { return p.first == "userID"; });
    if (it != params.end())
      it->second = userId;
    else
      params.emplace_back("userID", userId);
    // Has to come before the copy into out and before the log line, since both read params.
    for (auto& [k, v] : params)
      if (IsIdentifierKey(k)) v = AnalyticsUserId(v);

    std::vector<engine::AnalyticsParameter> out;
    out.reserve(params.size());
    for (const auto& [k, v] : params) out.push_back({k, v});
    engine::PlatformServices::Analytics().LogEvent(name, out);
    LogData::Log("Analytics event triggered: " + name + ", Parameters: " + JoinEntries(params));
  } catch (const std::exception&) {
    // Analytics never breaks the game.
  }
}

const char* AnalyticsHelper::PowerEventName(ServerDataExtension::PowerUpType kind, bool purchased) {
  using K = ServerDataExtension::PowerUpType;
  switch (kind) {
    case K::Undo:
      return purchased ? EVENT_CODE::ON_UNDO_PURCHASE : EVENT_CODE::ON_UNDO_USE;
    case K::ExtraLength:
      return purchased ? EVENT_CODE::ON_EXTRA_LENGTH_PURCHASE : EVENT_CODE::ON_EXTRA_LENGTH_USE;
    case K::LightningStrike:
      return purchased ? EVENT_CODE::ON_LIGHTING_STRIKE_PURCHASE : EVENT_CODE::ON_LIGHTING_STRIKE_USE;
    case K::CueBallInHand:
      return purchased ? EVENT_CODE::ON_BALL_IN_HAND_PURCHASE : EVENT_CODE::ON_BALL_IN_HAND_USE;
    default:
      // TriggerAnalyticsEvent ignores an empty name, so a kind without its own event still sends
      // the general one.
      return "";
  }
}

void AnalyticsHelper::TriggerPowerAnalyticEvents(ServerDataExtension::PowerUpType kind, bool purchased) {
  // Level and count are read at the moment of the call, so whether the count includes this
  // purchase or use depends on when the caller changes the stock.
  TriggerPowerAnalyticEvents(kind, purchased, ServerDataExtension::CurrentLevelIndex(),
                             ServerDataExtension::GetPowerUpCount(kind));
}

void AnalyticsHelper::TriggerPowerAnalyticEvents(ServerDataExtension::PowerUpType kind, bool purchased, int levelIndex,
                                                 int count) {
  TriggerAnalyticsEvent(purchased ? EVENT_CODE::ON_POWERUP_PURCHASE : EVENT_CODE::ON_POWERUP_USE,
                        {{EVENT_CODE::LEVEL_INDEX, TwoDigits(levelIndex)},
                         {EVENT_CODE::POWER_INDEX, Upper(ServerDataExtension::ToString(kind))},
                         {EVENT_CODE::POWER_COUNT, std::to_string(count)}});
  // The level is written without padding here: level 7 is "7" in this event and "07" in the
  // general one.
  TriggerAnalyticsEvent(PowerEventName(kind, purchased), {{EVENT_CODE::LEVEL_INDEX, std::to_string(levelIndex)}});
}

// An empty stored id counts as missing and falls back to the device's id, which is returned
// without being saved.
std::string AnalyticsHelper::GetUniqueID() {
  auto& store = engine::SettingsStore::Current();
  if (store.HasKey(StaticData::USER_UNIQUE_ID)) {
    std::string id = store.GetString(StaticData::USER_UNIQUE_ID);
    if (!id.empty()) return id;
  }
  return ServerDataExtension::GetDeviceUniqueID();
}

std::string AnalyticsHelper::AnalyticsUserId(const std::string& uniqueId) {
  // An empty id stays empty instead of going through Redact.
  if (uniqueId.empty()) return {};
  return engine::Log::Redact(uniqueId);
}

std::string AnalyticsHelper::ToText(bool value) { return TextFormat::FormatBool(value); }
std::string AnalyticsHelper::ToText(int value) { return std::to_string(value); }
std::string AnalyticsHelper::ToText(long long value) { return std::to_string(value); }
std::string AnalyticsHelper::ToText(double value) { return TextFormat::DoubleToShortest(value); }
