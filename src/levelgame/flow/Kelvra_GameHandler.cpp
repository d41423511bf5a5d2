/*
 * Takes a life half a second after loading and gives one back at a win, with lifeTaken_ linking
 * the two.
 */
#include "src/levelgame/flow/Kelvra_GameHandler.h"

#include "src/playerdata/ServerDataExtension.h"
#include "src/playerdata/UserLifeHandle.h"

void Kelvra_GameHandler::LoadGame() {
  IsGameLoaded = true;
  InvokeRealtime("DeductLife", 0.5f, [this] {
    if (!isLivesDeduct && !ServerDataExtension::IsInfinite(PowerUpType::Life))
      if (auto* lives = UserLifeHandle::Instance()) {
        lives->DeductLives();
        lifeTaken_ = true;
      }
    // Set even when no life was taken, so a second LoadGame in this scene cannot take one later.
    isLivesDeduct = true;
  });
}

void Kelvra_GameHandler::CompleteGame(bool won) {
  // Only a life that was taken in this scene is given back.
  if (!IsGameLoaded || !won || !lifeTaken_ || ServerDataExtension::IsInfinite(PowerUpType::Life)) return;
  if (auto* lives = UserLifeHandle::Instance()) lives->AddLives(1);
}
