/*
 * Exercises the local versions of device identity, game-service sign-in, notifications, consent
 * and remote config, along with the frame delay and worker thread beneath them. The tests ask a
 * service for something, run frames on the fixture's host so that the dispatcher can deliver the
 * answer, and then look at the result. The data folder, the device identity and the settings store
 * are reached through static calls, so they are shared beyond a single object. After the folder or
 * the id file changes, SetIdentityFile has to be called again, or the cached id would still be
 * returned.
 */
#include <cstdlib>

#include "engine/platform/FrameDelay.h"
#include "engine/platform/LocalConsentService.h"
#include "engine/platform/RemoteConfigService.h"
#include "engine/platform/ServiceThread.h"
#include "engine/storage/Files.h"
#include "tests/services/ServicesFixture.h"

namespace {
using engine::PermissionStatus;

class PlatformStandInsTest : public ServicesFixture {};

TEST_F(PlatformStandInsTest, DeviceIdentityIsMadeOnceAndSurvivesAWipe) {
  auto data = std::filesystem::path(host->dataDir()) / "data";
  ASSERT_TRUE(engine::DataFolder::Set(data));
  engine::DeviceInfo::SetIdentityFile({});  // default: inside the data folder
  EXPECT_EQ(engine::DeviceInfo::IdentityFile(), data / "fennick-device-id");
  std::string id = engine::DeviceInfo::UniqueDeviceIdentifier();
  EXPECT_EQ(id.size(), 36u);
  // In the 36-character UUID form, index 14 holds the version digit: 8 digits, a dash, 4 digits
  // and a dash come before it. A 4 marks a random UUID.
  EXPECT_EQ(id[14], '4');

  ASSERT_TRUE(engine::Files::CreateFolder(data / "x"));
  ASSERT_TRUE(engine::Files::WriteAtomic(data / "x" / "file", "content"));
  // The wipe takes the folder x with its content but has to spare the id file, which lies in the
  // same data folder.
  engine::Files::RemoveAllInsideDataFolder(data);
  EXPECT_FALSE(engine::Files::Exists(data / "x"));
  engine::DeviceInfo::SetIdentityFile({});  // forgets the cached id: read back from the file
  EXPECT_EQ(engine::DeviceInfo::UniqueDeviceIdentifier(), id);

  // Text that is no valid id is replaced, not returned. Reading once more after dropping the cache
  // proves that the replacement was also written to the file.
  ASSERT_TRUE(engine::Files::WriteAtomic(engine::DeviceInfo::IdentityFile(), "damaged"));
  engine::DeviceInfo::SetIdentityFile({});
  std::string fresh = engine::DeviceInfo::UniqueDeviceIdentifier();
  EXPECT_NE(fresh, id);
  EXPECT_EQ(fresh.size(), 36u);
  engine::DeviceInfo::SetIdentityFile({});
  EXPECT_EQ(engine::DeviceInfo::UniqueDeviceIdentifier(), fresh);
}

// Each install signs in as its own game-service player: an id made once per data folder, and
// the name from the settings store, else the system user's.
TEST_F(PlatformStandInsTest, GameServicePlayerIsPerInstall) {
  const auto root = std::filesystem::path(host->dataDir());
  // Signs in with a new service object each time, so whatever carries over between two calls must
  // come from the data folder or the settings store.
  auto signInIn = [&](const std::filesystem::path& folder) {
    EXPECT_TRUE(engine::DataFolder::Set(folder));
    engine::LocalGameServiceSignIn service;
    engine::SignInScript script;
    script.answerOnWorkerThread = false;
    service.SetScript(script);
    bool done = false;
    service.Authenticate([&](engine::SignInStatus) { done = true; });
    host->RunFrames(2);
    EXPECT_TRUE(done);
    return std::make_pair(service.PlayerId(), service.DisplayName());
  };
  const auto a = signInIn(root / "a");
  const auto b = signInIn(root / "b");
  EXPECT_EQ(a.first.rfind("g-", 0), 0u);
  // The prefix "g-" and 32 more characters.
  EXPECT_EQ(a.first.size(), 34u);
  EXPECT_NE(a.first, b.first);
  EXPECT_EQ(signInIn(root / "a").first, a.first);  // kept in the folder
  ASSERT_TRUE(engine::Files::WriteAtomic(root / "a" / engine::LocalGameServiceSignIn::kPlayerIdFileName, "x"));
  const auto replaced = signInIn(root / "a");
  EXPECT_NE(replaced.first, a.first);
  EXPECT_EQ(replaced.first.size(), 34u);

  EXPECT_FALSE(a.second.empty());
  // USER may be unset or empty in some environments, so the exact name is compared only when there
  // is one. The name must never be empty, though.
  if (const char* user = std::getenv("USER"); user && *user) {
    EXPECT_EQ(a.second, user);  // the system user's name
  }
  engine::SettingsStore::Current().SetString(engine::LocalGameServiceSignIn::kPlayerNameKey, "Nell");
  EXPECT_EQ(signInIn(root / "a").second, "Nell");
}

TEST_F(PlatformStandInsTest, EachDataFolderHasItsOwnIdentityAndAnOldOneIsAdoptedOnce) {
  const std::filesystem::path root = host->dataDir();
  const std::string old = "0b7c2d9e-1f3a-4c5d-8e6f-a1b2c3d4e5f6";
  // The trailing newline must not become part of the id, which is later compared with the bare
  // text.
  ASSERT_TRUE(engine::Files::WriteAtomic(root / "fennick-device-id", old + "\n"));  // where older builds kept it

  ASSERT_TRUE(engine::DataFolder::Set(root / "a"));
  engine::DeviceInfo::SetIdentityFile({});
  EXPECT_EQ(engine::DeviceInfo::UniqueDeviceIdentifier(), old);
  // Adoption moves the file: it disappears from the parent folder and appears in a. Folder b
  // therefore finds nothing to adopt and makes an id of its own.
  EXPECT_FALSE(engine::Files::Exists(root / "fennick-device-id"));
  EXPECT_TRUE(engine::Files::Exists(root / "a" / "fennick-device-id"));

  ASSERT_TRUE(engine::DataFolder::Set(root / "b"));
  engine::DeviceInfo::SetIdentityFile({});
  const std::string second = engine::DeviceInfo::UniqueDeviceIdentifier();
  EXPECT_NE(second, old);

  ASSERT_TRUE(engine::DataFolder::Set(root / "a"));
  engine::DeviceInfo::SetIdentityFile({});
  EXPECT_EQ(engine::DeviceInfo::UniqueDeviceIdentifier(), old);
  ASSERT_TRUE(engine::DataFolder::Set(root / "b"));
  engine::DeviceInfo::SetIdentityFile({});
  EXPECT_EQ(engine::DeviceInfo::UniqueDeviceIdentifier(), second);
  // Points the shared data folder back at the root instead of leaving it on b.
  engine::DataFolder::Set(root);
}

TEST_F(PlatformStandInsTest, DeviceFacts) {
  EXPECT_EQ(engine::DeviceInfo::PlatformName(), "Linux");
  EXPECT_EQ(engine::DeviceInfo::AppVersion(), "1.0");
  engine::DeviceInfo::SetAppVersion("1.2.3");
  EXPECT_EQ(engine::DeviceInfo::AppVersion(), "1.2.3");
  engine::DeviceInfo::SetAppVersion(std::nullopt);
  EXPECT_FALSE(engine::DeviceInfo::DeviceModel().empty());
}

// Pairs the scripted answer with what IsPermitted must say afterwards; only Granted gives
// permission.
struct PermissionCase {
  PermissionStatus answer;
  bool permittedAfter;
};

class NotificationPermissionTest : public PlatformStandInsTest, public ::testing::WithParamInterface<PermissionCase> {};

TEST_P(NotificationPermissionTest, RequestIsPendingThenAnswered) {
  auto service = std::make_shared<engine::LocalNotificationService>();
  // The answer is held back for two frames, so the request is still pending right after the call
  // and settled within the five frames below.
  service->SetScript({GetParam().answer, 2, false});
  EXPECT_FALSE(service->IsPermitted());
  auto request = service->RequestPermission();
  EXPECT_EQ(request->Status(), PermissionStatus::Pending);
  host->RunFrames(5);
  // A scripted Pending stands for a user who never answers: the request is not done even after the
  // wait, and nothing is permitted.
  bool pending = GetParam().answer == PermissionStatus::Pending;
  EXPECT_EQ(request->IsDone(), !pending);
  EXPECT_EQ(request->Status(), GetParam().answer);
  EXPECT_EQ(service->IsPermitted(), GetParam().permittedAfter);
}

INSTANTIATE_TEST_SUITE_P(Answers, NotificationPermissionTest,
                         ::testing::Values(PermissionCase{PermissionStatus::Granted, true},
                                           PermissionCase{PermissionStatus::Denied, false},
                                           PermissionCase{PermissionStatus::Pending, false}));

TEST_F(PlatformStandInsTest, ChannelIsRegisteredOnce) {
  engine::LocalNotificationService service;
  service.RegisterChannel({"notifications", "Notifications", "Game notifications"});
  service.RegisterChannel({"notifications", "Notifications", "Game notifications"});
  ASSERT_EQ(service.Channels().size(), 1u);
  EXPECT_EQ(service.Channels()[0].description, "Game notifications");
}

TEST_F(PlatformStandInsTest, RemoteConfigReadsAJsonFileAtFetch) {
  auto file = std::filesystem::path(host->dataDir()) / "remote.json";
  // The file mixes a string, a number and an object. All of them are read back as text, the object
  // as compact JSON.
  ASSERT_TRUE(
      engine::Files::WriteAtomic(file, R"({"initial_lives":"7","auto_aim":3,"life_data":{"RefillLifeSecond":60}})"));
  engine::LocalRemoteConfigService service(file);
  // Defaults apply until fetched values are activated, and afterwards still for keys the file
  // lacks: privacy_policy stays "false". A key found in neither place gives an empty text.
  service.SetDefaults({{"initial_lives", 5}, {"privacy_policy", false}, {"normal_update", 1.5f}});
  host->RunFrames(2);
  EXPECT_EQ(service.GetValue("initial_lives"), "5");
  EXPECT_EQ(service.GetValue("normal_update"), "1.5");
  auto fetch = service.Fetch(5);
  host->RunFrames(2);
  ASSERT_TRUE(fetch->IsCompleted());
  EXPECT_EQ(service.LastFetch(), engine::LastFetchStatus::Success);
  EXPECT_EQ(service.GetValue("initial_lives"), "5");  // not active before Activate
  service.Activate();
  host->RunFrames(2);
  EXPECT_EQ(service.GetValue("initial_lives"), "7");
  EXPECT_EQ(service.GetValue("auto_aim"), "3");
  EXPECT_EQ(service.GetValue("life_data"), R"({"RefillLifeSecond":60})");
  EXPECT_EQ(service.GetValue("privacy_policy"), "false");
  EXPECT_EQ(service.GetValue("missing"), "");
}

TEST_F(PlatformStandInsTest, FrameDelayCountsFrames) {
  int ran = -1;
  int frame = 0;
  engine::RunAfterFrames(3, [&] { ran = frame; });
  // frame is set before each RunFrames call, so a callback that copies it records the pass it ran
  // in.
  for (frame = 1; frame <= 6; ++frame) host->RunFrames(1);
  EXPECT_EQ(ran, 4);  // three frames pass, then it runs at the start of the fourth

  // Asked by an action the dispatcher is running, "the next drain" is that one.
  int now = -1, later = -1;
  // This action runs in the drain of frame 1. A delay of 0 is served in that same drain, giving 1,
  // and a delay of 2 lands two frames later, giving 3.
  engine::Engine::Current().dispatcher().Enqueue([&] {
    engine::RunAfterFrames(0, [&] { now = frame; });
    engine::RunAfterFrames(2, [&] { later = frame; });
  });
  for (frame = 1; frame <= 4; ++frame) host->RunFrames(1);
  EXPECT_EQ(now, 1);
  EXPECT_EQ(later, 3);
}

// Without a scripted latency the local services answer within the call, or (worker answers) in
// the drain that asked; a latency still holds the answer back.
TEST_F(PlatformStandInsTest, AnswersWithoutLatencyComeAtOnceAndLatenciesStillHold) {
  for (int latency : {0, 2}) {
    SCOPED_TRACE(latency);
    engine::LocalNotificationService notifications;
    notifications.SetScript({PermissionStatus::Granted, latency, false});
    auto permission = notifications.RequestPermission();

    engine::LocalRemoteConfigService config;
    config.SetScript({latency, -1, engine::RemoteConfigFailure::None});
    auto dependencies = config.CheckDependencies();
    auto settings = config.SetConfigSettings({});

    engine::LocalConsentSettings consentSettings;
    // Consent counts its latency in seconds, not frames: 2 becomes 0.02 s, short enough to pass
    // within the five frames below.
    consentSettings.latencySeconds = latency * 0.01;
    engine::LocalConsentService consent(consentSettings);
    bool consentAnswered = false;
    consent.RequestConsentInfoUpdate({false},
                                     [&](const std::optional<engine::ConsentError>&) { consentAnswered = true; });

    // Checked before any frame has run: with latency 0 the answers must already be there, with 2
    // none may be.
    const bool atOnce = latency == 0;
    EXPECT_EQ(permission->IsDone(), atOnce);
    EXPECT_EQ(dependencies->IsDone(), atOnce);
    EXPECT_EQ(settings->IsDone(), atOnce);
    EXPECT_EQ(consentAnswered, atOnce);
    host->RunFrames(5);
    EXPECT_TRUE(permission->IsDone());
    EXPECT_TRUE(dependencies->IsDone());
    EXPECT_TRUE(settings->IsDone());
    EXPECT_TRUE(consentAnswered);
  }

  // A worker's answer due at once, asked by an action the dispatcher runs, comes in that drain;
  // one with a delay waits for a later frame.
  engine::ServiceThread worker;
  int frame = 0, now = -1, later = -1;
  engine::Engine::Current().dispatcher().Enqueue([&] {
    // The outer function is the worker's job, and the function it returns is the answer, which the
    // dispatcher runs. Only the answer reads frame, so the counter is not touched from the worker.
    worker.Submit(0, [&]() -> engine::ServiceThread::Answer { return [&] { now = frame; }; });
    worker.Submit(0.05, [&]() -> engine::ServiceThread::Answer { return [&] { later = frame; }; });
  });
  for (frame = 1; frame <= 8; ++frame) host->RunFrames(1);
  EXPECT_EQ(now, 1);
  // later starts at -1, so this also fails if the delayed answer does not arrive within the eight
  // frames.
  EXPECT_GT(later, 1);
}

}  // namespace
