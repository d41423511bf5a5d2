#pragma once
// Our subclasses of Bullet's world, solver, dispatcher and pair filter.
#include <cstdint>
#include <vector>

#include "engine/physics/internal/PhysicsImpl.h"

namespace engine {

// Caps each body's split-impulse push (penetration recovery) at its maxDepenetrationVelocity.
//
// Islands of a batch that have settled stop being iterated: once every row of an island (bodies
// linked by contacts) changes nothing in a pass, the following passes would change nothing either,
// so skipping them leaves every impulse and velocity as Bullet's own passes leave them, while a
// busier island of the same step still runs its passes.
class DepenetrationSolver : public btSequentialImpulseConstraintSolver {
 public:
  // Room for a busy table from the start, so that the solver's pools do not grow (allocate)
  // inside the steps of the first shots.
  DepenetrationSolver();

 protected:
  btScalar solveGroupCacheFriendlySetup(btCollisionObject** bodies, int numBodies, btPersistentManifold** manifolds,
                                        int numManifolds, btTypedConstraint** constraints, int numConstraints,
                                        const btContactSolverInfo& info, btIDebugDraw* debugDrawer) override;
  void solveGroupCacheFriendlySplitImpulseIterations(btCollisionObject** bodies, int numBodies,
                                                     btPersistentManifold** manifolds, int numManifolds,
                                                     btTypedConstraint** constraints, int numConstraints,
                                                     const btContactSolverInfo& info,
                                                     btIDebugDraw* debugDrawer) override;
  btScalar solveSingleIteration(int iteration, btCollisionObject** bodies, int numBodies,
                                btPersistentManifold** manifolds, int numManifolds, btTypedConstraint** constraints,
                                int numConstraints, const btContactSolverInfo& info,
                                btIDebugDraw* debugDrawer) override;
  btScalar solveGroupCacheFriendlyFinish(btCollisionObject** bodies, int numBodies,
                                         const btContactSolverInfo& info) override;

 private:
  // Contacts and friction only, in order: the passes this solver iterates itself.
  bool plainContacts_ = false;
  std::vector<int> root_;                                // per solver body: union-find parent
  std::vector<int> contactIsland_;                       // per contact row: island index, -1 when it moves no body
  std::vector<int> frictionIsland_;                      // per friction row
  std::vector<uint8_t> settled_, splitSettled_, moved_;  // per island
  int Find(int body);
  int IslandOf(const btSolverConstraint& row);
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
