#pragma once
// A pocket: its trigger carries a tag "Pot1".."Pot6"; a pot flashes its highlight.
#include "engine/core/Core.h"

class Pool_Pots : public engine::Component {
 public:
  engine::Ref<engine::GameObject> highlight;
  // 0.2 s after a pot the highlight shows (unless it shows already) and hides 2.5 s later.
  void Flash();
  bool flashing() const { return highlight && highlight->activeSelf(); }
};
