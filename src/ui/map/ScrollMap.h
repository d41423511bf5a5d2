#pragma once
// Jumps the map's scroll view to the current level's pin when the map starts.
#include "engine/core/Core.h"

namespace engine {
class ScrollRect;
}

namespace Tobrel::Scripts::Map {

class ScrollMap : public engine::Component {
 public:
  engine::Ref<engine::ScrollRect> scrollRect;

  // Screen height over width in whole numbers (2400 x 1080 gives 2; 0 for a zero width).
  static int ScreenRatio(int width, int height);
  // The content's anchored offset that brings the point (x, y) into view.
  void JumpTo(engine::Vector2 point);

  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace Tobrel::Scripts::Map
