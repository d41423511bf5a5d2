#pragma once
// Stored time stamps: the trusted clock's time as the decimal text of a packed date-time.
#include <string>
#include <string_view>

#include "src/common/DateTime.h"

struct TimeHelper {
  // Suffix of a booster's stored unlimited-period stamp ("UndoExpirationTime").
  static constexpr const char* EXP_TIME = "ExpirationTime";

  // Trusted now (UTC kind) as packed text.
  static std::string CurrentTime();
  static std::string ToText(const DateTime& time);
  // A packed text back to a date-time (any kind). An empty, unreadable or out-of-range text
  // gives trusted now.
  static DateTime ReadTime(std::string_view text);
  // Stores the text under the stored-settings key.
  static void WriteTime(std::string_view key, std::string_view text);
};
