#pragma once
// Our subclasses of Bullet's world, solver, dispatcher and pair filter.
#include <BulletCollision/CollisionDispatch/btSphereBoxCollisionAlgorithm.h>

#include <cstdint>
#include <vector>

#include "engine/physics/internal/PhysicsImpl.h"

namespace engine {

// btDbvtBroadphase::setAabb, with its common case done in place: bounds that still lie inside the
// proxy's leaf of the moving tree need no tree update and find no new pair, so the proxy only
// takes the bounds and joins the current stage. Every other case goes to Bullet's own.
void SetProxyBounds(btDbvtBroadphase& broadphase, btBroadphaseProxy* proxy, const btVector3& aabbMin,
                    const btVector3& aabbMax, btDispatcher* dispatcher);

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

  // Bodies of the batch that no contact touches skip the solver's set-up and write-back: they get
  // the write-back's own result (their velocities plus the zero change) directly.
  btScalar solveGroup(btCollisionObject** bodies, int numBodies, btPersistentManifold** manifolds, int numManifolds,
                      btTypedConstraint** constraints, int numConstraints, const btContactSolverInfo& info,
                      btIDebugDraw* debugDrawer, btDispatcher* dispatcher) override;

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
  std::vector<btCollisionObject*> touched_;              // the batch's bodies that some contact touches
  std::vector<int> root_;                                // per solver body: union-find parent
  std::vector<int> contactIsland_;                       // per contact row: island index, -1 when it moves no body
  std::vector<int> frictionIsland_;                      // per friction row
  std::vector<uint8_t> settled_, splitSettled_, moved_;  // per island
  int Find(int body);
  int IslandOf(const btSolverConstraint& row);
};

// The closed-form sphere-box test with one contact point: a sphere touches a box at a single
// point, but Bullet's manifold keeps the points of earlier steps while they stay near. A ball that
// turns (rolling on the cloth, or resting after it has turned) keeps such a stale point beside the
// fresh one, and the two nearly coincident rows cost the solver passes, often all of them. The
// deepest point (the fresh one: any other point of the sphere's surface lies higher) stays, taking
// over the others' warm-start impulses.
class SinglePointSphereBox : public btSphereBoxCollisionAlgorithm {
 public:
  using btSphereBoxCollisionAlgorithm::btSphereBoxCollisionAlgorithm;
  void processCollision(const btCollisionObjectWrapper* body0, const btCollisionObjectWrapper* body1,
                        const btDispatcherInfo& info, btManifoldResult* result) override;

  struct CreateFunc : btCollisionAlgorithmCreateFunc {
    btCollisionAlgorithm* CreateCollisionAlgorithm(btCollisionAlgorithmConstructionInfo& ci,
                                                   const btCollisionObjectWrapper* body0,
                                                   const btCollisionObjectWrapper* body1) override {
      void* mem = ci.m_dispatcher1->allocateCollisionAlgorithm(sizeof(SinglePointSphereBox));
      return new (mem) SinglePointSphereBox(nullptr, ci, body0, body1, m_swapped);
    }
  };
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

// Bullet's islands (moving objects joined by broadphase pairs) from a union-find over the moving
// objects only, without its sorts of every object: the same island ids, wake-ups, island order,
// manifold order and solver batches, so the solver sees exactly what Bullet's manager gives it.
// For worlds without joints or predictive contacts (Applies); others take Bullet's own path.
class IslandSolver {
 public:
  IslandSolver();
  static bool Applies(btDiscreteDynamicsWorld& world, int predictiveManifolds);
  // In place of btDiscreteDynamicsWorld::calculateSimulationIslands.
  void Build(btDiscreteDynamicsWorld& world);
  // In place of the island processing of btDiscreteDynamicsWorld::solveConstraints, after Build.
  void Solve(btDiscreteDynamicsWorld& world, btContactSolverInfo& info);

 private:
  int Find(int i);
  void Flush(btDiscreteDynamicsWorld& world, btContactSolverInfo& info);

  std::vector<btCollisionObject*> members_;  // moving objects, in the world's object order
  std::vector<int> root_;                    // per member: union-find parent
  std::vector<int> next_;                    // per member: next member of its island
  std::vector<uint8_t> awake_;               // per island root
  btAlignedObjectArray<btPersistentManifold*> islandManifolds_;
  btAlignedObjectArray<btCollisionObject*> batchBodies_;
  btAlignedObjectArray<btPersistentManifold*> batchManifolds_;
};

// Materials before the solver, our CCD in place of Bullet's integration, and no Bullet sleeping.
class DynamicsWorld : public btDiscreteDynamicsWorld {
 public:
  DynamicsWorld(btDispatcher* d, btBroadphaseInterface* b, btConstraintSolver* s, btCollisionConfiguration* c,
                PhysicsWorld::Impl& impl);
  void solveConstraints(btContactSolverInfo& info) override;
  btAlignedObjectArray<btRigidBody*>& nonStaticBodies() { return m_nonStaticRigidBodies; }

 protected:
  void integrateTransforms(btScalar dt) override;
  // Bullet's bounds update of the active objects, through SetProxyBounds.
  void updateAabbs() override;
  // Bullet's, over the moving bodies only (every kinematic body is one: none is flagged static).
  void saveKinematicState(btScalar dt) override;
  void updateActivationState(btScalar) override {}
  // No Bullet damping, motion states or Bullet CCD here: the predicted poses would go unused.
  void predictUnconstraintMotion(btScalar) override {}
  void createPredictiveContacts(btScalar) override {}
  void calculateSimulationIslands() override;
  // Only bodies with a motion state have one to update (ours have none: PostStep writes poses).
  void synchronizeMotionStates() override;

 private:
  PhysicsWorld::Impl& impl_;
  bool ownIslands_ = false;
  IslandSolver islands_;
};

}  // namespace engine
