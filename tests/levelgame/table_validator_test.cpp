// The table's candidate points, free points and the cue ball's placement probe.
#include <algorithm>
#include <cmath>

#include "engine/physics/BoxCollider.h"
#include "src/levelgame/table/CheckOverlapPosition.h"
#include "table_fixture.h"

namespace table_test {
namespace {

TEST_F(TableWorld, GridPointsLieOnTheOpenClothClearOfCushionsAndPockets) {
  validator->spacing = 0.1f;
  validator->GenerateSpawnPoints();
  const TableTemplate& t = Library().Tables()[0];
  ASSERT_GT(validator->spawnPoints.size(), 2000u);
  bool nearFace = false, tooNear = false;
  for (const Vector3& p : validator->spawnPoints) {
    EXPECT_EQ(p.z, TablePointValidator::kPointZ);
    ASSERT_TRUE(t.IsOnTable({p.x, p.y}, 0.24f)) << p.x << ", " << p.y;
    if (std::fabs(p.y) < 2 && std::fabs(p.x - 1.8f) < 1e-3f) nearFace = true;  // 0.3 from the right cushion
    if (std::fabs(p.y) < 2 && std::fabs(p.x - 1.9f) < 1e-3f) tooNear = true;   // 0.2 from it
  }
  EXPECT_TRUE(nearFace);
  EXPECT_FALSE(tooNear);
}

TEST_F(TableWorld, GeneratingTwiceDoublesTheList) {
  validator->GenerateSpawnPoints();
  size_t once = validator->spawnPoints.size();
  validator->GenerateSpawnPoints();
  EXPECT_EQ(validator->spawnPoints.size(), 2 * once);
}

struct OccupancyCase {
  const char* tag;
  float distance;
  bool free;
};

class PointOccupancy : public TableWorld, public ::testing::WithParamInterface<OccupancyCase> {};

TEST_P(PointOccupancy, ObjectBallsWithinReachTakeAPointTheCueBallNever) {
  Vector3 point{0.5f, 0.5f, TablePointValidator::kPointZ};
  validator->spawnPoints = {point};
  AddBall({point.x + GetParam().distance, point.y}, GetParam().tag);
  Vector3 got = validator->GetPosition();
  if (GetParam().free)
    EXPECT_EQ(got, point);
  else
    EXPECT_EQ(got, Vector3{});
}

INSTANTIATE_TEST_SUITE_P(Cases, PointOccupancy,
                         ::testing::Values(OccupancyCase{"Ball1", 0.35f, false},
                                           OccupancyCase{"WhiteBall", 0.35f, true},
                                           OccupancyCase{"Ball1", 0.75f, true}));

TEST_F(TableWorld, AFreePointIsDrawnAmongTheFreeOnes) {
  validator->spawnPoints = {{-1, -1, -0.2f}, {1, 1, -0.2f}, {1, -1, -0.2f}};
  AddBall({-1, -1});
  AddBall({1, 1});
  for (int i = 0; i < 10; ++i) EXPECT_EQ(validator->GetPosition(), (Vector3{1, -1, -0.2f}));
}

class Probe : public TableWorld {
 protected:
  void SetUp() override {
    TableWorld::SetUp();
    GameObject* go = GameObject::Create("OverlapSphere");
    go->SetActive(false);
    go->SetLayer(Kelvra_StaticData::kProbeLayer);
    go->transform().SetLocalScale({0.44f, 0.44f, 0.44f});
    auto* sphere = go->AddComponent<engine::SphereCollider>();
    sphere->SetIsTrigger(true);
    sphere->SetEnabled(false);
    probe = go->AddComponent<CheckOverlapPosition>();
    go->SetActive(true);
  }
  bool Blocked(engine::Vector2 p) {
    probe->setposition({p.x, p.y, kZ});
    return probe->CheckPosition();
  }
  CheckOverlapPosition* probe = nullptr;
};

TEST_F(Probe, BareClothIsFreeAndABallOrACushionBlocks) {
  probe->layermarks = engine::kAllLayers;  // its own layer too: the probe never counts itself
  EXPECT_FALSE(Blocked({0, 0}));
  AddBall({0.3f, 0});
  EXPECT_TRUE(Blocked({0, 0}));
  EXPECT_FALSE(Blocked({0, 1.5f}));
  EXPECT_TRUE(Blocked({1.95f, 1.5f}));     // against the right cushion
  EXPECT_TRUE(Blocked({1.85f, 3.75f}));    // in a pocket's trigger
  EXPECT_FALSE(probe->sphere->enabled());  // off again after the test
}

TEST_F(TableWorld, DifficultyColoursFollowTheLineToThePocketAndItsObstacles) {
  GameObject* cue = AddBall({0, -2}, "WhiteBall");
  validator->cueBall = &cue->transform();
  for (auto& p : table->Pots) validator->pocketPositions.emplace_back(&p->transform());
  // On the line from the cue ball to the top-right pocket: an easy pot.
  Vector3 easy{1.65f, 2.575f, -0.2f};
  // Behind an object ball seen from the cue ball: no clean line.
  Vector3 hidden{-1.0f, 1.0f, -0.2f};
  AddBall({-0.5f, -0.5f});
  validator->spawnPoints = {easy, hidden};
  // Outside the level editor nothing shows the colours, and they are not kept.
  validator->keepDifficultyColours = false;
  validator->CheckPointEaseUpdate();
  EXPECT_TRUE(validator->spawnPointDifficulties.empty());
  validator->keepDifficultyColours = true;
  validator->CheckPointEaseUpdate();
  EXPECT_EQ(validator->spawnPointDifficulties[easy], (engine::Color{0, 1, 0, 1}));
  EXPECT_EQ(validator->spawnPointDifficulties[hidden], (engine::Color{1, 0, 0, 1}));
  // A ball across the line from the cue ball: the easy point turns red at the next update.
  AddBall({0.825f, 0.2875f});
  validator->CheckPointEaseUpdate();
  EXPECT_EQ(validator->spawnPointDifficulties[easy], (engine::Color{1, 0, 0, 1}));
  EXPECT_EQ(validator->spawnPointDifficulties[hidden], (engine::Color{1, 0, 0, 1}));
  EXPECT_EQ(validator->spawnPointDifficulties.size(), 2u);
}

}  // namespace
}  // namespace table_test
