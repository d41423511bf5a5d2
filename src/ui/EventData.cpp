/*
 * Bounds-checks the signed index before casting it to size_t, then fires the matching event.
 */
#include "src/ui/EventData.h"

#include <string>

void EventData::InvokeEvents(int i) {
  if (i < 0 || i >= static_cast<int>(events.size())) {
    engine::Log::Warning("[EventData] No event at index " + std::to_string(i));
    return;
  }
  events[static_cast<size_t>(i)].Invoke();
}
