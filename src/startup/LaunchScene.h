#pragma once
// The launch scene: title, status text, the progress bar, the entry buttons (Play, or Google and
// Guest after a failed sign-in), the agreement links and the settings button. Paths used by
// tests: "LaunchCanvas/UserControlBtn/PlayBtn", ".../GuestLoginBtn", "LaunchCanvas/LoadingSlider".
struct LaunchScene {
  static constexpr const char* kSceneName = "launch";
  static void Build();

 private:
  // One-time costs moved out of the first frames: the fonts and glyphs of the screen, the cipher
  // library and the physics world.
  static void PrepareFirstFrames();
};
