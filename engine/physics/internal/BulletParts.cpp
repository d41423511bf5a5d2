#include "engine/physics/internal/BulletParts.h"

#include <cmath>

namespace engine {

using physics_detail::ColliderOf;

DepenetrationSolver::DepenetrationSolver() {
  constexpr int kBodies = 128, kContacts = 1024, kJoints = 64;
  m_tmpSolverBodyPool.reserve(kBodies);
  m_tmpSolverContactConstraintPool.reserve(kContacts);
  m_tmpSolverContactFrictionConstraintPool.reserve(2 * kContacts);
  m_tmpSolverContactRollingFrictionConstraintPool.reserve(kContacts);
  m_tmpSolverNonContactConstraintPool.reserve(kJoints);
  m_orderTmpConstraintPool.reserve(kContacts);
  m_orderFrictionConstraintPool.reserve(2 * kContacts);
  m_orderNonContactConstraintPool.reserve(kJoints);
  m_tmpConstraintSizesPool.reserve(kJoints);
}

btScalar DepenetrationSolver::solveGroupCacheFriendlyFinish(btCollisionObject** bodies, int numBodies,
                                                           const btContactSolverInfo& info) {
  if (info.m_splitImpulse) {
    for (int i = 0; i < m_tmpSolverBodyPool.size(); ++i) {
      btSolverBody& sb = m_tmpSolverBodyPool[i];
      if (!sb.m_originalBody) continue;
      auto* rb = static_cast<Rigidbody*>(sb.m_originalBody->getUserPointer());
      if (!rb) continue;
      btScalar limit = std::max(0.0f, rb->maxDepenetrationVelocity);
      btScalar len2 = sb.m_pushVelocity.length2();
      if (len2 > limit * limit) {
        btScalar k = limit / btSqrt(len2);
        sb.m_pushVelocity *= k;
        sb.m_turnVelocity *= k;
      }
    }
  }
  return btSequentialImpulseConstraintSolver::solveGroupCacheFriendlyFinish(bodies, numBodies, info);
}

PhysicsDispatcher::PhysicsDispatcher(btCollisionConfiguration* config, PhysicsWorld::Impl& i)
    : btCollisionDispatcher(config), impl(i) {
  // Absolute breaking distance (the contact offset), not one relative to the shape size.
  setDispatcherFlags(0);
  setNearCallback(&PhysicsDispatcher::NearCallback);
  // Room for a busy table's contacts from the start: no growth inside a step.
  m_manifoldsPtr.reserve(1024);
}

void PhysicsDispatcher::NearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher,
                                     const btDispatcherInfo& info) {
  auto& self = static_cast<PhysicsDispatcher&>(dispatcher);
  auto* a = static_cast<const btCollisionObject*>(pair.m_pProxy0->m_clientObject);
  auto* b = static_cast<const btCollisionObject*>(pair.m_pProxy1->m_clientObject);
  if (!self.impl.ObjectsMayCollide(a, b)) {
    // Ignored this step: drop the pair's contacts so nothing stale reaches the solver or the events.
    if (pair.m_algorithm) {
      pair.m_algorithm->~btCollisionAlgorithm();
      dispatcher.freeCollisionAlgorithm(pair.m_algorithm);
      pair.m_algorithm = nullptr;
    }
    return;
  }
  btCollisionDispatcher::defaultNearCallback(pair, dispatcher, info);
}

bool PairFilter::needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const {
  return impl_.ObjectsMayPair(static_cast<const btCollisionObject*>(p0->m_clientObject),
                              static_cast<const btCollisionObject*>(p1->m_clientObject));
}

void DynamicsWorld::solveConstraints(btContactSolverInfo& info) {
  impl_.PrepareContacts();
  btDiscreteDynamicsWorld::solveConstraints(info);
}

void DynamicsWorld::integrateTransforms(btScalar dt) { impl_.IntegrateWithCcd(dt); }

}  // namespace engine
