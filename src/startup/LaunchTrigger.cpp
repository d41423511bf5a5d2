#include "src/startup/LaunchTrigger.h"

#include "src/startup/AdsStartup.h"
#include "src/startup/GameLaunchHandle.h"

void LaunchTrigger::Start() {
  engine::Ref<LaunchTrigger> self(this);
  AdsStartup::Current().Start([self] {
    // Called on the main thread, in the frame the advertising service reports.
    if (self)
      if (GameLaunchHandle* launch = GameLaunchHandle::Instance()) launch->OnboardingSequence();
  });
}
