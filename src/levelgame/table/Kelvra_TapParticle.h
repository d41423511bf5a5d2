#pragma once
// The tap marker on a ball (and, on an obstacle ball, its highlight): OnTap shows it white and
// plays its "IsOpen" animation, whose events call SetColor (the ball's colour) and Disable.
#include <vector>

#include "engine/core/Core.h"

namespace engine {
class Animator;
class SpriteRenderer;
}  // namespace engine

class Kelvra_TapParticle : public engine::Component {
 public:
  engine::Ref<engine::Animator> animator;
  engine::Ref<engine::SpriteRenderer> sprite;
  engine::Color SaveColor = engine::Color::white();
  std::vector<engine::Color> ListColor;
  bool IsExtraBalls = false;
  engine::Ref<engine::Animator> _ExtraBallAnimation;

  void OnTap();
  void SetColor();
  void Disable();

  // The marker's animation: grows, takes the ball's colour, fades and switches itself off.
  static void AddDefaultAnimation(engine::Animator& animator);

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
};
