/*
 * Keeps each enabled ConstantForce in the physics world's constantForces list exactly once:
 * enabling adds the pointer if it is absent, disabling erases it.
 */
#include "engine/physics/ConstantForce.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/physics/internal/PhysicsImpl.h"

namespace engine {

void ConstantForce::OnEnable() {
  world_ = &Engine::Current().GetSystem<PhysicsWorld>();
  auto& list = world_->impl().constantForces;
  if (std::find(list.begin(), list.end(), this) == list.end()) list.push_back(this);
}

void ConstantForce::OnDisable() {
  if (world_) std::erase(world_->impl().constantForces, this);
}

}  // namespace engine
