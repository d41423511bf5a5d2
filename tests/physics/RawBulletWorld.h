#pragma once
// Raw Bullet worlds for the tests that compare against Bullet itself: gravity along +z and the
// solver settings the game's physics world uses.
#include <btBulletDynamicsCommon.h>

#include <memory>
#include <vector>

namespace physics_test {

// What every raw world is built on: Bullet's default collision set-up and a dynamic tree.
struct RawBulletParts {
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher{&config};
  btDbvtBroadphase broadphase;
};

inline void UseGameSolverSettings(btDiscreteDynamicsWorld& world) {
  world.setGravity(btVector3(0, 0, 9.81f));
  btContactSolverInfo& info = world.getSolverInfo();
  info.m_numIterations = 50;
  info.m_splitImpulse = 1;
  info.m_splitImpulsePenetrationThreshold = 1e30f;
  info.m_solverMode = SOLVER_USE_WARMSTARTING | SOLVER_SIMD;
  info.m_leastSquaresResidualThreshold = 1e-9f;
}

// The cloth: a static box whose top face is the plane z = 0.2 (gravity pushes towards +z).
inline void AddCloth(btDiscreteDynamicsWorld& world, btCollisionObject& cloth, btCollisionShape& shape) {
  cloth.setCollisionShape(&shape);
  cloth.setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(0, 0, 0.25f)));
  cloth.setFriction(0.2f);
  world.addCollisionObject(&cloth);
}

// A ball of the game's mass and materials at `at`, not yet in a world.
inline std::unique_ptr<btRigidBody> MakeBall(btSphereShape& shape, const btVector3& at) {
  btVector3 inertia;
  shape.calculateLocalInertia(0.08f, inertia);
  btRigidBody::btRigidBodyConstructionInfo ci(0.08f, nullptr, &shape, inertia);
  ci.m_friction = 0.2f;
  ci.m_restitution = 0.9f;
  ci.m_startWorldTransform = btTransform(btQuaternion::getIdentity(), at);
  return std::make_unique<btRigidBody>(ci);
}

// Position, velocities and orientation of a body, for bit-for-bit comparisons.
inline void AppendState(std::vector<float>& out, const btRigidBody& b) {
  const btTransform& t = b.getWorldTransform();
  for (int i = 0; i < 3; ++i) {
    out.push_back(t.getOrigin()[i]);
    out.push_back(b.getLinearVelocity()[i]);
    out.push_back(b.getAngularVelocity()[i]);
    for (int j = 0; j < 3; ++j) out.push_back(t.getBasis()[i][j]);
  }
}

}  // namespace physics_test
