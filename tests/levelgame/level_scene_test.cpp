// The "game" scene: a level laid out headless, the level index guard, the scene's time settings
// and how far the cue powers roll a ball.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/BallRenderer.h"
#include "engine/render/Presentation.h"
#include "src/common/AssetPath.h"
#include "src/levelgame/flow/Kelvra_GameHandler.h"
#include "src/levelgame/flow/Kelvra_LevelHandler.h"
#include "src/levelgame/flow/Kelvra_PlayingHandler.h"
#include "src/levelgame/flow/Kelvra_StaticData.h"
#include "src/levelgame/flow/Kelvra_TimeManager.h"
#include "src/levelgame/flow/LevelLibrary.h"
#include "src/levelgame/flow/LevelScene.h"
#include "src/levelgame/table/Kelvra_CueController.h"
#include "src/levelgame/table/Kelvra_PositionHandle.h"
#include "src/levelgame/table/Kelvra_TableHandler.h"
#include "src/levelgame/table/TablePointValidator.h"
#include "src/playerdata/UserDataHandle.h"
#include "support/TestHost.h"

namespace {

using engine::Vector3;
// Height at which a ball's centre rests on the cloth. Larger z lies beneath the table, so kZ + 3
// stands for a ball that has dropped through a pocket.
constexpr float kZ = Kelvra_GameHandler::zaxis;

// Gives each test a fresh headless host and gathers the errors logged while it runs. A test first
// calls PlayerAtLevel if it needs a particular level, then Load, then waits for Configured before
// reading balls or positions.
class GameScene : public ::testing::Test {
 protected:
  void SetUp() override {
    SetAssetRoot(std::string(FENNICK_SOURCE_DIR) + "/assets");
    host = std::make_unique<testsupport::TestHost>();
    engine::StartPresentation(host->engine(), engine::PresentationMode::Null);
    // The sink captures this and appends to errors, so it must be removed before the fixture goes
    // away. Only Error lines are kept, which lets a test take an empty list to mean a layout
    // without errors.
    sink = engine::Log::AddSink([this](engine::LogLevel level, std::string_view line) {
      if (level == engine::LogLevel::Error) errors.emplace_back(line);
    });
  }
  // The order matters: the sink goes first so nothing logged during shutdown reaches errors, then
  // the presentation stops while the engine still exists, and the host is destroyed last.
  void TearDown() override {
    engine::Log::RemoveSink(sink);
    engine::StopPresentation(host->engine());
    host.reset();
  }
  // The save owner at level `number`, with `levels` as its level list when given.
  void PlayerAtLevel(int number, std::vector<std::shared_ptr<const LevelHandle::LevelData>> levels = {}) {
    // Must run before Load, so that the save owner already exists when the level is chosen. Level
    // numbers count from 1, and an empty list means the whole shared library, so a test cannot use
    // it to ask for no levels at all.
    auto* owner = engine::GameObject::Create("UserDataHandle")->AddComponent<Tobrel::UserDataHandle>();
    owner->UserData.CurrentData.CurrentLevelIndex = number;
    owner->Level = levels.empty() ? LevelLibrary::Shared().Levels() : levels;
  }
  // Registers and loads the scene, then runs a single frame. That is enough for the handlers'
  // Instance() to be usable, but the balls are not laid out yet, so callers still wait on
  // Configured.
  void Load() {
    host->engine().scenes().Register(LevelScene::kSceneName, &LevelScene::Build);
    host->engine().scenes().LoadScene(LevelScene::kSceneName);
    host->RunFrames(1);
  }
  // Returns false while there is no level handler, so it can be polled from RunUntil at any moment
  // after Load.
  bool Configured() {
    auto* level = Kelvra_LevelHandler::Instance();
    return level && level->is_game_configure;
  }
  std::unique_ptr<testsupport::TestHost> host;
  std::vector<std::string> errors;
  int sink = -1;
};

TEST_F(GameScene, LaysOutLevelOneAndSwitchesInputOn) {
  Load();
  auto* level = Kelvra_LevelHandler::Instance();
  ASSERT_NE(level, nullptr);
  ASSERT_NE(level->CurrentTableData, nullptr);
  EXPECT_EQ(level->CurrentTableData->LevelIndex, 1);
  ASSERT_TRUE(host->RunUntil([&] { return Configured(); }, 600));
  // The positions are read after 30 more frames, so the checks below also show that the balls stay
  // where they were placed once physics runs.
  host->RunFrames(30);

  auto* playing = Kelvra_PlayingHandler::Instance();
  ASSERT_NE(playing->SpawnTables, nullptr);
  // Entry 0 of SpawnBalls is the cue ball and the object balls follow in level order. One object
  // ball therefore gives two spawned balls and two bodies but only one remaining ball, as the cue
  // ball is not a target.
  ASSERT_EQ(playing->SpawnBalls.size(), 2u);
  ASSERT_EQ(playing->BallRb.size(), 2u);
  ASSERT_EQ(playing->RemainingBalls.size(), 1u);
  Kelvra_PositionHandle* cue = playing->SpawnBalls[0].get();
  Kelvra_PositionHandle* ball = playing->SpawnBalls[1].get();
  EXPECT_EQ(cue->gameObject().tag(), "WhiteBall");
  EXPECT_EQ(cue->gameObject().layer(), Kelvra_StaticData::kCueBallLayer);
  EXPECT_TRUE(cue->GetComponent<engine::BallRenderer>()->enabled());
  Vector3 c = cue->transform().position();
  EXPECT_NEAR(c.x, level->GetWhiteBallPosition().x, 1e-3f);
  EXPECT_NEAR(c.y, level->GetWhiteBallPosition().y, 1e-3f);
  EXPECT_NEAR(c.z, kZ, 1e-3f);
  EXPECT_EQ(ball->gameObject().tag(), "Ball1");
  EXPECT_EQ(ball->gameObject().layer(), Kelvra_StaticData::kFirstObjectBallLayer);
  Vector3 fixed = level->CurrentTableData->PositionData.FixedPosition[0];
  EXPECT_NEAR(ball->transform().position().x, fixed.x, 1e-3f);
  EXPECT_NEAR(ball->transform().position().y, fixed.y, 1e-3f);
  EXPECT_NEAR(ball->transform().position().z, kZ, 1e-3f);
  EXPECT_NEAR(ball->transform().localScale().x, 0.42f, 1e-4f);
  EXPECT_EQ(ball->Potes.size(), 6u);
  EXPECT_FALSE(TablePointValidator::Instance()->spawnPoints.empty());
  EXPECT_TRUE(Kelvra_GameHandler::Instance()->IsGameLoaded);
  EXPECT_FLOAT_EQ(engine::Time::timeScale(), Kelvra_StaticData::TimeScale);
  EXPECT_FLOAT_EQ(engine::Time::fixedDeltaTime(), Kelvra_StaticData::TimeDeltaTime);
  EXPECT_EQ(engine::Physics::gravity(), Kelvra_StaticData::Gravity);
  // The streamed message is evaluated only when the expectation fails, that is when errors has an
  // entry, so front() is not called on an empty vector.
  EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST_F(GameScene, APlayerPastTheLastLevelPlaysNothingAndIsToldSo) {
  // One past the end: with N levels the valid numbers are 1 to N, and this asks for N + 1.
  PlayerAtLevel(static_cast<int>(LevelLibrary::Shared().Levels().size()) + 1);
  Load();
  // A fixed number of frames instead of RunUntil, because no level is chosen here and there is no
  // layout to wait for. The frames give a wrong layout time to show itself.
  host->RunFrames(120);
  auto* level = Kelvra_LevelHandler::Instance();
  ASSERT_NE(level, nullptr);
  EXPECT_EQ(level->CurrentTableData, nullptr);
  EXPECT_EQ(Kelvra_PlayingHandler::Instance()->SpawnTables, nullptr);
  EXPECT_TRUE(Kelvra_PlayingHandler::Instance()->SpawnBalls.empty());
  ASSERT_FALSE(errors.empty());
  const std::string past = "Level " + std::to_string(LevelLibrary::Shared().Levels().size() + 1) + " is not available";
  EXPECT_NE(errors.front().find(past), std::string::npos) << errors.front();
}

TEST_F(GameScene, RandomlyPlacedBallsKeepClearOfEachOtherOnTheCloth) {
  const auto& levels = LevelLibrary::Shared().Levels();
  // Finds the first library level with random placement and at least three balls. The index stays
  // -1 if there is none, and the assertion after the loop stops the test before that value is cast
  // to size_t.
  int index = -1;
  for (size_t i = 0; i < levels.size() && index < 0; ++i)
    if (levels[i]->PositionData.positionType == LevelHandle::PositionType::Random && levels[i]->TotalBall() >= 3)
      index = static_cast<int>(i);
  ASSERT_GE(index, 0);
  // The list counts from 0 and the player's level from 1, so levels[4] is played as level 5.
  PlayerAtLevel(index + 1);
  Load();
  ASSERT_TRUE(host->RunUntil([&] { return Configured(); }, 600));
  host->RunFrames(30);
  auto* playing = Kelvra_PlayingHandler::Instance();
  const TableTemplate* table = LevelLibrary::Shared().Table(levels[static_cast<size_t>(index)]->TableData.TableID);
  // TotalBall leaves out the cue ball, hence the extra one.
  ASSERT_EQ(playing->SpawnBalls.size(), static_cast<size_t>(levels[static_cast<size_t>(index)]->TotalBall() + 1));
  for (size_t i = 0; i < playing->SpawnBalls.size(); ++i) {
    Vector3 p = playing->SpawnBalls[i]->transform().position();
    // 0.21 is half the 0.42 ball scale, so the whole ball has to fit on the cloth and not just its
    // centre. The pair check then wants 0.69 between centres, which leaves a gap of about 0.27
    // between two balls.
    EXPECT_TRUE(table->IsOnTable({p.x, p.y}, 0.21f)) << i << ": " << p.x << ", " << p.y;
    for (size_t k = i + 1; k < playing->SpawnBalls.size(); ++k)
      EXPECT_GE(Vector3::Distance(p, playing->SpawnBalls[k]->transform().position()), 0.69f) << i << " and " << k;
  }
}

// A one-table level built in the test: `balls` described by type, placed by `kind`.
std::shared_ptr<LevelHandle::LevelData> MakeLevel(std::vector<LevelHandle::BallType> balls,
                                                  LevelHandle::PositionType kind, std::vector<Vector3> fixed) {
  // TableData keeps its defaults, and the tests that use this helper check against table 0. The
  // result is returned non-const so that a test can still change it, for example its LevelMode,
  // before handing it to PlayerAtLevel.
  auto level = std::make_shared<LevelHandle::LevelData>();
  level->LevelIndex = 1;
  level->Moves = 5;
  for (auto t : balls) level->BallData.Balls.push_back({t, LevelHandle::BallTextureType::RandomTexture, 0, 0});
  level->WhiteBall.Position = {0, -3, 0};
  level->PositionData.positionType = kind;
  level->PositionData.FixedPosition = std::move(fixed);
  return level;
}

TEST_F(GameScene, ObstacleLevelsShareOneColourAndStaticBallsBeyondTheListUseRespotTargets) {
  using LevelHandle::BallType;
  // Three balls but a single fixed entry: ball 1 takes the entry, while balls 2 and 3 have to find
  // a place elsewhere.
  auto level = MakeLevel({BallType::NormalBall, BallType::ObstacleBall, BallType::NormalBall},
                         LevelHandle::PositionType::Static, {{-1, 1, 0}});
  PlayerAtLevel(1, {level});
  Load();
  ASSERT_TRUE(host->RunUntil([&] { return Configured(); }, 600));
  host->RunFrames(30);
  auto* playing = Kelvra_PlayingHandler::Instance();
  auto* handler = Kelvra_LevelHandler::Instance();
  // Three object balls and the cue ball make four. The obstacle ball is spawned like the others
  // but is left out of RemainingBalls and GetBallCount, which leaves two targets.
  ASSERT_EQ(playing->SpawnBalls.size(), 4u);
  EXPECT_EQ(playing->RemainingBalls.size(), 2u);
  EXPECT_EQ(handler->GetBallCount(), 2);
  // Layers by level order; the obstacle ball is black and not a target.
  for (int i = 1; i <= 3; ++i) EXPECT_EQ(playing->SpawnBalls[static_cast<size_t>(i)]->gameObject().layer(), 14 + i);
  EXPECT_TRUE(playing->SpawnBalls[2]->IsObstacleBall);
  EXPECT_EQ(playing->SpawnBalls[1]->tempColor, playing->SpawnBalls[3]->tempColor);
  EXPECT_EQ(playing->SpawnBalls[2]->tempColor, handler->CurrentTextureData.ObstacleBallColor);
  // Both targets share one colour pick, so only one index is stored.
  ASSERT_EQ(handler->StoreBallIndex.size(), 1u);
  // The first ball takes the fixed entry; the others land on re-spot targets of the table.
  Vector3 first = playing->SpawnBalls[1]->transform().position();
  EXPECT_NEAR(first.x, -1, 1e-3f);
  EXPECT_NEAR(first.y, 1, 1e-3f);
  const TableTemplate* table = LevelLibrary::Shared().Table(0);
  for (size_t i = 2; i <= 3; ++i) {
    Vector3 p = playing->SpawnBalls[i]->transform().position();
    EXPECT_TRUE(table->IsOnTable({p.x, p.y}, 0.21f)) << p.x << ", " << p.y;
  }
  // Each of the two balls beyond the fixed list uses up one re-spot target of the spawned table,
  // so two balls cannot be given the same one. The template's own list is the full count to
  // compare with.
  EXPECT_EQ(playing->SpawnTables->_RandomTargets.size(), table->RandomTargets.size() - 2);
}

TEST_F(GameScene, APottedCueBallComesBackToTheLevelsCuePositionWhenItIsFree) {
  Load();
  ASSERT_TRUE(host->RunUntil([&] { return Configured(); }, 600));
  host->RunFrames(30);
  auto* controller = Kelvra_CueController::Instance();
  Kelvra_PositionHandle* cue = Kelvra_PlayingHandler::Instance()->SpawnBalls[0].get();
  // Beneath the table, as after a pot.
  cue->GetComponent<engine::Rigidbody>()->SetPosition({2.2f, 4.1f, kZ + 3});
  controller->SetTheWhiteBall(false);
  // The cue ball's return is checked after two frames, not straight after the call.
  host->RunFrames(2);
  Vector3 home = Kelvra_LevelHandler::Instance()->GetWhiteBallPosition();
  Vector3 p = cue->transform().position();
  EXPECT_NEAR(p.x, home.x, 1e-3f);
  EXPECT_NEAR(p.y, home.y, 1e-3f);
  EXPECT_NEAR(p.z, kZ, 1e-3f);
}

TEST_F(GameScene, SeventeenRandomBallsOnAlmostNoFreePointsStillLayOut) {
  std::vector<LevelHandle::BallType> balls(17, LevelHandle::BallType::NormalBall);
  PlayerAtLevel(1, {MakeLevel(balls, LevelHandle::PositionType::Random, {})});
  Load();
  // Has to come after Load, since the validator belongs to the scene, and before the wait, so that
  // the wide spacing is in force while the balls are laid out.
  TablePointValidator::Instance()->spacing = 3.0f;  // a handful of candidate points for 17 balls
  ASSERT_TRUE(host->RunUntil([&] { return Configured(); }, 900));
  auto* playing = Kelvra_PlayingHandler::Instance();
  ASSERT_EQ(playing->SpawnBalls.size(), 18u);
  // Layers follow 14 + position in the level, so the seventeenth ball is on layer 31.
  EXPECT_EQ(playing->SpawnBalls.back()->gameObject().layer(), 31);
  // Only staying on the cloth is required here. Distances are not checked, because so few
  // candidate points cannot promise 17 balls their usual clearance.
  for (auto& ball : playing->SpawnBalls) {
    Vector3 p = ball->transform().position();
    EXPECT_TRUE(LevelLibrary::Shared().Table(0)->IsOnTable({p.x, p.y}, 0.2f)) << p.x << ", " << p.y;
  }
}

TEST_F(GameScene, AOneBallLevelShowsItsFirstTargetEvenAfterAnObstacleBall) {
  using LevelHandle::BallType;
  // The obstacle ball comes first on purpose: it takes SpawnBalls[1], so the first target is
  // SpawnBalls[2]. Picking the ball to show by position alone would show the wrong one.
  auto level = MakeLevel({BallType::ObstacleBall, BallType::NormalBall, BallType::NormalBall},
                         LevelHandle::PositionType::Static, {{0, 2, 0}, {-1, 1, 0}, {1, 1, 0}});
  level->LevelMode = LevelHandle::LevelMode::IsOneBallGame;
  PlayerAtLevel(1, {level});
  Load();
  ASSERT_TRUE(host->RunUntil([&] { return Configured(); }, 600));
  host->RunFrames(30);
  auto& balls = Kelvra_PlayingHandler::Instance()->SpawnBalls;
  ASSERT_EQ(balls.size(), 4u);
  EXPECT_TRUE(balls[1]->gameObject().activeSelf());  // the obstacle ball stays on the table
  EXPECT_NEAR(balls[1]->transform().localScale().x, 0.42f, 1e-4f);
  EXPECT_TRUE(balls[2]->gameObject().activeSelf());  // the first target ball
  EXPECT_NEAR(balls[2]->transform().localScale().x, 0.42f, 1e-4f);
  EXPECT_FALSE(balls[3]->gameObject().activeSelf());  // waits for its turn
}

TEST_F(GameScene, AWinFreezesEveryBall) {
  // Whatever was set before, the level applies its own solver settings.
  engine::Physics::SetBounceThreshold(2);
  engine::Physics::SetSleepThreshold(0.5f);
  engine::Physics::SetDefaultMaxDepenetrationVelocity(1);
  engine::Physics::SetDefaultContactOffset(0.01f);
  engine::Physics::SetDefaultSolverIterations(4);
  engine::Physics::SetDefaultSolverVelocityIterations(1);
  Load();
  ASSERT_TRUE(host->RunUntil([&] { return Configured(); }, 600));
  EXPECT_FLOAT_EQ(engine::Physics::bounceThreshold(), 0.1f);
  EXPECT_FLOAT_EQ(engine::Physics::sleepThreshold(), 0.0f);
  EXPECT_FLOAT_EQ(engine::Physics::defaultMaxDepenetrationVelocity(), 100.0f);
  EXPECT_FLOAT_EQ(engine::Physics::defaultContactOffset(), 0.00001f);
  EXPECT_EQ(engine::Physics::defaultSolverIterations(), 50);
  EXPECT_EQ(engine::Physics::defaultSolverVelocityIterations(), 10);

  // Puts the physics into its state after a win: every ball body becomes kinematic and gravity
  // changes to a plain -9.8 along y. TimeSettings, called at the end, brings the level's gravity
  // back.
  Kelvra_TimeManager::Instance()->UpdatePhysicsSettings();
  auto& bodies = Kelvra_PlayingHandler::Instance()->BallRb;
  for (auto& body : bodies) EXPECT_TRUE(body->isKinematic());
  EXPECT_EQ(engine::Physics::gravity(), (Vector3{0, -9.8f, 0}));
  // Touched after the win, no ball moves.
  std::vector<Vector3> before;
  for (auto& body : bodies) {
    before.push_back(body->transform().position());
    // Both ways of setting a ball moving are tried, a velocity change and a direct velocity. A
    // kinematic body must ignore the two of them, so position and velocity are compared after 30
    // frames.
    body->AddForce({3, 2, 0}, engine::ForceMode::VelocityChange);
    body->SetVelocity({4, 0, 0});
  }
  host->RunFrames(30);
  for (std::size_t i = 0; i < bodies.size(); ++i) {
    EXPECT_NEAR(Vector3::Distance(bodies[i]->transform().position(), before[i]), 0.0f, 1e-5f) << i;
    EXPECT_EQ(bodies[i]->velocity(), Vector3{}) << i;
  }
  Kelvra_TimeManager::Instance()->TimeSettings();
  EXPECT_EQ(engine::Physics::gravity(), Kelvra_StaticData::Gravity);
}

TEST_F(GameScene, ColoursGoRoundOnceThenTheOtherTextureSetIsUsed) {
  PlayerAtLevel(1);
  Load();
  ASSERT_TRUE(host->RunUntil([&] { return Configured(); }, 600));
  auto* level = Kelvra_LevelHandler::Instance();
  // With an obstacle ball every pick returns the same colour, so the lap can only be tested on a
  // level without one.
  ASSERT_FALSE(level->CurrentTableData->IsObstacleBallPresent());
  const auto& t = level->CurrentTextureData;
  const int count = static_cast<int>(t.StripTexture.size());
  ASSERT_GT(count, 1);
  // The same index is used for both texture sets, so the solid set must be at least as long as the
  // strip set. More than one colour is needed for a repeat to mean anything.
  ASSERT_GE(t.SolidTexture.size(), t.StripTexture.size());
  // Laying out the level has already picked colours. Clearing the stored picks and the flag starts
  // a full lap from nothing.
  level->StoreBallIndex.clear();
  level->IsStripTextureUse = false;
  std::vector<int> lap;
  for (int i = 0; i < count; ++i) lap.push_back(level->PickColourIndex());
  // Sorting puts equal indices side by side, so adjacent_find reaches the end only if no colour
  // came twice.
  std::sort(lap.begin(), lap.end());
  EXPECT_EQ(std::adjacent_find(lap.begin(), lap.end()), lap.end());  // each colour once
  // The flag does not change with the last pick of a lap but with the first pick of the next one,
  // which is tested further down.
  EXPECT_FALSE(level->IsStripTextureUse);

  struct Case {
    int ballTextureIndex;
    bool secondLap;
    bool strip;
  };
  // A ball with texture index 0 gets strips on the first lap and solids on the second, and index 1
  // the reverse. For example, PickTexture(1, 0) on the second lap gives SolidTexture[1]. Index 2
  // is checked on the first lap only, where it gives solids.
  const std::vector<Case> cases = {
      {0, false, true}, {0, true, false}, {1, false, false}, {1, true, true}, {2, false, false}};
  for (const auto& c : cases) {
    level->IsStripTextureUse = c.secondLap;
    EXPECT_EQ(level->PickTexture(1, c.ballTextureIndex), c.strip ? t.StripTexture[1] : t.SolidTexture[1])
        << c.ballTextureIndex << " " << c.secondLap;
  }
  level->IsStripTextureUse = false;
  const int next = level->PickColourIndex();  // the second lap starts
  EXPECT_TRUE(level->IsStripTextureUse);
  // The pick that opens a new lap also empties the stored list, so it holds that one index and not
  // count + 1 of them.
  EXPECT_EQ(level->StoreBallIndex, std::vector<int>{next});
}

TEST_F(GameScene, WithAnObstacleBallEveryTargetTakesTheFirstColour) {
  const auto& levels = LevelLibrary::Shared().Levels();
  // Level numbers start at 1, so 0 can mean that no level with an obstacle ball has been found
  // yet. It also ends the search at the first match.
  int number = 0;
  for (std::size_t i = 0; i < levels.size() && number == 0; ++i)
    if (levels[i]->IsObstacleBallPresent()) number = static_cast<int>(i) + 1;
  ASSERT_GT(number, 0);
  PlayerAtLevel(number);
  Load();
  ASSERT_TRUE(host->RunUntil([&] { return Configured(); }, 600));
  auto* level = Kelvra_LevelHandler::Instance();
  ASSERT_FALSE(level->StoreBallIndex.empty());
  const int first = level->StoreBallIndex.front();
  // Picks made after the layout still return the stored first colour, so asking again does not use
  // up the colours.
  for (int i = 0; i < 5; ++i) EXPECT_EQ(level->PickColourIndex(), first);
  std::vector<engine::Color> colours;
  // The cue ball and the obstacle ball have colours of their own and would break the comparison,
  // so only targets are collected.
  for (auto& ball : Kelvra_PlayingHandler::Instance()->SpawnBalls)
    if (ball && !ball->IsWhiteBall && !ball->IsObstacleBall) colours.push_back(ball->tempColor);
  ASSERT_FALSE(colours.empty());
  for (auto& c : colours) EXPECT_EQ(c, colours.front());
}

// Random placement with one fixed entry: the first ball takes the entry, the others free spots.
TEST_F(GameScene, RandomPlacementGivesTheFixedEntryToTheFirstBall) {
  for (int number : {14, 18}) {
    SCOPED_TRACE(number);
    // One test body plays two levels, so the fixture is rebuilt by hand for each. The first pass
    // discards the host that gtest had set up, and the last SetUp is matched by gtest's own
    // TearDown. Pointers to handlers must be fetched again in every pass.
    TearDown();
    SetUp();
    PlayerAtLevel(number);
    Load();
    ASSERT_TRUE(host->RunUntil([&] { return Configured(); }, 600));
    auto* level = Kelvra_LevelHandler::Instance();
    ASSERT_EQ(level->CurrentTableData->LevelIndex, number);
    ASSERT_EQ(level->CurrentTableData->PositionData.FixedPosition.size(), 1u);
    host->RunFrames(30);
    const auto& balls = Kelvra_PlayingHandler::Instance()->SpawnBalls;
    // More than two balls means at least two object balls, so at least one has to be placed
    // without the fixed entry.
    ASSERT_GT(balls.size(), 2u);
    const Vector3 fixed = level->CurrentTableData->PositionData.FixedPosition[0];
    EXPECT_NEAR(balls[1]->transform().position().x, fixed.x, 1e-3f);
    EXPECT_NEAR(balls[1]->transform().position().y, fixed.y, 1e-3f);
    for (std::size_t i = 0; i < balls.size(); ++i) {
      EXPECT_NEAR(balls[i]->transform().position().z, kZ, 1e-3f);
      // Compares each pair once, cue ball included. The required distance is 0.7, with 0.001
      // allowed for rounding and settling.
      for (std::size_t j = i + 1; j < balls.size(); ++j)
        EXPECT_GE(Vector3::Distance(balls[i]->transform().position(), balls[j]->transform().position()), 0.7f - 1e-3f)
            << i << " " << j;
    }
  }
}

}  // namespace
