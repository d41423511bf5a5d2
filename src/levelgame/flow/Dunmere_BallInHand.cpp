/*
 * Gathers what overlaps a sphere around the point, drops the cue ball's own parts, and judges the
 * spot by what is left.
 */
#include "src/levelgame/flow/Dunmere_BallInHand.h"

#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "src/levelgame/flow/Kelvra_StaticData.h"
#include "src/levelgame/table/Kelvra_CueController.h"

namespace {

// The cue ball's own colliders (its sphere, its in-hand trigger) are never in the way of its spot.
bool PartOf(const engine::Collider& c, const engine::GameObject& ball) {
  // Walks up through the parents, so colliders on child objects of the ball count as its own too.
  for (const engine::Transform* t = &c.transform(); t; t = t->parent())
    if (&t->gameObject() == &ball) return true;
  return false;
}

}  // namespace

void Dunmere_BallInHand::ExplosionDamage(engine::Vector3 point) {
  // Four places more than are kept, so the ball's own colliders do not crowd out others.
  std::array<engine::Collider*, kMaxHits + 4> found{};
  const int n = engine::Physics::OverlapSphere(point, radius, found, layers);
  hitColliderCount = 0;
  for (int i = 0; i < n; ++i) {
    engine::Collider* c = found[static_cast<size_t>(i)];
    if (white_ball && PartOf(*c, white_ball->gameObject())) continue;
    if (hitColliderCount < static_cast<int>(kMaxHits)) hitColliders[static_cast<size_t>(hitColliderCount)] = c;
    // Counts past the stored ones: 10 foreign colliders give a count of 10 with 8 stored, so a
    // reader of hitColliders must stop at kMaxHits.
    ++hitColliderCount;
  }
  if (hitColliderCount == 0 || !white_ball) return;
  white_ball->is_position_can_not_move =
      !(hitColliderCount == 1 && hitColliders[0]->gameObject().layer() == Kelvra_StaticData::kTableLayer);
}
