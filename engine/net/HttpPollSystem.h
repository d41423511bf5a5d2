#pragma once
// Polls HttpClient::Current() once per frame, at the start of the frame, so finished requests are
// seen by routines and callbacks in the same frame. HttpClient::Current() installs it in the
// current engine on first use.
#include "engine/core/System.h"

namespace engine {

class HttpPollSystem : public System {
 public:
  int Order() const override { return -100; }
  void BeginFrame() override;
  // Adds the system to the current engine when one exists and lacks it.
  static void EnsureInstalled();
};

}  // namespace engine
