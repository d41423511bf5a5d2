#pragma once
// Seams between the popup framework and parts of the game that fill them in when they start:
// the banner advert, the dashboard, the level game's back-key test and the sound effects.
// An empty hook does nothing (or answers false).
#include <functional>
#include <string_view>

struct PopupHooks {
  // The advert rules allow a banner for BANNER_MAIN_MENU.
  static inline std::function<bool()> IsBannerAllowed;
  static inline std::function<bool()> IsBannerShowing;
  static inline std::function<void()> ShowBanner;
  static inline std::function<void()> HideBanner;
  // The dashboard is in the scene (the map). Empty: the active scene is "map".
  static inline std::function<bool()> IsDashboardPresent;
  // With no popup open in the level scene, whether the back key may open the settings: tutorial
  // done and outside steps 4..6, and the player between shots. Empty: the key does nothing.
  static inline std::function<bool()> CanOpenSettingsFromGame;
  static inline std::function<void(std::string_view)> PlaySound;

  static void Reset() {
    IsBannerAllowed = nullptr;
    IsBannerShowing = nullptr;
    ShowBanner = nullptr;
    HideBanner = nullptr;
    IsDashboardPresent = nullptr;
    CanOpenSettingsFromGame = nullptr;
    PlaySound = nullptr;
  }
};
