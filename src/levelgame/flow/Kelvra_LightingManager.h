#pragma once
// The lightning strike: at the tapped point every target ball within kRadius (in the table plane)
// is taken off the table after its own random delay, as if a booster potted it. Obstacle balls are
// never struck. The turn closes only after every pending removal has landed.
#include <functional>
#include <vector>

#include "engine/core/Core.h"
#include "src/common/SingletonBehaviour.h"

class Kelvra_PositionHandle;

class Kelvra_LightingManager : public SingletonBehaviour<Kelvra_LightingManager> {
 public:
  static constexpr float kRadius = 2.0f;      // world units
  static constexpr float kCheckDelay = 0.5f;  // game seconds from the tap to the check
  static constexpr float kMinDelay = 1.25f;   // real seconds before a struck ball goes
  static constexpr float kMaxDelay = 3.5f;
  static constexpr float kRemovalTime = 1.45f;  // real seconds of a struck ball's removal
  static constexpr float kClosing = 3.5f;       // real seconds from the check to the closing

  float Radius = kRadius;
  bool is_lightning_strikes_activated = false;
  std::vector<engine::Ref<Kelvra_PositionHandle>> FoundBalls;  // struck by the current strike
  // Makes the removal effect at a point (scene content); empty: none.
  std::function<void(engine::Vector3)> lightning_strike_ball_remove_particle;
  engine::Ref<engine::GameObject> StrikeEffect;  // the marker's effect
  static inline engine::Event<> OnLightningDeselect;
  int lightsound_count = 0;

  // Strike at a point of the table: the booster is taken now.
  void Strike(engine::Vector3 point);
  void CheckBalls();
  void HitStrike(engine::Vector3 point);
  // Cancels a selection (no booster taken).
  void CloseLightningStrike();
  void CloseLightingScreen();
  void CheckForWin();

  void Awake() override;
  void OnDestroy() override;

 private:
  engine::Routine StrikeSound();
  engine::Routine Closing();
};
