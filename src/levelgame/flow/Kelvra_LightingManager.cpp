/*
 * Plays a lightning strike from the tap to the return of control. Strike marks the point and takes
 * the booster, CheckBalls then starts a delayed removal on each target ball in range, and Closing
 * waits for those removals before it either gives the cue back or runs the win check. The marker's
 * own position carries the struck point between these steps, and FoundBalls tells Closing what to
 * wait for. CloseLightningStrike is the other way out, for a selection that is cancelled.
 */
#include "src/levelgame/flow/Kelvra_LightingManager.h"

#include <algorithm>

#include "engine/anim/Animator.h"
#include "src/common/InputController.h"
#include "src/common/LogData.h"
#include "src/levelgame/flow/Kelvra_GameHandler.h"
#include "src/levelgame/flow/Kelvra_PlayingHandler.h"
#include "src/levelgame/flow/Kelvra_UIHandler.h"
#include "src/levelgame/flow/OneBallGameHandle.h"
#include "src/levelgame/flow/ShotHooks.h"
#include "src/levelgame/flow/TurnFlowLinks.h"
#include "src/levelgame/table/Kelvra_CueController.h"
#include "src/levelgame/table/Kelvra_PositionHandle.h"
#include "src/levelgame/table/Kelvra_PowerHandle.h"
#include "src/playerdata/ServerDataExtension.h"

using engine::Vector3;

void Kelvra_LightingManager::Awake() {
  Init();
  // A duplicate that did not become the instance must not register, or the hooks would point at
  // the wrong object.
  if (Instance() != this) return;
  ShotHooks::IsLightningStrikeRunning = [this] { return is_lightning_strikes_activated; };
  ShotHooks::HitStrike = [this](Vector3 p) { HitStrike(p); };
}

void Kelvra_LightingManager::OnDestroy() {
  // The hooks capture this, so the live instance clears them before it goes; a duplicate leaves
  // them alone.
  if (Instance() != this) return;
  ShotHooks::IsLightningStrikeRunning = nullptr;
  ShotHooks::HitStrike = nullptr;
}

void Kelvra_LightingManager::Strike(Vector3 point) {
  auto* playing = Kelvra_PlayingHandler::Instance();
  if (playing) {
    if (playing->LightningPanel) playing->LightningPanel->SetActive(false);
    if (playing->LightningTutorialPanel) playing->LightningTutorialPanel->SetActive(false);
  }
  // CheckBalls reads this position back as the centre of the strike, so it must be set before the
  // delayed call.
  transform().SetPosition({point.x, point.y, Kelvra_GameHandler::zaxis});
  if (!ShotHooks::IsPlaying("SFX_BallTap")) ShotHooks::Play("SFX_BallTap");
  is_lightning_strikes_activated = true;
  ServerDataExtension::SetLightingStrikeTutorialComplete(true);
  ServerDataExtension::SaveData();
  // The unit is taken before any ball is looked for, so a strike that hits nothing costs one too.
  ServerDataExtension::SetPowerUpCount(PowerUpType::LightningStrike, -1);
  if (playing) playing->UpdatePowerCount();
  Invoke("CheckBalls", kCheckDelay, [this] { CheckBalls(); });
}

void Kelvra_LightingManager::CheckBalls() {
  if (StrikeEffect) StrikeEffect->SetActive(true);
  StartCoroutine(StrikeSound());
  FoundBalls.clear();
  const Vector3 at = transform().position();
  if (auto* playing = Kelvra_PlayingHandler::Instance()) {
    // Target balls only: obstacle balls are not in the remaining list.
    const auto targets = playing->RemainingBalls;
    // Walks a copy of the remaining list, so a removal that changes the original cannot invalidate
    // the loop.
    for (const auto& ref : targets) {
      Kelvra_PositionHandle* ball = ref.get();
      if (!ball || ball->IsObstacleBall) continue;
      Vector3 p = ball->transform().position();
      // Depth is dropped and the distance runs to the ball's centre. For a strike at (0, 0), a
      // ball at (1, 1.5) is about 1.80 away and is struck, while one at (1.5, 1.5) is about 2.12
      // away and stays; exactly 2.0 stays too.
      if (Vector3::Distance({p.x, p.y, 0}, {at.x, at.y, 0}) >= kRadius) continue;
      const float delay = engine::Random::Range(kMinDelay, kMaxDelay);
      if (!ball->gameObject().activeInHierarchy()) continue;
      FoundBalls.emplace_back(ball);
      // The routine is started on the ball, not on this manager, and FoundBalls keeps the
      // reference that Closing watches.
      ball->StartCoroutine(ball->RemoveCheckBalls(delay, ball));
    }
  }
  // Started even when no ball was in range, so a miss also closes the turn.
  StartCoroutine(Closing());
}

void Kelvra_LightingManager::HitStrike(Vector3 point) {
  if (lightning_strike_ball_remove_particle) lightning_strike_ball_remove_particle(point);
}

// One strike sound comes after half a second, then nine more at 0.2 second steps, because the
// count is tested after it is raised and the loop ends at 9. The last one falls about 2.3 seconds
// after the check.
engine::Routine Kelvra_LightingManager::StrikeSound() {
  if (!ShotHooks::IsPlaying("SFX_BallTap")) ShotHooks::Play("SFX_BallTap");
  co_await engine::WaitRealSeconds{0.5f};
  ShotHooks::Play("lightning_strike_sound");
  lightsound_count = 0;
  do {
    co_await engine::WaitRealSeconds{0.2f};
    ShotHooks::Play("lightning_strike_sound", engine::Random::Range(0.5f, 0.75f));
    ++lightsound_count;
  } while (lightsound_count <= 8);
}

engine::Routine Kelvra_LightingManager::Closing() {
  co_await engine::WaitRealSeconds{kClosing};
  // The last removal lands up to kMaxDelay + kRemovalTime after the check: the turn closes only
  // once every struck ball is off the table (bounded, in case a ball was taken away otherwise).
  float waited = kClosing;
  // A ball stops being pending once it is destroyed, inactive or marked as potted.
  auto pending = [this] {
    return std::any_of(FoundBalls.begin(), FoundBalls.end(), [](const auto& ref) {
      const Kelvra_PositionHandle* b = ref.get();
      return b && b->gameObject().activeInHierarchy() && !b->IsBallPoted;
    });
  };
  // The latest removal is due at 3.5 + 1.45 = 4.95 seconds, and the extra second ends the wait at
  // about 5.95 at the latest.
  while (pending() && waited < kMaxDelay + kRemovalTime + 1.0f) {
    co_await engine::NextFrame{};
    waited += engine::Time::unscaledDeltaTime();
  }
  auto* playing = Kelvra_PlayingHandler::Instance();
  if (playing) playing->IsLightingSelected = false;
  // With balls left, the cue comes back after another half second. With none left, or without a
  // playing handler, the win check runs at once.
  if (playing && !playing->RemainingBalls.empty())
    InvokeRealtime("CloseLightingScreen", 0.5f, [this] { CloseLightingScreen(); });
  else
    CheckForWin();
  if (auto* oneBall = OneBallGameHandle::Instance()) oneBall->OneBallSpawnGame();
  if (StrikeEffect) StrikeEffect->SetActive(false);
  is_lightning_strikes_activated = false;
  if (playing && playing->mainPanel) playing->mainPanel->SetActive(true);
  FoundBalls.clear();
}

// Input is switched off before the pots are counted. It is switched on again here only if the game
// is not completed and moves remain; otherwise it stays off.
void Kelvra_LightingManager::CheckForWin() {
  if (auto* input = InputController::Instance()) input->DisableInput();
  TurnFlowLinks::SetShotSent();
  if (auto* playing = Kelvra_PlayingHandler::Instance()) playing->CheckBalls();
  // The win itself follows from the last pot (the interface's reward check); input comes back
  // with the result.
  if (auto* ui = Kelvra_UIHandler::Instance(); ui && !ui->IsGameCompleted && ui->MoveCounter > 0)
    if (auto* input = InputController::Instance()) input->EnableInput();
}

// Shared by a finished strike that left balls on the table and by a cancelled selection; both need
// the cue, its control and the power control back.
void Kelvra_LightingManager::CloseLightingScreen() {
  auto* cue = Kelvra_CueController::Instance();
  ShotHooks::Call(ShotHooks::SetAutoAimCuePos);
  if (auto* ui = Kelvra_UIHandler::Instance(); ui && ui->MainPanel)
    if (auto* animator = ui->MainPanel->GetComponent<engine::Animator>()) animator->SetBool("IsClose", false);
  if (cue) {
    cue->_iscanshowcontroller = true;
    cue->ShowControl();
  }
  if (auto* power = Kelvra_PowerHandle::Instance()) power->OpenControl();
}

void Kelvra_LightingManager::CloseLightningStrike() {
  auto* playing = Kelvra_PlayingHandler::Instance();
  // Does nothing without a selection, so a repeated call is harmless.
  if (!playing || !playing->IsLightingSelected) return;
  playing->IsLightingSelected = false;
  CloseLightingScreen();
  if (StrikeEffect) StrikeEffect->SetActive(false);
  is_lightning_strikes_activated = false;
}
