#pragma once
// A tappable text or image that opens URL. A tap during its press animation is ignored, so two
// quick taps open the link once.
#include <string>

#include "engine/core/Core.h"
#include "engine/ui/EventHandlers.h"

class LinkOpener : public engine::Component, public engine::IPointerClickHandler {
 public:
  std::string URL;

  void OnPointerClick(engine::PointerEventData& e) override;
  void Tap();
};
