#pragma once
// The game's logging switch: Log/LogWarning/LogError write only while IsLogEnable is on.
#include <string_view>

class LogData {
 public:
  static inline bool IsLogEnable = false;
  static void Log(std::string_view text);
  static void LogWarning(std::string_view text);
  static void LogError(std::string_view text);
  // Local backend environment, or logging on.
  static bool IsInternalUser();
};
