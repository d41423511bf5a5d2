#pragma once
// Global physics settings of one engine. Changes take effect at the next simulation step.
#include "engine/core/Math.h"

namespace engine {

struct PhysicsSettings {
  Vector3 gravity{0, -9.81f, 0};        // units/s^2
  // Contacts closing slower than this (units/s) do not bounce. 0: every contact bounces.
  float bounceThreshold = 2.0f;
  // Distance (units) at which contacts are generated; also the "touching" distance of events.
  float contactOffset = 0.01f;
  // Iterations of the sequential impulse solver (contacts, friction and split-impulse recovery).
  int solverIterations = 6;
  // Kept for scene settings that name it. Bullet has no separate velocity pass: the split impulse
  // already keeps position recovery out of the velocities, so this value changes nothing.
  int velocityIterations = 1;
  // Defaults copied into each Rigidbody when it is created.
  float defaultSleepThreshold = 0.005f;            // mass-normalised kinetic energy, units^2/s^2
  float defaultMaxDepenetrationVelocity = 10.0f;   // units/s
  float defaultMaxAngularVelocity = 50.0f;         // rad/s
  // Whether queries with QueryTriggerInteraction::UseGlobal hit triggers.
  bool queriesHitTriggers = true;
};

}  // namespace engine
