/*
 * Keeps the balls that dropped into a pocket during the turn and runs its glow, blocker, coins and
 * gate. A ball's pot sequence calls AddPottedBall, which may finish an older ball through
 * SetDisable or AddFinalMove. The list is emptied by the turn-complete event, which is heard while
 * the pocket is enabled.
 */
#include "src/levelgame/table/Kelvra_Pots.h"

#include <algorithm>

#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/ParticleSystem.h"
#include "engine/tween/Tweens.h"
#include "src/levelgame/flow/Kelvra_CoinHandler.h"
#include "src/levelgame/flow/Kelvra_LevelHandler.h"
#include "src/levelgame/flow/Kelvra_PlayingHandler.h"
#include "src/levelgame/flow/ShotHooks.h"
#include "src/levelgame/table/Kelvra_PositionHandle.h"
#include "src/levelgame/table/RemoveCollider.h"

void Kelvra_Pots::Awake() {
  if (PocketHighlightGlow) PocketHighlightGlow->SetActive(false);
}

void Kelvra_Pots::Start() {
  if (Path) Path->SetActive(true);
  IsPocketBlock = false;
  if (PocketBlocker) PocketBlocker->SetActive(false);
}

void Kelvra_Pots::OnEnable() {
  Kelvra_PlayingHandler::OnTurnComplete.Subscribe(this, [this] { OnTurnComplete(); });
}

// Removes the subscription made in OnEnable under the same key, so a disabled pocket gets no
// further calls.
void Kelvra_Pots::OnDisable() { Kelvra_PlayingHandler::OnTurnComplete.Unsubscribe(this); }

void Kelvra_Pots::OnTurnComplete() { PottedBalls.clear(); }

void Kelvra_Pots::AddPottedBall(Kelvra_PositionHandle* Ball) {
  if (!Ball) return;
  if (std::none_of(PottedBalls.begin(), PottedBalls.end(), [&](auto& b) { return b.get() == Ball; }))
    PottedBalls.emplace_back(Ball);
  if (IsMoveablePockets) Invoke("Punch", 0.25f, [this] { Punch(); });
  // Every entry no longer in play leaves the list (the whole list, not every other one).
  std::erase_if(PottedBalls, [](auto& b) { return !b || !b->IsActivated; });
  // With A and then B listed, A is finished and B stays. An oldest cue ball just leaves the list.
  if (PottedBalls.size() > 1) {
    Kelvra_PositionHandle* oldest = PottedBalls.front().get();
    if (!oldest->IsWhiteBall) {
      if (IsMoveablePockets)
        oldest->SetDisable();
      else
        oldest->AddFinalMove();
    }
    PottedBalls.erase(PottedBalls.begin());
  }
}

void Kelvra_Pots::Punch() {
  if (ShotHooks::Ask(ShotHooks::IsUndoApplying, false) || ShotHooks::Ask(ShotHooks::IsShufflingActive, false)) return;
  // A second punch during a running one would start from an already altered scale.
  if (engine::Tweens::IsTweening(&transform())) return;
  engine::Tweens::DOPunchScale(transform(), {0.25f, 0.25f, 0.25f}, 0.25f, 1, 0.1f).SetUpdate(true);
}

// Records whether the pocket has a glow object; it does not switch the glow on.
void Kelvra_Pots::CheckPots() { IsHighlightPocketActivated = static_cast<bool>(PocketHighlightGlow); }

void Kelvra_Pots::HighlightOn(bool IsUndo) {
  if (IsPocketBlock) {
    IsPocketBlock = false;
    if (PocketBlocker) PocketBlocker->SetActive(false);
  }
  if (PocketHighlightGlow) PocketHighlightGlow->SetActive(true);
  if (auto* level = Kelvra_LevelHandler::Instance()) {
    level->HighlightPockets = this;
    // An undo re-lights a pocket without adding its index to the history again.
    if (!IsUndo) level->HighlightedPocketIndexes.push_back(EasePocketID);
  }
  IsHighlightPocketActivated = true;
}

void Kelvra_Pots::HighlightOff() {
  // A moving pocket keeps its glow.
  if (IsMoveablePockets) return;
  if (PocketHighlightGlow) PocketHighlightGlow->SetActive(false);
  IsHighlightPocketActivated = false;
}

void Kelvra_Pots::PlayParticle() {
  if (auto* coins = Kelvra_CoinHandler::Instance()) coins->SpawnCombo(transform().position());
  if (!CoinParticles) return;
  CoinParticles->Play();
  // Checked again because the particle object may be gone a second later.
  Invoke("StopParticle", 1.0f, [this] {
    if (CoinParticles) CoinParticles->Stop();
  });
}

void Kelvra_Pots::AvoidCollisionWithPocket(engine::Collider* collider) {
  engine::Collider* gate = PocketGate ? PocketGate->GateCollider() : nullptr;
  if (collider && gate) engine::Physics::IgnoreCollision(*collider, *gate, true);
}
