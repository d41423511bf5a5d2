#pragma once
// Clips what is drawn below it to its rectangle; the pointer does not hit clipped parts.
#include "engine/core/Component.h"

namespace engine {

class RectMask2D : public Component {};

// A mask shaped by its own Image; drawn as a rectangle clip. The image itself shows when showMaskGraphic.
class Mask : public Component {
 public:
  bool showMaskGraphic = true;
};

}  // namespace engine
