/*
 * Replaces parts of Bullet's step with variants that skip work which cannot change the result, and
 * adds the engine's own contact rules. In a step, updateAabbs refreshes the broadphase, PairFilter
 * and NearCallback decide which pairs collide, calculateSimulationIslands groups the bodies, and
 * solveConstraints solves the groups before the bodies are integrated. IslandSolver collects
 * islands into batches for the world's constraint solver; DepenetrationSolver, when it is that
 * solver, splits a batch's rows into islands again and stops working on those that no longer move.
 * Where a shortcut's conditions do not hold, the code hands over to the Bullet base class.
 */
#include "engine/physics/internal/BulletParts.h"

#include <BulletCollision/CollisionDispatch/btSimulationIslandManager.h>

#include <algorithm>
#include <cmath>
#include <utility>

namespace engine {

using physics_detail::ColliderOf;

// Cheap form of setAabb for small moves: while the new box still fits in the volume of the proxy's
// tree leaf, the tree needs no change, and it is enough to store the box and relist the proxy.
// Requires a handle that belongs to bp, since it is cast to btDbvtProxy.
void SetProxyBounds(btDbvtBroadphase& bp, btBroadphaseProxy* handle, const btVector3& aabbMin, const btVector3& aabbMax,
                    btDispatcher* dispatcher) {
  auto* proxy = static_cast<btDbvtProxy*>(handle);
  // STAGECOUNT marks a proxy that has moved to the tree of resting objects. setAabb has to bring
  // it back to the dynamic tree, even if its box still fits.
  if (proxy->stage == btDbvtBroadphase::STAGECOUNT ||
      !proxy->leaf->volume.Contain(btDbvtVolume::FromMM(aabbMin, aabbMax))) {
    bp.setAabb(proxy, aabbMin, aabbMax, dispatcher);
    return;
  }
  ++bp.m_updates_call;
  // Unlinks the proxy from the list of its old stage. links[0] is the previous entry, and a proxy
  // without one is the list head, so the root pointer has to move instead.
  btDbvtProxy*& from = bp.m_stageRoots[proxy->stage];
  if (proxy->links[0])
    proxy->links[0]->links[1] = proxy->links[1];
  else
    from = proxy->links[1];
  if (proxy->links[1]) proxy->links[1]->links[0] = proxy->links[0];
  proxy->m_aabbMin = aabbMin;
  proxy->m_aabbMax = aabbMax;
  // Joining the current stage's list marks the proxy as recently updated. Left in an old stage, it
  // would age into the resting tree while still moving.
  proxy->stage = bp.m_stageCurrent;
  btDbvtProxy*& to = bp.m_stageRoots[bp.m_stageCurrent];
  proxy->links[0] = nullptr;
  proxy->links[1] = to;
  if (to) to->links[0] = proxy;
  to = proxy;
}

// Starting capacities, not limits: larger scenes still grow the arrays. Friction arrays get twice
// the contact count because a contact can have two friction directions.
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
  root_.reserve(kBodies);
  contactIsland_.reserve(kContacts);
  frictionIsland_.reserve(2 * kContacts);
  settled_.reserve(kBodies);
  splitSettled_.reserve(kBodies);
  moved_.reserve(kBodies);
  touched_.reserve(kBodies);
}

// Takes bodies that no manifold touches out of the group and applies their forces directly, so
// that Bullet builds solver bodies just for the rest. With joints present the whole group goes to
// Bullet, as a jointed body may have rows without having a manifold.
btScalar DepenetrationSolver::solveGroup(btCollisionObject** bodies, int numBodies, btPersistentManifold** manifolds,
                                         int numManifolds, btTypedConstraint** constraints, int numConstraints,
                                         const btContactSolverInfo& info, btIDebugDraw* debugDrawer,
                                         btDispatcher* dispatcher) {
  if (numConstraints != 0)
    return btSequentialImpulseConstraintSolver::solveGroup(bodies, numBodies, manifolds, numManifolds, constraints,
                                                           numConstraints, info, debugDrawer, dispatcher);
  // Companion ids are free until the set-up numbers the solver bodies: -2 marks a touched body.
  constexpr int kTouched = -2;
  // Goes through the manifolds rather than the body list, so it also reaches static and kinematic
  // objects that are not in bodies.
  auto mark = [&](int id) {
    for (int i = 0; i < numManifolds; ++i) {
      const_cast<btCollisionObject*>(manifolds[i]->getBody0())->setCompanionId(id);
      const_cast<btCollisionObject*>(manifolds[i]->getBody1())->setCompanionId(id);
    }
  };
  mark(kTouched);
  touched_.clear();
  for (int i = 0; i < numBodies; ++i) {
    btCollisionObject* o = bodies[i];
    btRigidBody* rb = btRigidBody::upcast(o);
    constexpr int kGyroscopic = BT_ENABLE_GYROSCOPIC_FORCE_EXPLICIT | BT_ENABLE_GYROSCOPIC_FORCE_IMPLICIT_WORLD |
                                BT_ENABLE_GYROSCOPIC_FORCE_IMPLICIT_BODY;
    // Bodies that stay with Bullet: touched ones, objects that are not rigid bodies, bodies with
    // zero inverse mass that are not kinematic, and gyroscopic ones, whose extra torque the direct
    // path below does not compute.
    if (o->getCompanionId() == kTouched || !rb || !(rb->getInvMass() != 0 || rb->isKinematicObject()) ||
        (rb->getFlags() & kGyroscopic)) {
      touched_.push_back(o);
      continue;
    }
    // btSequentialImpulseConstraintSolver's initSolverBody and writeBackBodies for a body without rows.
    const btScalar dt = info.m_timeStep;
    btVector3 linear = rb->getLinearVelocity();
    btVector3 angular = rb->getAngularVelocity();
    // Force 10 with inverse mass 0.5 and a step of 0.02 adds 0.1 to the velocity.
    const btVector3 forceImpulse = rb->getTotalForce() * rb->getInvMass() * dt;
    const btVector3 torqueImpulse = rb->getTotalTorque() * rb->getInvInertiaTensorWorld() * dt;
    // Stands for the zero velocity change Bullet adds to a body without rows. It is not a no-op:
    // adding +0 turns a component of -0 into +0.
    linear += btVector3(0, 0, 0);
    angular += btVector3(0, 0, 0);
    rb->setLinearVelocity(linear + forceImpulse);
    rb->setAngularVelocity(angular + torqueImpulse);
    if (info.m_splitImpulse) {
      // The pose does not change, but setWorldTransform also advances the object's update
      // revision, as Bullet's write-back does.
      const btTransform pose = rb->getWorldTransform();
      rb->setWorldTransform(pose);
    }
    rb->setCompanionId(-1);
  }
  // Back to -1, meaning no solver body yet, before Bullet's set-up reads the ids as indices into
  // its body pool.
  mark(-1);
  const int kept = static_cast<int>(touched_.size());
  // Runs even with no bodies kept. The base method calls back into the overrides below: set-up,
  // split-impulse passes, velocity iterations, then finish.
  return btSequentialImpulseConstraintSolver::solveGroup(kept == numBodies ? bodies : touched_.data(), kept, manifolds,
                                                         numManifolds, constraints, numConstraints, info, debugDrawer,
                                                         dispatcher);
}

// Union-find lookup with path halving: slots passed on the way are pointed at their grandparent,
// which shortens later lookups. Works only until the set-up reuses root_ for island numbers.
int DepenetrationSolver::Find(int body) {
  while (root_[body] != body) body = root_[body] = root_[root_[body]];
  return body;
}

// The island of a row: its bodies' set, through a body Bullet lets the row move.
int DepenetrationSolver::IslandOf(const btSolverConstraint& row) {
  const bool a = m_tmpSolverBodyPool[row.m_solverBodyIdA].m_originalBody != nullptr;
  const bool b = m_tmpSolverBodyPool[row.m_solverBodyIdB].m_originalBody != nullptr;
  // No movable body on either side. The passes treat -1 as an island that never settles, so such a
  // row is solved in every iteration.
  if (!a && !b) return -1;
  return Find(a ? row.m_solverBodyIdA : row.m_solverBodyIdB);
}

// Lets Bullet build the rows, then decides whether the reduced passes may be used and, if so,
// assigns each contact and friction row to an island. Islands are sets of solver bodies connected
// by rows.
btScalar DepenetrationSolver::solveGroupCacheFriendlySetup(btCollisionObject** bodies, int numBodies,
                                                           btPersistentManifold** manifolds, int numManifolds,
                                                           btTypedConstraint** constraints, int numConstraints,
                                                           const btContactSolverInfo& info, btIDebugDraw* debugDrawer) {
  btScalar r = btSequentialImpulseConstraintSolver::solveGroupCacheFriendlySetup(
      bodies, numBodies, manifolds, numManifolds, constraints, numConstraints, info, debugDrawer);
  // The passes below handle contact and friction rows alone, contacts first. Joints, rolling
  // friction, shuffled or interleaved order, or a constraint asking for more iterations than the
  // group's own count all need Bullet's passes.
  plainContacts_ =
      numConstraints == 0 && m_tmpSolverNonContactConstraintPool.size() == 0 &&
      m_tmpSolverContactRollingFrictionConstraintPool.size() == 0 &&
      !(info.m_solverMode & (SOLVER_RANDMIZE_ORDER | SOLVER_INTERLEAVE_CONTACT_AND_FRICTION_CONSTRAINTS)) &&
      m_maxOverrideNumSolverIterations <= info.m_numIterations;
  if (!plainContacts_) return r;
  // Nothing to solve, but the passes still run, so the arrays must not keep the previous group's
  // islands.
  if (m_tmpSolverContactConstraintPool.size() == 0) {
    contactIsland_.clear();
    frictionIsland_.clear();
    settled_.clear();
    splitSettled_.clear();
    moved_.clear();
    return r;
  }
  const int nBodies = m_tmpSolverBodyPool.size();
  root_.resize(size_t(nBodies));
  for (int i = 0; i < nBodies; ++i) root_[size_t(i)] = i;
  // A fixed side does not join islands: two boxes resting on the same floor stay separate, and one
  // can settle while the other still moves.
  auto link = [&](const btSolverConstraint& row) {
    if (!m_tmpSolverBodyPool[row.m_solverBodyIdA].m_originalBody ||
        !m_tmpSolverBodyPool[row.m_solverBodyIdB].m_originalBody)
      return;
    int a = Find(row.m_solverBodyIdA), b = Find(row.m_solverBodyIdB);
    // The lower index becomes the root, so a set's root is its lowest body.
    if (a != b) root_[size_t(std::max(a, b))] = std::min(a, b);
  };
  const int nContacts = m_tmpSolverContactConstraintPool.size();
  const int nFriction = m_tmpSolverContactFrictionConstraintPool.size();
  for (int i = 0; i < nContacts; ++i) link(m_tmpSolverContactConstraintPool[i]);
  for (int i = 0; i < nFriction; ++i) link(m_tmpSolverContactFrictionConstraintPool[i]);
  // Island indices 0..k-1, numbered by their lowest body.
  int islands = 0;
  std::vector<int>& index = root_;  // a root's slot is reused for its island once all finds are done
  contactIsland_.resize(size_t(nContacts));
  frictionIsland_.resize(size_t(nFriction));
  for (int i = 0; i < nContacts; ++i) contactIsland_[size_t(i)] = IslandOf(m_tmpSolverContactConstraintPool[i]);
  for (int i = 0; i < nFriction; ++i)
    frictionIsland_[size_t(i)] = IslandOf(m_tmpSolverContactFrictionConstraintPool[i]);
  // Each root gets a negative number and other slots 0. Roots {0, 1, 1, 3} become {-1, -2, 0, -3},
  // and a row whose root is 1 gets island -(-2) - 1 = 1. Find must not be called after this loop,
  // which is why the rows looked up their roots above.
  for (int i = 0; i < nBodies; ++i) index[size_t(i)] = index[size_t(i)] == i ? -(++islands) : 0;
  auto renumber = [&](int& island) {
    if (island >= 0) island = -index[size_t(island)] - 1;
  };
  for (int& i : contactIsland_) renumber(i);
  for (int& i : frictionIsland_) renumber(i);
  // settled_ serves the velocity iterations and splitSettled_ the split-impulse passes, since an
  // island may come to rest in one and not the other. moved_ is scratch, cleared in each pass.
  settled_.assign(size_t(islands), 0);
  splitSettled_.assign(size_t(islands), 0);
  moved_.assign(size_t(islands), 0);
  return r;
}

// Bullet's split-impulse passes, without the rows of islands that stopped moving.
void DepenetrationSolver::solveGroupCacheFriendlySplitImpulseIterations(
    btCollisionObject** bodies, int numBodies, btPersistentManifold** manifolds, int numManifolds,
    btTypedConstraint** constraints, int numConstraints, const btContactSolverInfo& info, btIDebugDraw* debugDrawer) {
  if (!plainContacts_) {
    btSequentialImpulseConstraintSolver::solveGroupCacheFriendlySplitImpulseIterations(
        bodies, numBodies, manifolds, numManifolds, constraints, numConstraints, info, debugDrawer);
    return;
  }
  if (!info.m_splitImpulse) return;
  const int nContacts = m_tmpSolverContactConstraintPool.size();
  for (int iteration = 0; iteration < info.m_numIterations; ++iteration) {
    btScalar residual = 0;
    std::fill(moved_.begin(), moved_.end(), uint8_t(0));
    for (int j = 0; j < nContacts; ++j) {
      // The order pool maps a solving position to a row, while the island arrays are indexed by
      // row, hence k and not j.
      const int k = m_orderTmpConstraintPool[j];
      const int island = contactIsland_[size_t(k)];
      // If every row of an island returned 0 in a pass, its bodies' push velocities and its
      // impulses are unchanged, so another pass would return 0 again. Leaving the rows out alters
      // neither the result nor the residual.
      if (island >= 0 && splitSettled_[size_t(island)]) continue;
      const btSolverConstraint& row = m_tmpSolverContactConstraintPool[k];
      btScalar d = resolveSplitPenetrationImpulse(m_tmpSolverBodyPool[row.m_solverBodyIdA],
                                                  m_tmpSolverBodyPool[row.m_solverBodyIdB], row);
      residual = btMax(residual, d * d);
      // Compared with exact zero, not a tolerance: even a tiny change can make another row of the
      // island respond in the next pass.
      if (island >= 0 && d != 0) moved_[size_t(island)] = 1;
    }
    // residual is the largest squared change of this pass, taken over all islands, so one that
    // still moves keeps the loop going for the others.
    if (residual <= info.m_leastSquaresResidualThreshold || iteration >= info.m_numIterations - 1) break;
    for (size_t i = 0; i < moved_.size(); ++i)
      if (!moved_[i]) splitSettled_[i] = 1;
  }
}

// Bullet's pass for contacts and friction (contacts first, then friction, in pool order), without
// the rows of islands that stopped moving.
btScalar DepenetrationSolver::solveSingleIteration(int iteration, btCollisionObject** bodies, int numBodies,
                                                   btPersistentManifold** manifolds, int numManifolds,
                                                   btTypedConstraint** constraints, int numConstraints,
                                                   const btContactSolverInfo& info, btIDebugDraw* debugDrawer) {
  if (!plainContacts_)
    return btSequentialImpulseConstraintSolver::solveSingleIteration(
        iteration, bodies, numBodies, manifolds, numManifolds, constraints, numConstraints, info, debugDrawer);
  // Returned to Bullet's iteration loop, which stops early once it falls to the threshold. Settled
  // islands add nothing to it, just as their zero changes would not.
  btScalar residual = 0;
  if (iteration >= info.m_numIterations) return residual;
  std::fill(moved_.begin(), moved_.end(), uint8_t(0));
  const int nContacts = m_tmpSolverContactConstraintPool.size();
  for (int j = 0; j < nContacts; ++j) {
    const int k = m_orderTmpConstraintPool[j];
    const int island = contactIsland_[size_t(k)];
    if (island >= 0 && settled_[size_t(island)]) continue;
    const btSolverConstraint& row = m_tmpSolverContactConstraintPool[k];
    btScalar d = resolveSingleConstraintRowLowerLimit(m_tmpSolverBodyPool[row.m_solverBodyIdA],
                                                      m_tmpSolverBodyPool[row.m_solverBodyIdB], row);
    residual = btMax(residual, d * d);
    if (island >= 0 && d != 0) moved_[size_t(island)] = 1;
  }
  const int nFriction = m_tmpSolverContactFrictionConstraintPool.size();
  for (int j = 0; j < nFriction; ++j) {
    const int k = m_orderFrictionConstraintPool[j];
    const int island = frictionIsland_[size_t(k)];
    if (island >= 0 && settled_[size_t(island)]) continue;
    btSolverConstraint& row = m_tmpSolverContactFrictionConstraintPool[k];
    // Contacts were solved first, so this is the normal impulse as of this iteration. With
    // friction 0.5 and an impulse of 4, the row may apply between -2 and 2.
    btScalar total = m_tmpSolverContactConstraintPool[row.m_frictionIndex].m_appliedImpulse;
    // A contact that carries no load gives no friction; the row keeps its old limits and does not
    // count as movement.
    if (!(total > btScalar(0))) continue;
    row.m_lowerLimit = -(row.m_friction * total);
    row.m_upperLimit = row.m_friction * total;
    btScalar d = resolveSingleConstraintRowGeneric(m_tmpSolverBodyPool[row.m_solverBodyIdA],
                                                   m_tmpSolverBodyPool[row.m_solverBodyIdB], row);
    residual = btMax(residual, d * d);
    if (island >= 0 && d != 0) moved_[size_t(island)] = 1;
  }
  // Flags are set but not cleared, so a settled island stays out for the remaining iterations of
  // the group. set-up starts them again at 0.
  for (size_t i = 0; i < moved_.size(); ++i)
    if (!moved_[i]) settled_[i] = 1;
  return residual;
}

// Limits how fast each body is pushed out of an overlap. This must precede the base call, which
// turns the push and turn velocities into a change of pose.
btScalar DepenetrationSolver::solveGroupCacheFriendlyFinish(btCollisionObject** bodies, int numBodies,
                                                            const btContactSolverInfo& info) {
  if (info.m_splitImpulse) {
    for (int i = 0; i < m_tmpSolverBodyPool.size(); ++i) {
      btSolverBody& sb = m_tmpSolverBodyPool[i];
      if (!sb.m_originalBody) continue;
      // Relies on the user pointer of each body that has a solver body being null or exactly a
      // Rigidbody*; the cast from void* checks nothing.
      auto* rb = static_cast<Rigidbody*>(sb.m_originalBody->getUserPointer());
      if (!rb) continue;
      // A negative setting acts as 0, which stops the push altogether.
      btScalar limit = std::max(0.0f, rb->maxDepenetrationVelocity);
      btScalar len2 = sb.m_pushVelocity.length2();
      if (len2 > limit * limit) {
        // Push speed 6 with a limit of 2 gives k = 1/3. Scaling the turn by the same factor keeps
        // linear and angular correction in proportion. len2 is above zero here, so the division is
        // defined.
        btScalar k = limit / btSqrt(len2);
        sb.m_pushVelocity *= k;
        sb.m_turnVelocity *= k;
      }
    }
  }
  return btSequentialImpulseConstraintSolver::solveGroupCacheFriendlyFinish(bodies, numBodies, info);
}

// Reduces the sphere-box manifold to its deepest point after Bullet has updated it. Points cached
// from earlier steps would otherwise act as additional contacts beside the current one.
void SinglePointSphereBox::processCollision(const btCollisionObjectWrapper* body0,
                                            const btCollisionObjectWrapper* body1, const btDispatcherInfo& info,
                                            btManifoldResult* result) {
  btSphereBoxCollisionAlgorithm::processCollision(body0, body1, info, result);
  btPersistentManifold* m = result->getPersistentManifold();
  if (!m || m->getNumContacts() < 2) return;
  int keep = 0;
  // Distance is negative in an overlap, so the smallest one is the deepest; on a tie the lower
  // index stays.
  for (int i = 1; i < m->getNumContacts(); ++i)
    if (m->getContactPoint(i).getDistance() < m->getContactPoint(keep).getDistance()) keep = i;
  btManifoldPoint& kept = m->getContactPoint(keep);
  for (int i = m->getNumContacts() - 1; i >= 0; --i) {
    if (i == keep) continue;
    const btManifoldPoint& stale = m->getContactPoint(i);
    // The kept point inherits the impulses of the points about to go, say 3 + 2 = 5, so the
    // solver's warm start does not lose the load they carried.
    kept.m_appliedImpulse += stale.m_appliedImpulse;
    kept.m_appliedImpulseLateral1 += stale.m_appliedImpulseLateral1;
    kept.m_appliedImpulseLateral2 += stale.m_appliedImpulseLateral2;
  }
  // After the swap, kept refers to the point that was in slot 0 and must not be used as the
  // survivor any more. Removing from the end then leaves slot 0 untouched.
  if (keep != 0) std::swap(m->getContactPoint(0), kept);
  for (int i = m->getNumContacts() - 1; i > 0; --i) m->removeContactPoint(i);
}

PhysicsDispatcher::PhysicsDispatcher(btCollisionConfiguration* config, PhysicsWorld::Impl& i)
    : btCollisionDispatcher(config), impl(i) {
  // Absolute breaking distance (the contact offset), not one relative to the shape size.
  setDispatcherFlags(0);
  setNearCallback(&PhysicsDispatcher::NearCallback);
  // Room for a busy table's contacts from the start: no growth inside a step.
  m_manifoldsPtr.reserve(1024);
}

// Called for each overlapping pair before the narrow phase. Resolves the collision filter through
// a cached answer and passes colliding pairs on to Bullet's default callback.
void PhysicsDispatcher::NearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher,
                                     const btDispatcherInfo& info) {
  auto& self = static_cast<PhysicsDispatcher&>(dispatcher);
  auto* a = static_cast<const btCollisionObject*>(pair.m_pProxy0->m_clientObject);
  auto* b = static_cast<const btCollisionObject*>(pair.m_pProxy1->m_clientObject);
  // The pair's last answer, kept in the pair itself (Bullet's pair cache leaves that word to its
  // user) with the filter generation it was found in.
  PhysicsWorld::Impl& impl = self.impl;
  // The word holds generation * 2 + answer: generation 5 with yes is 11, and 11 >> 1 gives 5 back.
  // A new pair holds 0, which reads as generation 0 with no, so the generation has to start above
  // 0. Whatever changes a filter result must also change the generation, or old answers stay in
  // force.
  const uintptr_t known = reinterpret_cast<uintptr_t>(pair.m_internalInfo1);
  bool collide;
  if ((known >> 1) == impl.filterGeneration) {
    collide = known & 1u;
  } else {
    collide = impl.ObjectsMayCollide(a, b);
    pair.m_internalInfo1 = reinterpret_cast<void*>((impl.filterGeneration << 1) | uintptr_t(collide));
  }
  if (!collide) {
    // Ignored this step: drop the pair's contacts so nothing stale reaches the solver or the events.
    if (pair.m_algorithm) {
      // The algorithm lives in the dispatcher's memory, so it is destroyed by hand and then
      // returned there. The null pointer makes the default callback create a new one if the pair
      // collides again.
      pair.m_algorithm->~btCollisionAlgorithm();
      dispatcher.freeCollisionAlgorithm(pair.m_algorithm);
      pair.m_algorithm = nullptr;
    }
    return;
  }
  btCollisionDispatcher::defaultNearCallback(pair, dispatcher, info);
}

// Asked when two proxies' boxes begin to overlap. A no keeps the pair out of the pair cache, so
// NearCallback does not get to see it.
bool PairFilter::needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const {
  return impl_.ObjectsMayPair(static_cast<const btCollisionObject*>(p0->m_clientObject),
                              static_cast<const btCollisionObject*>(p1->m_clientObject));
}

DynamicsWorld::DynamicsWorld(btDispatcher* d, btBroadphaseInterface* b, btConstraintSolver* s,
                             btCollisionConfiguration* c, PhysicsWorld::Impl& impl)
    : btDiscreteDynamicsWorld(d, b, s, c), impl_(impl) {}

// Chooses the island code for the whole step and stores the choice, because solveConstraints must
// use the same side: Solve depends on the members and tags that Build leaves behind.
void DynamicsWorld::calculateSimulationIslands() {
  ownIslands_ = IslandSolver::Applies(*this, m_predictiveManifolds.size());
  if (ownIslands_)
    islands_.Build(*this);
  else
    btDiscreteDynamicsWorld::calculateSimulationIslands();
}

void DynamicsWorld::synchronizeMotionStates() {
  if (m_synchronizeAllMotionStates) {
    btDiscreteDynamicsWorld::synchronizeMotionStates();
    return;
  }
  for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
    btRigidBody* body = m_nonStaticRigidBodies[i];
    // Bodies without a motion state are passed over before Bullet computes an interpolated pose
    // that would have no receiver.
    if (body->getMotionState() && body->isActive()) synchronizeSingleMotionState(body);
  }
}

void DynamicsWorld::solveConstraints(btContactSolverInfo& info) {
  // Needed on both paths, before the solver turns contact points into rows.
  impl_.PrepareContacts();
  if (ownIslands_)
    islands_.Solve(*this, info);
  else
    btDiscreteDynamicsWorld::solveConstraints(info);
}

IslandSolver::IslandSolver() {
  constexpr int kBodies = 128, kManifolds = 1024;
  members_.reserve(kBodies);
  root_.reserve(kBodies);
  next_.reserve(kBodies);
  awake_.reserve(kBodies);
  islandManifolds_.reserve(kManifolds);
  batchBodies_.reserve(kBodies);
  batchManifolds_.reserve(kManifolds);
}

// Build and Solve know neither joints nor predictive contacts, both of which can connect islands,
// and they order manifolds by island alone. They also assume split islands that are gathered into
// batches.
bool IslandSolver::Applies(btDiscreteDynamicsWorld& world, int predictiveManifolds) {
  return world.getNumConstraints() == 0 && predictiveManifolds == 0 &&
         world.getSimulationIslandManager()->getSplitIslands() &&
         !world.getDispatchInfo().m_deterministicOverlappingPairs && world.getSolverInfo().m_minimumSolverBatchSize > 1;
}

int IslandSolver::Find(int i) {
  while (root_[size_t(i)] != i) i = root_[size_t(i)] = root_[size_t(root_[size_t(i)])];
  return i;
}

// Gives each movable object the index of its island's root in members_ as its tag; static and
// kinematic objects get -1. Solve uses the tags as indices, so the object list must not change
// between the two calls.
void IslandSolver::Build(btDiscreteDynamicsWorld& world) {
  // Tags, companion ids and hit fractions as Bullet's manager leaves them.
  members_.clear();
  btCollisionObjectArray& objects = world.getCollisionObjectArray();
  for (int i = 0; i < objects.size(); ++i) {
    btCollisionObject* o = objects[i];
    o->setHitFraction(1);
    if (o->isStaticOrKinematicObject()) {
      o->setIslandTag(-1);
      o->setCompanionId(-2);
      continue;
    }
    o->setIslandTag(int(members_.size()));
    o->setCompanionId(-1);
    members_.push_back(o);
  }
  const int n = int(members_.size());
  root_.resize(size_t(n));
  for (int i = 0; i < n; ++i) root_[size_t(i)] = i;
  // Bullet's union: the first object's root goes under the second's, which fixes every island's id.
  btOverlappingPairCache* pairs = world.getPairCache();
  const int numPairs = pairs->getNumOverlappingPairs();
  btBroadphasePair* pair = numPairs ? pairs->getOverlappingPairArrayPtr() : nullptr;
  for (int i = 0; i < numPairs; ++i) {
    auto* a = static_cast<btCollisionObject*>(pair[i].m_pProxy0->m_clientObject);
    auto* b = static_cast<btCollisionObject*>(pair[i].m_pProxy1->m_clientObject);
    // Static, kinematic and response-free objects do not merge islands. The test also protects
    // Find, since a tag of -1 would index outside root_.
    if (!a || !b || !a->mergesSimulationIslands() || !b->mergesSimulationIslands()) continue;
    const int ra = Find(a->getIslandTag()), rb = Find(b->getIslandTag());
    // Overlapping boxes are enough to join islands, contact or not. A pair (0, 1) puts 0 under 1,
    // so both end with tag 1: a root need not be its island's lowest index.
    if (ra != rb) root_[size_t(ra)] = rb;
  }
  // Has to wait until all pairs are joined, because the loop above reads each tag as the object's
  // own index.
  for (int i = 0; i < n; ++i) members_[size_t(i)]->setIslandTag(Find(i));
}

namespace {

// A static or kinematic side has tag -1, so the other side names the island. Two movable sides
// share one tag, as their pair joined them in Build.
int IslandIdOf(const btPersistentManifold* m) {
  const int a = m->getBody0()->getIslandTag();
  return a >= 0 ? a : m->getBody1()->getIslandTag();
}

struct ByIsland {
  bool operator()(const btPersistentManifold* a, const btPersistentManifold* b) const {
    return IslandIdOf(a) < IslandIdOf(b);
  }
};

}  // namespace

// Solves the collected islands as one group and empties the batch, keeping its capacity. Applies
// has ruled joints out, hence no constraints. Empty arrays are passed as null because element 0
// may not be read.
void IslandSolver::Flush(btDiscreteDynamicsWorld& world, btContactSolverInfo& info) {
  world.getConstraintSolver()->solveGroup(batchBodies_.size() ? &batchBodies_[0] : nullptr, batchBodies_.size(),
                                          batchManifolds_.size() ? &batchManifolds_[0] : nullptr,
                                          batchManifolds_.size(), nullptr, 0, info, world.getDebugDrawer(),
                                          world.getDispatcher());
  batchBodies_.resize(0);
  batchManifolds_.resize(0);
}

// Settles which islands sleep, collects the manifolds that need solving, and hands awake islands
// to the solver in batches. Build must have run in the same step.
void IslandSolver::Solve(btDiscreteDynamicsWorld& world, btContactSolverInfo& info) {
  btDispatcher* dispatcher = world.getDispatcher();
  btConstraintSolver* solver = world.getConstraintSolver();
  solver->prepareSolve(world.getNumCollisionObjects(), dispatcher->getNumManifolds());
  const int n = int(members_.size());
  // An island with an awake member wakes the rest; an island without one sleeps whole.
  awake_.assign(size_t(n), 0);
  for (btCollisionObject* o : members_) {
    const int state = o->getActivationState();
    // A body that merely wants to sleep does not count as awake, so an island falls asleep once
    // none of its members is fully active.
    if (state == ACTIVE_TAG || state == DISABLE_DEACTIVATION) awake_[size_t(o->getIslandTag())] = 1;
  }
  for (btCollisionObject* o : members_) {
    if (!awake_[size_t(o->getIslandTag())]) {
      o->setActivationState(ISLAND_SLEEPING);
    } else if (o->getActivationState() == ISLAND_SLEEPING) {
      // Woken by its island, the body starts again as wanting to sleep with its timer at 0, so by
      // itself it does not keep the island awake.
      o->setActivationState(WANTS_DEACTIVATION);
      o->setDeactivationTime(0);
    }
  }
  // Manifolds with a waking side, in the dispatcher's order; kinematic objects wake what they touch.
  islandManifolds_.resize(0);
  const int numManifolds = dispatcher->getNumManifolds();
  for (int i = 0; i < numManifolds; ++i) {
    btPersistentManifold* m = dispatcher->getManifoldByIndexInternal(i);
    auto* a = const_cast<btCollisionObject*>(m->getBody0());
    auto* b = const_cast<btCollisionObject*>(m->getBody1());
    // Bullet marks static bodies as sleeping when they are added, so a sleeping body on a static
    // floor is left out here too.
    if (a->getActivationState() == ISLAND_SLEEPING && b->getActivationState() == ISLAND_SLEEPING) continue;
    if (a->isKinematicObject() && a->getActivationState() != ISLAND_SLEEPING && a->hasContactResponse()) b->activate();
    if (b->isKinematicObject() && b->getActivationState() != ISLAND_SLEEPING && b->hasContactResponse()) a->activate();
    // Drops pairs without contact response and pairs with no movable side. Every listed manifold
    // therefore has an island id of 0 or more; a -1 would sort first and block the cursor below.
    if (dispatcher->needsResponse(a, b)) islandManifolds_.push_back(m);
  }
  // Bullet's own sort (not stable): the order of one island's manifolds is the order its rows solve in.
  islandManifolds_.quickSort(ByIsland());
  // Islands by ascending id, each with its members in object order.
  next_.assign(size_t(n), -1);
  // Going downwards and inserting right behind the root lists the root first and the others
  // ascending: tags {2, 1, 2, 2} give 2, 0, 3 for island 2. -1 ends a list.
  for (int i = n - 1; i >= 0; --i) {
    const int r = members_[size_t(i)]->getIslandTag();
    if (r != i) {
      next_[size_t(i)] = next_[size_t(r)];
      next_[size_t(r)] = i;
    }
  }
  // Manifolds are sorted by island id and r only rises, so one cursor finds every island's range
  // in a single walk.
  int cursor = 0;
  const int listed = islandManifolds_.size();
  for (int r = 0; r < n; ++r) {
    if (members_[size_t(r)]->getIslandTag() != r) continue;
    const int first = cursor;
    while (cursor < listed && IslandIdOf(islandManifolds_[cursor]) == r) ++cursor;
    bool sleeping = true;
    for (int i = r; i >= 0 && sleeping; i = next_[size_t(i)])
      if (members_[size_t(i)]->isActive()) sleeping = false;
    // Checked after the cursor has passed this island's manifolds, so skipping it leaves the next
    // island's range right.
    if (sleeping) continue;
    for (int i = r; i >= 0; i = next_[size_t(i)]) batchBodies_.push_back(members_[size_t(i)]);
    for (int k = first; k < cursor; ++k) batchManifolds_.push_back(islandManifolds_[k]);
    // With a minimum of 128, islands of 60, 50 and 30 manifolds go out together at 140. An island
    // is never divided between batches.
    if (batchManifolds_.size() > info.m_minimumSolverBatchSize) Flush(world, info);
  }
  // Solves what stayed below the batch size, including bodies without contacts, which still need
  // their forces applied.
  Flush(world, info);
  solver->allSolved(info, world.getDebugDrawer());
}

// Bullet's own integration is not called, so IntegrateWithCcd alone has to move the bodies here.
void DynamicsWorld::integrateTransforms(btScalar dt) { impl_.IntegrateWithCcd(dt); }

// Lets Bullet derive each awake kinematic body's velocity from its change of pose over dt, which
// is what contacts with dynamic bodies then feel.
void DynamicsWorld::saveKinematicState(btScalar dt) {
  for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
    btRigidBody* body = m_nonStaticRigidBodies[i];
    if (body->getActivationState() != ISLAND_SLEEPING && body->isKinematicObject()) body->saveKinematicState(dt);
  }
}

// Refreshes the broadphase boxes of active objects; inactive ones keep their last box. Forced
// updates and continuous mode go to Bullet, which includes inactive objects in the first and swept
// bounds in the second.
void DynamicsWorld::updateAabbs() {
  if (m_forceUpdateAllAabbs || getDispatchInfo().m_useContinuous) {
    btDiscreteDynamicsWorld::updateAabbs();
    return;
  }
  // The bounds btCollisionWorld::updateSingleAabb gives each active object.
  const btVector3 margin(gContactBreakingThreshold, gContactBreakingThreshold, gContactBreakingThreshold);
  for (int i = 0; i < m_collisionObjects.size(); ++i) {
    btCollisionObject* o = m_collisionObjects[i];
    if (!o->isActive()) continue;
    btVector3 lo, hi;
    const btCollisionShape* shape = o->getCollisionShape();
    if (shape->getShapeType() == SPHERE_SHAPE_PROXYTYPE) {
      // btSphereShape::getAabb without the virtual calls: the centre plus and minus the radius.
      const btScalar r = static_cast<const btSphereShape*>(shape)->getRadius();
      const btVector3 extent(r, r, r);
      lo = o->getWorldTransform().getOrigin() - extent;
      hi = o->getWorldTransform().getOrigin() + extent;
    } else {
      shape->getAabb(o->getWorldTransform(), lo, hi);
    }
    // Widened so that pairs exist before the shapes touch: radius 0.5 at x = 2 with a threshold of
    // 0.02 spans 1.48 to 2.52.
    lo -= margin;
    hi += margin;
    // The limit is a squared length, so a box may have a diagonal of up to a million units. A NaN
    // fails the comparison and also goes to Bullet.
    if (o->isStaticObject() || (hi - lo).length2() < btScalar(1e12))
      SetProxyBounds(*impl_.broadphase, o->getBroadphaseHandle(), lo, hi, m_dispatcher1);
    else
      updateSingleAabb(o);  // Bullet's own handling of runaway bounds
  }
}

}  // namespace engine
