#pragma once
// Raw Bullet worlds for the tests that compare against Bullet itself: gravity along +z and the
// solver settings the game's physics world uses.
#include <btBulletDynamicsCommon.h>

namespace physics_test {

inline void UseGameSolverSettings(btDiscreteDynamicsWorld& world) {
  world.setGravity(btVector3(0, 0, 9.81f));
  btContactSolverInfo& info = world.getSolverInfo();
  info.m_numIterations = 50;
  info.m_splitImpulse = 1;
  info.m_splitImpulsePenetrationThreshold = 1e30f;
  info.m_solverMode = SOLVER_USE_WARMSTARTING | SOLVER_SIMD;
  info.m_leastSquaresResidualThreshold = 1e-9f;
}

}  // namespace physics_test
