/*
 * Each writer checks the switch per call, so toggling IsLogEnable takes effect at once; the text
 * is built by the caller either way.
 */
#include "src/common/LogData.h"

#include "engine/core/Log.h"
#include "src/common/EnvironmentFlag.h"

void LogData::Log(std::string_view text) {
  if (IsLogEnable) engine::Log::Info(text);
}
void LogData::LogWarning(std::string_view text) {
  if (IsLogEnable) engine::Log::Warning(text);
}
void LogData::LogError(std::string_view text) {
  if (IsLogEnable) engine::Log::Error(text);
}
bool LogData::IsInternalUser() { return EnvironmentFlag::IsLocal() || IsLogEnable; }
