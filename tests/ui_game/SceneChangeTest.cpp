// Busy flags and the scene changes made behind the loading popup.
#include <functional>

#include "UiGameFixture.h"
#include "src/playerdata/PlayerRecords.h"
#include "src/playerdata/UserDataHandle.h"

namespace uitest {
namespace {

using Tobrel::ProcessConfig;
using ui::Popups::Loading;

// The two expectations differ in one row: passing true to InProcess excuses a playing animation
// and none of the other flags.
struct FlagCase {
  const char* name;
  std::function<void()> set;
  bool inProcess;           // InProcess(false)
  bool inProcessException;  // InProcess(true)
};

// Runs without SessionTest, so no fixture resets the static flags. The loop does it before each
// case and the test does it once more at the end.
TEST(InProcessTest, EachFlagCountsAsTheBusyTestSays) {
  const FlagCase cases[] = {
      {"nothing", [] {}, false, false},
      {"input off", [] { InputController::CanInput = false; }, true, true},
      {"popup processing", [] { ProcessConfig::IsPopupProcessing = true; }, true, true},
      {"rebooting", [] { ProcessConfig::IsRebooting = true; }, true, true},
      {"signing", [] { ProcessConfig::IsSigning = true; }, true, true},
      {"logging", [] { ProcessConfig::IsLogging = true; }, true, true},
      {"advert", [] { ProcessConfig::IsAdDisplaying = true; }, true, true},
      {"animation", [] { ProcessConfig::IsAnimationPlaying = true; }, true, false},
      {"purchasing", [] { ProcessConfig::IsPurchasing = true; }, false, false},
      {"user redirect", [] { ProcessConfig::IsUserRedirect = true; }, false, false},
  };
  for (const FlagCase& c : cases) {
    SCOPED_TRACE(c.name);
    ProcessConfig::ResetFlags();
    InputController::CanInput = true;
    c.set();
    EXPECT_EQ(ProcessConfig::InProcess(false), c.inProcess);
    EXPECT_EQ(ProcessConfig::InProcess(true), c.inProcessException);
  }
  ProcessConfig::ResetFlags();
  InputController::CanInput = true;
}

TEST(InProcessTest, DebugWritesEveryInputInOrder) {
  ProcessConfig::ResetFlags();
  ProcessConfig::IsAnimationPlaying = true;
  LogCapture log;
  ProcessConfig::DebugInProcess(true);
  // The lines are already captured, so the flags can be cleared before the comparison, and a
  // failure there leaves nothing set for other tests.
  ProcessConfig::ResetFlags();
  const std::vector<std::string> expected = {
      "IsInputEnable: True",      "IsPopupProcessing: False", "IsRebooting: False",
      "IsSigning: False",         "IsLogging: False",         "IsAdDisplaying: False",
      "IsAnimationPlaying: True", "IsPopupException: True",   "InProcess result: False"};
  // Compares the whole list, so an extra, missing or reordered line fails. The result is False
  // although an animation is playing, because the exception was asked for.
  EXPECT_EQ(log.lines, expected);
}

class SceneChangeTest : public SessionTest {
 protected:
  ProcessConfig& config() { return *ProcessConfig::Instance(); }
};

TEST_F(SceneChangeTest, GoToMapLoadsBehindTheLoadingPopupInHeadlessFrames) {
  int music = 0;
  std::vector<std::string> reported;
  SceneChangeHooks::PlayMusic = [&] { ++music; };
  auto sub =
      ProcessConfig::OnSceneLoadedCallback.Subscribe([&](const engine::SceneInfo& s) { reported.push_back(s.name); });
  const std::string before = scene();

  config().GoToMap();
  // Checked before a frame runs: the music starts with the request, not with the arrival of the
  // new scene.
  EXPECT_EQ(music, 1);
  engine::Ref<Loading> loading = menu().GetPopupOpened<Loading>();
  ASSERT_TRUE(loading);
  // Nothing loads while the loading popup is still opening.
  while (ProcessConfig::IsPopupProcessing) {
    ASSERT_EQ(scene(), before);
    // Keeps a popup that does not finish opening from hanging the loop.
    ASSERT_LT(engine().timeState().frameCount, 200);
    host->RunFrames(1);
  }
  ASSERT_TRUE(host->RunUntil([&] { return scene() == "map"; }, 60));
  EXPECT_TRUE(loading) << "the popup stays open over the new scene until the load is done";
  ASSERT_TRUE(host->RunUntil([&] { return !loading; }, 120));
  EXPECT_EQ(MenuManager::Count(), 0);
  // Once from the scene check and once from the close action.
  EXPECT_EQ(reported, (std::vector<std::string>{"map", "map"}));
  // The static event outlives this test, while the handler refers to its local list.
  ProcessConfig::OnSceneLoadedCallback.Unsubscribe(sub);
}

TEST_F(SceneChangeTest, EachSceneChangeLoadsItsScene) {
  // stops and plays are the numbers of music hook calls that the change must make.
  struct Case {
    const char* name;
    std::function<void(ProcessConfig&)> go;
    const char* scene;
    int stops, plays;
  };
  const Case cases[] = {
      {"game", [](ProcessConfig& c) { c.StartGameScene(); }, "game", 1, 0},
      {"main", [](ProcessConfig& c) { c.GoMain(); }, "main", 0, 0},
      {"pool", [](ProcessConfig& c) { c.StartPvsPScene(); }, "PvsP", 0, 0},
      {"map", [](ProcessConfig& c) { c.GoToMap(); }, "map", 0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    int stops = 0, plays = 0;
    // Assigned anew in each pass because the hooks refer to counters that live for one pass.
    SceneChangeHooks::StopMusic = [&] { ++stops; };
    SceneChangeHooks::PlayMusic = [&] { ++plays; };
    c.go(config());
    // The scene becomes active while the loading popup is still open, so waiting for the scene
    // alone would start the next case beneath that popup.
    ASSERT_TRUE(host->RunUntil([&] { return scene() == c.scene && MenuManager::Count() == 0; }, 240));
    EXPECT_EQ(stops, c.stops);
    EXPECT_EQ(plays, c.plays);
  }
}

TEST_F(SceneChangeTest, UnknownSceneShowsNothing) {
  LogCapture log;
  // SetUp registers main, map, game and PvsP, so this name is unknown and the request must fail
  // before a loading popup opens or the opening flag is set.
  EXPECT_FALSE(config().LoadScene("nowhere"));
  EXPECT_EQ(MenuManager::Count(), 0);
  EXPECT_FALSE(ProcessConfig::IsPopupProcessing);
}

TEST_F(SceneChangeTest, RestartLevelNeedsALifeOrAnUnlimitedPeriod) {
  using PowerUpType = ServerDataExtension::PowerUpType;
  struct Case {
    const char* name;
    int lives;
    bool unlimited;
    bool restarts;
  };
  const Case cases[] = {
      {"no lives", 0, false, false},
      {"lives left", 2, false, true},
      {"unlimited lives", 0, true, true},
  };
  // One owner serves all the cases although each loads a scene, so it has to outlive scene loads.
  auto* owner = engine::GameObject::Create("UserData")->AddComponent<Tobrel::UserDataHandle>();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A restart ends in the game scene, so each case goes back to the map first. Otherwise a
    // refused restart after an accepted one could not be told by its scene.
    engine().scenes().LoadScene("map");
    host->RunFrames(1);
    owner->UserData.CurrentData.TotalLives = c.lives;
    owner->UserData.CurrentData.PowerUpData = {
        ServerDataExtension::PowerUpData(PowerUpType::Life, 0, c.unlimited, 3600, "0")};
    config().RestartLevel();
    // Exactly one of the two popups must open, and at once, since no frame has run. With 0 lives
    // the shop opens, but 0 lives with the unlimited period on gives the loading popup.
    EXPECT_EQ(menu().GetPopupOpened<LifeShop>() != nullptr, !c.restarts);
    EXPECT_EQ(menu().GetPopupOpened<Loading>() != nullptr, c.restarts);
    host->RunFrames(90);
    EXPECT_EQ(scene(), c.restarts ? "game" : "map");
    // Just the refused case still has a popup here, and closing it lets the stack be empty for the
    // next one.
    if (LifeShop* shop = menu().GetPopupOpened<LifeShop>()) shop->Close();
    host->RunFrames(90);
    ASSERT_EQ(MenuManager::Count(), 0);
  }
}

TEST_F(SceneChangeTest, CheckEventReportsOnlyANewScene) {
  int raised = 0;
  auto sub = ProcessConfig::OnSceneLoadedCallback.Subscribe([&](const engine::SceneInfo&) { ++raised; });
  engine::SceneInfo active = engine().scenes().activeScene();
  config().CheckEvent(active);
  // The active scene is already known to ProcessConfig, so checking it again reports nothing.
  EXPECT_EQ(raised, 0);
  engine().scenes().LoadScene("game");
  host->RunFrames(1);
  config().CheckEvent(engine().scenes().activeScene());
  config().CheckEvent(engine().scenes().activeScene());
  // Two checks after one change give one report: the first check remembers the scene, and the
  // second finds nothing new.
  EXPECT_EQ(raised, 1);
  ProcessConfig::OnSceneLoadedCallback.Unsubscribe(sub);
}

TEST_F(SceneChangeTest, SecondProcessConfigDestroysItself) {
  ProcessConfig* first = ProcessConfig::Instance();
  engine::Ref<engine::GameObject> dup = engine::GameObject::Create("ProcessConfig2");
  dup->AddComponent<ProcessConfig>();
  host->RunFrames(1);
  // The whole object goes, not just the added component, and the first instance stays in place.
  EXPECT_FALSE(dup);
  EXPECT_EQ(ProcessConfig::Instance(), first);
}

}  // namespace
}  // namespace uitest
