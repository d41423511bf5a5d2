// The level modes, the in-level boosters, undo and the lightning strike, through the "game" scene
// with real physics and the shipped popups: levels laid out for each case, shots played as the
// power stick plays them, taps as the pointer gives them.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/physics/Rigidbody.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Camera.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiQuery.h"
#include "src/common/LogData.h"
#include "src/levelgame/flow/FloatingTextController.h"
#include "src/levelgame/flow/Kelvra_GameHandler.h"
#include "src/levelgame/flow/Kelvra_LevelHandler.h"
#include "src/levelgame/flow/Kelvra_LightingManager.h"
#include "src/levelgame/flow/Kelvra_LuckyShotHandler.h"
#include "src/levelgame/flow/Kelvra_PlayingHandler.h"
#include "src/levelgame/flow/Kelvra_UIHandler.h"
#include "src/levelgame/flow/Kelvra_UndoHandler.h"
#include "src/levelgame/flow/TutorialManager.h"
#include "src/levelgame/flow/LevelAutoPlayer.h"
#include "src/levelgame/flow/LevelFlowHooks.h"
#include "src/levelgame/flow/LevelScene.h"
#include "src/levelgame/flow/ScoreManager.h"
#include "src/levelgame/table/Kelvra_CueController.h"
#include "src/levelgame/table/Kelvra_PositionHandle.h"
#include "src/levelgame/table/Kelvra_PowerHandle.h"
#include "src/levelgame/table/Kelvra_Pots.h"
#include "src/levelgame/table/Kelvra_TableHandler.h"
#include "src/playerdata/ServerDataExtension.h"
#include "src/startup/GameComposition.h"
#include "src/startup/ProcessConfig.h"
#include "src/startup/SessionObjects.h"
#include "src/ui/MenuManager.h"
#include "turn_world.h"

namespace {

using engine::Vector3;
using LevelHandle::LevelMode;
using Level = std::shared_ptr<LevelHandle::LevelData>;

class Modes : public ::testing::Test {
 protected:
  void SetUp() override {
    using Tobrel::ProcessConfig;
    ProcessConfig::IsAnimationPlaying = ProcessConfig::IsPopupProcessing = ProcessConfig::IsLogging = false;
    logEnabled = LogData::IsLogEnable;
    world = std::make_unique<levelflow_test::World>();
    GameComposition::Compose();
    EnsureSessionObjects();
    player = std::make_unique<LevelAutoPlayer>([this] { world->host().RunFrames(1); });
  }
  void TearDown() override {
    player.reset();
    world.reset();
    LogData::IsLogEnable = logEnabled;  // the world switches the game's log on
  }
  static Level Make(LevelMode mode, Vector3 cue, std::vector<Vector3> balls, int moves = 3) {
    auto level = std::make_shared<LevelHandle::LevelData>(*levelflow_test::World::Layout(cue, std::move(balls), moves));
    level->LevelMode = mode;
    return level;
  }
  // Plays `level` as level `number` (earlier entries are copies of it).
  bool Start(const Level& level, int number = 1) {
    std::vector<std::shared_ptr<const LevelHandle::LevelData>> list(static_cast<size_t>(number), level);
    world->PlayerAtLevel(number, list);
    auto& data = world->owner().UserData.CurrentData;
    data.IsExtraLengthTutorialComplete = data.IsBallInHandTutorialComplete = data.IsLightningStrikeTutorialComplete =
        true;
    return player->Load(LevelScene::kSceneName, 2400);
  }
  Kelvra_PositionHandle* BallAt(size_t i) {  // object ball i (level order)
    return Kelvra_PlayingHandler::Instance()->SpawnBalls[i + 1].get();
  }
  LevelAutoPlayer::State Shoot(Vector3 at, float force) { return player->Play({at, force}, 2400); }
  // A soft shot straight down from the cue ball: it pots nothing and touches no ball above it.
  LevelAutoPlayer::State Miss() {
    Vector3 cue = Kelvra_CueController::Instance()->transform().position();
    return Shoot({cue.x, cue.y - 1, cue.z}, 2);
  }
  static engine::Vector2 Screen(Vector3 w) {
    Vector3 s = engine::Camera::main()->WorldToScreenPoint(w);
    return {s.x, s.y};
  }
  void TapTable(Vector3 at) {
    world->host().PointerDown(Screen(at));
    world->host().RunFrames(2);
    world->host().PointerUp(Screen(at));
    world->host().RunFrames(2);
  }
  std::string Floating() {
    auto* t = FloatingTextController::Instance();
    return t && t->floatingText ? t->floatingText->text : "";
  }
  bool PurchaseOpen() {
    auto* menu = Tobrel::Scripts::CommonUI::MenuManager::Instance();
    if (!menu) return false;
    for (auto& p : menu->popupStack)
      if (p && p->gameObject().name() == "BuyPower") return true;
    return false;
  }
  int Count(PowerUpType kind) { return ServerDataExtension::GetPowerUpCount(kind); }
  void SetCount(PowerUpType kind, int n) {
    auto& owned = world->owner().UserData.CurrentData.PowerUpData;
    for (auto& p : owned)
      if (p.PowerUpTypes == kind) {
        p.Count = n;
        return;
      }
    owned.emplace_back(kind, n, false, 0, "");
  }

  std::unique_ptr<levelflow_test::World> world;
  std::unique_ptr<LevelAutoPlayer> player;
  bool logEnabled = false;
};

// ---- Level modes ----

TEST_F(Modes, LuckyShotWinsWithABallAtRestInTheInnerCircle) {
  const Vector3 c = Kelvra_LuckyShotHandler::kCentre;
  ASSERT_TRUE(Start(Make(LevelMode::LuckyShotMode, {-1.5f, -2.5f, 0}, {{c.x, c.y, 0}, {1.6f, -3.2f, 0}})));
  auto* lucky = Kelvra_LuckyShotHandler::Instance();
  ASSERT_NE(lucky, nullptr);
  ASSERT_EQ(lucky->Circles.size(), 4u);
  auto state = Miss();
  EXPECT_EQ(lucky->CurrentCircle, CircleShot::YellowCircle);
  EXPECT_TRUE(state.decided);
  EXPECT_TRUE(state.won);
}

// A lucky win scores a share of a pot by the circle its ball rests in; the modes whose first turn
// decides the level set their stars by the target balls alone.
TEST_F(Modes, ALuckyWinScoresItsCircleAndOneShotModesSetStarsByTargetsOnly) {
  const Vector3 c = Kelvra_LuckyShotHandler::kCentre;
  Level level = Make(LevelMode::LuckyShotMode, {-1.5f, -2.5f, 0}, {{c.x, c.y, 0}, {1.6f, -3.2f, 0}}, 2);
  level->BallData.Balls[1].ballType = LevelHandle::BallType::ObstacleBall;
  ASSERT_TRUE(Start(level));
  auto state = Miss();
  ASSERT_TRUE(state.won);
  // The inner circle is a whole pot (1000), the move left is converted (260): three stars of
  // 400 | 1000 | 1250 for one target ball and two moves.
  EXPECT_EQ(ScoreManager::Instance()->CircleScore, 1000);
  EXPECT_EQ(state.score, 1260);
  EXPECT_EQ(state.stars, 3);
  for (int rank = 0; rank <= 4; ++rank) {
    ScoreManager::Instance()->SetCircleScore(rank);
    EXPECT_EQ(ScoreManager::Instance()->CircleScore, 250 * rank) << rank;
  }

  struct Case {
    LevelMode mode;
    int balls;
  };
  for (const Case& k : {Case{LevelMode::NormalMode, 3}, Case{LevelMode::IsOneBallGame, 3},
                        Case{LevelMode::LuckyShotMode, 1}, Case{LevelMode::CoinBonusMode, 1},
                        Case{LevelMode::HighlightPocketsGameMode, 1}, Case{LevelMode::IsTimeMode, 1}}) {
    Level l = Make(k.mode, {0, -2.5f, 0}, {{-1, 2, 0}, {1, 2, 0}, {0, 1, 0}});
    l->BallData.Balls[1].ballType = l->BallData.Balls[2].ballType = LevelHandle::BallType::ObstacleBall;
    EXPECT_EQ(l->StarBallCount(), k.balls) << static_cast<int>(k.mode);
  }
}

TEST_F(Modes, LuckyShotLosesWhenTheBallRollsOutOfTheCircles) {
  const Vector3 c = Kelvra_LuckyShotHandler::kCentre;
  ASSERT_TRUE(Start(Make(LevelMode::LuckyShotMode, {c.x - 1.0f, c.y - 1.0f, 0}, {{c.x, c.y, 0}, {1.6f, -3.2f, 0}})));
  // Straight at the ball, hard: it leaves every circle (into the far corner or off its cushions).
  auto state = Shoot({c.x, c.y, 0}, 14);
  auto* lucky = Kelvra_LuckyShotHandler::Instance();
  EXPECT_EQ(lucky->CurrentCircle, CircleShot::None);
  EXPECT_TRUE(state.decided);
  EXPECT_FALSE(state.won);
}

// Coin-bonus and highlighted-pocket levels lose a turn that ends with target balls left.
TEST_F(Modes, CoinBonusAndHighlightedPocketLoseATurnThatLeavesTargets) {
  bool first = true;
  for (LevelMode mode : {LevelMode::CoinBonusMode, LevelMode::HighlightPocketsGameMode, LevelMode::NormalMode}) {
    SCOPED_TRACE(static_cast<int>(mode));
    if (!first) {
      TearDown();
      SetUp();
    }
    first = false;
    ASSERT_TRUE(Start(Make(mode, {0, -2.5f, 0}, {{-1, 2, 0}, {1, 2, 0}})));
    auto state = Miss();
    EXPECT_EQ(state.decided, mode != LevelMode::NormalMode);
    EXPECT_FALSE(state.won);
    if (mode == LevelMode::CoinBonusMode) {
      EXPECT_NE(engine::FindByPath("Coin_1"), nullptr);
    }
    if (mode == LevelMode::HighlightPocketsGameMode) {
      auto* level = Kelvra_LevelHandler::Instance();
      ASSERT_TRUE(level->HighlightPockets);
      EXPECT_EQ(level->HighlightedPocketIndexes.size(), 1u);
      EXPECT_TRUE(level->HighlightPockets->IsHighlightPocketActivated);
    }
  }
}

TEST_F(Modes, HighlightedPocketPutsAWrongPotBack) {
  // The ball at the top left pocket's lip, the cue ball behind it on the diagonal.
  ASSERT_TRUE(Start(Make(LevelMode::HighlightPocketsGameMode, {-1.0f, 2.9f, 0}, {{-1.8f, 3.7f, 0}, {1.5f, -3, 0}})));
  auto* level = Kelvra_LevelHandler::Instance();
  auto* table = Kelvra_PlayingHandler::Instance()->SpawnTables.get();
  // Light the bottom right pocket instead of the drawn one.
  table->CloseHighlightsGlow();
  for (auto& p : table->AllPots)
    if (p->EasePocketID == 5) p->HighlightOn(false);
  ASSERT_EQ(level->HighlightPockets->EasePocketID, 5);
  Kelvra_PositionHandle* ball = BallAt(0);
  auto state = Shoot({-2.2f, 4.1f, 0}, 6);
  EXPECT_TRUE(level->HighlightsBallWrongPocketsLists.empty());  // put back
  EXPECT_TRUE(ball->gameObject().activeSelf());
  EXPECT_FALSE(ball->IsBallPoted);
  EXPECT_EQ(Kelvra_PlayingHandler::Instance()->PotedBalls.size(), 0u);
  EXPECT_TRUE(state.decided);  // the turn ended with targets left
  EXPECT_FALSE(state.won);
}

TEST_F(Modes, OneBallLevelsShowOneTargetMoreEachTurnAndAnObstacleFirstStaysAnObstacle) {
  auto level = Make(LevelMode::IsOneBallGame, {0, -3, 0}, {{-1.5f, 3, 0}, {-1, 1, 0}, {1, 1, 0}, {0, 2.5f, 0}}, 5);
  level->BallData.Balls[0].ballType = LevelHandle::BallType::ObstacleBall;
  ASSERT_TRUE(Start(level));
  auto visible = [&] {
    int n = 0;
    for (size_t i = 1; i < 4; ++i) n += BallAt(i)->gameObject().activeSelf();
    return n;
  };
  EXPECT_TRUE(BallAt(0)->gameObject().activeSelf());  // the obstacle ball
  EXPECT_EQ(visible(), 1);
  Miss();
  EXPECT_EQ(visible(), 2);
  Miss();
  EXPECT_EQ(visible(), 3);
  EXPECT_EQ(world->CountLog("Activate Ball As It Was OneBallGame"), 2);
  for (size_t i = 1; i < 4; ++i) EXPECT_FALSE(BallAt(i)->Rb->isKinematic()) << "ball " << i << " can be played";
}

// ---- Boosters ----

TEST_F(Modes, TheBoosterGateRefusesEachCase) {
  ASSERT_TRUE(Start(Make(LevelMode::NormalMode, {0, -2.5f, 0}, {{-1, 2, 0}, {1, 2, 0}}, 5), 12));
  auto* level = Kelvra_LevelHandler::Instance();
  auto* playing = Kelvra_PlayingHandler::Instance();
  for (PowerUpType k : {PowerUpType::LightningStrike, PowerUpType::ExtraLength, PowerUpType::CueBallInHand})
    SetCount(k, 2);

  // Busy: nothing happens.
  Tobrel::ProcessConfig::IsPopupProcessing = true;
  level->LightingStrike();
  EXPECT_FALSE(playing->IsLightingSelected);
  EXPECT_TRUE(world->HasLog("IsPowerEnable result: "));
  Tobrel::ProcessConfig::IsPopupProcessing = false;

  // Undo before the first shot: the message, no purchase popup.
  SetCount(PowerUpType::Undo, 0);
  level->Undo();
  EXPECT_EQ(Floating(), "No undo moves available!");
  EXPECT_FALSE(PurchaseOpen());

  // Already active.
  level->UseLegnthBooster();
  EXPECT_TRUE(level->IsLegnthBooster);
  EXPECT_EQ(Count(PowerUpType::ExtraLength), 1);
  level->UseLegnthBooster();
  EXPECT_TRUE(world->HasLog("Length Booster Is Already Selected."));
  EXPECT_EQ(Count(PowerUpType::ExtraLength), 1);
  level->LightingStrike();
  EXPECT_TRUE(playing->IsLightingSelected);
  EXPECT_EQ(Count(PowerUpType::LightningStrike), 2);  // taken at the strike, not at the choice
  level->LightingStrike();
  EXPECT_TRUE(world->HasLog("Lightning Strike Is Already Activated! "));
  Kelvra_LightingManager::Instance()->CloseLightningStrike();
  level->BallInHand();
  EXPECT_TRUE(Kelvra_CueController::Instance()->IsBallInHand);
  EXPECT_EQ(Count(PowerUpType::CueBallInHand), 1);
  level->BallInHand();
  EXPECT_TRUE(world->HasLog("CueBall Is Already In Hand! "));
  EXPECT_EQ(Count(PowerUpType::CueBallInHand), 1);

  // A count of 0, or -1 for a kind the player has no entry of: the purchase popup.
  SetCount(PowerUpType::LightningStrike, 0);
  level->LightingStrike();
  world->host().RunFrames(5);
  EXPECT_TRUE(PurchaseOpen());
  EXPECT_FALSE(playing->IsLightingSelected);
}

TEST_F(Modes, BelowTheUnlockLevelABoosterOnlyNamesItsLevel) {
  ASSERT_TRUE(Start(Make(LevelMode::NormalMode, {0, -2.5f, 0}, {{-1, 2, 0}}), 3));
  SetCount(PowerUpType::LightningStrike, 3);
  Kelvra_LevelHandler::Instance()->LightingStrike();
  EXPECT_EQ(Floating(), "Complete <color=green> Level 12 </color>to use lightning strike!");
  EXPECT_FALSE(Kelvra_PlayingHandler::Instance()->IsLightingSelected);
  EXPECT_EQ(Count(PowerUpType::LightningStrike), 3);
}

TEST_F(Modes, TheFirstBoosterIsFreeAtItsUnlockLevel) {
  world->owner().UserData.CurrentData.IsLightningStrikeTutorialComplete = false;
  auto level = Make(LevelMode::NormalMode, {0, -2.5f, 0}, {{-1, 2, 0}});
  std::vector<std::shared_ptr<const LevelHandle::LevelData>> list(12, level);
  world->PlayerAtLevel(12, list);
  world->owner().UserData.CurrentData.IsLightningStrikeTutorialComplete = false;
  SetCount(PowerUpType::LightningStrike, 0);
  ASSERT_TRUE(player->Load(LevelScene::kSceneName, 2400));
  // The shipped panel's tutorial runs for it, with the free booster.
  EXPECT_EQ(TutorialManager::tutorialStep, TutorialStep::BoosterTutorial);
  EXPECT_TRUE(world->HasLog("[GameBoosters] Triggering tutorial for LightningStrike."));
  EXPECT_EQ(Count(PowerUpType::LightningStrike), 1);
}

// The auto-player's cue ball in hand (the level check's placements): through the booster, to a
// free spot, and refused on another ball.
TEST_F(Modes, TheAutoPlayersCueBallInHandGoesToAFreeSpotAndNotOntoABall) {
  ASSERT_TRUE(Start(Make(LevelMode::NormalMode, {0, -2.5f, 0}, {{-1, 2, 0}, {1, 2, 0}}), 10));
  SetCount(PowerUpType::CueBallInHand, 2);
  ASSERT_TRUE(player->PlaceCueBall({-0.4f, 0.83f, 0}, 2400));
  Vector3 at = Kelvra_CueController::Instance()->transform().position();
  EXPECT_NEAR(at.x, -0.4f, 0.05f);
  EXPECT_NEAR(at.y, 0.83f, 0.05f);
  EXPECT_EQ(Count(PowerUpType::CueBallInHand), 1);
  // From there the ball at (-1, 2) is straight on for the top left pocket.
  auto state = Shoot({-0.81f, 1.63f, 0}, 10);
  EXPECT_EQ(state.potted, 1);

  EXPECT_FALSE(player->PlaceCueBall({1.0f, 2.0f, 0}, 2400));  // onto the other ball
  at = Kelvra_CueController::Instance()->transform().position();
  EXPECT_GT(Vector3::Distance({at.x, at.y, 0}, {1.0f, 2.0f, 0}), 0.25f);
}

// The auto-player's longer aim line (the level check's long shots): through the booster, once a
// turn, and the object ball's line then runs past the plain line's end to the next ball.
TEST_F(Modes, TheAutoPlayersLongerAimLineShowsTheObjectBallsNextContact) {
  const Vector3 first{0, -0.5f, 0};
  ASSERT_TRUE(Start(Make(LevelMode::NormalMode, {0, -2.5f, 0}, {first, {0, 2.0f, 0}}), 6));
  SetCount(PowerUpType::ExtraLength, 2);
  auto* cue = Kelvra_CueController::Instance();
  auto aim = [&] {  // straight up through both balls; the object ball's line end, from that ball
    if (engine::Transform* at = cue->FindAngle(first); at && cue->_CueHandle)
      cue->_CueHandle->transform().SetRotation(at->rotation());
    world->host().RunFrames(3);
    const Vector3 end = cue->_DirectionFlow->GetPosition(1);
    return engine::Vector2::Distance({end.x, end.y}, {first.x, first.y});
  };
  EXPECT_LT(aim(), 1.2f);
  ASSERT_TRUE(player->LongerAimLine(2400));
  EXPECT_TRUE(Kelvra_LevelHandler::Instance()->IsLegnthBooster);
  EXPECT_EQ(Count(PowerUpType::ExtraLength), 1);
  EXPECT_NEAR(aim(), 2.23f, 0.1f);  // the contact with the ball at (0, 2), and a little more
  // Asked again for the same shot: refused, nothing taken.
  EXPECT_FALSE(player->LongerAimLine(2400));
  EXPECT_EQ(Count(PowerUpType::ExtraLength), 1);
  LevelAutoPlayer::Shot shot{first, 6};
  shot.longer = true;
  player->Play(shot, 2400);
  EXPECT_FALSE(Kelvra_LevelHandler::Instance()->IsLegnthBooster);
  EXPECT_EQ(Count(PowerUpType::ExtraLength), 1);
}

TEST_F(Modes, TheLongerAimLineLastsOneShot) {
  ASSERT_TRUE(Start(Make(LevelMode::NormalMode, {0, -2.5f, 0}, {{-1, 2, 0}, {1, 2, 0}}, 5), 6));
  SetCount(PowerUpType::ExtraLength, 1);
  auto* level = Kelvra_LevelHandler::Instance();
  level->UseLegnthBooster();
  EXPECT_TRUE(level->IsLegnthBooster);
  EXPECT_EQ(Count(PowerUpType::ExtraLength), 0);
  ASSERT_TRUE(player->WaitReady(2400));
  Miss();
  EXPECT_FALSE(level->IsLegnthBooster);
}

TEST_F(Modes, TheShuffleMovesEveryBallInPlayAndTakesNoCount) {
  ASSERT_TRUE(Start(Make(LevelMode::NormalMode, {0, -2.5f, 0}, {{-1, 2, 0}, {1, 2, 0}}, 5)));
  std::vector<Vector3> before{BallAt(0)->transform().position(), BallAt(1)->transform().position()};
  Kelvra_LevelHandler::Instance()->Shuffle();
  EXPECT_TRUE(Kelvra_PlayingHandler::Instance()->IsShufflingActive);
  Kelvra_LevelHandler::Instance()->Shuffle();
  EXPECT_TRUE(world->HasLog("Shuffle Is Already Activated! "));
  ASSERT_TRUE(world->host().RunUntil([] { return !Kelvra_PlayingHandler::Instance()->IsShufflingActive; }, 600));
  world->host().RunFrames(60);
  for (size_t i = 0; i < 2; ++i) EXPECT_GT(Vector3::Distance(BallAt(i)->transform().position(), before[i]), 0.01f);
  EXPECT_GE(Vector3::Distance(BallAt(0)->transform().position(), BallAt(1)->transform().position()), 0.79f);
}

// ---- Undo ----

TEST_F(Modes, UndoOfTwoPotsRestoresBallsBlocksMovesScoreAndStreak) {
  // Both balls in line with the left side pocket: the cue ball drives the near one into the far one and follows.
  auto level = Make(LevelMode::NormalMode, {1.0f, 0, 0}, {{-1.6f, 0, 0}, {-1.25f, 0, 0}, {1.5f, -2, 0}}, 5);
  level->BallData.Balls[2].BallHitCounter = 2;
  ASSERT_TRUE(Start(level));
  SetCount(PowerUpType::Undo, 2);
  auto* ui = Kelvra_UIHandler::Instance();
  auto* score = ScoreManager::Instance();
  std::vector<Vector3> before;
  for (size_t i = 0; i < 3; ++i) before.push_back(BallAt(i)->transform().position());
  const Vector3 cueBefore = Kelvra_CueController::Instance()->transform().position();
  const int scoreBefore = score->PlayerScore;
  const float movesBefore = ui->MoveCounter;
  auto state = Shoot({-2.3f, 0, 0}, 12);
  ASSERT_EQ(state.potted, 2) << "the shot should pot both balls";
  ASSERT_GT(score->PlayerScore, scoreBefore);
  ASSERT_GT(score->playerProgression.Strikes, 0);
  Kelvra_LevelHandler::Instance()->Undo();
  ASSERT_TRUE(world->host().RunUntil([] { return !Kelvra_UndoHandler::Instance()->is_undo_applying; }, 600));
  ASSERT_TRUE(player->WaitReady(2400));
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_LT(Vector3::Distance(BallAt(i)->transform().position(), before[i]), 0.01f) << i;
    EXPECT_TRUE(BallAt(i)->gameObject().activeSelf());
    EXPECT_FALSE(BallAt(i)->IsBallPoted);
    EXPECT_EQ(BallAt(i)->gameObject().layer(), 15 + static_cast<int>(i));
  }
  EXPECT_EQ(BallAt(2)->HitCounts, 2);
  EXPECT_LT(Vector3::Distance(Kelvra_CueController::Instance()->transform().position(), cueBefore), 0.01f);
  EXPECT_EQ(ui->MoveCounter, movesBefore);
  EXPECT_EQ(score->PlayerScore, scoreBefore);
  EXPECT_EQ(score->playerProgression.Strikes, 0);
  EXPECT_EQ(Kelvra_PlayingHandler::Instance()->PotedBalls.size(), 0u);
  EXPECT_EQ(Kelvra_PlayingHandler::Instance()->RemainingBalls.size(), 3u);
  EXPECT_EQ(Count(PowerUpType::Undo), 1);
  EXPECT_TRUE(Kelvra_UndoHandler::Instance()->Track.empty());
}

TEST_F(Modes, ThreeUndosThenARefusal) {
  ASSERT_TRUE(Start(Make(LevelMode::NormalMode, {0, -2.5f, 0}, {{-1, 2, 0}, {1, 2, 0}}, 6)));
  SetCount(PowerUpType::Undo, 5);
  for (int i = 0; i < 3; ++i) Miss();
  auto* undo = Kelvra_UndoHandler::Instance();
  EXPECT_EQ(undo->Track.size(), 3u);
  for (int i = 0; i < 3; ++i) {
    Kelvra_LevelHandler::Instance()->Undo();
    ASSERT_TRUE(world->host().RunUntil([&] { return !undo->is_undo_applying; }, 600));
    ASSERT_TRUE(player->WaitReady(2400));
  }
  EXPECT_TRUE(undo->Track.empty());
  EXPECT_EQ(Count(PowerUpType::Undo), 2);
  Kelvra_LevelHandler::Instance()->Undo();
  EXPECT_EQ(Floating(), "No undo moves available!");
  EXPECT_EQ(Count(PowerUpType::Undo), 2);
  EXPECT_FALSE(PurchaseOpen());
}

TEST_F(Modes, UndoKeepsTheHighlightedPocket) {
  ASSERT_TRUE(Start(Make(LevelMode::HighlightPocketsGameMode, {0, -2.5f, 0}, {{-1, 2, 0}, {1, 2, 0}}, 6)));
  auto* level = Kelvra_LevelHandler::Instance();
  const int lit = level->HighlightPockets->EasePocketID;
  Kelvra_UndoHandler::Instance()->CollectData(false);  // a snapshot as the strike takes it
  Kelvra_UndoHandler::Instance()->CollectData(false);
  SetCount(PowerUpType::Undo, 3);
  for (int i = 0; i < 2; ++i) {
    Kelvra_UndoHandler::Instance()->UndoData();
    ASSERT_TRUE(world->host().RunUntil([] { return !Kelvra_UndoHandler::Instance()->is_undo_applying; }, 600));
    ASSERT_TRUE(level->HighlightPockets);
    EXPECT_EQ(level->HighlightPockets->EasePocketID, lit);
    EXPECT_TRUE(level->HighlightPockets->IsHighlightPocketActivated);
    EXPECT_EQ(level->HighlightedPocketIndexes, std::vector<int>{lit});
  }
}

// The last scripted move of an undo ends it: a plain undo gives the controls back 0.25 s later,
// the put-back of wrongly potted balls (a special undo) only ends the undo.
TEST_F(Modes, TheLastUndoMoveEndsTheUndo) {
  struct Case {
    const char* name;
    bool special;
  } cases[] = {{"undo", false}, {"put-back", true}};
  bool first = true;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (!first) {
      TearDown();
      SetUp();
    }
    first = false;
    ASSERT_TRUE(Start(Make(LevelMode::NormalMode, {0, -2.5f, 0}, {{-1, 2, 0}, {1, 2, 0}}, 6)));
    SetCount(PowerUpType::Undo, 3);
    auto* undo = Kelvra_UndoHandler::Instance();
    auto* cue = Kelvra_CueController::Instance();
    auto* power = cue->ShotPowerIndicator.get();
    undo->CollectData(false);  // a snapshot as the strike takes it
    power->HideControl(false);
    cue->_iscanshowcontroller = false;
    world->ClearLogs();
    if (c.special)
      undo->OneSpecialUndo({engine::Ref<Kelvra_PositionHandle>(BallAt(0))});
    else
      undo->UndoData();
    ASSERT_TRUE(undo->is_undo_applying);
    ASSERT_TRUE(world->host().RunUntil([&] { return !undo->is_undo_applying; }, 600));
    EXPECT_EQ(world->HasLog("undo data !"), !c.special);
    EXPECT_EQ(cue->_iscanshowcontroller, !c.special);
    EXPECT_EQ(cue->IsInvoking("ShowControl"), !c.special);
    EXPECT_FALSE(power->IsOpen);
    world->host().RunFrames(20);
    EXPECT_EQ(power->IsOpen, !c.special);
  }
}

// ---- Lightning strike ----

TEST_F(Modes, LightningTakesTargetsWithinTwoAndIgnoresObstacles) {
  const Vector3 at{0, 0.5f, 0};
  auto level = Make(LevelMode::NormalMode, {-1.5f, -3.5f, 0},
                    {{at.x + 1.0f, at.y, 0},
                     {at.x, at.y + 1.9f, 0},
                     {at.x, at.y - 2.5f, 0},
                     {at.x + 1.25f, at.y + 1.6f, 0},
                     {at.x - 0.5f, at.y - 0.5f, 0}},
                    5);
  // Balls 0 and 1 stand 1 and 1.9 away, ball 2 2.5 and ball 3 2.03; ball 4 is an obstacle ball 0.7 away.
  level->BallData.Balls[4].ballType = LevelHandle::BallType::ObstacleBall;
  ASSERT_TRUE(Start(level, 12));
  SetCount(PowerUpType::LightningStrike, 1);
  auto* playing = Kelvra_PlayingHandler::Instance();
  Kelvra_LevelHandler::Instance()->LightingStrike();
  ASSERT_TRUE(playing->IsLightingSelected);
  TapTable({at.x, at.y, Kelvra_GameHandler::zaxis});
  EXPECT_TRUE(Kelvra_LightingManager::Instance()->is_lightning_strikes_activated);
  EXPECT_EQ(Count(PowerUpType::LightningStrike), 0);
  ASSERT_TRUE(
      world->host().RunUntil([] { return !Kelvra_LightingManager::Instance()->is_lightning_strikes_activated; }, 900));
  EXPECT_FALSE(BallAt(0)->gameObject().activeSelf() && !BallAt(0)->IsBallPoted);
  EXPECT_FALSE(BallAt(1)->gameObject().activeSelf() && !BallAt(1)->IsBallPoted);
  EXPECT_FALSE(BallAt(2)->IsBallPoted);
  EXPECT_FALSE(BallAt(3)->IsBallPoted);
  EXPECT_FALSE(BallAt(4)->IsBallPoted);
  EXPECT_EQ(playing->PotedBalls.size(), 2u);
  EXPECT_EQ(Kelvra_UIHandler::Instance()->MoveCounter, 5);  // no shot spent
}

TEST_F(Modes, ALightningCancelCostsNothingAndAStrikeOnTheLastTargetsWins) {
  ASSERT_TRUE(Start(Make(LevelMode::NormalMode, {0, -3, 0}, {{-0.5f, 1, 0}, {0.5f, 1.5f, 0}}, 5), 12));
  SetCount(PowerUpType::LightningStrike, 1);
  auto* playing = Kelvra_PlayingHandler::Instance();
  auto* level = Kelvra_LevelHandler::Instance();
  level->LightingStrike();
  ASSERT_TRUE(playing->IsLightingSelected);
  // Before the strike's tutorial is done a tap off the table keeps the choice open; after it, cancels.
  auto& data = world->owner().UserData.CurrentData;
  data.IsLightningStrikeTutorialComplete = false;
  TapTable({0, 6.5f, Kelvra_GameHandler::zaxis});
  EXPECT_TRUE(playing->IsLightingSelected);
  data.IsLightningStrikeTutorialComplete = true;
  TapTable({0, 6.5f, Kelvra_GameHandler::zaxis});
  EXPECT_FALSE(playing->IsLightingSelected);
  EXPECT_EQ(Count(PowerUpType::LightningStrike), 1);

  ASSERT_TRUE(player->WaitReady(2400));
  level->LightingStrike();
  TapTable({0, 1.2f, Kelvra_GameHandler::zaxis});
  EXPECT_EQ(Count(PowerUpType::LightningStrike), 0);
  ASSERT_TRUE(world->host().RunUntil([] { return Kelvra_UIHandler::Instance()->IsGameCompleted; }, 900));
  EXPECT_TRUE(Kelvra_UIHandler::Instance()->IsPlayerWon);
}

}  // namespace
