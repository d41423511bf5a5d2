#pragma once
// Saves the player data when the game goes to the background (once the game has started and no
// purchase, login or sign-in is running), and refreshes the tournament when it comes back. The
// first instance lives across scene loads; later ones destroy themselves.
#include "engine/core/Core.h"

namespace Veskato::Demo {

class BackgroundConfig : public engine::Component {
 public:
  static BackgroundConfig* Instance() { return instance_.get(); }
  bool IsGameInBackground = false;

  void Awake() override;
  void OnDestroy() override;
  void OnApplicationFocus(bool focused) override;

 private:
  static inline engine::Ref<BackgroundConfig> instance_;
};

}  // namespace Veskato::Demo
