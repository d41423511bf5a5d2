/*
 * Keeps an optional override in a function-local static; while none is installed, Current reads
 * the environment afresh at each call, so nothing from the environment is cached here.
 */
#include "src/backend/BackendSettings.h"

#include <cstdlib>

namespace {

std::optional<BackendSettings>& Installed() {
  static std::optional<BackendSettings> settings;
  return settings;
}

std::string Env(const char* name) {
  const char* v = std::getenv(name);
  return v ? std::string(v) : std::string();
}

}  // namespace

BackendSettings BackendSettings::FromEnvironment() { return {Env("FENNICK_BACKEND_URL"), Env("FENNICK_BACKEND_CA")}; }

BackendSettings BackendSettings::Current() { return Installed() ? *Installed() : FromEnvironment(); }

void BackendSettings::SetCurrent(std::optional<BackendSettings> settings) { Installed() = std::move(settings); }
