#pragma once
// Lets the pointer hit the graphics of its canvas (a canvas without one ignores the pointer).
#include "engine/core/Component.h"

namespace engine {

class GraphicRaycaster : public Component {
 public:
  bool ignoreReversedGraphics = true;
};

}  // namespace engine
