#pragma once
// Fixed numbers of the level game: the entries of the static table the game reads, the level
// scene's time and physics settings, the cue powers and ball materials, and the physics layers.
#include "engine/core/Math.h"
#include "engine/physics/PhysicMaterial.h"

struct Kelvra_StaticData {
  static constexpr float WindPowers = 12.5f;
  static constexpr float MagnetPowers = 20.0f;
  // Greatest distance (world units) at which a tap selects the nearest ball.
  static constexpr float nearest_tapped_ball_distance_offset = 0.6f;

  // ---- Level scene time and physics ----
  // The table is 4.2 x 8 units and a ball 0.42 across (19 ball lengths to the table's length).
  // The cue ball is held in the table plane (its z is frozen), so the cloth gives it no friction:
  // it slides, losing only its drag of 0.015 per second and half its speed into each cushion, and
  // stops once it is slower than 0.5 units/s for a moment (the slow-roll drag). Object balls roll on
  // the cloth and lose about a fifth of their speed per second. Time runs at 3x, so that a full shot
  // settles in about 6 s of real time instead of 17; the fixed step is 0.01 s of game time (300
  // steps per real second), which keeps the fastest ball far below its radius per step.
  static constexpr float TimeScale = 3.0f;
  static constexpr float TimeDeltaTime = 0.0125f;
  // Gravity presses the balls onto the cloth, which lies behind them along +z; with the cloth's
  // friction it turns an object ball's slide into a roll within a few ball lengths.
  static constexpr engine::Vector3 Gravity{0, 0, 9.81f};

  // ---- Cue powers ----
  // The strike pushes the cue ball with F = k x stepcounter x AdditonalPower for one fixed step,
  // k = (CuePower + 1) x 0.001 + 0.03 = 0.051, so it starts at F x 0.01 / 0.08 = 0.125 units/s per
  // unit of force (the figure scales with TimeDeltaTime). The power stick gives 2 (softest) up to
  // the integer part of StickCuePower, 20: a soft pull starts the ball at 0.25 units/s and it slides
  // about 0.45 units, a ball length; a full pull starts it at 2.5 units/s and it runs the table's
  // length, comes back off the far cushion and off the near one, about 18 units: twice across.
  static constexpr float StickCuePower = 40.5f;   // the power stick's maximum force
  static constexpr float CuePower = 20.0f;        // the strike's k
  static constexpr float AdditonalPower = 28.8f;  // the strike's multiplier

  // ---- Ball and table materials ----
  // Balls: nearly elastic against each other (0.92), little friction between them. The cloth's
  // friction (0.4, averaged with the ball's 0.05 to 0.225) turns sliding into rolling; its
  // bounciness 0 (minimum wins) keeps balls on it. Cushions return half the speed into them, the
  // cue ball's main brake.
  static engine::PhysicMaterial BallMaterial() {
    engine::PhysicMaterial m;
    m.name = "Ball";
    m.dynamicFriction = m.staticFriction = 0.05f;
    m.bounciness = 0.92f;
    m.frictionCombine = m.bounceCombine = engine::PhysicMaterialCombine::Average;
    return m;
  }
  static engine::PhysicMaterial ClothMaterial() {
    engine::PhysicMaterial m;
    m.name = "Cloth";
    m.dynamicFriction = m.staticFriction = 0.4f;
    m.bounciness = 0;
    m.bounceCombine = engine::PhysicMaterialCombine::Minimum;
    return m;
  }
  static engine::PhysicMaterial CushionMaterial() {
    engine::PhysicMaterial m;
    m.name = "Cushion";
    m.dynamicFriction = m.staticFriction = 0.1f;
    m.bounciness = 0.85f;
    m.bounceCombine = engine::PhysicMaterialCombine::Minimum;
    return m;
  }

  // ---- Physics layers ----
  static constexpr int kProbeLayer = 2;  // placement probes: never in their own tests
  static constexpr int kCueBallLayer = 8;
  static constexpr int kTableLayer = 10;            // the cloth
  static constexpr int kAssistLayer = 11;           // cue ball until its assisted first contact ends
  static constexpr int kCushionLayer = 12;          // cushions, rails and pocket gates
  static constexpr int kPocketLayer = 13;           // pocket triggers
  static constexpr int kFirstObjectBallLayer = 15;  // object ball i on 15 + i
  // Every layer a ball can be on.
  static constexpr int BallLayers() {
    int mask = (1 << kCueBallLayer) | (1 << kAssistLayer);
    for (int l = kFirstObjectBallLayer; l < 32; ++l) mask |= static_cast<int>(1u << l);
    return mask;
  }

  static constexpr float kBallScale = 0.42f;  // sphere of radius 0.5 scaled: radius 0.21
  static constexpr float kBallRadius = 0.21f;
};
