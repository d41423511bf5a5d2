#pragma once
// Persistent holder object of the analytics components. The first instance survives scene
// loads; a second one removes itself (the component only).
#include "engine/core/Core.h"

class GameAnalyticsConfig : public engine::Component {
 public:
  static GameAnalyticsConfig* Instance();
  void Awake() override;
  void OnDestroy() override;
};
