#pragma once
// The "map" scene: the level path with a pin for every shipped level, the avatar, clouds and
// decorations, and the dashboard around it (coins, lives with their countdown, settings, Play,
// the pool mode). Paths used by tests: "MapCanvas/Map/Content/Levels/Level_<n>",
// "Dashboard/TopBar/CoinBtn", "Dashboard/TopBar/LifeBtn", "Dashboard/BottomBar/PlayBtn".
struct MapScene {
  static constexpr const char* kSceneName = "map";
  static constexpr float kPinSpacing = 330;
  static constexpr float kFirstPinY = 200;  // above the view's bottom, stars included
  static constexpr float kPathSwing = 200;  // the pins' sideways swing from the centre
  // The scrolling view's insets from the screen's top and bottom (canvas units): the top bar and
  // the Play row stay clear of it.
  static constexpr float kViewTop = 190;
  static constexpr float kViewBottom = 300;

  // The scene manager's build function.
  static void Build();
};
