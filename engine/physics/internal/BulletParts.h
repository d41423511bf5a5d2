#pragma once
// Our subclasses of Bullet's world, solver, dispatcher and pair filter.
#include "engine/physics/internal/PhysicsImpl.h"

namespace engine {

// Caps each body's split-impulse push (penetration recovery) at its maxDepenetrationVelocity.
class DepenetrationSolver : public btSequentialImpulseConstraintSolver {
 public:
  // Room for a busy table from the start, so that the solver's pools do not grow (allocate)
  // inside the steps of the first shots.
  DepenetrationSolver();

 protected:
  btScalar solveGroupCacheFriendlyFinish(btCollisionObject** bodies, int numBodies,
                                         const btContactSolverInfo& info) override;
};

// Routes every broadphase pair through our filter before narrowphase.
class PhysicsDispatcher : public btCollisionDispatcher {
 public:
  PhysicsDispatcher(btCollisionConfiguration* config, PhysicsWorld::Impl& impl);
  PhysicsWorld::Impl& impl;

 private:
  static void NearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher, const btDispatcherInfo& info);
};

// Keeps pairs out of the broadphase cache that can never interact (two static colliders, one body).
class PairFilter : public btOverlapFilterCallback {
 public:
  explicit PairFilter(PhysicsWorld::Impl& impl) : impl_(impl) {}
  bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override;

 private:
  PhysicsWorld::Impl& impl_;
};

// Materials before the solver, our CCD in place of Bullet's integration, and no Bullet sleeping.
class DynamicsWorld : public btDiscreteDynamicsWorld {
 public:
  DynamicsWorld(btDispatcher* d, btBroadphaseInterface* b, btConstraintSolver* s, btCollisionConfiguration* c,
                PhysicsWorld::Impl& impl)
      : btDiscreteDynamicsWorld(d, b, s, c), impl_(impl) {}
  void solveConstraints(btContactSolverInfo& info) override;
  btAlignedObjectArray<btRigidBody*>& nonStaticBodies() { return m_nonStaticRigidBodies; }

 protected:
  void integrateTransforms(btScalar dt) override;
  void updateActivationState(btScalar) override {}
  // No Bullet damping, motion states or Bullet CCD here: the predicted poses would go unused.
  void predictUnconstraintMotion(btScalar) override {}
  void createPredictiveContacts(btScalar) override {}

 private:
  PhysicsWorld::Impl& impl_;
};

}  // namespace engine
