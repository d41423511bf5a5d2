#pragma once
// The remote-configuration values the player data reads, and the started gate. One place that
// talks to the configuration holder, so player data does not depend on its inner records.
#include <optional>
#include <string>
#include <string_view>

struct RemoteValues {
  // True once the first player-data-received event of the session has been raised.
  static bool IsGameStarted();
  static int InitialLives();  // also the maximum lives
  static int InitialCoins();
  static int RefillLifeSecond();
  // Data version of the configuration now held.
  static float DataVersion();
  // JSON text of the whole configuration record now held (what "DefaultData" stores).
  static std::string ConfigJson();
  // Replaces the configuration record with one read from JSON text; false (with `error`) when
  // the text cannot be read.
  static bool LoadConfigJson(std::string_view text, std::string* error = nullptr);
};
