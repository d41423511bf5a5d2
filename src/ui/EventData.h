#pragma once
// A list of events a template's animation can call by index.
#include <vector>

#include "engine/core/Core.h"
#include "engine/ui/UiEvent.h"

class EventData : public engine::Component {
 public:
  std::vector<engine::UiEvent<>> events;
  // Invokes events[i]; an index outside the list is logged and ignored.
  void InvokeEvents(int i);
};
