#pragma once
// One candidate of the auto-aim: the cue ball sent to the ghost-ball point of an object ball so
// that the ball runs into a pocket. Points lie in the table plane (z 0).
#include "engine/core/Core.h"

class Kelvra_PositionHandle;

struct AutoAimData {
  AutoAimData() = default;
  AutoAimData(engine::GameObject* pocket, Kelvra_PositionHandle* target, engine::Vector3 aimPoint, float cutAngle,
              engine::Vector3 pocketPoint, engine::Vector3 cueBall, engine::Vector3 tangent, float distance);

  engine::Ref<engine::GameObject> potsObject;        // the pocket
  engine::Vector3 position;                          // aim point: the cue ball's centre at contact
  float RotateData = 0;                              // cut angle, degrees 0..90
  engine::Vector3 pocketPos;                         // pocket point
  engine::Ref<Kelvra_PositionHandle> targetBallPos;  // the object ball
  engine::Vector3 whiteBallPos;                      // the cue ball
  engine::Vector3 tangentPoint;                      // the aim point again
  float Distance = 0;                                // object ball to pocket point, in x and y
};
