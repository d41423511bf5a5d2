#pragma once
// Seams for the scene changes: the music belongs to the level game's audio manager, which fills
// these in when it starts. An empty hook does nothing.
#include <functional>

struct SceneChangeHooks {
  static inline std::function<void()> StopMusic;
  static inline std::function<void()> PlayMusic;

  static void Reset() {
    StopMusic = nullptr;
    PlayMusic = nullptr;
  }
};
