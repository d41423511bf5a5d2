// A ball rolling to rest on a box keeps one contact point with it: Bullet's own sphere-box test
// leaves points of earlier steps beside the fresh one once the ball has turned.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "engine/physics/internal/BulletParts.h"
#include "tests/physics/RawBulletWorld.h"

namespace physics_test {
namespace {

// One ball on one box, with the sphere-box algorithm chosen by the constructor's flag. The
// dispatcher and the world keep plain pointers to the members here, so the members must stay alive
// while the world uses them.
struct RollingBall : RawBulletParts {
  engine::DepenetrationSolver solver;
  std::unique_ptr<btDiscreteDynamicsWorld> world;
  std::unique_ptr<btCollisionAlgorithmCreateFunc> sphereBox, boxSphere;
  btBoxShape clothShape{btVector3(3, 2, 0.05f)};
  btSphereShape ballShape{0.2f};
  btCollisionObject cloth;
  std::unique_ptr<btRigidBody> ball;

  explicit RollingBall(bool singlePoint) {
    if (singlePoint) {
      sphereBox = std::make_unique<engine::SinglePointSphereBox::CreateFunc>();
      boxSphere = std::make_unique<engine::SinglePointSphereBox::CreateFunc>();
    } else {
      sphereBox = std::make_unique<btSphereBoxCollisionAlgorithm::CreateFunc>();
      boxSphere = std::make_unique<btSphereBoxCollisionAlgorithm::CreateFunc>();
    }
    // The algorithm works with the sphere first; this flag tells it that the pair arrives as box,
    // then sphere. Both orders are registered because either can turn up.
    boxSphere->m_swapped = true;
    // This comes before any object is added, as a pair keeps the algorithm it was first given.
    dispatcher.registerCollisionCreateFunc(SPHERE_SHAPE_PROXYTYPE, BOX_SHAPE_PROXYTYPE, sphereBox.get());
    dispatcher.registerCollisionCreateFunc(BOX_SHAPE_PROXYTYPE, SPHERE_SHAPE_PROXYTYPE, boxSphere.get());
    world = std::make_unique<btDiscreteDynamicsWorld>(&dispatcher, &broadphase, &solver, &config);
    UseGameSolverSettings(*world);
    cloth.setCollisionShape(&clothShape);
    cloth.setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(0, 0, 0.25f)));
    cloth.setFriction(0.5f);
    cloth.setRollingFriction(0.02f);
    world->addCollisionObject(&cloth);
    btVector3 inertia;
    ballShape.calculateLocalInertia(0.08f, inertia);
    btRigidBody::btRigidBodyConstructionInfo ci(0.08f, nullptr, &ballShape, inertia);
    ci.m_friction = 0.5f;
    ci.m_rollingFriction = 0.02f;
    // The cloth's top is at 0.25 - 0.05 = 0.2 and the radius is 0.2, so the ball starts 0.001 deep
    // and is in contact from the outset.
    ci.m_startWorldTransform = btTransform(btQuaternion::getIdentity(), btVector3(-2, 0, 0.001f));
    ball = std::make_unique<btRigidBody>(ci);
    // A sleeping ball would no longer be solved, and the impulse read at the last step would mean
    // nothing.
    ball->setActivationState(DISABLE_DEACTIVATION);
    ball->setLinearVelocity(btVector3(1.5f, 0.4f, 0));
    world->addRigidBody(ball.get());
  }
  // Ball, cloth and shapes are declared after the world and so destroyed before it; they have to
  // leave it first, or it would be left with dangling pointers.
  ~RollingBall() {
    world->removeRigidBody(ball.get());
    world->removeCollisionObject(&cloth);
  }

  int Points() {
    int points = 0;
    for (int i = 0; i < dispatcher.getNumManifolds(); ++i)
      points += dispatcher.getManifoldByIndexInternal(i)->getNumContacts();
    return points;
  }
};

TEST(SphereBoxContact, ABallRollingToRestTouchesTheClothAtOnePoint) {
  for (bool singlePoint : {false, true}) {
    SCOPED_TRACE(singlePoint ? "one point" : "Bullet's points");
    RollingBall t(singlePoint);
    const float dt = 1.0f / 120;
    int most = 0, touching = 0;
    btScalar support = 0;
    for (int step = 0; step < 600; ++step) {
      // Zero substeps makes Bullet advance by exactly dt in one step, without interpolation.
      t.world->stepSimulation(dt, 0, dt);
      int points = t.Points();
      most = std::max(most, points);
      if (points > 0) ++touching;
      if (step == 599) {
        btPersistentManifold* m = t.dispatcher.getManifoldByIndexInternal(0);
        // Several points share the load, so their impulses are summed. At rest they balance one
        // step of gravity: 0.08 * 9.81 / 120, about 0.0065.
        for (int i = 0; i < m->getNumContacts(); ++i) support += m->getContactPoint(i).m_appliedImpulse;
      }
    }
    // The ball rolled, sits on the cloth and is held there by its weight's impulse.
    EXPECT_GT(t.ball->getWorldTransform().getOrigin().x(), -1.5f);
    EXPECT_NEAR(t.ball->getWorldTransform().getOrigin().z(), 0, 0.01f);
    EXPECT_GT(touching, 590);
    EXPECT_NEAR(support, 0.08f * 9.81f * dt, 1e-4f);
    // The run with Bullet's own algorithm must show more than one point, which proves that this
    // roll does provoke the stale points.
    if (singlePoint)
      EXPECT_EQ(most, 1);
    else
      EXPECT_GT(most, 1);  // the stale points this algorithm removes
  }
}

}  // namespace
}  // namespace physics_test
