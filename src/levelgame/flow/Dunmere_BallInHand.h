#pragma once
// A spot test for the cue ball in hand: whether the only thing within `radius` of a point is the
// cloth. The answer is left in the cue controller's is_position_can_not_move.
#include <array>
#include <cstddef>

#include "engine/core/Core.h"
#include "engine/physics/RaycastHit.h"

namespace engine {
class Collider;
}
class Kelvra_CueController;

class Dunmere_BallInHand : public engine::Component {
 public:
  static constexpr size_t kMaxHits = 8;

  engine::Ref<Kelvra_CueController> white_ball;
  int layers = engine::kAllLayers;  // what the test sees; the cue ball's own colliders never count
  float radius = 0.25f;             // world units
  std::array<engine::Collider*, kMaxHits> hitColliders{};  // the last test's colliders, valid until the next step
  int hitColliderCount = 0;

  // Collects the colliders within `radius` of `point` on `layers`: exactly one, on the cloth's
  // layer, clears white_ball's is_position_can_not_move; any other non-empty result sets it; an
  // empty one leaves it as it was.
  void ExplosionDamage(engine::Vector3 point);
};
