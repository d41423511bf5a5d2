#pragma once
// The built-in remote configuration: the JSON of assets/config/remote_config_defaults.json,
// compiled in so the game never starts without it.
struct RemoteConfigDefaults {
  static constexpr const char* kAssetPath = "assets/config/remote_config_defaults.json";
  static const char* Json();
};
