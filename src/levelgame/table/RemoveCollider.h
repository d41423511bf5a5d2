#pragma once
// A pocket's gate: the collider beneath the pocket that holds a potted ball until its final push,
// and the number of balls that reached it during the current pot.
#include "engine/core/Core.h"

namespace engine {
class Collider;
}

class RemoveCollider : public engine::Component {
 public:
  int BallCount = 0;
  void IncreaseBall() { ++BallCount; }
  void ResetBall() { BallCount = 0; }
  // The gate's collider (on the same object).
  engine::Collider* GateCollider() const;
};
