// Places where a player could be left with nothing to do: a window the game does not have, a
// popup opened during a scene change, a level that does not exist, a popup stacked on itself,
// the back key in a level, the first turn's aim, and the launch's version check.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>

#include "FlowWorld.h"
#include "engine/platform/DeviceInfo.h"
#include "engine/storage/SettingsStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiQuery.h"
#include "src/common/InputController.h"
#include "src/levelgame/flow/Kelvra_LevelHandler.h"
#include "src/levelgame/flow/Kelvra_PlayingHandler.h"
#include "src/levelgame/flow/Kelvra_UIHandler.h"
#include "src/levelgame/flow/LevelLibrary.h"
#include "src/levelgame/table/Kelvra_CueController.h"
#include "src/levelgame/table/Kelvra_PositionHandle.h"
#include "src/playerdata/ServerDataExtension.h"
#include "src/services/FirebaseConfig.h"
#include "src/startup/GameComposition.h"
#include "src/startup/GameLaunchHandle.h"
#include "src/startup/ProcessConfig.h"
#include "src/ui/BtnAnimation.h"
#include "src/ui/CustomButton.h"
#include "src/ui/DashboardAutoOpen.h"
#include "src/ui/MenuManager.h"
#include "src/ui/MenuOver.h"
#include "src/ui/MenuPlay.h"
#include "src/ui/MessagePopup.h"
#include "src/ui/PopupTemplate.h"
#include "src/ui/TournamentHooks.h"

namespace {

using flowtest::FlowWorld;
using Tobrel::ProcessConfig;
using Tobrel::Scripts::CommonUI::DashboardAutoOpen;
using Tobrel::Scripts::CommonUI::MenuManager;
using Tobrel::Scripts::CommonUI::Popups::MenuOver;
using Tobrel::Scripts::CommonUI::Popups::MenuPlay;
using Tobrel::Scripts::CommonUI::Popups::MessagePopup;
using Tobrel::Scripts::CommonUI::Popups::Popup;

// OnMap and InLevel bring the world to a settled map or level, so that a test acts only after
// loading and the start-up popups have stopped interfering.
class Stranding : public ::testing::Test {
 public:
  void SetUp() override { world = std::make_unique<FlowWorld>(); }
  MenuManager& menu() { return *MenuManager::Instance(); }
  // The key goes down and up in separate frames, and the frames after the release let whatever the
  // press started get under way.
  void PressBack() {
    world->host().Key(engine::Key::Escape, true);
    world->host().RunFrames(1);
    world->host().Key(engine::Key::Escape, false);
    world->host().RunFrames(2);
  }
  // The map with its start-up sequence over and its popups closed.
  void OnMap(int level, int lives = 5) {
    world->StartGameAt(level, 500, lives);
    engine::SettingsStore::Current().SetInt(DashboardAutoOpen::kIntroKey, 1);
    world->Load("map");
    world->RunSeconds(0.1f);
    // Offline, an unlocked tournament's step shows its no-connection message: dismiss it.
    ASSERT_TRUE(world->RunUntil(
        [this] {
          // This predicate acts as well as tests, closing either message whenever it turns up.
          // IsClosing keeps it from calling Close again on a popup that is already on its way out.
          for (auto& open : menu().popupStack)
            if (Popup* p = open.get();
                p && !p->IsClosing() &&
                (p->gameObject().name() == "NoInternet" || p->gameObject().name() == "MessagePopup"))
              p->Close();
          return DashboardAutoOpen::instance() && !DashboardAutoOpen::instance()->IsRunning() &&
                 InputController::CanInput;
        },
        600));
    // Which of the two the sequence leaves open depends on the level: MenuPlay while there is one
    // to play, MenuOver past the last. Callers then start from a popup count of zero.
    for (const char* popup : {"MenuPlay", "MenuOver"}) {
      if (world->IsOpen(popup)) {
        ASSERT_TRUE(world->CloseWindow(popup));
      }
    }
    world->RunSeconds(1);
  }
  void InLevel(int level) {
    world->StartGameAt(level, 500, 5);
    world->Load("game");
    ASSERT_TRUE(world->RunUntil(
        [] {
          auto* l = Kelvra_LevelHandler::HasInstance() ? Kelvra_LevelHandler::Instance() : nullptr;
          return l && l->is_game_configure && InputController::CanInput;
        },
        1200));
    world->RunSeconds(0.6f);
  }
  std::unique_ptr<FlowWorld> world;
};

// Each window the game may lack: its opener shows "Not available", and once that is closed the
// same opener answers again.
TEST_F(Stranding, AMissingWindowSaysNotAvailableAndTheScreenAnswersAfterwards) {
  // The lives choose the route: with 0, Play in MenuPlay leads to the LifeShop instead of a level;
  // with 2, the life button on the top bar opens it directly.
  struct Case {
    const char* window;
    int lives;
    std::function<void(Stranding&)> open;
  } cases[] = {
      {"LifeShop", 0,
       [](Stranding& t) {
         t.world->Tap("Dashboard/BottomBar/PlayBtn");
         t.world->FinishOpening();
         t.world->Tap("Popups/MenuPlay/Panel/PlayBtn");
       }},
      {"LifeShop", 2, [](Stranding& t) { t.world->Tap("Dashboard/TopBar/LifeBtn"); }},
      {"Store", 5, [](Stranding& t) { t.world->Tap("Dashboard/TopBar/CoinBtn"); }},
      {"Setting", 5, [](Stranding& t) { t.world->Tap("Dashboard/TopBar/SettingBtn"); }},
      {"ExitGame", 5, [](Stranding& t) { t.PressBack(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.window) + " with " + std::to_string(c.lives) + " lives");
    // Destroyed before the next is built: assigning alone would run make_unique first and have two
    // worlds alive at once. The new world also registers again the template that the last case
    // took away.
    world.reset();
    world = std::make_unique<FlowWorld>();
    OnMap(3, c.lives);
    // The game without that window (the services register every template when they start).
    engine::Resources::Unregister(std::string("Popups/") + c.window);
    // The second round proves that the first left nothing behind, such as a popup still counted or
    // input still locked.
    for (int round = 0; round < 2; ++round) {
      c.open(*this);
      ASSERT_TRUE(world->RunUntil([&] { return world->WindowShown(c.window); }, 120));
      EXPECT_TRUE(world->HasLog(std::string("Popup template missing for ") + c.window));
      ASSERT_TRUE(world->CloseWindow(c.window));
      world->RunSeconds(0.5f);
      EXPECT_EQ(MenuManager::Count(), 0);
      EXPECT_TRUE(InputController::CanInput);
      EXPECT_EQ(world->Scene(), "map");
    }
  }
}

// An offer that could not be shown must not count as used, so the counter stays at 0 while the
// loss moves on to EndGame.
TEST_F(Stranding, TheFirstLossWithoutAnExtraShotsOfferGoesToTheOutOfShotsPopup) {
  InLevel(4);
  engine::Resources::Unregister("Popups/ExtraTurnOffer");
  FirebaseConfig::Instance()->ExtraShotsAdUseCount = 0;
  Kelvra_UIHandler::Instance()->OnPlayerLose();
  world->FinishOpening();
  EXPECT_TRUE(world->IsOpen("EndGame"));
  EXPECT_TRUE(world->HasLog("Popup template missing for ExtraTurnOffer"));
  EXPECT_EQ(FirebaseConfig::Instance()->ExtraShotsAdUseCount, 0);
}

TEST_F(Stranding, TheBackKeyInALevelOpensTheSettingsBetweenShots) {
  InLevel(4);
  engine::Resources::Unregister("Popups/Setting");
  PressBack();
  world->FinishOpening();
  EXPECT_TRUE(world->WindowShown("Setting"));
  EXPECT_EQ(world->CountEvents("on_settings_btn"), 1);
  ASSERT_TRUE(world->CloseWindow("Setting"));
  // Not while the power stick is held.
  auto* cue = Kelvra_CueController::Instance();
  ASSERT_NE(cue, nullptr);
  // Set by hand without playing a shot, so this flag alone separates the second press from the
  // first.
  cue->_isballmoving = true;
  PressBack();
  world->FinishOpening();
  EXPECT_EQ(MenuManager::Count(), 0);
}

TEST_F(Stranding, ALevelPastTheEndGoesBackToTheMap) {
  // Level numbers start at 1, so the size is also the last level: with 100 levels the game would
  // start at 101.
  const int levels = static_cast<int>(LevelLibrary::Shared().Levels().size());
  world->StartGameAt(levels + 1, 500, 5);
  engine::SettingsStore::Current().SetInt(DashboardAutoOpen::kIntroKey, 1);
  world->Load("game");
  ASSERT_TRUE(world->RunUntil([&] { return world->Scene() == "map"; }, 600));
  EXPECT_TRUE(world->HasLog("is not available"));
  // The map's start-up sequence waits on this offline message from the tournament step, so it is
  // closed before MenuOver can come.
  ASSERT_TRUE(world->RunUntil([&] { return world->WindowShown("NoInternet"); }, 600));
  ASSERT_TRUE(world->CloseWindow("NoInternet"));
  ASSERT_TRUE(world->RunUntil([&] { return world->IsOpen("MenuOver"); }, 600));
  world->FinishOpening();
  EXPECT_TRUE(InputController::CanInput);
}

TEST_F(Stranding, NoPopupOpensDuringASceneChangeAndTheLoadingPopupAlwaysCloses) {
  OnMap(3);
  ASSERT_TRUE(ProcessConfig::Instance()->LoadScene("game"));
  EXPECT_TRUE(ProcessConfig::IsSceneChanging());
  world->host().RunFrames(3);
  EXPECT_EQ(menu().ShowPopup<MenuPlay>(), nullptr);
  // A second change while one runs is refused.
  EXPECT_FALSE(ProcessConfig::Instance()->LoadScene("map"));
  ASSERT_TRUE(world->RunUntil([&] { return world->Scene() == "game"; }, 600));
  // The scene's name can change before the change is over, so the flag and the loading popup get a
  // wait of their own.
  ASSERT_TRUE(world->RunUntil([] { return !ProcessConfig::IsSceneChanging() && MenuManager::Count() == 0; }, 300));
  // The refused MenuPlay was dropped, not kept for the new scene.
  EXPECT_FALSE(world->IsOpen("MenuPlay"));
}

TEST_F(Stranding, APopupClassNeverStacksOnItselfAndSetsUpOnce) {
  OnMap(LevelLibrary::Shared().Levels().size() + 1);
  MenuOver* first = menu().ShowPopup<MenuOver>();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(menu().ShowPopup<MenuOver>(), nullptr);
  world->FinishOpening();
  EXPECT_EQ(MenuManager::Count(), 1);
  ASSERT_NE(first->ContinueBtn.get(), nullptr);
  // Two listeners would mean the set-up had run twice, and one tap on Continue would then act
  // twice.
  EXPECT_EQ(first->ContinueBtn->onClick.listenerCount(), 1u);
}

// Levels without a fixed aim start with the cue turned at a ball.
TEST_F(Stranding, TheFirstTurnAimsAtABall) {
  for (int level : {3, 9, 20}) {
    SCOPED_TRACE(level);
    world.reset();
    world = std::make_unique<FlowWorld>();
    InLevel(level);
    auto* cue = Kelvra_CueController::Instance();
    auto* playing = Kelvra_PlayingHandler::Instance();
    ASSERT_TRUE(cue && cue->_CueHandle && playing);
    EXPECT_FALSE(cue->WhiteRotationupdate);
    // The cue points along its own negative x axis, so turning that vector by the handle's
    // rotation gives the aim.
    const auto dir = cue->_CueHandle->transform().rotation() * engine::Vector3{-1, 0, 0};
    const auto from = cue->transform().position();
    // The largest angle acos can give. With no balls it would stay at 180 and fail the check
    // below.
    float best = 180;
    for (const auto& ball : playing->RemainingBalls) {
      if (!ball) continue;
      auto to = ball->transform().position() - from;
      // Dot product over the two lengths gives the cosine: aim (1, 0) and a ball at (2, 2) give 2
      // / 2.83 = 0.71, so 45 degrees. The small term avoids dividing by zero for a ball at the
      // cue's own position, and the clamp keeps rounding from leaving acos's range and giving NaN.
      float angle = std::acos(std::clamp(
                        (dir.x * to.x + dir.y * to.y) / (std::hypot(dir.x, dir.y) * std::hypot(to.x, to.y) + 1e-6f),
                        -1.0f, 1.0f)) *
                    engine::kRad2Deg;
      best = std::min(best, angle);
    }
    EXPECT_LT(best, 5.0f);
  }
}

// The game's buttons swallow a quick second tap and play their press animation.
TEST_F(Stranding, ButtonsOfTheMapAndPopupsTakeOneTapAtATime) {
  OnMap(3);
  // The order matters: clicking the dashboard's button opens MenuPlay, which holds the second
  // button, and FinishOpening waits for it in the next round.
  for (const char* path : {"Dashboard/BottomBar/PlayBtn", "Popups/MenuPlay/Panel/PlayBtn"}) {
    SCOPED_TRACE(path);
    world->FinishOpening();
    auto* go = engine::FindByPath(path);
    ASSERT_NE(go, nullptr);
    auto* button = go->GetComponent<Tobrel::Scripts::Gameplay::GUI::CustomButton>();
    ASSERT_NE(button, nullptr);
    EXPECT_NE(go->GetComponent<Tobrel::Demo::BtnAnimation>(), nullptr);
    int clicks = 0;
    button->onClick.AddListener([&clicks] { ++clicks; });
    button->Click();
    button->Click();
    EXPECT_EQ(clicks, 1);
  }
}

TEST(LaunchVersion, RemoteVersionsCompareAsDottedNumbers) {
  // Read as a decimal, 1.10 would be below 1.9; part by part, 10 is above 9, so that app is not
  // older. In the same way 1.0.1 is ahead of 1.0 by its extra part.
  struct Case {
    const char* app;
    float remote;
    bool older;
  } cases[] = {
      {"1.10", 1.9f, false}, {"1.9", 1.9f, false}, {"1.2", 1.9f, true},
      {"2.0", 1.9f, false},  {"1.0", 0.0f, false}, {"1.0.1", 1.0f, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.app) + " vs " + std::to_string(c.remote));
    engine::DeviceInfo::SetAppVersion(c.app);
    EXPECT_EQ(GameLaunchHandle::IsOlderThan(c.remote), c.older);
  }
  // The version is static, so the override is lifted before other tests can see it.
  engine::DeviceInfo::SetAppVersion(std::nullopt);
}

// Every popup class and scene the code opens by name is in the composition's lists, and each has
// its template or scene.
TEST(Composition, EveryWindowAndSceneTheCodeOpensExists) {
  FlowWorld world;
  std::set<std::string> popups(GameComposition::OpenedPopups().begin(), GameComposition::OpenedPopups().end());
  std::set<std::string> scenes(GameComposition::OpenedScenes().begin(), GameComposition::OpenedScenes().end());
  // The backslash before each quote keeps the raw string whole, since a closing bracket followed
  // directly by a quote would end it. Names are found only as literals made of letters; one passed
  // in a variable is not seen.
  const std::regex byName(R"(ShowPopupByName\(\s*\"([A-Za-z]+)\")");
  const std::regex byType(R"(ShowPopup<\s*(?:[A-Za-z_]+::)*([A-Za-z]+)\s*>)");
  const std::regex scene(R"(LoadScene\(\s*\"([A-Za-z]+)\")");
  int found = 0;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(std::string(FENNICK_SOURCE_DIR) + "/src")) {
    if (!entry.is_regular_file()) continue;
    std::ifstream in(entry.path());
    std::stringstream text;
    text << in.rdbuf();
    const std::string code = text.str();
    for (const std::regex* re : {&byName, &byType}) {
      // The iterator points into code and at the regex, so both have to be named objects that
      // outlive the loop.
      for (std::sregex_iterator it(code.begin(), code.end(), *re), end; it != end; ++it) {
        std::string name = (*it)[1];
        if (name == "T") continue;  // the framework's own generic call
        ++found;
        EXPECT_TRUE(popups.count(name)) << name << " opened in " << entry.path() << " is not in the list";
      }
    }
    for (std::sregex_iterator it(code.begin(), code.end(), scene), end; it != end; ++it) {
      ++found;
      EXPECT_TRUE(scenes.count((*it)[1])) << (*it)[1] << " loaded in " << entry.path() << " is not in the list";
    }
  }
  // Patterns that stopped matching would find nothing and let the loops pass, so a minimum number
  // of hits is required.
  EXPECT_GT(found, 20);
  for (const std::string& missing : GameComposition::Missing()) ADD_FAILURE() << "not built: " << missing;
  // Every registered template builds its popup with both animation states.
  namespace ui = Tobrel::Scripts::CommonUI;
  for (const std::string& problem : ui::PopupTemplate::Validate(ui::PopupTemplate::Registered()))
    ADD_FAILURE() << problem;
}

}  // namespace
