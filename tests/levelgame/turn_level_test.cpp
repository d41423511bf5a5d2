// Whole levels through the real turn flow, headless: the "game" scene with the level set-up, the
// cue and its power stick, the balls and pockets, the rest poll, scoring, stars and the result.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/physics/Physics.h"
#include "engine/platform/AnalyticsSink.h"
#include "engine/platform/PlatformServices.h"
#include "engine/render/Presentation.h"
#include "engine/ui/Text.h"
#include "src/common/AssetPath.h"
#include "src/levelgame/flow/Kelvra_GameHandler.h"
#include "src/levelgame/flow/Kelvra_LevelHandler.h"
#include "src/levelgame/flow/Kelvra_PlayingHandler.h"
#include "src/levelgame/flow/Kelvra_StaticData.h"
#include "src/levelgame/flow/Kelvra_UIHandler.h"
#include "src/levelgame/flow/LevelAutoPlayer.h"
#include "src/levelgame/flow/LevelFlowHooks.h"
#include "src/levelgame/flow/LevelLibrary.h"
#include "src/levelgame/flow/LevelScene.h"
#include "src/levelgame/flow/ScoreManager.h"
#include "src/levelgame/table/Kelvra_CueController.h"
#include "src/levelgame/table/Kelvra_PositionHandle.h"
#include "src/levelgame/table/Kelvra_PowerHandle.h"
#include "src/playerdata/PlayerRecords.h"
#include "src/playerdata/ServerDataExtension.h"
#include "src/playerdata/UserLifeHandle.h"
#include "src/services/FirebaseConfig.h"
#include "src/services/FirebaseData.h"
#include "src/startup/GameComposition.h"
#include "src/startup/SessionObjects.h"
#include "src/levelgame/flow/PlayingScore.h"
#include "src/ui/MenuManager.h"
#include "src/ui/MenuWin.h"
#include "turn_world.h"

namespace {

using engine::Vector3;

// Plays levels from load to result inside one headless world. SetUp builds the world, composes the
// game and creates the session objects, then makes the auto player, whose step callback runs one
// host frame and records changes of the move text and the score. Tests choose the level with
// AtLevel, load the scene, then shoot through the player or call the handlers directly. They read
// the outcome from lives, level index, popup stack, log and analytics events.
class LevelFlow : public ::testing::Test {
 protected:
  void SetUp() override {
    world = std::make_unique<levelflow_test::World>();
    // The shipped popups and their hooks, over the level scene.
    GameComposition::Compose();
    EnsureSessionObjects();
    // The player advances time only through this callback. A value is recorded when it differs
    // from the last one recorded, so a move count that stands for hundreds of frames gives one
    // entry. Frames run straight on world->host() bypass the recording, so whatever a test expects
    // in moveTexts or scores has to happen inside Load, Play or WaitReady.
    player = std::make_unique<LevelAutoPlayer>([this] {
      world->host().RunFrames(1);
      if (auto* ui = Kelvra_UIHandler::HasInstance() ? Kelvra_UIHandler::Instance() : nullptr)
        if (ui->MoveCountText && (moveTexts.empty() || moveTexts.back() != ui->MoveCountText->text))
          moveTexts.push_back(ui->MoveCountText->text);
      if (auto* score = ScoreManager::Instance(); score && (scores.empty() || scores.back() != score->PlayerScore))
        scores.push_back(score->PlayerScore);
    });
  }
  void TearDown() override {
    // The player goes first because its step callback uses the world.
    player.reset();
    world.reset();
  }
  void AtLevel(int number) { world->PlayerAtLevel(number); }
  int Lives() const { return ServerDataExtension::GetCurrentLives(); }
  // Null until a level handler exists, so callers that may run before a load have to check it.
  const LevelHandle::LevelData* Playing() const {
    auto* level = Kelvra_LevelHandler::Instance();
    return level ? level->CurrentTableData.get() : nullptr;
  }
  // A soft shot away from every ball: it pots nothing.
  LevelAutoPlayer::State Miss() {
    Vector3 cue = Kelvra_CueController::Instance()->transform().position();
    // Without fixed ball positions the aim is one unit sideways, towards x = 0: a cue ball at x
    // 0.5 aims at -0.5, one at -0.5 aims at 0.5.
    Vector3 away = cue.x > 0 ? Vector3{cue.x - 1, cue.y, cue.z} : Vector3{cue.x + 1, cue.y, cue.z};
    if (Playing() && !Playing()->PositionData.FixedPosition.empty()) {
      Vector3 ball = Playing()->PositionData.FixedPosition.front();
      // Aims one unit from the cue ball, opposite the first listed ball only. With the cue ball at
      // (0, -2) and that ball at (0, 1) the direction is (0, -1) and the target (0, -3). The ball
      // takes the cue ball's z, so the direction stays flat on the table.
      away = cue + (cue - Vector3{ball.x, ball.y, cue.z}).normalized();
    }
    return player->Play({away, 2}, 2400);
  }

  // Declared before the player, so that the player is also destroyed first if the members are left
  // to clean up by themselves.
  std::unique_ptr<levelflow_test::World> world;
  std::unique_ptr<LevelAutoPlayer> player;
  // The result popups the level opened, bottom first.
  std::vector<std::string> Opened() {
    std::vector<std::string> out;
    if (auto* menu = Tobrel::Scripts::CommonUI::MenuManager::Instance())
      for (auto& p : menu->popupStack)
        if (p && p->gameObject().name() != "Loading") out.push_back(p->gameObject().name());
    return out;
  }
  // Null when there is no menu manager or no win popup is open; the loss test relies on the second
  // case.
  Tobrel::Scripts::CommonUI::Popups::MenuWin* WinPopup() {
    auto* menu = Tobrel::Scripts::CommonUI::MenuManager::Instance();
    return menu ? menu->GetPopupOpened<Tobrel::Scripts::CommonUI::Popups::MenuWin>() : nullptr;
  }
  // The advert offer comes first while the game has it; without it the loss goes to EndGame.
  static const char* FirstLossPopup() {
    return engine::Resources::Exists("Popups/ExtraTurnOffer") ? "ExtraTurnOffer" : "EndGame";
  }
  // Nothing clears these two between loads, so a test that wants the end of a level reads the last
  // entries, not the whole list.
  std::vector<std::string> moveTexts;
  std::vector<int> scores;
};

TEST_F(LevelFlow, LevelOneIsWonAndItsMovesBecomePoints) {
  AtLevel(1);
  const int lives = Lives();
  ASSERT_TRUE(player->Load(LevelScene::kSceneName, 2400));
  ASSERT_EQ(Playing()->LevelIndex, 1);
  EXPECT_EQ(Lives(), lives - 1);  // the level's life

  // The early levels aim the cue by themselves: the auto-aim's best candidate pots the ball.
  const auto candidates = player->AimCandidates();
  ASSERT_FALSE(candidates.empty());
  const auto state = player->Play({candidates.front(), 12}, 2400);
  ASSERT_TRUE(state.decided);
  EXPECT_TRUE(state.won);

  // Two moves left become points one by one, the text counting down.
  world->host().RunFrames(30);
  auto* win = WinPopup();
  ASSERT_NE(win, nullptr);
  EXPECT_EQ(Opened(), (std::vector<std::string>{"MenuWin"}));
  auto* score = ScoreManager::Instance();
  // Three moves less the one shot leave two, and turning them into points does not lower this
  // stored number.
  EXPECT_EQ(score->playerProgression.RemainingMoves, 2);
  const auto& m = score->playerScoreMultipliers;
  // One potted ball gives the pocket points once and the two moves left give theirs twice; the
  // combo, long and cushion totals are added as they are, since they depend on how the shot ran.
  EXPECT_EQ(win->TempScore, m.PocketPointsMultiplier + 2 * m.RemainingMovesMultiplier + score->playerFinalScoreDetails.TotalComboShotScore +
                                    score->playerFinalScoreDetails.TotalLongShotScore + score->playerFinalScoreDetails.TotalCushionShotScore);
  EXPECT_EQ(PlayingScore::Instance()->StarCount, 3);  // 1 ball, 3 moves: three stars from 1500
  const std::vector<std::string> tail(moveTexts.end() - 3, moveTexts.end());
  // Play shows the count in two digits, while the countdown at the end writes plain numbers, hence
  // "02" and then "1".
  EXPECT_EQ(tail, (std::vector<std::string>{"02", "1", "0"}));
  const int pot = m.PocketPointsMultiplier + score->playerFinalScoreDetails.TotalComboShotScore +
                  score->playerFinalScoreDetails.TotalLongShotScore + score->playerFinalScoreDetails.TotalCushionShotScore;
  ASSERT_GE(scores.size(), 3u);
  const std::vector<int> last(scores.end() - 3, scores.end());
  // The score rises once for each move left, not in one jump. If the pot were worth 100 and a move
  // 50, the entries would be 100, 150 and 200.
  EXPECT_EQ(last, (std::vector<int>{pot, pot + m.RemainingMovesMultiplier, pot + 2 * m.RemainingMovesMultiplier}));

  // The pot's reward and the turn's end both ask for the result: one win.
  EXPECT_EQ(world->CountLog("[GameHandler] Player won the game!"), 1);
  EXPECT_EQ(ServerDataExtension::CurrentLevelIndex(), 2);
  EXPECT_EQ(Lives(), lives);  // given back
  EXPECT_TRUE(world->HasLog("Kelvra_UIHandler || OnPlayerWon"));
}

// A shot looked at only until its balls sleep ends where the full moment of calm would: the
// rest of the calm moves nothing and changes nothing of the turn's result.
TEST_F(LevelFlow, AShotWatchedUntilItsBallsSleepEndsAsTheFullCalmWould) {
  AtLevel(3);
  ASSERT_TRUE(player->Load(LevelScene::kSceneName, 2400));
  const auto candidates = player->AimCandidates();
  ASSERT_FALSE(candidates.empty());
  const auto early = player->Play({candidates.front(), 12}, 2400, LevelAutoPlayer::Calm::UntilAsleep);
  ASSERT_TRUE(early.ready);
  // The level has to be still open after this shot, or there would be no calm left to compare
  // with.
  ASSERT_FALSE(early.decided);
  // References to balls that are gone are skipped, so a ball that vanished during the calm would
  // shorten the list and fail the comparison too.
  auto places = [] {
    std::vector<Vector3> out;
    for (const auto& ref : Kelvra_PlayingHandler::Instance()->SpawnBalls)
      if (const auto* ball = ref.get()) out.push_back(ball->transform().position());
    return out;
  };
  const std::vector<Vector3> before = places();
  // framesRun counts on through the player's life, so the wait is measured as a difference.
  const int frames = player->framesRun();
  ASSERT_TRUE(player->WaitReady(2400));
  EXPECT_GE(player->framesRun() - frames, 40);  // the calm it skipped
  const auto full = player->Current();
  EXPECT_EQ(full.potted, early.potted);
  EXPECT_EQ(full.score, early.score);
  EXPECT_EQ(full.stars, early.stars);
  EXPECT_EQ(full.movesLeft, early.movesLeft);
  EXPECT_EQ(full.decided, early.decided);
  // Compared without tolerance: a ball that creeps even slightly during the calm fails the test.
  EXPECT_EQ(places(), before);
}

TEST_F(LevelFlow, LevelTwoIsLostAndTheAdvertOfferComesFirst) {
  AtLevel(2);
  const int lives = Lives();
  ASSERT_TRUE(player->Load(LevelScene::kSceneName, 2400));
  ASSERT_EQ(Playing()->LevelIndex, 2);
  const int moves = Playing()->Moves;
  LevelAutoPlayer::State state;
  // Only the state after the last miss matters; it is the one that brings the moves to zero.
  for (int i = 0; i < moves; ++i) state = Miss();
  EXPECT_TRUE(state.decided);
  EXPECT_FALSE(state.won);
  EXPECT_EQ(state.movesLeft, 0);
  world->host().RunFrames(30);
  EXPECT_EQ(Opened(), (std::vector<std::string>{FirstLossPopup()}));
  // Opening the advert offer counts as one use. A build without that popup goes straight to
  // EndGame and counts none.
  EXPECT_EQ(FirebaseConfig::Instance()->ExtraShotsAdUseCount, std::string(FirstLossPopup()) == "EndGame" ? 0 : 1);
  EXPECT_TRUE(world->HasLog("[GameHandler] Player lost the game."));
  // A loss leaves the level index alone and keeps the life that the load took.
  EXPECT_EQ(ServerDataExtension::CurrentLevelIndex(), 2);
  EXPECT_EQ(Lives(), lives - 1);
  EXPECT_EQ(WinPopup(), nullptr);

  // Extra shots go on with the level; running out again with the allowance spent opens EndGame.
  FirebaseData::Data().ConstantData.ExtraShotsAdData.ExtraShotsMaxAdsCount = 1;
  // The first result is closed and given time to leave the stack, so that the list checked at the
  // end holds just the second one.
  Tobrel::Scripts::CommonUI::MenuManager::Instance()->CloseAllPopups();
  world->host().RunFrames(90);
  // A single extra move, so that one more miss is enough to run out.
  Kelvra_UIHandler::Instance()->AddExtraMove(1);
  ASSERT_TRUE(player->WaitReady(2400));
  state = Miss();
  EXPECT_TRUE(state.decided);
  world->host().RunFrames(30);
  EXPECT_EQ(Opened(), (std::vector<std::string>{"EndGame"}));
}

TEST_F(LevelFlow, AReplayThatIsLostDoesNotReplayTheNextStart) {
  AtLevel(2);
  // The flag makes the next load play the level before the player's own: with the player at level
  // 2 it loads level 1.
  Kelvra_UIHandler::isGameRestart = true;  // the win popup's replay of level 1
  ASSERT_TRUE(player->Load(LevelScene::kSceneName, 2400));
  ASSERT_EQ(Playing()->LevelIndex, 1);
  EXPECT_FALSE(Kelvra_UIHandler::isGameRestart);  // taken by the load
  for (int i = 0; i < Playing()->Moves; ++i) Miss();
  ASSERT_TRUE(Kelvra_UIHandler::Instance()->HasShownResult());

  // With the flag already taken, this load follows the player's level index again.
  ASSERT_TRUE(player->Load(LevelScene::kSceneName, 2400));
  EXPECT_EQ(Playing()->LevelIndex, 2);
}

TEST_F(LevelFlow, AWonReplayDoesNotAdvanceTheLevel) {
  AtLevel(2);
  Kelvra_UIHandler::isGameRestart = true;
  ASSERT_TRUE(player->Load(LevelScene::kSceneName, 2400));
  ASSERT_EQ(Playing()->LevelIndex, 1);
  const auto candidates = player->AimCandidates();
  ASSERT_FALSE(candidates.empty());
  EXPECT_TRUE(player->Play({candidates.front(), 12}, 2400).won);
  // A first win of level 1 moves the index from 1 to 2. Here it is already 2 and must not go on to
  // 3.
  EXPECT_EQ(ServerDataExtension::CurrentLevelIndex(), 2);
}

}  // namespace

namespace {

TEST_F(LevelFlow, ALevelStartedOnUnlimitedLivesGivesNoLifeAtItsEnd) {
  AtLevel(1);
  world->owner().UserData.CurrentData.PowerUpData.emplace_back(PowerUpType::Life, 0, false, 0, "");
  ServerDataExtension::AddInfinite(PowerUpType::Life, 3600);
  // Stops the test if the unlimited period did not take hold, since the load would then take a
  // life and the later checks would mean nothing.
  ASSERT_TRUE(ServerDataExtension::IsInfinite(PowerUpType::Life));
  const int lives = Lives();
  ASSERT_TRUE(player->Load(LevelScene::kSceneName, 2400));
  world->host().RunFrames(60);
  EXPECT_EQ(Lives(), lives);  // no life taken
  // Ending the period in mid-level is the point of the test: whether a life comes back depends on
  // how the level started, not on what holds when it ends. Starting with 4 lives, the player must
  // finish with 4, not 5.
  ServerDataExtension::ResetPowerUpToDefault(PowerUpType::Life);  // the unlimited period ends
  ASSERT_FALSE(ServerDataExtension::IsInfinite(PowerUpType::Life));
  const auto candidates = player->AimCandidates();
  ASSERT_FALSE(candidates.empty());
  EXPECT_TRUE(player->Play({candidates.front(), 12}, 2400).won);
  EXPECT_EQ(Lives(), lives);  // and none given
}

}  // namespace

namespace {

TEST_F(LevelFlow, MovesAndExtraShotsFollowTheirCases) {
  AtLevel(1);
  ASSERT_TRUE(player->Load(LevelScene::kSceneName, 2400));
  auto* ui = Kelvra_UIHandler::Instance();
  int messages = 0;
  const auto shown = LevelFlowHooks::ShowBallPottedMessage;
  // Wraps the hook already in place: it counts the call and then passes it on if there was one. It
  // refers to the local counter, so the old hook has to be put back before this test returns.
  LevelFlowHooks::ShowBallPottedMessage = [&] {
    ++messages;
    if (shown) shown();
  };
  struct Case {
    const char* name;
    float moves;
    bool completed;
    float left;
    bool out;
    int message;
  };
  // A potted cue ball costs one more move; the message shows only with more than one move left.
  const std::vector<Case> cases = {
      {"one move left", 1, false, 0, true, 0},
      {"three moves left", 3, false, 2, false, 1},
      {"no move left stays at zero", 0, false, 0, true, 0},
      {"level already decided", 3, true, 3, false, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    messages = 0;
    ui->MoveCounter = c.moves;
    ui->is_user_out_of_sticks = false;
    ui->IsGameCompleted = c.completed;
    // From 3 the count goes to 2 and the message shows once; from 1 it goes to 0 and sets the out
    // flag without a message. At 0 it stays there, yet the flag is still set. A decided level
    // ignores the call, so 3 stays 3.
    ui->UpdateMove(-1);
    EXPECT_FLOAT_EQ(ui->MoveCounter, c.left);
    EXPECT_EQ(ui->is_user_out_of_sticks, c.out);
    EXPECT_EQ(messages, c.message);
  }
  LevelFlowHooks::ShowBallPottedMessage = shown;

  // Extra shots put the level's time and physics settings back before play resumes.
  ui->IsGameCompleted = true;
  ui->is_user_out_of_sticks = true;
  ui->MoveCounter = 0;
  engine::Time::SetTimeScale(0);
  engine::Time::SetFixedDeltaTime(0.02f);
  engine::Physics::SetBounceThreshold(2);
  engine::Physics::SetDefaultSolverIterations(4);
  ui->AddExtraMove(2);
  EXPECT_FLOAT_EQ(engine::Time::timeScale(), Kelvra_StaticData::TimeScale);
  EXPECT_FLOAT_EQ(engine::Time::fixedDeltaTime(), Kelvra_StaticData::TimeDeltaTime);
  EXPECT_FLOAT_EQ(engine::Physics::bounceThreshold(), 0.1f);
  EXPECT_EQ(engine::Physics::defaultSolverIterations(), 50);
  // The extra moves are added to what is left, here 0 + 2, and the text uses the two-digit form
  // again.
  EXPECT_FLOAT_EQ(ui->MoveCounter, 2);
  EXPECT_FALSE(ui->is_user_out_of_sticks);
  EXPECT_FALSE(ui->IsGameCompleted);
  EXPECT_EQ(ui->MoveCountText->text, "02");
}

TEST_F(LevelFlow, AWinRecordsItsEventsAndTheIntroOnlyOnce) {
  struct Case {
    const char* name;
    bool tutorialDone;
    int introEvents;
  };
  const std::vector<Case> cases = {{"first win", false, 1}, {"tutorial already done", true, 0}};
  AtLevel(1);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A new sink for each case starts the event counts at zero, and with its file turned off the
    // events are kept in memory only.
    auto analytics = std::make_shared<engine::LocalAnalyticsSink>();
    analytics->SetFileEnabled(false);
    engine::PlatformServices::SetAnalytics(analytics);
    // The first case's win moves the player on, so the level is set back for the second; otherwise
    // the event names would no longer end in 01.
    ServerDataExtension::SetLevelIndex(1);
    ASSERT_TRUE(player->Load(LevelScene::kSceneName, 2400));
    ServerDataExtension::SetTutorialComplete(c.tutorialDone);
    // The win is called directly, without a shot, since only the records it leaves matter here.
    Kelvra_UIHandler::Instance()->OnPlayerWon();
    const auto done = analytics->EventsNamed("ON_LEVEL_COMPLETED");
    ASSERT_EQ(done.size(), 1u);
    EXPECT_EQ(done[0].Param("LEVEL_INDEX"), std::optional<std::string>("01"));
    const auto numbered = analytics->EventsNamed("ON_LEVEL_COMPLETED_01");
    ASSERT_EQ(numbered.size(), 1u);
    EXPECT_EQ(numbered[0].Param("LEVEL_INDEX"), std::optional<std::string>("01"));
    // The intro event belongs to the win that completes the tutorial: one event when it was open,
    // none when it was already done. Both cases end with it complete.
    EXPECT_EQ(analytics->EventsNamed("GAME_INTRO_COMPLETED").size(), static_cast<std::size_t>(c.introEvents));
    EXPECT_TRUE(ServerDataExtension::IsTutorialComplete());
    // The sink is held by a service shared by the whole program, so it is removed before the next
    // case or test.
    engine::PlatformServices::SetAnalytics(nullptr);
  }
}

TEST_F(LevelFlow, ALevelStartIsRecordedAndASecondLoadTakesNoSecondLife) {
  auto analytics = std::make_shared<engine::LocalAnalyticsSink>();
  analytics->SetFileEnabled(false);
  engine::PlatformServices::SetAnalytics(analytics);
  AtLevel(2);
  const int lives = Lives();
  ASSERT_TRUE(player->Load(LevelScene::kSceneName, 2400));
  // The same start is recorded under a general name and under one that ends in the two-digit level
  // number, each once.
  for (const char* name : {"ON_LEVEL_STARTED", "ON_LEVEL_STARTED_02"}) {
    const auto events = analytics->EventsNamed(name);
    ASSERT_EQ(events.size(), 1u) << name;
    EXPECT_EQ(events[0].Param("LEVEL_INDEX"), std::optional<std::string>("02")) << name;
  }
  ASSERT_EQ(Lives(), lives - 1);
  // Loads the game again within the same scene. If the level began with 5 lives, the count is 4
  // before this call and must still be 4 after it.
  Kelvra_GameHandler::Instance()->LoadGame();
  world->host().RunFrames(60);
  EXPECT_EQ(Lives(), lives - 1);
  engine::PlatformServices::SetAnalytics(nullptr);
}

TEST_F(LevelFlow, EndingTheLevelFromTheEndPopupGivesTheLevelsLifeBack) {
  AtLevel(2);
  const int lives = Lives();
  ASSERT_TRUE(player->Load(LevelScene::kSceneName, 2400));
  ASSERT_EQ(Lives(), lives - 1);
  Kelvra_UIHandler::Instance()->OnPlayerFail();
  // Unlike running out of moves, which keeps the life, this way out returns it at once, before the
  // popup has had any frames to open.
  EXPECT_EQ(Lives(), lives);
  world->host().RunFrames(30);
  EXPECT_EQ(Opened(), (std::vector<std::string>{"MenuFail"}));
}

}  // namespace

namespace {

// The cue's end-of-turn check, from the turn driver's event on a laid-out level.
TEST_F(LevelFlow, TheEndOfTurnCheckWinsLosesOrGoesOn) {
  struct Case {
    const char* name;
    bool allPotted;
    float moves;
    bool cueBallPotted;
    bool endGameOpen;  // the coin offer for more shots is up
    bool completed;
    bool won;
    bool serviceOn;
  };
  const std::vector<Case> cases = {
      {"moves left", false, 2, false, false, false, false, true},
      {"cue ball potted", false, 2, true, false, false, false, false},
      {"every target potted", true, 2, false, false, true, true, false},
      {"no moves left", false, 0, false, false, true, false, false},
      // Play goes on under the offer: the stick opens with no moves left.
      {"no moves left, offer open", false, 0, false, true, false, false, true},
  };
  AtLevel(3);
  // Each case loads the level afresh, so the balls, moves and flags set by the one before do not
  // carry over.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(player->Load(LevelScene::kSceneName, 2400));
    auto* ui = Kelvra_UIHandler::Instance();
    auto* playing = Kelvra_PlayingHandler::Instance();
    auto* cue = Kelvra_CueController::Instance();
    if (c.endGameOpen) {
      // The offer is opened before the moves are set to zero, because the check has to find it
      // already up.
      ASSERT_TRUE(LevelFlowHooks::ShowEndGame());
      world->host().RunFrames(30);
    }
    ui->MoveCounter = c.moves;
    ui->is_user_out_of_sticks = c.moves == 0;
    // Counting all remaining balls as potted makes the table look cleared without a shot being
    // played.
    if (c.allPotted) playing->PotedBalls = playing->RemainingBalls;
    Kelvra_GameHandler::Instance()->isWhiteBallPoted = c.cueBallPotted;
    // The stick is hidden beforehand, so finding it open later can only come from the check.
    cue->ShotPowerIndicator->HideControl(false);
    Kelvra_PlayingHandler::OnTurnComplete.Invoke();
    EXPECT_EQ(ui->IsGameCompleted, c.completed);
    EXPECT_EQ(ui->IsWinning, c.won);
    // The service flag is compared only where play goes on; once the level is decided it has no
    // bearing on the result.
    if (!c.completed) {
      EXPECT_EQ(cue->_isservicestart, c.serviceOn);
    }
    Kelvra_GameHandler::Instance()->isWhiteBallPoted = false;
    world->host().RunFrames(40);  // the controls show 0.5 s after the check
    if (c.moves == 0) {
      EXPECT_EQ(cue->ShotPowerIndicator->IsOpen, c.endGameOpen);
    }
    // Popups stay on the stack across cases, and an offer left open would change how the next case
    // with no moves ends.
    Tobrel::Scripts::CommonUI::MenuManager::Instance()->CloseAllPopups();
    world->host().RunFrames(30);
  }
}

}  // namespace
