#pragma once
// Front door of analytics events. Every event gets a "userID" parameter (the player's unique id
// redacted to its last 4 characters: the backend accepts the id as a credential) and goes to the platform analytics
// sink (engine::Analytics::Current()). Failures are swallowed: analytics never breaks the game.
//
// Also holds the record types of the backend event queue.
#include <string>
#include <utility>
#include <vector>

#include "src/playerdata/ServerDataExtension.h"

class AnalyticsHelper {
 public:
  using Params = std::vector<std::pair<std::string, std::string>>;

  struct KeyValuePair {
    std::string key;
    std::string value;
  };

  struct EventData {
    EventData() = default;
    EventData(std::string name, const Params& params);
    std::string EventName;
    std::vector<KeyValuePair> Parameters;
  };

  struct EventDataCollection {
    std::vector<EventData> Events;
    // Appends an event and logs "Event added: <name> with parameters: k: v, ...".
    void AddEvent(const std::string& name, const Params& params);
  };

  // Records `name` with `params` (in order) plus "userID" (a caller's "userID" is replaced in
  // place). Values of identifier keys ("userID", "USER_ID", "loginID", "playgamesID",
  // "uniqueId", "deviceId", "notificationToken", "token") are redacted to their last 4
  // characters before they leave the game. An empty name records nothing.
  static void TriggerAnalyticsEvent(const std::string& name, Params params);
  static void TriggerAnalyticsEvent(const std::string& name);

  // Booster use or purchase: ON_POWERUP_USE / ON_POWERUP_PURCHASE with LEVEL_INDEX (two digits),
  // POWER_INDEX (kind name in capitals) and POWER_COUNT, then the kind's own event (none for
  // Coins and Life) with the plain level index. Level and count come from the player record.
  static void TriggerPowerAnalyticEvents(ServerDataExtension::PowerUpType kind, bool purchased);
  static void TriggerPowerAnalyticEvents(ServerDataExtension::PowerUpType kind, bool purchased, int levelIndex,
                                         int count);
  // The kind's own use or purchase event name ("" for Coins and Life).
  static const char* PowerEventName(ServerDataExtension::PowerUpType kind, bool purchased);
  // Whether values of `key` are redacted.
  static bool IsIdentifierKey(const std::string& key);

  // The stored "user_unique_id" when set; else the device identifier; else empty.
  static std::string GetUniqueID();
  // The "userID" value sent with events: engine::Log::Redact of the id ("" for an empty id).
  static std::string AnalyticsUserId(const std::string& uniqueId);

  // Text forms used for parameter values.
  static std::string ToText(bool value);  // "True" / "False"
  static std::string ToText(int value);
  static std::string ToText(long long value);
  static std::string ToText(double value);
};
