#pragma once
// One target circle of a lucky-shot level: a trigger area on the table (a sphere at the table
// plane whose radius is the drawn radius less a ball's, so a ball counts as in the circle when its
// centre is inside the drawing) and its sprite.
#include "engine/core/Core.h"

namespace engine {
class SpriteRenderer;
}

enum class CircleShot : int { None = 0, WhiteCircle = 1, BlueCircle = 2, RedCircle = 3, YellowCircle = 4 };

class Kelvra_CircleHandler : public engine::Component {
 public:
  CircleShot CircleData = CircleShot::None;
  engine::Ref<engine::SpriteRenderer> CircleSprite;
  bool IsEnter = false;

  // Fades the sprite to a quarter of its opacity.
  void SwapColor();

  void OnTriggerEnter(engine::Collider& other) override;
  void OnTriggerStay(engine::Collider& other) override;
  void OnTriggerExit(engine::Collider& other) override;
};
