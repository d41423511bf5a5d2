#pragma once
// The app-open advert: shown when the player returns to the game by the placement rule, unless
// the game itself sent the player out (a purchase, a link) or an advert was showing.
#include <string>

#include "engine/core/Core.h"

class AppOpenAds : public engine::Component {
 public:
  static constexpr float kLoadTimeout = 10;  // real time

  std::string adUnitId;
  bool IsInitialized = false;  // a load is in progress
  bool IsPaused = false;       // an app-open advert is due on return

  void LoadAd();
  void ShowAd();
  // Shows a due advert (no caller).
  void OnAppStateUpdate();

  void OnEnable() override;
  void OnDisable() override;
  void OnApplicationPause(bool paused) override;

 private:
  engine::Routine LoadRoutine();
  bool loaded_ = false;
};
