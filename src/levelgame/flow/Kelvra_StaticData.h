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
  // Balls slow by their drag (0.35 per second) and the cloth's rolling resistance (0.15 units/s^2,
  // Kelvra_PositionHandle), so that a shot's length grows smoothly with the pull and a ball comes to
  // rest gently. Time runs at 3x; the fixed step is 0.0125 s of game time (240 steps per real
  // second, 8 per frame at 30 frames a second, the most the engine runs in one frame), which keeps
  // the fastest ball (about 9 units/s) to half its radius per step.
  static constexpr float TimeScale = 3.0f;
  static constexpr float TimeDeltaTime = 0.0125f;
  // Gravity presses the balls onto the cloth, which lies behind them along +z; with the cloth's
  // friction it turns an object ball's slide into a roll within a few ball lengths.
  static constexpr engine::Vector3 Gravity{0, 0, 9.81f};

  // ---- Cue powers ----
  // The strike pushes the cue ball with F = k x stepcounter x AdditonalPower for one fixed step,
  // k = (CuePower + 1) x 0.001 + 0.03 = 0.051, so it starts at F x 0.0125 / 0.08 units/s (the figure
  // scales with TimeDeltaTime). The power stick gives the pull fraction x 40 (the integer part of
  // StickCuePower), at least 2: 5 % of the pull starts the ball at 0.46 units/s and it rolls about a
  // ball length; half the pull about a table length; the full pull (9.2 units/s) about two and a
  // half table lengths, off the cushions.
  static constexpr float StickCuePower = 40.5f;   // the power stick's maximum force
  static constexpr float CuePower = 20.0f;        // the strike's k
  static constexpr float AdditonalPower = 28.8f;  // the strike's multiplier

  // ---- Ball and table materials ----
  // Balls: nearly elastic against each other (0.92), little friction between them. The cloth's
  // friction (0.4, averaged with the ball's 0.05 to 0.225) turns sliding into rolling; its
  // bounciness 0 (minimum wins) keeps balls on it. Cushions return 0.85 of the speed into them.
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
  static constexpr int kFeatureLayer = 14;          // portal, lane and block triggers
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
