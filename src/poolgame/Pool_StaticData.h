#pragma once
// The pool mode's own texts, names and table geometry.

struct Pool_StaticData {
  static constexpr const char* faultCueBallDidntStrike = "Cue ball didn't strike another ball";
  static constexpr const char* failedToHitStriped = "You failed to hit striped ball";
  static constexpr const char* failedToHitSolid = "You failed to hit solid ball";
  static constexpr const char* failedToHit8Ball = "You failed to hit 8 ball";
  static constexpr const char* potedCueBall = "You potted cue ball";
  static constexpr const char* invalidStrike = "You made an illegal break";
  static constexpr const char* runOutOfTime = "ran out of time";
  static constexpr const char* YouBreaking = "You are breaking, Good Luck";
  static constexpr const char* callPocket = "Call Pocket";

  static constexpr const char* kPlayerName = "OMRIK";
  static constexpr const char* kComputerName = "COMPUTER";

  // Physics layers of the pool scene.
  static constexpr int kCueBallLayer = 8;
  static constexpr int kObjectBallLayer = 9;
  static constexpr int kClothLayer = 10;
  static constexpr int kAssistLayer = 11;  // cue ball while its predicted first contact runs
  static constexpr int kCushionLayer = 12;
  static constexpr int kPocketLayer = 13;
  static constexpr int kPottedLayer = 14;  // balls out of play and the ball return
  static constexpr int BallLayers() { return (1 << kCueBallLayer) | (1 << kObjectBallLayer) | (1 << kAssistLayer); }
  // Aim casts: balls and cushions. Pot-line casts: also the pocket triggers.
  static constexpr int AimMask() { return BallLayers() | (1 << kCushionLayer); }
  static constexpr int PotLineMask() { return AimMask() | (1 << kPocketLayer); }

  // Table geometry (world units, the table lies in the x-y plane, +z points into the cloth).
  static constexpr float kBallZ = -0.24f;
  static constexpr float kBallScale = 0.38f;  // local radius 0.5: world radius 0.19
  static constexpr float kCushionLeft = -5.356f, kCushionRight = 5.394f;
  static constexpr float kCushionBottom = -2.99f, kCushionTop = 1.995f;
  // Cue-ball placement limits: before the break the head zone only.
  static constexpr float kLimitMinX = -5.165136f, kLimitHeadMaxX = -2.735605f, kLimitMaxX = 5.202874f;
  static constexpr float kLimitMinY = -2.8f, kLimitMaxY = 1.804678f;
  static constexpr float kSpotY = -0.69f;
  static constexpr float kCentreSpotX = 0.0f, kHeadSpotX = -2.9f;
  static constexpr float kRackApexX = 2.6f;
  static constexpr float kReturnX = 5.61f, kReturnY = 1.317f, kReturnZ = 5.45f;
  static constexpr float kClearance = 0.38f;  // one ball diameter
};
