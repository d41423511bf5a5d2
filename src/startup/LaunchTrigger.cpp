#include "src/startup/LaunchTrigger.h"

#include "src/startup/AdsStartup.h"
#include "src/startup/GameLaunchHandle.h"

void LaunchTrigger::Start() {
  engine::Ref<LaunchTrigger> self(this);
  AdsStartup::Current().Start([self] {
    if (!self) return;
    engine::Engine::Current().dispatcher().Enqueue([self] {
      if (!self) return;
      if (GameLaunchHandle* launch = GameLaunchHandle::Instance()) launch->OnboardingSequence();
    });
  });
}
