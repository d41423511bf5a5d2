/*
 * Keeps a fast ball from skipping through a thin collider between two physics steps. Each fixed
 * step compares the body's position with the previous one and, when the move is longer than the
 * radius, casts a ray along it and pulls the ball back to what it hit. Guarding decides when this
 * applies, and previousPosition carries the state from step to step.
 */
#include "src/levelgame/table/DontGoThroughThings.h"

#include <cmath>
#include <string>

#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "src/levelgame/flow/Kelvra_PlayingHandler.h"
#include "src/levelgame/flow/Kelvra_StaticData.h"
#include "src/levelgame/flow/ShotHooks.h"
#include "src/levelgame/table/Kelvra_CueController.h"
#include "src/levelgame/table/Kelvra_PositionHandle.h"

void DontGoThroughThings::SetNominalRadius(float radius) {
  partialExtent = radius * (1.0f - skinWidth);
  // Kept squared so the per-step test needs no square root: a radius of 0.21 gives 0.0441.
  sqrMinimumExtent = radius * radius;
}

void DontGoThroughThings::Awake() {
  myRigidbody = GetComponent<engine::Rigidbody>();
  m_collider = GetComponent<engine::Collider>();
  ballHandle = GetComponent<Kelvra_PositionHandle>();
  // Starts from the real position, so the first step doesn't measure a move from the origin.
  previousPosition = myRigidbody ? myRigidbody->position() : transform().position();
  SetNominalRadius(Kelvra_StaticData::kBallRadius);
}

// False while the ball is at rest or potted, or while shuffle, undo or ball in hand may place it
// directly: such a jump is not a flight to be corrected.
bool DontGoThroughThings::Guarding() const {
  if (!myRigidbody || myRigidbody->IsSleeping()) return false;
  if (auto* playing = Kelvra_PlayingHandler::Instance(); playing && playing->IsShufflingActive) return false;
  if (ShotHooks::IsShufflingActive && ShotHooks::IsShufflingActive()) return false;
  if (ShotHooks::IsUndoApplying && ShotHooks::IsUndoApplying()) return false;
  if (auto* cue = Kelvra_CueController::Instance(); cue && cue->IsBallInHand) return false;
  if (ballHandle && (!ballHandle->m_BallInMovement || ballHandle->IsBallPoted)) return false;
  return m_collider && m_collider->enabled();
}

void DontGoThroughThings::FixedUpdate() {
  if (!Guarding()) {
    // Following the ball while unguarded keeps a placement from being read as one long step once
    // guarding resumes.
    previousPosition = transform().position();
    return;
  }
  engine::Vector3 now = myRigidbody->position();
  engine::Vector3 movement = now - previousPosition;
  float sqr = movement.sqrMagnitude();
  // Geometric on purpose: only a step longer than the ball's half extent can jump a thin collider,
  // which at the level's step (0.0125 s) needs 16.8 units/s, about twice a full-power stroke. The
  // balls' own sweeps (continuous collision) cover the shots; this stays the backstop for pushes
  // from table features.
  if (sqr > sqrMinimumExtent) {
    float length = std::sqrt(sqr);
    // The length is above zero here, since sqr exceeds a squared radius.
    engine::Vector3 dir = movement / length;
    engine::RaycastHit hit;
    if (engine::Physics::Raycast(previousPosition, dir, hit, length, layerMask)) {
      const std::string& name = hit.collider->gameObject().name();
      bool passable = name.find("obstacle_wall") != std::string::npos || name.find("Coin") != std::string::npos ||
                      name.find("RoundSphereCollision") != std::string::npos;
      // Sets the centre just under a radius short of the hit: moving along +x with a hit at x 1
      // and partialExtent 0.2, it lands at x 0.8. Only the position is set here, not the velocity.
      if (!passable) myRigidbody->SetPosition(hit.point - dir * partialExtent);
    }
  }
  // Read afresh instead of reusing now, because the correction may have moved the body.
  previousPosition = myRigidbody->position();
}
