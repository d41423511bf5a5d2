// The cue's side of two boosters, kept narrow: cue ball in hand takes its booster and marks the
// ball in hand; the shuffle leaves the cue ball where it stands.
#include "src/levelgame/flow/ShotHooks.h"
#include "src/levelgame/table/Kelvra_CueController.h"
#include "src/playerdata/ServerDataExtension.h"

void Kelvra_CueController::ActiveBallInHand() {
  if (IsBallInHand) return;
  IsBallInHand = true;
  ServerDataExtension::SetBallInHandTutorialComplete(true);
  ServerDataExtension::SaveData();
  ServerDataExtension::SetPowerUpCount(ServerDataExtension::PowerUpType::CueBallInHand, -1);
  SetCueBallHandPosition();
  ShotHooks::Call(ShotHooks::ShowCueBallHandIcon);
}

void Kelvra_CueController::ShuffleBall() {}
