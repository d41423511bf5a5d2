/*
 * Stores the raw values in memory and redacts them just for the log; key names are logged as they
 * come.
 */
#include "engine/platform/CrashReporter.h"

#include "engine/core/Log.h"

namespace engine {

void LocalCrashReporter::SetCustomKey(const std::string& key, const std::string& value) {
  keys_[key] = value;
  Log::Info("Crash key " + key + " = " + Log::Redact(value));
}

void LocalCrashReporter::SetUserId(const std::string& id) {
  userId_ = id;
  Log::Info("Crash user id = " + Log::Redact(id));
}

}  // namespace engine
