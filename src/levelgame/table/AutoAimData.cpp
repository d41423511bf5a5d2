/*
 * Stores one candidate's values as given; nothing is computed or checked here.
 */
#include "src/levelgame/table/AutoAimData.h"

#include "src/levelgame/table/Kelvra_PositionHandle.h"

using engine::Vector3;

// Several arguments share the type Vector3, so a swapped pair would still compile. AutoAim passes
// the same point as aimPoint and tangent.
AutoAimData::AutoAimData(engine::GameObject* pocket, Kelvra_PositionHandle* target, Vector3 aimPoint, float cutAngle,
                         Vector3 pocketPoint, Vector3 cueBall, Vector3 tangent, float distance)
    : potsObject(pocket),
      position(aimPoint),
      RotateData(cutAngle),
      pocketPos(pocketPoint),
      targetBallPos(target),
      whiteBallPos(cueBall),
      tangentPoint(tangent),
      Distance(distance) {}
