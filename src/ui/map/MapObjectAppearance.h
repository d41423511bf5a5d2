#pragma once
// A map decoration that plays its "appear" animation the first time it comes on screen.
#include "engine/core/Core.h"

namespace engine {
class Animator;
class Canvas;
class RectTransform;
}  // namespace engine

namespace Tobrel::Scripts::Map {

class MapObjectAppearance : public engine::Component {
 public:
  engine::Ref<engine::RectTransform> rect;
  engine::Ref<engine::Animator> animator;
  engine::Ref<engine::Canvas> root;
  bool isVisible = false;

  void Awake() override;
  void Update() override;
};

}  // namespace Tobrel::Scripts::Map
