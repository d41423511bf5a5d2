// Rays, sphere casts and overlaps: order, masks, triggers, lengths, origins inside, mesh faces.
#include <algorithm>
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "PhysicsFixtures.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/MeshCollider.h"

namespace physics_test {
namespace {

// Three colliders in a row on the x axis: the trigger covers 0.75 to 1.25, near 1.9 to 2.1 and far
// 2.9 to 3.1. No step runs in these tests, so queries have to find objects that were only just
// created.
class QueryScene : public PhysicsTest {
 protected:
  void SetUp() override {
    trigger = SphereTrigger("trigger", {1, 0, 0}, 0.25f);
    near = Wall("near", {2, 0, 0}, {0.2f, 1, 1});
    far = Wall("far", {3, 0, 0}, {0.2f, 1, 1});
    // Separate layers let a mask pick out one wall; the trigger keeps its default layer.
    near->SetLayer(5);
    far->SetLayer(6);
  }
  GameObject* trigger = nullptr;
  GameObject* near = nullptr;
  GameObject* far = nullptr;
};

TEST_F(QueryScene, RaycastAllIsOrderedByDistanceIntoTheCallersBuffer) {
  std::array<RaycastHit, 8> hits;
  int n = Physics::RaycastAll(Ray{{0, 0, 0}, {1, 0, 0}}, hits, 10);
  ASSERT_EQ(n, 3);
  EXPECT_EQ(hits[0].collider->gameObject().name(), "trigger");
  EXPECT_EQ(hits[1].collider->gameObject().name(), "near");
  EXPECT_EQ(hits[2].collider->gameObject().name(), "far");
  EXPECT_NEAR(hits[0].distance, 0.75f, 1e-3f);
  // Distances run to the surface, not the centre: 2 - 0.1 = 1.9 here and 1 - 0.25 = 0.75 for the
  // trigger.
  EXPECT_NEAR(hits[1].distance, 1.9f, 1e-3f);
  EXPECT_NEAR(hits[1].point.x, 1.9f, 1e-3f);
  EXPECT_NEAR(hits[1].normal.x, -1, 1e-4f);
  EXPECT_EQ(hits[1].transform, &near->transform());
  // A short buffer keeps the nearest ones.
  n = Physics::RaycastAll(Ray{{0, 0, 0}, {1, 0, 0}}, std::span(hits.data(), 2), 10);
  // The return value is the number of hits written, so a full buffer does not tell whether there
  // were more.
  ASSERT_EQ(n, 2);
  EXPECT_EQ(hits[1].collider->gameObject().name(), "near");
}

struct MaskCase {
  const char* name;
  int mask;
  // Ignore and Collide decide by themselves; UseGlobal defers to the flag below.
  QueryTriggerInteraction q;
  bool globalHitsTriggers;
  const char* expected;  // nearest hit, "" for none
};

class QueryMasks : public QueryScene, public ::testing::WithParamInterface<MaskCase> {};

// Runs each case as a ray and as a thin sphere cast, since both must filter alike.
TEST_P(QueryMasks, PickTheNearestAllowedCollider) {
  const MaskCase& c = GetParam();
  Physics::SetQueriesHitTriggers(c.globalHitsTriggers);
  RaycastHit hit;
  bool any = Physics::Raycast({0, 0, 0}, {1, 0, 0}, hit, 10, c.mask, c.q);
  // The name is read after a hit alone; on a miss the collider in hit means nothing.
  EXPECT_EQ(any ? hit.collider->gameObject().name() : std::string(), c.expected);
  any = Physics::SphereCast({0, 0, 0}, 0.1f, {1, 0, 0}, hit, 10, c.mask, c.q);
  EXPECT_EQ(any ? hit.collider->gameObject().name() : std::string(), c.expected);
}

// The masks have one bit per layer: 1 << 6 leaves far alone, and no object is on layer 9.
// "globalOff" and "collideOverridesGlobal" share the same flag and differ in the argument, which
// shows that the argument wins.
INSTANTIATE_TEST_SUITE_P(
    Cases, QueryMasks,
    ::testing::Values(MaskCase{"defaultHitsTriggers", kAllLayers, QueryTriggerInteraction::UseGlobal, true, "trigger"},
                      MaskCase{"ignoreTriggers", kAllLayers, QueryTriggerInteraction::Ignore, true, "near"},
                      MaskCase{"globalOff", kAllLayers, QueryTriggerInteraction::UseGlobal, false, "near"},
                      MaskCase{"collideOverridesGlobal", kAllLayers, QueryTriggerInteraction::Collide, false,
                               "trigger"},
                      MaskCase{"layer6Only", 1 << 6, QueryTriggerInteraction::UseGlobal, true, "far"},
                      MaskCase{"noLayer", 1 << 9, QueryTriggerInteraction::UseGlobal, true, ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(QueryScene, LengthOfZeroOrLessHitsNothing) {
  RaycastHit hit;
  // A negative length must not turn into a cast backwards or one without a limit.
  for (float d : {0.0f, -0.1f, -5.0f}) {
    EXPECT_FALSE(Physics::Raycast({1.5f, 0, 0}, {1, 0, 0}, hit, d)) << d;
    EXPECT_FALSE(Physics::SphereCast({1.5f, 0, 0}, 0.1f, {1, 0, 0}, hit, d)) << d;
  }
  EXPECT_TRUE(Physics::Raycast({1.5f, 0, 0}, {1, 0, 0}, hit, 0.5f));
  EXPECT_FALSE(Physics::Raycast({1.5f, 0, 0}, {1, 0, 0}, hit, 0.3f));
}

TEST_F(QueryScene, RaysAndSweepsIgnoreCollidersAroundTheirOrigin) {
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({2, 0, 0}, {1, 0, 0}, hit, 10));  // starts inside "near"
  EXPECT_EQ(hit.collider->gameObject().name(), "far");
  // A sphere overlapping "near" at its start skips it too; one just short of it does not.
  ASSERT_TRUE(Physics::SphereCast({1.85f, 0, 0}, 0.1f, {1, 0, 0}, hit, 10));
  EXPECT_EQ(hit.collider->gameObject().name(), "far");
  // Far's face at 2.9, less the radius and the start, gives 0.95.
  EXPECT_NEAR(hit.distance, 2.9f - 0.1f - 1.85f, 2e-3f);
  // From 1.75 the sphere reaches 1.85, which is 0.05 short of near, so this is a normal hit.
  ASSERT_TRUE(Physics::SphereCast({1.75f, 0, 0}, 0.1f, {1, 0, 0}, hit, 10));
  EXPECT_EQ(hit.collider->gameObject().name(), "near");
  EXPECT_NEAR(hit.distance, 0.05f, 2e-3f);
}

TEST_F(QueryScene, DisabledCollidersLeaveQueriesAtOnce) {
  // No step runs between the switch and the query, so the change has to arrive through the query
  // itself.
  near->GetComponent<Collider>()->SetEnabled(false);
  RaycastHit hit;
  // Triggers are ignored here because the trigger at x 1 would otherwise be the first hit.
  ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {1, 0, 0}, hit, 10, kAllLayers, QueryTriggerInteraction::Ignore));
  EXPECT_EQ(hit.collider->gameObject().name(), "far");
  near->GetComponent<Collider>()->SetEnabled(true);
  ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {1, 0, 0}, hit, 10, kAllLayers, QueryTriggerInteraction::Ignore));
  EXPECT_EQ(hit.collider->gameObject().name(), "near");
}

TEST_F(QueryScene, MovedTransformsAreSeenWithoutAStep) {
  near->transform().SetPosition({2, 5, 0});
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {1, 0, 0}, hit, 10, kAllLayers, QueryTriggerInteraction::Ignore));
  EXPECT_EQ(hit.collider->gameObject().name(), "far");
}

// After a query has seen the world, one change alone (nothing else written in between) is seen by
// the next query: poses, parents, layers, shapes, enable and trigger flags.
TEST_F(QueryScene, EachKindOfChangeIsSeenByTheNextQuery) {
  GameObject* holderA = GameObject::Create("holderA");
  holderA->transform().SetPosition({0, 0, 0});
  // The number of writes to the two holders is part of the test: one more or fewer would upset the
  // equal version sums that the first case is built on.
  holderA->transform().SetPosition({0.5f, 0, 0});  // two writes
  GameObject* holderB = GameObject::Create("holderB");
  holderB->transform().SetPosition({0, 5, 0});  // one write
  GameObject* child = GameObject::Create("child", &holderA->transform());
  child->transform().SetLocalPosition({1, 0, 0});  // at x 1.5, nearer than "near"
  auto* box = child->AddComponent<BoxCollider>();
  box->SetSize({0.2f, 1, 1});
  // Returns the nearest solid's name, or "-" when the ray hits nothing. Calling it also brings the
  // world up to date, so the next change stands alone.
  auto nearest = [&] {
    RaycastHit hit;
    bool any = Physics::Raycast({0, 0, 0}, {1, 0, 0}, hit, 10, kAllLayers, QueryTriggerInteraction::Ignore);
    return any ? hit.collider->gameObject().name() : std::string("-");
  };
  // The cases run as a chain: each starts from the state the one before left and each second one
  // undoes the first, so they cannot be reordered or dropped singly.
  struct Case {
    const char* what;
    // A std::function, unlike a plain pointer, can hold lambdas that capture the holders and the
    // box.
    std::function<void()> change;
    const char* before;
    const char* after;
  } cases[] = {
      // Same sum of versions along the new chain (1 + 3 against 2 + 2): seen through the parent change.
      {"a new parent", [&] { child->transform().SetParent(&holderB->transform(), false); }, "child", "near"},
      {"the old parent again", [&] { child->transform().SetParent(&holderA->transform(), false); }, "near", "child"},
      {"a parent's move",
       [&] {
         // Moves the child to y 3 through its parent alone; the child's own transform is not
         // written.
         holderA->transform().SetPosition({0.5f, 3, 0});
       },
       "child", "near"},
      {"the move back",
       [&] {
         holderA->transform().SetPosition({0.5f, 0, 0});
       },
       "near", "child"},
      {"a shape change",
       [&] {
         box->SetSize({0.2f, 0.01f, 0.01f});
         // A small box moved 2 units up leaves the ray, so near becomes the first hit.
         box->SetCenter({0, 2, 0});
       },
       "child", "near"},
      {"the shape back",
       [&] {
         box->SetSize({0.2f, 1, 1});
         box->SetCenter({});
       },
       "near", "child"},
      {"a trigger flag", [&] { box->SetIsTrigger(true); }, "child", "near"},
      {"a solid again", [&] { box->SetIsTrigger(false); }, "near", "child"},
      {"a disable", [&] { box->SetEnabled(false); }, "child", "near"},
      {"an enable", [&] { box->SetEnabled(true); }, "near", "child"},
  };
  for (const Case& c : cases) {
    // Not just a check: this query absorbs what was written earlier, so that the next one can
    // notice the new change only by itself.
    EXPECT_EQ(nearest(), c.before) << c.what;
    c.change();
    EXPECT_EQ(nearest(), c.after) << c.what;
  }
  // Layers are seen the same way, through the mask.
  RaycastHit hit;
  child->SetLayer(9);
  ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {1, 0, 0}, hit, 10, 1 << 9, QueryTriggerInteraction::Ignore));
  EXPECT_EQ(hit.collider->gameObject().name(), "child");
  // The child is still on the ray, so the miss comes from the mask alone.
  child->SetLayer(0);
  EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {1, 0, 0}, hit, 10, 1 << 9, QueryTriggerInteraction::Ignore));
}

// A body moving by itself (no transform written between steps) carries along every collider that
// rides on it: a trigger on its own object or on a child, a solid on a child.
TEST_F(PhysicsTest, CollidersRidingOnAMovingBodyAreFoundWhereItGoes) {
  struct Case {
    const char* name;
    // Adds the collider under test to the ball and returns it; plain pointers suffice, as nothing
    // is captured.
    Collider* (*ride)(GameObject* ball);
  };
  const Case cases[] = {
      {"trigger on the body's object",
       [](GameObject* ball) -> Collider* {
         // A second sphere on the same object, next to the ball's own solid one.
         auto* c = ball->AddComponent<SphereCollider>();
         c->SetIsTrigger(true);
         return c;
       }},
      {"trigger on a child",
       [](GameObject* ball) -> Collider* {
         GameObject* child = GameObject::Create("rider", &ball->transform());
         auto* c = child->AddComponent<SphereCollider>();
         c->SetIsTrigger(true);
         return c;
       }},
      {"solid on a child",
       [](GameObject* ball) -> Collider* {
         GameObject* child = GameObject::Create("rider", &ball->transform());
         // A local 0.5 under the ball's scale of 0.4 is 0.2 in the world, so this rider sits off
         // the body's centre.
         child->transform().SetLocalPosition({0, 0, 0.5f});
         return child->AddComponent<SphereCollider>();
       }},
  };
  std::vector<GameObject*> balls;
  std::vector<Collider*> riders;
  for (size_t i = 0; i < std::size(cases); ++i) {
    balls.push_back(Ball(std::string("ball ") + cases[i].name, {0, 3.0f * static_cast<float>(i), 0}));
    riders.push_back(cases[i].ride(balls.back()));
    // The last write from the test; from here the body alone moves its riders.
    Body(balls.back())->SetVelocity({2, 0, 0});
  }
  Step(25);  // 0.5 units along x
  for (size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(cases[i].name);
    const Vector3 at = riders[i]->transform().position();
    EXPECT_NEAR(at.x, 0.5f, 1e-3f);
    Collider* found[4];
    // The ball's own collider can cover the same point, so the rider is searched for among the
    // results instead of expected first.
    const int n = Physics::OverlapSphere(at, 0.01f, found, kAllLayers, QueryTriggerInteraction::Collide);
    // Entries past n are never written, so the search must stop at n.
    EXPECT_NE(std::find(found, found + n, riders[i]), found + n);
    // The ball now covers x 0.3 to 0.7, so a rider found at x 0 would be one left behind at its
    // old place.
    const Vector3 start{0, at.y, at.z};
    const int left = Physics::OverlapSphere(start, 0.01f, found, kAllLayers, QueryTriggerInteraction::Collide);
    EXPECT_EQ(std::find(found, found + left, riders[i]), found + left);
  }
}

// Distances are measured from the query's centre to each collider's surface, and the order does
// not follow creation: the trigger was made first but comes second.
TEST_F(QueryScene, OverlapSphereListsNearestFirst) {
  std::array<Collider*, 4> found{};
  int n = Physics::OverlapSphere({1.6f, 0, 0}, 1.5f, found);
  ASSERT_EQ(n, 3);
  EXPECT_EQ(found[0]->gameObject().name(), "near");     // 0.3 away
  EXPECT_EQ(found[1]->gameObject().name(), "trigger");  // 0.35 away
  EXPECT_EQ(found[2]->gameObject().name(), "far");      // 1.3 away
  n = Physics::OverlapSphere({1.6f, 0, 0}, 1.5f, found, kAllLayers, QueryTriggerInteraction::Ignore);
  EXPECT_EQ(n, 2);
  // With room for one, the nearest is kept and the count is what was written, not the three in
  // reach.
  n = Physics::OverlapSphere({1.6f, 0, 0}, 1.5f, std::span(found.data(), 1));
  ASSERT_EQ(n, 1);
  EXPECT_EQ(found[0]->gameObject().name(), "near");
}

TEST_F(PhysicsTest, RaysIgnoreTheBackFacesOfMeshes) {
  GameObject* go = GameObject::Create("mesh");
  go->transform().SetPosition({1, 0, 0});
  auto* mesh = go->AddComponent<MeshCollider>();
  // A square in the x = 0 plane facing -x.
  const Vector3 v[] = {{0, -1, -1}, {0, -1, 1}, {0, 1, 1}, {0, 1, -1}};
  const int idx[] = {0, 1, 2, 0, 2, 3};
  mesh->SetMesh(v, idx);
  RaycastHit hit;
  // The ray is off centre because the two triangles share the diagonal y = z; at (0.1, 0.2) it
  // hits inside one of them.
  ASSERT_TRUE(Physics::Raycast({0, 0.1f, 0.2f}, {1, 0, 0}, hit, 5));
  EXPECT_NEAR(hit.distance, 1, 1e-4f);
  EXPECT_NEAR(hit.normal.x, -1, 1e-4f);
  // The same line from behind passes through, so a one-sided mesh has to face the side it is meant
  // to block.
  EXPECT_FALSE(Physics::Raycast({2, 0.1f, 0.2f}, {-1, 0, 0}, hit, 5));
}

TEST_F(PhysicsTest, BoundsAndClosestPointFollowScaleAndRotation) {
  GameObject* go = GameObject::Create("box");
  go->transform().SetPosition({1, 2, 0});
  go->transform().SetRotation(Quaternion::Euler(0, 0, 45));
  go->transform().SetLocalScale({2, 2, 2});
  auto* box = go->AddComponent<BoxCollider>();
  box->SetSize({1, 1, 1});
  Bounds b = box->bounds();
  // The scaled box has side 2, and turned by 45° its half diagonal, √2, becomes the half width on
  // x and y. The z axis is not affected and stays at 1.
  EXPECT_NEAR(b.extents.x, std::sqrt(2.0f), 1e-4f);
  EXPECT_NEAR(b.extents.z, 1, 1e-4f);
  EXPECT_NEAR(b.center.y, 2, 1e-5f);
  Vector3 inside{1.1f, 2.1f, 0.2f};
  // A point inside comes back unchanged, exactly and not moved to the surface.
  EXPECT_EQ(box->ClosestPoint(inside), inside);
  Vector3 q = box->ClosestPoint({1, 5, 0});
  // The rotated box has a corner straight above its centre, at 2 + √2, about 3.414.
  EXPECT_NEAR(q.y, 2 + std::sqrt(2.0f), 1e-4f);

  GameObject* cap = GameObject::Create("capsule");
  cap->transform().SetLocalScale({0.5f, 2, 0.5f});
  auto* c = cap->AddComponent<CapsuleCollider>();
  c->SetRadius(0.5f);
  c->SetHeight(2);
  // The y scale stretches the height and the x and z scale shrinks the radius: 2 × 2 / 2 = 2 for
  // the half height and 0.5 × 0.5 = 0.25 for the radius.
  EXPECT_NEAR(c->bounds().extents.y, 2, 1e-5f);
  EXPECT_NEAR(c->bounds().extents.x, 0.25f, 1e-5f);
  EXPECT_NEAR(c->ClosestPoint({3, 0, 0}).x, 0.25f, 1e-5f);
}

}  // namespace
}  // namespace physics_test
