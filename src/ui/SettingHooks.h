#pragma once
// Seams between the settings switches and the game's music player, filled in when it starts.
// An empty hook does nothing.
#include <functional>

struct SettingHooks {
  // The music switch was turned on (start the music) or off (stop it).
  static inline std::function<void(bool on)> SetMusic;

  static void Reset() { SetMusic = nullptr; }
};
