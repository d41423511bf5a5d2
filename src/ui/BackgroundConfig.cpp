/*
 * Follows the application's focus: losing it may save the player data, gaining it clears the
 * background state. Only the instance that claimed the static reference reacts.
 */
#include "src/ui/BackgroundConfig.h"

#include "src/common/LogData.h"
#include "src/playerdata/ServerDataExtension.h"
#include "src/services/FirebaseConfig.h"
#include "src/startup/ProcessConfig.h"
#include "src/ui/TournamentHooks.h"

namespace Veskato::Demo {

void BackgroundConfig::Awake() {
  // An instance already being destroyed doesn't count, so its successor can take over.
  if (BackgroundConfig* other = instance_.get(); other && other != this && !other->IsDestroying()) {
    engine::Destroy(&gameObject());
    return;
  }
  instance_ = this;
  if (!transform().parent()) engine::DontDestroyOnLoad(&gameObject());
}

void BackgroundConfig::OnDestroy() {
  // A duplicate destroying itself must not clear the reference to the surviving instance.
  if (instance_.get() == this) instance_.reset();
}

void BackgroundConfig::OnApplicationFocus(bool focused) {
  if (instance_.get() != this) return;
  LogData::Log(std::string("Application focus: ") + (focused ? "True" : "False"));
  if (focused) {
    if (TournamentHooks::UpdateTournmentTimeInBackground) TournamentHooks::UpdateTournmentTimeInBackground();
    Tobrel::ProcessConfig::IsUserRedirect = false;
    IsGameInBackground = false;
    return;
  }
  using Tobrel::ProcessConfig;
  // In these cases a focus loss neither saves nor marks the game as in the background.
  if (!FirebaseConfig::IsGameStarted() || ProcessConfig::IsPurchasing || ProcessConfig::IsLogging ||
      ProcessConfig::IsSigning)
    return;
  IsGameInBackground = true;
  ServerDataExtension::SaveData();
}

}  // namespace Veskato::Demo
