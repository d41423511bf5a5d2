#pragma once
// Starts the advertising front door at the launch scene's first frame; once it reports, the
// onboarding sequence of the launch starts (on the main thread).
#include "engine/core/Core.h"

class LaunchTrigger : public engine::Component {
 public:
  void Start() override;
};
