#pragma once
// Lucky-shot levels: nested target circles on the table; the best circle a target ball stands in
// at the turn's end decides the level (in a circle: won, in none: lost).
#include <vector>

#include "engine/core/Core.h"
#include "src/common/SingletonBehaviour.h"
#include "src/levelgame/flow/Kelvra_CircleHandler.h"

class Kelvra_LuckyShotHandler : public SingletonBehaviour<Kelvra_LuckyShotHandler> {
 public:
  // Drawn radii of the circles, outermost (rank 1) first, and where they stand on the table.
  static constexpr float kRadii[4] = {1.2f, 0.9f, 0.6f, 0.35f};
  static constexpr engine::Vector3 kCentre{0, 2.0f, 0};

  CircleShot CurrentCircle = CircleShot::None;
  std::vector<engine::Ref<Kelvra_CircleHandler>> Circles;

  void CheckWin();
  // Fades every circle ranked below the current one.
  void SetColor();
  void SwitchCircle(CircleShot rank) { CurrentCircle = rank; }
  // The circles, as scene objects at kCentre.
  void BuildCircles();

  void Awake() override;
  void OnDestroy() override;
};
