// Our solver skips the passes of islands that have settled, and bodies no contact touches skip it
// altogether: a table of balls resting on the cloth while others collide, and one dropped onto it,
// ends bit for bit where Bullet's own solver puts it, with Bullet's default body flags and with the
// game's (no gyroscopic term).
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "engine/physics/internal/BulletParts.h"
#include "tests/physics/RawBulletWorld.h"

namespace physics_test {
namespace {

struct RawTable : RawBulletParts {
  std::unique_ptr<btSequentialImpulseConstraintSolver> solver;
  std::unique_ptr<btDiscreteDynamicsWorld> world;
  btBoxShape clothShape{btVector3(3, 2, 0.05f)};
  btBoxShape cushionShape{btVector3(0.1f, 2, 0.3f)};
  btSphereShape ballShape{0.2f};
  btCollisionObject cloth, cushion;
  std::vector<std::unique_ptr<btRigidBody>> balls;

  RawTable(std::unique_ptr<btSequentialImpulseConstraintSolver> s, bool gameFlags) : solver(std::move(s)) {
    world = std::make_unique<btDiscreteDynamicsWorld>(&dispatcher, &broadphase, solver.get(), &config);
    UseGameSolverSettings(*world);
    AddCloth(*world, cloth, clothShape);
    cushion.setCollisionShape(&cushionShape);
    cushion.setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(2.5f, 0, 0)));
    cushion.setRestitution(0.8f);
    world->addCollisionObject(&cushion);
    const btVector3 at[] = {{-2, 0, 0},       {0, 0.8f, 0},  {0.5f, -0.9f, 0},  {1, 0, 0},
                            {1.4f, 0.05f, 0}, {-1, 1.2f, 0}, {-1, -1.2f, -0.6f}};
    for (const btVector3& p : at) {
      balls.push_back(MakeBall(ballShape, p));
      balls.back()->setActivationState(DISABLE_DEACTIVATION);
      if (gameFlags) balls.back()->setFlags(0);
      world->addRigidBody(balls.back().get());
    }
    balls[0]->setLinearVelocity(btVector3(6, 0.1f, 0));
  }
  ~RawTable() {
    for (auto& b : balls) world->removeRigidBody(b.get());
    world->removeCollisionObject(&cushion);
    world->removeCollisionObject(&cloth);
  }

  std::vector<float> State() const {
    std::vector<float> s;
    for (const auto& b : balls) AppendState(s, *b);
    return s;
  }
};

TEST(SolverPasses, SettledIslandsEndWhereBulletsOwnPassesPutThem) {
  for (bool gameFlags : {false, true}) {
    SCOPED_TRACE(gameFlags ? "game's body flags" : "Bullet's body flags");
    RawTable ours(std::make_unique<engine::DepenetrationSolver>(), gameFlags);
    RawTable bullet(std::make_unique<btSequentialImpulseConstraintSolver>(), gameFlags);
    bool dropped = false;  // the dropped ball flew free of every contact for a while
    for (int step = 0; step < 300; ++step) {
      ours.world->stepSimulation(0.0125f, 0, 0.0125f);
      bullet.world->stepSimulation(0.0125f, 0, 0.0125f);
      std::vector<float> a = ours.State(), b = bullet.State();
      ASSERT_EQ(std::memcmp(a.data(), b.data(), a.size() * sizeof(float)), 0) << "step " << step;
      if (step == 10) dropped = ours.balls[6]->getWorldTransform().getOrigin().z() < -0.2f;
    }
    EXPECT_TRUE(dropped);
    // The balls hit each other and the cushion, and rest on the cloth.
    EXPECT_LT(ours.balls[0]->getWorldTransform().getOrigin().x(), 2.2f);
    EXPECT_NE(ours.balls[3]->getLinearVelocity().length2(), 0);
    EXPECT_GT(ours.balls[6]->getWorldTransform().getOrigin().z(), -0.05f);  // landed
  }
}

}  // namespace
}  // namespace physics_test
