#pragma once
// The "map" scene: the level path with a pin for every shipped level, the avatar, clouds and
// decorations, and the dashboard around it (coins, lives with their countdown, settings, Play,
// the pool mode). Paths used by tests: "MapCanvas/Map/Content/Levels/Level_<n>",
// "Dashboard/TopBar/CoinBtn", "Dashboard/TopBar/LifeBtn", "Dashboard/BottomBar/PlayBtn".
struct MapScene {
  static constexpr const char* kSceneName = "map";
  static constexpr float kPinSpacing = 330;
  static constexpr float kFirstPinY = 380;

  // The scene manager's build function.
  static void Build();
};
