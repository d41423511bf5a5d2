// Auto-aim: the ordering of two candidate shots, and the ranked candidates of a fixed layout on
// the classic table with real sphere casts.
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "src/levelgame/flow/Kelvra_StaticData.h"
#include "src/levelgame/flow/LevelLibrary.h"
#include "src/levelgame/table/AutoAim.h"
#include "src/levelgame/table/Kelvra_Pots.h"
#include "src/levelgame/table/Kelvra_TableHandler.h"
#include "src/levelgame/table/TableBuilder.h"
#include "support/TestHost.h"

namespace {

using engine::GameObject;
using engine::Vector3;

// Checks how auto-aim orders two candidate shots, and which candidates its search finds on a real
// table with colliders. Shot fills just the two fields that the comparison cases vary. For the
// search, AimLayout builds the library's first table, turns its pots into pockets and places balls
// through Cue and Target, and each test runs a frame before it calls Search. The search leaves two
// lists, clean shots and shots that touch another ball, and returns an aim point or the caller's
// default. PocketOf and BallOf turn a candidate back into indices that the tests can compare.
AutoAimData Shot(float angle, float distance) {
  AutoAimData s;
  s.RotateData = angle;
  s.Distance = distance;
  return s;
}

// The cases pin the rules from both sides. A distance of 0.8 counts as by the pocket, so 60
// degrees beats 10 degrees at 2. A distance of 1 does not: 45 degrees at 1 loses to 30 degrees at
// 4, because that band goes by angle. Likewise 24 degrees at 7.9 beats 30 degrees at 7, since the
// band is settled before the distance.
TEST(CompareShots, Table) {
  struct Case {
    const char* why;
    AutoAimData a, b;
    int sign;  // of CompareShots(a, b): -1 a is better, 1 b is, 0 even
  } cases[] = {
      {"a ball by the pocket beats a straight shot from afar", Shot(60, 0.8f), Shot(10, 2), -1},
      {"two balls by their pockets go by band", Shot(5, 0.5f), Shot(30, 0.6f), -1},
      {"band 1 beats band 3", Shot(20, 3), Shot(5, 6), -1},
      {"band 1 orders by angle", Shot(12, 3.9f), Shot(8, 1), 1},
      {"band 2 beats band 3", Shot(40, 4.5f), Shot(10, 7), -1},
      {"band 2 orders by angle", Shot(45, 1), Shot(30, 4), 1},
      {"band 3 orders by distance, not angle", Shot(20, 5), Shot(2, 7), -1},
      {"band 3 beats band 4", Shot(24, 7.9f), Shot(30, 2 + 5), -1},
      {"band 4 orders by distance", Shot(60, 9), Shot(30, 6), 1},
      {"band edges: 25 degrees is band 1, just above is band 2", Shot(25, 3), Shot(25.01f, 3), -1},
      {"outside every band: by angle", Shot(70, 3), Shot(80, 1), -1},
      {"even", Shot(10, 2), Shot(10, 3), 0},
  };
  for (const auto& c : cases) {
    const int got = AutoAim::CompareShots(c.a, c.b);
    // Reduces the result to its sign, so CompareShots may return any size of number: 7 gives 1 - 0
    // = 1, and -3 gives 0 - 1 = -1.
    EXPECT_EQ((got > 0) - (got < 0), c.sign) << c.why;
    // Swapping the shots must flip the sign, and an even pair must stay at 0; a sort needs this to
    // give a steady order.
    const int back = AutoAim::CompareShots(c.b, c.a);
    EXPECT_EQ((back > 0) - (back < 0), -c.sign) << c.why << " (swapped)";
  }
}

const LevelLibrary& Library() {
  // Loaded from the assets on the first call and then shared by the tests, which get it only as
  // const.
  static LevelLibrary library = [] {
    LevelLibrary l;
    l.LoadFrom(std::string(FENNICK_SOURCE_DIR) + "/assets");
    return l;
  }();
  return library;
}

class AimLayout : public ::testing::Test {
 protected:
  // Declared first, so it is built before the members that refer to engine objects and destroyed
  // after them.
  std::unique_ptr<testsupport::TestHost> host =
      std::make_unique<testsupport::TestHost>(testsupport::TestHostOptions{.fixedDeltaTime = 0.01f});
  Kelvra_TableHandler* table = nullptr;
  AutoAim aim;
  std::vector<AutoAim::Pocket> pockets;
  // Indices into pockets, which is why SetUp insists on exactly six.
  std::array<std::uint8_t, 6> allPockets{0, 1, 2, 3, 4, 5};
  std::vector<AutoAim::Ball> balls;
  AutoAim::Cue cue;
  int nextLayer = Kelvra_StaticData::kFirstObjectBallLayer;

  void SetUp() override {
    ASSERT_FALSE(Library().Tables().empty());
    table = TableBuilder::Build(Library().Tables()[0], nullptr)->GetComponent<Kelvra_TableHandler>();
    for (auto& ref : table->AllPots) {
      Kelvra_Pots* pot = ref.get();
      AutoAim::Pocket p;
      p.object = &pot->gameObject();
      p.position = pot->transform().position();
      // The aim point is midway between the pot's two marker transforms: x values of 2.0 and 2.4
      // would give 2.2.
      p.point = (pot->OG->position() + pot->CenterOfPots->position()) * 0.5f;
    if (auto* trigger = pot->GetComponent<engine::SphereCollider>()) p.triggerRadius = trigger->worldRadius();
      pockets.push_back(p);
    }
    ASSERT_EQ(pockets.size(), 6u);
  }

  GameObject* MakeBall(engine::Vector2 at, const std::string& tag, int layer) {
    GameObject* go = GameObject::Create(tag);
    go->SetTag(tag);
    go->SetLayer(layer);
    go->transform().SetPosition({at.x, at.y, -0.28f});
    const float s = Kelvra_StaticData::kBallScale;
    go->transform().SetLocalScale({s, s, s});
    go->AddComponent<engine::SphereCollider>();
    // Kinematic, so the frame run before the search cannot roll a ball off its spot.
    go->AddComponent<engine::Rigidbody>()->SetIsKinematic(true);
    return go;
  }
  void Cue(engine::Vector2 at) {
    MakeBall(at, "WhiteBall", Kelvra_StaticData::kCueBallLayer);
    cue.position = {at.x, at.y, -0.28f};
  }
  void Target(engine::Vector2 at) {
    // Each target gets a layer of its own, and the same number goes to the scene object and to the
    // Ball entry. The two have to agree, because the entry describes that object to the search.
    const int layer = nextLayer++;
    MakeBall(at, "Ball1", layer);
    AutoAim::Ball b;
    b.position = {at.x, at.y, -0.28f};
    b.scaleX = Kelvra_StaticData::kBallScale;
    b.layer = layer;
    b.pockets = allPockets;
    balls.push_back(b);
  }
  int PocketOf(const AutoAimData& s) const {
    for (size_t i = 0; i < pockets.size(); ++i)
      if (pockets[i].object == s.potsObject.get()) return static_cast<int>(i);
    return -1;
  }
  // The object ball of a candidate: one contact distance from the aim point towards the pocket.
  int BallOf(const AutoAimData& s) const {
    const float r = cue.radiusOfSphere + Kelvra_StaticData::kBallScale * 0.5f;
    const Vector3 t = s.position + (s.pocketPos - s.position).normalized() * r;
    // The balls lie at z -0.28 but the candidate points at z 0, so z is dropped here. Otherwise
    // the distance could never fall below 1e-3.
    for (size_t i = 0; i < balls.size(); ++i)
      if (Vector3::Distance(t, {balls[i].position.x, balls[i].position.y, 0}) < 1e-3f) return static_cast<int>(i);
    return -1;
  }
  int PocketNamed(const std::string& name) const {
    for (size_t i = 0; i < pockets.size(); ++i)
      if (pockets[i].object->name() == name) return static_cast<int>(i);
    return -1;
  }
  bool Has(const std::vector<AutoAimData>& list, int ball, int pocket) const {
    for (auto& s : list)
      if (BallOf(s) == ball && PocketOf(s) == pocket) return true;
    return false;
  }
};

TEST_F(AimLayout, RanksTheCandidatesOfAFixedLayout) {
  // Balls 0 and 1 differ by (0.65, -0.65) and balls 2 and 3 by (1, -1), so each pair lies on one
  // diagonal and the ball nearer the corner shields the other.
  Cue({-2.0f, 1.0f});
  // Balls on the diagonals of the top-left and bottom-right corners.
  Target({-1.55f, 3.45f});  // 0: 0.78 from the top-left pocket point
  Target({-0.9f, 2.8f});    // 1: ball 0 covers its way to the top-left pocket
  Target({0.3f, -2.2f});    // 2: ball 3 covers its way to the bottom-right pocket
  Target({1.3f, -3.2f});    // 3
  host->RunFrames(1);

  const Vector3 aimed = aim.Search(cue, balls, pockets, {});
  const auto& ranked = aim.AllCollisionPoint();
  ASSERT_FALSE(ranked.empty());
  EXPECT_EQ(aimed, ranked.front().position);
  EXPECT_EQ(BallOf(ranked.front()), 0);
  EXPECT_EQ(PocketOf(ranked.front()), PocketNamed("PotTopLeft"));
  // No candidate may be better than the one before it; even neighbours give 0 and pass.
  for (size_t i = 1; i < ranked.size(); ++i)
    EXPECT_GE(AutoAim::CompareShots(ranked[i], ranked[i - 1]), 0) << "position " << i;
  // The ghost-ball point lies one contact distance behind the ball, away from the pocket.
  const AutoAimData& best = ranked.front();
  EXPECT_NEAR(Vector3::Distance(best.position, {balls[0].position.x, balls[0].position.y, 0}),
              cue.radiusOfSphere + Kelvra_StaticData::kBallScale * 0.5f, 1e-4f);

  const int topLeft = PocketNamed("PotTopLeft"), bottomRight = PocketNamed("PotBottomRight");
  EXPECT_FALSE(Has(ranked, 1, topLeft));      // ball 0 is in the way
  EXPECT_FALSE(Has(ranked, 2, bottomRight));  // ball 3 is in the way

  // With only those two pockets open and balls 1 and 2 to play, nothing is clean: the search
  // falls back to the shots that would touch the ball in the way, and ranks them.
  for (size_t i = 0; i < pockets.size(); ++i)
    pockets[i].blocked = static_cast<int>(i) != topLeft && static_cast<int>(i) != bottomRight;
  // Balls 0 and 3 are left out of the list but still stand on the table, so the casts still meet
  // them. BallOf looks in the fixture's own list, so the results below keep the numbers 1 and 2.
  const std::vector<AutoAim::Ball> blocked{balls[1], balls[2]};
  // The default lies far from the balls, so it cannot be mistaken for a real candidate.
  const Vector3 touchAim = aim.Search(cue, blocked, pockets, {9, 9, 0});
  EXPECT_TRUE(aim.AllCollisionPoint().empty());
  const auto& touch = aim.AllCollisionPointWithTouch();
  EXPECT_TRUE(Has(touch, 1, topLeft));
  EXPECT_TRUE(Has(touch, 2, bottomRight));
  ASSERT_FALSE(touch.empty());
  EXPECT_EQ(touchAim, touch.front().position);
}

TEST_F(AimLayout, BlockedPocketsGiveNoCandidatesAndTheDefaultStands) {
  Cue({0, -2.5f});
  Target({-1.55f, 3.45f});
  host->RunFrames(1);
  pockets[static_cast<size_t>(PocketNamed("PotTopLeft"))].blocked = true;
  aim.Search(cue, balls, pockets, {});
  for (auto& s : aim.AllCollisionPointWithTouch()) EXPECT_NE(PocketOf(s), PocketNamed("PotTopLeft"));

  // With every pocket shut there is nothing to aim for, and the search must hand back the caller's
  // point unchanged.
  for (auto& p : pockets) p.blocked = true;
  const Vector3 fallback{0.5f, 0.5f, 0};
  EXPECT_EQ(aim.Search(cue, balls, pockets, fallback), fallback);
  EXPECT_TRUE(aim.AllCollisionPoint().empty());
}

TEST_F(AimLayout, PathsShutByWallsFallBackToTheDefaultPoint) {
  Cue({0, -2.5f});
  Target({0, 0.5f});
  // A wall around the target ball: no cue path and no ball path is open.
  for (int side = 0; side < 4; ++side) {
    GameObject* wall = GameObject::Create("obstacle_wall");
    const bool vertical = side < 2;
    // Sides 0 and 1 stand upright at x -0.6 and 0.6, sides 2 and 3 lie flat at y -0.1 and 1.1:
    // each 0.6 from the target at (0, 0.5).
    wall->transform().SetPosition({vertical ? (side == 0 ? -0.6f : 0.6f) : 0, vertical ? 0.5f : (side == 2 ? -0.1f : 1.1f),
                                   -0.28f});
    auto* box = wall->AddComponent<engine::BoxCollider>();
    // Each wall reaches 0.7 from its middle, past the outer face of its neighbours at 0.65, so the
    // corners leave no gap.
    box->SetSize(vertical ? Vector3{0.1f, 1.4f, 1} : Vector3{1.4f, 0.1f, 1});
  }
  host->RunFrames(1);
  const Vector3 fallback{0, 0.5f, 0};
  EXPECT_EQ(aim.Search(cue, balls, pockets, fallback), fallback);
  // A ball in the way still allows a touching shot; a wall rules the shot out of both lists.
  EXPECT_TRUE(aim.AllCollisionPointWithTouch().empty());
}

}  // namespace
