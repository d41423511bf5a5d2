// Collision and trigger callbacks: data, both parties, order, and the switches that restart pairs.
#include <iterator>
#include <vector>

#include "PhysicsFixtures.h"
#include "engine/physics/MeshCollider.h"

namespace physics_test {
namespace {

// Ball a runs head-on into an equal resting ball at bounciness 1 and without gravity, so the
// expected numbers follow from a plain elastic hit. Both logs describe the same contact with
// mirrored signs, each from its receiver's side.
TEST_F(PhysicsTest, CollisionReachesBothPartiesWithImpulseAndRelativeVelocity) {
  GameObject* a = Ball("a", {0, 0, 0});
  GameObject* b = Ball("b", {1, 0, 0});
  auto* logA = a->AddComponent<ContactLog>();
  auto* logB = b->AddComponent<ContactLog>();
  Body(a)->SetVelocity({4, 0, 0});
  // The centres start 1 apart and touch at 0.4, so a covers 0.6 units at 0.04 a step and hits
  // around step 15. The steps left over let b move away, which the exit checks at the end need.
  Step(30);
  ASSERT_EQ(logA->collisionEnter, 1);
  ASSERT_EQ(logB->collisionEnter, 1);
  const Collision& ca = logA->lastEnter;
  EXPECT_EQ(ca.collider, b->GetComponent<SphereCollider>());
  EXPECT_EQ(ca.gameObject, b);
  EXPECT_EQ(ca.rigidbody, Body(b));
  // Relative velocity is the other party's velocity minus the receiver's, taken before the hit: 0
  // - 4 = -4 for a, and 4 - 0 = 4 for b.
  EXPECT_NEAR(ca.relativeVelocity.x, -4, 1e-4f);
  EXPECT_NEAR(ca.impulse.x, -0.08f * 4, 1e-3f);  // a stops, b takes the speed
  ASSERT_GE(ca.contactCount, 1);
  // The normal points from the other party towards the receiver, so a, coming from the left, sees
  // -x.
  EXPECT_NEAR(ca.GetContact(0).normal.x, -1, 1e-4f);
  EXPECT_EQ(ca.GetContact(0).thisCollider, a->GetComponent<SphereCollider>());
  const Collision& cb = logB->lastEnter;
  EXPECT_EQ(cb.collider, a->GetComponent<SphereCollider>());
  EXPECT_NEAR(cb.relativeVelocity.x, 4, 1e-4f);
  EXPECT_NEAR(cb.impulse.x, 0.08f * 4, 1e-3f);
  EXPECT_NEAR(cb.GetContact(0).normal.x, 1, 1e-4f);
  EXPECT_EQ(logA->collisionExit, 1);
  EXPECT_EQ(logB->collisionExit, 1);
}

// The body sits on the parent and the collider on the child, so one contact has to call both
// objects. The child's front starts at 0.7 and the wall's face is at 1.9: 1.2 units at 0.03 a step
// is about 40 of the 60 steps.
TEST_F(PhysicsTest, ChildColliderCallbacksAlsoReachTheRigidbodyObject) {
  GameObject* parent = GameObject::Create("parent");
  auto* rb = parent->AddComponent<Rigidbody>();
  GameObject* child = GameObject::Create("child", &parent->transform());
  child->transform().SetLocalPosition({0.5f, 0, 0});
  child->AddComponent<SphereCollider>()->SetRadius(0.2f);
  auto* parentLog = parent->AddComponent<ContactLog>();
  auto* childLog = child->AddComponent<ContactLog>();
  GameObject* wall = Wall("wall", {2, 0, 0}, {0.2f, 2, 2});
  auto* wallLog = wall->AddComponent<ContactLog>();
  rb->SetVelocity({3, 0, 0});
  Step(60);
  EXPECT_EQ(parentLog->collisionEnter, 1);
  EXPECT_EQ(childLog->collisionEnter, 1);
  EXPECT_EQ(wallLog->collisionEnter, 1);
  // Seen from the wall, rigidbody and gameObject name different objects: the body is the parent's,
  // while gameObject is the child that carries the collider.
  EXPECT_EQ(wallLog->lastEnter.rigidbody, rb);
  EXPECT_EQ(wallLog->lastEnter.gameObject, child);
  EXPECT_LT(rb->velocity().x, 0);  // the offset child bounced the whole body
}

// Switching a collider off drops its pairs without an exit, whether it comes back before the next
// step or some steps later. Enters and exits therefore need not balance for a listener.
TEST_F(MicroTable, SwitchingAColliderOffAndOnGivesAFreshEnter) {
  Build();
  // The cue ball rests on the surface: one enter during set-up, then stays.
  ASSERT_EQ(cueLog->order, "E:tablesurface ");
  auto* col = cue->GetComponent<SphereCollider>();
  col->SetEnabled(false);
  // The collider leaves the simulation inside the SetEnabled call; no step is needed.
  EXPECT_FALSE(col->isSimulated());
  col->SetEnabled(true);
  Step(2);
  EXPECT_EQ(cueLog->order, "E:tablesurface E:tablesurface ");
  EXPECT_EQ(cueLog->collisionExit, 0);

  Physics::SetGravity({0, 0, 0});  // a body without colliders would fall meanwhile
  // This time two steps run while the collider is off. The order string would show an exit as
  // "X:", so the exact comparison below also proves that none arrived.
  col->SetEnabled(false);
  Step(2);
  col->SetEnabled(true);
  Step(2);
  EXPECT_EQ(cueLog->order, "E:tablesurface E:tablesurface E:tablesurface ");
}

TEST_F(MicroTable, TriggerFlagSwitchesAtRunTime) {
  Build();
  object->SetActive(false);
  auto* col = cue->GetComponent<SphereCollider>();
  col->SetIsTrigger(true);
  // Five steps of free fall, with velocity updated before position, give 9.81 × 0.01² ×
  // (1+2+3+4+5), about 0.0147 units, just over the 0.01 tested below.
  Step(5);
  // As a trigger it falls through the surface and reports overlaps instead of contacts.
  EXPECT_GT(cue->transform().position().z, 0.01f);
  EXPECT_EQ(cueLog->triggerEnter, 1);
  EXPECT_EQ(cueLog->lastTriggerOther, surface->GetComponent<BoxCollider>());
  // Added after the overlap began, so this log gets a stay on the next step and no enter.
  auto* surfaceLog = surface->AddComponent<ContactLog>();
  Step(1);
  EXPECT_EQ(surfaceLog->triggerStay, 1);

  // The ball goes back to z 0, where it just touches the surface face at 0.2, and loses its fall
  // speed before it turns solid. Otherwise it would start the contact sunk in and moving.
  Body(cue)->SetPosition({0, 0, 0});
  Body(cue)->SetVelocity({});
  col->SetIsTrigger(false);
  Step(5);
  EXPECT_NEAR(cue->transform().position().z, 0, 0.01f);
  EXPECT_EQ(surfaceLog->collisionEnter, 1);
}

TEST_F(PhysicsTest, IgnoredPairPassesThroughWhileOthersStillCollide) {
  GameObject* ball = Ball("ball", {0, 0, 0});
  GameObject* gate = Wall("gate", {1, 0, 0}, {0.1f, 2, 2});
  Wall("back", {2, 0, 0}, {0.1f, 2, 2});
  auto* log = ball->AddComponent<ContactLog>();
  Physics::IgnoreCollision(*ball->GetComponent<Collider>(), *gate->GetComponent<Collider>());
  // The arguments are swapped on purpose: ignoring a pair holds in both directions.
  EXPECT_TRUE(Physics::GetIgnoreCollision(*gate->GetComponent<Collider>(), *ball->GetComponent<Collider>()));
  Body(ball)->SetVelocity({3, 0, 0});
  // The ball touches the back wall at x 1.75, after about 59 steps, and is on its way back when
  // the 80 steps end.
  Step(80);
  EXPECT_EQ(log->order, "E:back X:back ");
  EXPECT_LT(Body(ball)->velocity().x, 0);

  // After 2.4 units of travel the ball's centre is near 1.1, so it already overlaps the gate,
  // which spans 0.95 to 1.05. Lifting the rule thus gives an enter without a fresh approach.
  Physics::IgnoreCollision(*ball->GetComponent<Collider>(), *gate->GetComponent<Collider>(), false);
  Step(30);
  // rfind with position 0 tests for a prefix, so contacts made later in the 30 steps do not
  // matter.
  EXPECT_EQ(log->order.rfind("E:back X:back E:gate X:gate ", 0), 0u) << log->order;
}

TEST_F(PhysicsTest, LayerChangeTakesEffectAtTheNextStep) {
  GameObject* ball = Ball("ball", {0, 0, 0});
  GameObject* wall = Wall("wall", {0.25f, 0, 0}, {0.1f, 2, 2});  // already overlapping the ball
  auto* log = ball->AddComponent<ContactLog>();
  wall->SetLayer(4);
  ball->SetLayer(3);
  Physics::IgnoreLayerCollision(3, 4);
  Step(1);
  EXPECT_EQ(log->collisionEnter, 0);
  // No rule covers layers 5 and 4, so the pair that was already close starts to collide with
  // neither object moved.
  ball->SetLayer(5);
  Step(1);
  EXPECT_EQ(log->collisionEnter, 1);
  ball->SetLayer(3);
  Step(1);
  EXPECT_EQ(log->collisionExit, 1);
}

// A ball pressed against a wall keeps its broadphase pair through every change below: whether the
// pair collides is decided again at the next step each time, both ways.
TEST_F(PhysicsTest, ATouchingPairFollowsEachChangeOfWhatMayCollideAtTheNextStep) {
  struct Case {
    const char* name;
    // A plain function pointer, so the lambdas cannot capture and get their objects as arguments.
    // Passing true applies the change and false undoes it.
    void (*set)(GameObject* ball, GameObject* wall, bool on);
    bool passesThrough;  // while the change holds, the wall stops the ball no more
  };
  const Case cases[] = {
      {"layers ignored", [](GameObject*, GameObject*, bool on) { Physics::IgnoreLayerCollision(6, 7, on); }, true},
      {"ball kinematic", [](GameObject* ball, GameObject*, bool on) { Body(ball)->SetIsKinematic(on); }, false},
      {"wall a trigger",
       [](GameObject*, GameObject* wall, bool on) { wall->GetComponent<Collider>()->SetIsTrigger(on); }, true},
      {"pair ignored",
       [](GameObject* ball, GameObject* wall, bool on) {
         Physics::IgnoreCollision(*ball->GetComponent<Collider>(), *wall->GetComponent<Collider>(), on);
       },
       true},
  };
  Physics::SetGravity({20, 0, 0});  // presses each ball on its wall
  std::vector<GameObject*> balls, walls;
  std::vector<ContactLog*> logs;
  for (size_t i = 0; i < std::size(cases); ++i) {
    // Rows 3 units apart keep each ball and wall, at most 0.5 units to either side, clear of the
    // other rows.
    const float y = 3.0f * static_cast<float>(i);
    // Bounciness 0 on both parties keeps the ball pressed on its wall instead of springing off.
    balls.push_back(Ball(std::string("ball ") + cases[i].name, {0, y, 0}, 0));
    walls.push_back(Wall(std::string("wall ") + cases[i].name, {0.25f, y, 0}, {0.1f, 1, 1}, 0));
    logs.push_back(balls.back()->AddComponent<ContactLog>());
  }
  // Layers 6 and 7 go to the first pair alone, so ignoring them leaves the other rows untouched.
  // This relies on "layers ignored" staying first in the table.
  balls[0]->SetLayer(6);
  walls[0]->SetLayer(7);
  Step(3);
  std::vector<int> stays;
  for (size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(cases[i].name);
    EXPECT_EQ(logs[i]->collisionEnter, 1);
    EXPECT_GT(logs[i]->collisionStay, 0);
    cases[i].set(balls[i], walls[i], true);
    // Taken with no step since the change, so one more stay in the next three steps would make the
    // count differ.
    stays.push_back(logs[i]->collisionStay);
  }
  Step(3);
  for (size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(cases[i].name);
    EXPECT_EQ(logs[i]->collisionStay, stays[i]);  // no contact while the change holds
    if (cases[i].passesThrough) {
      // Three free steps at 20 units/s² reach 20 × 0.03 = 0.6, above the limit, while a blocked
      // ball stays near 0. The kinematic ball is left out because gravity does not drive it.
      EXPECT_GT(Body(balls[i])->velocity().x, 0.5f);
    }
    EXPECT_EQ(logs[i]->collisionEnter, 1);
    cases[i].set(balls[i], walls[i], false);
  }
  // While let through, a ball sinks about 20 × 0.01² × (1+2+3) = 0.012 units into its wall. It
  // still touches when the change is undone, so one step is enough for a second enter.
  Step(1);
  for (size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(cases[i].name);
    EXPECT_EQ(logs[i]->collisionEnter, 2);
  }
}

TEST_F(PhysicsTest, PairsOfOneStepAreDeliveredInRegistrationOrder) {
  GameObject* first = Wall("first", {0, -0.25f, 0}, {2, 0.1f, 2});
  GameObject* second = Wall("second", {-0.25f, 0, 0}, {0.1f, 2, 2});
  GameObject* ball = Ball("ball", {0.01f, 0.01f, 0});
  auto* log = ball->AddComponent<ContactLog>();
  // The ball starts 0.01 from both walls and the pull is equal on both axes, so it reaches them in
  // the same step and distance cannot decide the order.
  Physics::SetGravity({-1, -1, 0});
  Step(20);
  EXPECT_EQ(log->order.rfind("E:first E:second ", 0), 0u) << log->order;
  (void)first;
  (void)second;
}

TEST_F(PhysicsTest, BallBouncesOffAScaledMeshWall) {
  GameObject* go = GameObject::Create("meshWall");
  go->transform().SetPosition({1, 0, 0});
  go->transform().SetLocalScale({4.25f, 4.25f, 4.25f});
  auto* mesh = go->AddComponent<MeshCollider>();
  const Vector3 v[] = {{0, -0.2f, -0.2f}, {0, -0.2f, 0.2f}, {0, 0.2f, 0.2f}, {0, 0.2f, -0.2f}};
  const int idx[] = {0, 1, 2, 0, 2, 3};
  // This winding makes the square face -x, towards the ball; meshes are one-sided for rays as
  // well.
  mesh->SetMesh(v, idx);
  PhysicMaterial m;
  m.bounciness = 1;
  mesh->SetMaterial(m);
  // The ball's lower edge is at y 0.3 and the unscaled square ends at 0.2, so without the scale
  // the ball would miss.
  GameObject* ball = Ball("ball", {0, 0.5f, 0});  // within the scaled square (half size 0.85)
  auto* log = ball->AddComponent<ContactLog>();
  Body(ball)->SetVelocity({2, 0, 0});
  Step(60);
  EXPECT_EQ(log->collisionEnter, 1);
  EXPECT_NEAR(Body(ball)->velocity().x, -2, 0.05f);
  EXPECT_LT(ball->transform().position().x, 1 - kBallRadius + 0.01f);
  EXPECT_NEAR(mesh->bounds().extents.y, 0.85f, 1e-5f);
}

TEST_F(PhysicsTest, DestroyingAColliderInsideACallbackIsSafe) {
  class Destroyer : public Component {
   public:
    void OnCollisionEnter(const Collision& c) override { Engine::Current().DestroyImmediate(c.gameObject); }
  };
  GameObject* a = Ball("a", {0, 0, 0});
  GameObject* b = Ball("b", {1, 0, 0});
  // Must be added before the log: the components of a get the callback in turn, and the last check
  // needs the destruction to come first.
  a->AddComponent<Destroyer>();
  auto* logA = a->AddComponent<ContactLog>();
  Body(a)->SetVelocity({4, 0, 0});
  Step(30);
  (void)b;
  // Looked up by name, because b may no longer be used once its object is destroyed.
  EXPECT_EQ(Engine::Current().Find("b"), nullptr);
  EXPECT_EQ(logA->collisionEnter, 0);  // the other party was gone before this component's turn
}

}  // namespace
}  // namespace physics_test
