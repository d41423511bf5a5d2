/*
 * Keeps a single instance in gInstance: Awake claims the slot or destroys the newcomer.
 */
#include "src/services/GameAnalyticsConfig.h"

namespace {
engine::Ref<GameAnalyticsConfig> gInstance;
}

GameAnalyticsConfig* GameAnalyticsConfig::Instance() { return gInstance.get(); }

void GameAnalyticsConfig::Awake() {
  if (GameAnalyticsConfig* current = gInstance.get(); current && current != this) {
    engine::Destroy(this);
    return;
  }
  gInstance = this;
  engine::DontDestroyOnLoad(&gameObject());
}

void GameAnalyticsConfig::OnDestroy() {
  // A duplicate being destroyed must not clear the survivor's reference.
  if (gInstance.get() == this) gInstance.reset();
}
