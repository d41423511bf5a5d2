// The launch sequence: its weighted bar, the privacy and update steps, the entry buttons held
// back until the map is 90 % loaded, and an offline launch that still reaches the map.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>
#include <vector>

#include "FlowWorld.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/PlatformServices.h"
#include "engine/render/NullRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/storage/SettingsStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "src/backend/ServerDataConfig.h"
#include "src/common/InputController.h"
#include "src/common/StaticData.h"
#include "src/playerdata/FileHandler.h"
#include "src/playerdata/ServerDataExtension.h"
#include "src/playerdata/ServerDataJson.h"
#include "src/playerdata/UnbiasedTime.h"
#include "src/playerdata/UserDataHandle.h"
#include "src/services/FirebaseData.h"
#include "src/startup/DirectStart.h"
#include "src/startup/GameLaunchHandle.h"
#include "src/startup/ProcessConfig.h"
#include "src/ui/AppUpdate.h"
#include "src/ui/DashboardScoreHandle.h"
#include "src/ui/MenuManager.h"
#include "src/ui/StorageNotice.h"
#include "support/BackendServer.h"
#include "support/TempDir.h"

namespace {

using flowtest::FlowWorld;

class Launch : public ::testing::Test {
 protected:
  void SetUp() override {
    world = std::make_unique<FlowWorld>();
    GameLaunchHandle::AutoEnter = false;
    world->Load("launch");
  }
  GameLaunchHandle& launch() { return *GameLaunchHandle::Instance(); }
  // The permission answers a frame after it is asked, so a test can change the remote values
  // between the login and the steps that read them.
  static void PermissionTakesAFrame() {
    auto notifications = std::make_shared<engine::LocalNotificationService>();
    notifications->SetScript({engine::PermissionStatus::Granted, 1, false});
    engine::PlatformServices::SetNotifications(notifications);
  }
  bool Step(int i) { return GameLaunchHandle::Instance() && launch().taskCompletionFlags[static_cast<size_t>(i)]; }
  // Frames until pred, recording every new bar target and whether the bar ever moved back.
  bool Trace(const std::function<bool()>& pred, int maxFrames = 1200) {
    return world->RunUntil(
        [&] {
          if (auto* l = GameLaunchHandle::Instance()) {
            targets = l->progressTargets();
            if (l->totalProgress < lastProgress) movedBack = true;
            lastProgress = l->totalProgress;
          }
          return pred();
        },
        maxFrames);
  }
  bool EntryShown() {
    auto* l = GameLaunchHandle::Instance();
    return l && l->UserControlBtn && l->UserControlBtn->activeInHierarchy() && InputController::CanInput;
  }
  void ExpectWeightedTargets() {
    const std::vector<float>& seen = targets;
    const std::vector<float> expected{0.1f, 0.15f, 0.2f, 0.4f, 0.6f, 1.0f};
    ASSERT_EQ(seen.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) EXPECT_NEAR(seen[i], expected[i], 1e-5f) << i;
    EXPECT_FALSE(movedBack);
  }

  std::unique_ptr<FlowWorld> world;
  std::vector<float> targets;
  float lastProgress = 0;
  bool movedBack = false;
};

TEST_F(Launch, FirstLaunchRunsEveryStepAndWaitsForPlay) {
  world->host().RunFrames(1);
  EXPECT_EQ(launch().ProcessText->text, GameLaunchHandle::kFirstLaunchText);
  ASSERT_TRUE(Trace([&] { return EntryShown(); }));
  ExpectWeightedTargets();
  EXPECT_NEAR(launch().totalProgress, 1.0f, 1e-5f);
  EXPECT_FALSE(launch().LoadingSlider->gameObject().activeInHierarchy());
  // The privacy step was skipped: nothing asked, nothing stored.
  EXPECT_FALSE(engine::SettingsStore::Current().HasKey(StaticData::USER_PRIVACY_POLICY_ACCEPTED));
  // The configuration service records its own FIREBASE_INITIALIZATION_SUCCESS too.
  EXPECT_GE(world->CountEvents("FIREBASE_INITIALIZATION_SUCCESS"), 1);
  for (const char* e : {"GAME_LAUNCHED", "LOGIN", "USER_OPEN", "ALLOW_NOTIFICATION", "PRIVACY_POLICY",
                        "CHECK_FOR_UPDATE", "GAME_STARTED", "INTERNET_CONNECTION_NOT_AVAILABLE"})
    EXPECT_EQ(world->CountEvents(e), 1) << e;
  EXPECT_EQ(engine::SettingsStore::Current().GetInt(StaticData::SESSION_COUNT), 1);

  // Nobody taps: the launch stays.
  world->RunSeconds(3);
  EXPECT_EQ(world->Scene(), "launch");
  ASSERT_TRUE(world->Tap("LaunchCanvas/UserControlBtn/PlayBtn"));
  ASSERT_TRUE(world->RunUntil([&] { return world->Scene() == "map"; }, 10));
  EXPECT_NE(Tobrel::DashboardScoreHandle::Instance(), nullptr);
}

// The launch scene holds the common-data clock, so the first run's default entries are stamped.
TEST_F(Launch, FirstRunDefaultsAreStampedByTheCommonDataClock) {
  ASSERT_NE(Tobrel::Scripts::CommonData::UnbiasedTime::Instance(), nullptr);
  ASSERT_TRUE(Trace([&] { return Step(0); }));
  ServerData* record = world->Record();
  ASSERT_NE(record, nullptr);
  ASSERT_EQ(record->CurrentData.PowerUpData.size(), 6u);
  for (const auto& entry : record->CurrentData.PowerUpData)
    EXPECT_FALSE(entry.ExpirationTime.empty()) << ServerDataExtension::ToString(entry.PowerUpTypes);
}

TEST_F(Launch, PrivacyPolicyHoldsTheBarUntilAccepted) {
  PermissionTakesAFrame();
  ASSERT_TRUE(Trace([&] { return Step(1); }));
  FirebaseData::Data().ConstantData.IsPrivacyPolicyEnable = true;
  ASSERT_TRUE(Trace([&] { return world->IsOpen("PrivacyPolicy"); }));
  world->FinishOpening();
  Trace([] { return false; }, 120);
  EXPECT_FALSE(Step(3));
  EXPECT_NEAR(launch().progressTarget(), 0.2f, 1e-5f);

  ASSERT_TRUE(world->Tap("Popups/PrivacyPolicy/Panel/CloseBtn"));
  EXPECT_EQ(engine::SettingsStore::Current().GetInt(StaticData::USER_PRIVACY_POLICY_ACCEPTED), 1);
  ASSERT_TRUE(Trace([&] { return EntryShown(); }));
  ExpectWeightedTargets();
  EXPECT_FALSE(world->IsOpen("PrivacyPolicy"));
}

TEST_F(Launch, OptionalUpdateOffersLaterAndGoesOn) {
  PermissionTakesAFrame();
  ASSERT_TRUE(Trace([&] { return Step(1); }));
  FirebaseData::Data().ConstantData.NormalUpdate = 2.0f;
  ASSERT_TRUE(Trace([&] { return world->IsOpen("AppUpdate"); }));
  world->FinishOpening();
  auto* popup = Tobrel::Scripts::CommonUI::MenuManager::Instance()->GetPopupOpened<Tobrel::Demo::AppUpdate>();
  ASSERT_NE(popup, nullptr);
  EXPECT_TRUE(popup->BtnRemindLater->gameObject().activeInHierarchy());
  EXPECT_TRUE(popup->IsBackBtnEnabled);
  EXPECT_FALSE(Step(4));
  ASSERT_TRUE(world->Tap("Popups/AppUpdate/Panel/BtnRemindLater"));
  ASSERT_TRUE(Trace([&] { return EntryShown(); }));
  ExpectWeightedTargets();
}

TEST_F(Launch, ForcedUpdateKeepsThePlayerInThePrompt) {
  PermissionTakesAFrame();
  ASSERT_TRUE(Trace([&] { return Step(1); }));
  FirebaseData::Data().ConstantData.MinSupportedVersion = 1.5f;
  ASSERT_TRUE(Trace([&] { return world->IsOpen("AppUpdate"); }));
  world->FinishOpening();
  auto* popup = Tobrel::Scripts::CommonUI::MenuManager::Instance()->GetPopupOpened<Tobrel::Demo::AppUpdate>();
  ASSERT_NE(popup, nullptr);
  EXPECT_FALSE(popup->BtnRemindLater->gameObject().activeInHierarchy());
  EXPECT_FALSE(popup->closeButton->gameObject().activeInHierarchy());
  EXPECT_FALSE(popup->IsBackBtnEnabled);

  // Update opens the store page and stays; Later cannot be reached; the back key does nothing.
  ASSERT_TRUE(world->Tap("Popups/AppUpdate/Panel/BtnUpdate"));
  EXPECT_TRUE(world->HasLog("You Must Need To Download Newer Version."));
  popup->BtnRemindLater->Press();
  world->host().Key(engine::Key::Escape, true);
  world->host().RunFrames(1);
  world->host().Key(engine::Key::Escape, false);
  world->RunSeconds(3);
  EXPECT_TRUE(world->IsOpen("AppUpdate"));
  EXPECT_FALSE(Step(4));
  EXPECT_EQ(world->Scene(), "launch");
}

TEST_F(Launch, EntryButtonsWaitForNinetyPercentOfTheMap) {
  ASSERT_TRUE(Trace([&] { return Step(4); }));
  // Until the map is 90 % loaded the player cannot leave.
  ASSERT_TRUE(world->RunUntil(
      [&] {
        if (launch().MapLoadProgress() < 0.9f) {
          EXPECT_FALSE(EntryShown());
        }
        return launch().MapLoadProgress() >= 0.9f;
      },
      600));
  EXPECT_FALSE(Step(6) && EntryShown());
  ASSERT_TRUE(Trace([&] { return EntryShown(); }));
  EXPECT_TRUE(launch().PlayBtn->gameObject().activeInHierarchy());
  EXPECT_EQ(world->Scene(), "launch");
}

TEST_F(Launch, FailedSignInOffersGuestWhichEntersTheSameWay) {
  ASSERT_TRUE(Trace([&] { return Step(1); }));
  launch().SetLoginButton(false);
  ASSERT_TRUE(Trace([&] { return EntryShown(); }));
  EXPECT_FALSE(launch().PlayBtn->gameObject().activeInHierarchy());
  EXPECT_TRUE(launch().GuestLoginBtn->gameObject().activeInHierarchy());
  ASSERT_TRUE(world->Tap("LaunchCanvas/UserControlBtn/GuestLoginBtn"));
  ASSERT_TRUE(world->RunUntil([&] { return world->Scene() == "map"; }, 10));
}

// A silent sign-in that fails offers the sign-in button: a retry that fails too keeps it, one that
// succeeds (behind the loading popup) signs in, logs in and shows Play, which enters the map.
TEST_F(Launch, FailedSignInIsRetriedWithTheSignInButton) {
  auto service = std::make_shared<engine::LocalGameServiceSignIn>();
  engine::SignInScript script;
  script.outcome = engine::SignInOutcome::Failure;
  service->SetScript(script);
  engine::PlatformServices::SetSignIn(service);
  ASSERT_TRUE(Trace([&] { return EntryShown(); }));
  auto shown = [](const engine::Ref<engine::Button>& b) { return b && b->gameObject().activeInHierarchy(); };
  EXPECT_TRUE(shown(launch().GoogleLoginBtn));
  EXPECT_FALSE(shown(launch().PlayBtn));

  const std::string button = "LaunchCanvas/UserControlBtn/GoogleLoginBtn";
  ASSERT_TRUE(world->Tap(button));
  ASSERT_TRUE(world->RunUntil([] { return !Tobrel::ProcessConfig::IsSigning; }, 300));
  world->RunSeconds(1);
  EXPECT_TRUE(world->HasLog("[Google Play Games] Manual Sign-in failed."));
  EXPECT_TRUE(shown(launch().GoogleLoginBtn));
  EXPECT_FALSE(world->IsOpen("Loading"));
  // Offline, the failure says so; the player closes that first.
  ASSERT_TRUE(world->WindowShown("NoInternet"));
  ASSERT_TRUE(world->CloseWindow("NoInternet"));

  script.outcome = engine::SignInOutcome::Success;
  script.delayFrames = 30;
  service->SetScript(script);
  const int logins = world->CountEvents("LOGIN_OFFLINE_LOCAL_DATA");
  ASSERT_TRUE(world->Tap(button));
  EXPECT_TRUE(world->IsOpen("Loading"));
  ASSERT_TRUE(world->RunUntil([&] { return world->HasLog("[Google Play Games] Manual Sign-in successful."); }, 600));
  EXPECT_EQ(world->CountEvents("LOGIN_OFFLINE_LOCAL_DATA"), logins + 1);
  EXPECT_EQ(engine::SettingsStore::Current().GetString(StaticData::USER_PLAY_GAMES_ID), service->PlayerId());
  EXPECT_TRUE(shown(launch().PlayBtn));
  EXPECT_FALSE(shown(launch().GoogleLoginBtn));
  ASSERT_TRUE(world->RunUntil([&] { return world->IsGone("Loading"); }, 120));
  ASSERT_TRUE(world->Tap("LaunchCanvas/UserControlBtn/PlayBtn"));
  ASSERT_TRUE(world->RunUntil([&] { return world->Scene() == "map"; }, 120));
}

TEST_F(Launch, MarkingAStepTwiceMovesTheBarOnce) {
  launch().MarkTaskComplete(0);
  launch().MarkTaskComplete(0);
  world->RunSeconds(1);
  EXPECT_NEAR(launch().totalProgress, 0.1f, 1e-5f);
  EXPECT_NEAR(launch().progressTarget(), 0.1f, 1e-5f);
}

// An offline first launch reaches the map and the dashboard opens the level start popup by itself.
TEST_F(Launch, OfflineLaunchReachesTheMap) {
  ASSERT_TRUE(Trace([&] { return EntryShown(); }));
  EXPECT_EQ(world->CountEvents("INTERNET_CONNECTION_NOT_AVAILABLE"), 1);
  ASSERT_TRUE(world->Tap("LaunchCanvas/UserControlBtn/PlayBtn"));
  ASSERT_TRUE(world->RunUntil([&] { return world->IsOpen("MenuPlay"); }, 120));
  EXPECT_EQ(world->Scene(), "map");
  // The first session leaves a save behind.
  auto saved = world->SavedRecord();
  ASSERT_TRUE(saved);
  EXPECT_EQ(saved->CurrentData.CurrentLevelIndex, 1);
}

// A login answer that cannot be read is a failed login: the launch goes on with the local record
// and reaches the map, as after a transport error.
TEST(LaunchBadLoginAnswer, ReportsFailureAndReachesTheMap) {
  for (const auto mode : {testsupport::BackendServer::Mode::Garbage, testsupport::BackendServer::Mode::WrongKey}) {
    testsupport::BackendServer server;
    server.SetMode(mode);
    flowtest::FlowOptions options;
    options.online = true;
    FlowWorld world(options);
    GameLaunchHandle::AutoEnter = false;
    world.Load("launch");
    ServerDataConfig* backend = ServerDataConfig::Instance();
    ASSERT_NE(backend, nullptr);
    ASSERT_TRUE(backend->UseBackend({server.BaseUrl(), ""}));
    // Frames paced near real time: the login's time-out counts game time, and headless frames
    // would otherwise spend it before a loaded machine's loopback answer arrives.
    auto shown = [] {
      auto* l = GameLaunchHandle::Instance();
      return l && l->UserControlBtn && l->UserControlBtn->activeInHierarchy() && InputController::CanInput;
    };
    for (int frame = 0; frame < 1200 && !(shown() && world.CountEvents("LOGIN_REQUEST_FAILED") > 0); ++frame) {
      world.host().RunFrames(1);
      std::this_thread::sleep_for(std::chrono::milliseconds(8));
    }
    ASSERT_TRUE(shown());
    EXPECT_EQ(server.RequestCount("/users/login"), 1u);
    EXPECT_EQ(world.CountEvents("LOGIN_REQUEST_FAILED"), 1);
    EXPECT_EQ(world.CountEvents("LOGIN_SUCCESS"), 0);
    ASSERT_TRUE(world.Tap("LaunchCanvas/UserControlBtn/PlayBtn"));
    ASSERT_TRUE(world.RunUntil([&] { return world.Scene() == "map"; }, 120));
    EXPECT_EQ(ServerDataExtension::CurrentLevelIndex(), 1);
  }
}

}  // namespace

// A later launch greets a returning player with one of the welcome texts.
TEST(LaunchAgain, ReturningPlayerGetsAWelcomeText) {
  FlowWorld world;
  engine::SettingsStore::Current().SetInt(StaticData::SESSION_COUNT, 3);
  world.Load("launch");
  auto* launch = GameLaunchHandle::Instance();
  ASSERT_NE(launch, nullptr);
  world.host().RunFrames(1);
  const auto& texts = launch->Strings;
  EXPECT_NE(std::find(texts.begin(), texts.end(), launch->ProcessText->text), texts.end());
}

namespace {

// A settings store that cannot be opened (a folder in its place): the launch plays on memory
// settings, keeps the save and says so on screen.
TEST(LaunchWithoutSettings, KeepsTheSaveAndSaysSoOnScreen) {
  testsupport::TempDir dir("fennick-nostore");
  std::filesystem::create_directory(dir.path() / engine::SettingsStore::kFileName);
  flowtest::FlowOptions options;
  options.dataDir = dir.str();
  FlowWorld world(options);
  ASSERT_TRUE(engine::SettingsStore::Current().FellBackToMemory());
  ServerDataExtension::ServerData record;
  record.AddDefault();
  record.CurrentData.CurrentLevelIndex = 7;
  ASSERT_TRUE(Tobrel::Demo::FileHandler::SaveToJSON(RecordJson::Write(record), StaticData::ServerData));
  GameLaunchHandle::AutoEnter = false;
  world.Load("launch");
  ASSERT_TRUE(world.RunUntil([] { return engine::Engine::Current().Find("StorageNotice/Band/Text") != nullptr; }, 600));
  auto* line = engine::Engine::Current().Find("StorageNotice/Band/Text")->GetComponent<engine::Text>();
  ASSERT_NE(line, nullptr);
  EXPECT_EQ(line->text, Tobrel::Scripts::CommonUI::StorageNotice::kText);
  ASSERT_TRUE(world.RunUntil([] { return Tobrel::UserDataHandle::Instance() != nullptr; }, 60));
  EXPECT_EQ(Tobrel::UserDataHandle::Instance()->UserData.CurrentData.CurrentLevelIndex, 7);
  EXPECT_TRUE(std::filesystem::exists(dir.path() / "ServerData" / "ServerData"));
}

}  // namespace

// The game builds the launch screen before its first frame, and with it what that frame and the
// first level would otherwise set up once: the screen is laid out and drawn (its texts' faces
// open and their glyphs load; nothing is presented) and the physics world is made.
TEST(LaunchAsTheGameStarts, TheScreenIsDrawnOnceAndThePhysicsWorldMadeBeforeTheFirstFrame) {
  FlowWorld world;
  GameLaunchHandle::AutoEnter = false;
  engine::RenderSystem& rs = engine::RenderSystem::Get();
  auto* null = dynamic_cast<engine::NullRenderer*>(&rs.renderer());
  ASSERT_NE(null, nullptr);
  ASSERT_EQ(world.engine().FindSystem<engine::PhysicsWorld>(), nullptr);
  ASSERT_EQ(rs.font().cachedCount(), 0u);

  DirectStart::LoadScene("launch");
  EXPECT_EQ(world.Scene(), "launch");
  EXPECT_NE(world.engine().FindSystem<engine::PhysicsWorld>(), nullptr);
  EXPECT_EQ(null->presentedFrames(), 0);
  EXPECT_GT(null->draws().size(), 0u);
  const size_t prepared = rs.font().cachedCount();
  EXPECT_GE(prepared, 2u);  // the title and the subtitle

  // The first frame draws the same screen, with the welcome text its start sets, from the texts
  // drawn before it.
  world.host().RunFrames(1);
  EXPECT_EQ(null->presentedFrames(), 1);
  EXPECT_EQ(GameLaunchHandle::Instance()->ProcessText->text, GameLaunchHandle::kFirstLaunchText);
  const size_t welcomeLines = GameLaunchHandle::Instance()->ProcessText->layout().lines.size();
  EXPECT_EQ(rs.font().cachedCount(), prepared + welcomeLines);
}
