// Our island pass against Bullet's island manager: a crowded table (more resting contacts than one
// solver batch holds), sleeping balls that a moving ball and a moving kinematic paddle wake, and a
// break into the crowd end bit for bit where Bullet's own pass puts them, with Bullet's solver and
// with ours.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "engine/physics/internal/BulletParts.h"
#include "tests/physics/RawBulletWorld.h"

namespace physics_test {
namespace {

// A raw world that takes the island pass the game's world takes.
struct IslandWorld : btDiscreteDynamicsWorld {
  using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;
  void calculateSimulationIslands() override {
    own = engine::IslandSolver::Applies(*this, m_predictiveManifolds.size());
    if (own)
      islands.Build(*this);
    else
      btDiscreteDynamicsWorld::calculateSimulationIslands();
  }
  void solveConstraints(btContactSolverInfo& info) override {
    if (own)
      islands.Solve(*this, info);
    else
      btDiscreteDynamicsWorld::solveConstraints(info);
  }
  engine::IslandSolver islands;
  bool own = false;
};

constexpr int kRows = 12;  // kRows * kRows balls, each resting on the cloth
constexpr float kDt = 0.0125f;

struct CrowdedTable : RawBulletParts {
  std::unique_ptr<btConstraintSolver> solver;
  std::unique_ptr<btDiscreteDynamicsWorld> world;
  btBoxShape clothShape{btVector3(5, 5, 0.05f)};
  btBoxShape paddleShape{btVector3(0.1f, 0.6f, 0.2f)};
  btSphereShape ballShape{0.2f};
  btCollisionObject cloth;
  std::unique_ptr<btRigidBody> paddle;
  std::vector<std::unique_ptr<btRigidBody>> balls;

  CrowdedTable(std::unique_ptr<btConstraintSolver> s, bool ourIslands) : solver(std::move(s)) {
    if (ourIslands)
      world = std::make_unique<IslandWorld>(&dispatcher, &broadphase, solver.get(), &config);
    else
      world = std::make_unique<btDiscreteDynamicsWorld>(&dispatcher, &broadphase, solver.get(), &config);
    UseGameSolverSettings(*world);
    AddCloth(*world, cloth, clothShape);
    for (int i = 0; i < kRows * kRows; ++i) {
      balls.push_back(MakeBall(ballShape, btVector3(-3.3f + 0.6f * (i % kRows), -3.3f + 0.6f * (i / kRows), 0)));
      btRigidBody& b = *balls.back();
      b.setFlags(0);
      // A sleeping row in the break's path, a sleeping ball at the paddle, the rest awake.
      const bool asleep = i / kRows == 0 || i == kRows * kRows - 1;
      b.forceActivationState(asleep ? ISLAND_SLEEPING : DISABLE_DEACTIVATION);
      world->addRigidBody(&b);
    }
    // The break: from beside the sleeping row, along it.
    balls[0]->forceActivationState(DISABLE_DEACTIVATION);
    balls[0]->setLinearVelocity(btVector3(7, 0.05f, 0));
    btRigidBody::btRigidBodyConstructionInfo pci(0, nullptr, &paddleShape);
    pci.m_startWorldTransform = btTransform(btQuaternion::getIdentity(), PaddleAt(0));
    paddle = std::make_unique<btRigidBody>(pci);
    paddle->setCollisionFlags(paddle->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
    paddle->forceActivationState(DISABLE_DEACTIVATION);
    world->addRigidBody(paddle.get());
  }
  ~CrowdedTable() {
    world->removeRigidBody(paddle.get());
    for (auto& b : balls) world->removeRigidBody(b.get());
    world->removeCollisionObject(&cloth);
  }

  // The paddle sweeps in towards the last ball of the last row.
  static btVector3 PaddleAt(int step) { return btVector3(4.2f - 0.01f * step, 3.3f, 0); }

  void Step(int step) {
    paddle->setWorldTransform(btTransform(btQuaternion::getIdentity(), PaddleAt(step + 1)));
    world->stepSimulation(kDt, 0, kDt);
  }

  std::vector<float> State() const {
    std::vector<float> s;
    for (const auto& b : balls) {
      AppendState(s, *b);
      s.push_back(float(b->getActivationState()));
    }
    return s;
  }
};

TEST(IslandSolver, CrowdedTableEndsWhereBulletsIslandManagerPutsIt) {
  for (bool ourSolver : {false, true}) {
    SCOPED_TRACE(ourSolver ? "our solver" : "Bullet's solver");
    auto make = [&]() -> std::unique_ptr<btConstraintSolver> {
      if (ourSolver) return std::make_unique<engine::DepenetrationSolver>();
      return std::make_unique<btSequentialImpulseConstraintSolver>();
    };
    CrowdedTable ours(make(), true);
    CrowdedTable bullet(make(), false);
    int mostManifolds = 0;
    bool sleptWhileOthersMoved = false;  // a sleeping island was left out of a step
    for (int step = 0; step < 160; ++step) {
      ours.Step(step);
      bullet.Step(step);
      ASSERT_TRUE(static_cast<IslandWorld&>(*ours.world).own);
      std::vector<float> a = ours.State(), b = bullet.State();
      ASSERT_EQ(std::memcmp(a.data(), b.data(), a.size() * sizeof(float)), 0) << "step " << step;
      mostManifolds = std::max(mostManifolds, ours.dispatcher.getNumManifolds());
      if (step == 0) sleptWhileOthersMoved = ours.balls[kRows - 1]->getActivationState() == ISLAND_SLEEPING;
    }
    // More contacts than one solver batch takes; the break woke the row it ran along and the paddle
    // woke and pushed the ball it reached.
    EXPECT_GT(mostManifolds, 140);
    EXPECT_NE(ours.balls[1]->getActivationState(), ISLAND_SLEEPING);
    EXPECT_GT(ours.balls[3]->getWorldTransform().getOrigin().x(), -1.5f + 0.01f);
    EXPECT_NE(ours.balls.back()->getActivationState(), ISLAND_SLEEPING);
    EXPECT_LT(ours.balls.back()->getWorldTransform().getOrigin().x(), 3.3f - 0.01f);
    EXPECT_TRUE(sleptWhileOthersMoved);
  }
}

}  // namespace
}  // namespace physics_test
