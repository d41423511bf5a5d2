/*
 * Covers the configuration record, its reading and writing as JSON, and the start-up flow that
 * fetches, applies and saves server values. Flow tests script the local service, call Initialize,
 * run frames and then compare the record, the settings store, the recorded events and the log. The
 * record is static and shared by the whole process, so ServicesFixture puts it back to the
 * built-in values around each flow test. A fetch that fails or comes too late must leave that
 * record untouched.
 */
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/core/Core.h"
#include "src/common/EventCode.h"
#include "src/common/StaticData.h"
#include "src/playerdata/FileHandler.h"
#include "src/playerdata/UserDataHandle.h"
#include "src/playerdata/UserLifeHandle.h"
#include "src/services/FirebaseConfig.h"
#include "src/services/RemoteConfigDefaults.h"
#include "tests/services/ServicesFixture.h"

namespace {
using engine::RemoteConfigFailure;
using PowerUpType = ServerDataExtension::PowerUpType;

class RemoteConfigTest : public ServicesFixture {
 protected:
  void SetUp() override {
    ServicesFixture::SetUp();
    // Both services go in after the base set-up has reset the platform services and before the
    // component is created.
    service = std::make_shared<engine::LocalRemoteConfigService>();
    engine::PlatformServices::SetRemoteConfig(service);
    messaging = std::make_shared<engine::LocalMessagingService>();
    engine::PlatformServices::SetMessaging(messaging);
    config = engine::GameObject::Create("FirebaseConfig")->AddComponent<FirebaseConfig>();
  }

  // Runs Initialize and enough frames for the whole flow; returns the callback's results.
  std::vector<bool> InitializeAndRun(int frames = 30) {
    std::vector<bool> results;
    // The callback writes to a local vector, so the frames run here must cover the whole flow; a
    // report after the return would reach a vector that no longer exists. Tests with slow fetches
    // therefore pass a larger count.
    config->Initialize([&results](bool ok) { results.push_back(ok); });
    host->RunFrames(frames);
    return results;
  }

  std::shared_ptr<engine::LocalRemoteConfigService> service;
  std::shared_ptr<engine::LocalMessagingService> messaging;
  FirebaseConfig* config = nullptr;
};

TEST(RemoteConfigDefaultsTest, CompiledCopyEqualsTheAssetFile) {
  std::ifstream in(std::string(FENNICK_SOURCE_DIR) + "/" + RemoteConfigDefaults::kAssetPath);
  ASSERT_TRUE(in) << "asset file missing";
  std::stringstream text;
  text << in.rdbuf();
  // Both sides are parsed first, so spacing and key order may differ while any changed value, or a
  // key present on one side only, fails. Whoever edits the asset file must bring the compiled copy
  // in line, and the other way round.
  EXPECT_EQ(nlohmann::json::parse(text.str()), nlohmann::json::parse(RemoteConfigDefaults::Json()));
}

TEST(RemoteConfigDefaultsTest, BuiltInValuesAreSane) {
  const auto& d = FirebaseData::BuiltIn();
  const auto& c = d.ConstantData;
  // 0.1 has no exact binary form, so the comparison allows for float rounding.
  EXPECT_FLOAT_EQ(d.DataVersion, 0.1f);
  EXPECT_EQ(c.InitialLives, 5);
  EXPECT_GT(c.InitialCoins, 0);
  EXPECT_GT(c.LifeData.RefillLifeSecond, 0);
  EXPECT_GT(c.LifeData.RefillLifeCost, 0);
  EXPECT_FALSE(c.IsPrivacyPolicyEnable);
  EXPECT_EQ(c.ForceUpdate, 0);
  EXPECT_EQ(c.MinSupportedVersion, 0.0f);
  EXPECT_EQ(c.NormalUpdate, 0.0f);
  EXPECT_GT(c.ExtraShotsAdData.ExtraShotsMaxAdsCount, 0);
  for (PowerUpType kind :
       {PowerUpType::LightningStrike, PowerUpType::ExtraLength, PowerUpType::Undo, PowerUpType::CueBallInHand}) {
    const auto* row = d.BoosterData.GetData(kind);
    // A missing row comes back as null, so the test stops here before the row is read below.
    ASSERT_NE(row, nullptr) << ServerDataExtension::ToString(kind);
    EXPECT_GT(row->PowerUpUnlockIndex, 1);
    EXPECT_GT(row->Price, 0);
    EXPECT_FALSE(row->Desctiption.empty());
  }
  ASSERT_FALSE(d.CoinStoreData.StoreProducts.empty());
  for (const auto& p : d.CoinStoreData.StoreProducts) {
    EXPECT_FALSE(p.ProductIndex.empty());
    // Every product in the store must contain coins, whatever boosters come with it.
    EXPECT_GT(p.GetCount(PowerUpType::Coins), 0) << p.ProductIndex;
  }
  EXPECT_TRUE(d.AdConfigureData.IsAdEnabled);
  EXPECT_TRUE(d.AdConfigureData.AppOpenAds.empty());
  EXPECT_FALSE(d.AdConfigureData.InterstitialAds.empty());
  EXPECT_GT(d.TournamentData.TournamentUnlockIndex, 1);
  // Guards the loop below, which reads the places 0, 1 and 2 without a further check.
  ASSERT_GE(d.TournamentData.tournamentRewards.size(), 3u);
  for (int rank = 0; rank < 3; ++rank) EXPECT_FALSE(d.TournamentData.tournamentRewards[rank].Data.empty());
}

TEST(RemoteConfigDefaultsTest, RecordJsonRoundTripsAndReadsTolerantly) {
  const auto& built = FirebaseData::BuiltIn();
  std::string text = FirebaseData::ToJson(built);
  // Looks for the short form of the number. A float 0.1 widened to double would be written as
  // 0.10000000149011612, and the trailing comma in the search text rules that out.
  EXPECT_NE(text.find("\"DataVersion\":0.1,"), std::string::npos);
  auto back = FirebaseData::FromJson(text);
  ASSERT_TRUE(back);
  // Writing the re-read record must give the same text again, which compares every written field
  // without needing an equality operator on the record.
  EXPECT_EQ(FirebaseData::ToJson(*back), text);

  // Absent and mistyped keys keep the base's values; a present list replaces the old one.
  auto partial = FirebaseData::FromJson(
      R"({"ConstantData":{"InitialLives":"seven","InitialCoins":42},"BoosterData":{"Boosters":[]}})");
  ASSERT_TRUE(partial);
  EXPECT_EQ(partial->ConstantData.InitialLives, built.ConstantData.InitialLives);
  EXPECT_EQ(partial->ConstantData.InitialCoins, 42);
  // The input has a ConstantData object without LifeData, so merging has to work key by key inside
  // nested objects too, not replace the object as a whole.
  EXPECT_EQ(partial->ConstantData.LifeData.RefillLifeSecond, built.ConstantData.LifeData.RefillLifeSecond);
  EXPECT_TRUE(partial->BoosterData.Boosters.empty());

  std::string error;
  // This is valid JSON, but its root is a list and not an object. It must be refused with a
  // reason, whereas a single mistyped key inside an object is tolerated.
  EXPECT_FALSE(FirebaseData::FromJson("[1,2]", &error));
  EXPECT_FALSE(error.empty());
  EXPECT_FALSE(FirebaseData::FromJson("{bad", &error));
}

TEST_F(RemoteConfigTest, GettersReadTheHeldRecord) {
  // A reference to the held record and not a copy, so the edits below are what the static getters
  // read.
  auto& d = FirebaseData::Data();
  // The two numbers are cost and seconds: GetLifeData(true) picks the seconds, 600, and
  // GetLifeData(false) the cost, 250.
  d.ConstantData.LifeData = {250, 600};
  // The first number is how many adverts may be used, the second how many shots one gives. The
  // availability checks at the end of this test rest on the 2.
  d.ConstantData.ExtraShotsAdData = {2, 3};
  EXPECT_EQ(FirebaseData::GetLifeData(true), 600);
  EXPECT_EQ(FirebaseData::GetLifeData(false), 250);
  EXPECT_EQ(FirebaseData::MAX_LIVES(), d.ConstantData.InitialLives);
  EXPECT_EQ(FirebaseData::ExtraShotCountAd(), 3);
  EXPECT_EQ(FirebaseData::GetBoosterUnlockIndex(PowerUpType::Undo), 3);
  d.BoosterData.Boosters.clear();
  EXPECT_EQ(FirebaseData::GetBoosterData(PowerUpType::Undo), nullptr);
  // Without a row the index is the largest 32-bit value. A zero here would make a booster with no
  // data look unlocked to a check of the form level >= index.
  EXPECT_EQ(FirebaseData::GetBoosterUnlockIndex(PowerUpType::Undo), std::numeric_limits<std::int32_t>::max());

  // Two extra-shot adverts allowed: available after one, not after two.
  config->ExtraShotsAdUseCount = 1;
  EXPECT_TRUE(config->IsExtraShotsAdAvailable());
  config->ExtraShotsAdUseCount = 2;
  EXPECT_FALSE(config->IsExtraShotsAdAvailable());
}

TEST_F(RemoteConfigTest, SuccessfulFetchAppliesServerValuesAndKeepsThemForOfflineStarts) {
  // The server delivers texts only; the flow turns them into a whole number, a flag, a decimal or
  // a nested object according to the key.
  service->SetServerValues({{"initial_lives", "7"},
                            {"initial_coins", "900"},
                            {"privacy_policy", "true"},
                            {"normal_update", "1.5"},
                            {"life_data", R"({"RefillLifeCost":50,"RefillLifeSecond":600})"},
                            {"tournament_data", R"({"TournamentUnlockIndex":20})"}});
  EXPECT_EQ(InitializeAndRun(), std::vector<bool>{true});

  const auto& c = FirebaseData::ConstantData();
  EXPECT_EQ(c.InitialLives, 7);
  EXPECT_EQ(c.InitialCoins, 900);
  EXPECT_TRUE(c.IsPrivacyPolicyEnable);
  EXPECT_FLOAT_EQ(c.NormalUpdate, 1.5f);
  EXPECT_EQ(c.LifeData.RefillLifeSecond, 600);
  // The server's tournament object holds just this one number. It is merged into the record, so
  // the reward list checked below survives.
  EXPECT_EQ(FirebaseData::Data().TournamentData.TournamentUnlockIndex, 20);
  // Keys the server does not have keep the defaults that were handed over.
  EXPECT_EQ(c.ExtraShotsAdData.ExtraShotsMaxAdsCount,
            FirebaseData::BuiltIn().ConstantData.ExtraShotsAdData.ExtraShotsMaxAdsCount);
  EXPECT_EQ(FirebaseData::Data().TournamentData.tournamentRewards.size(),
            FirebaseData::BuiltIn().TournamentData.tournamentRewards.size());

  auto& store = engine::SettingsStore::Current();
  // The applied values also reach the player's stored lives and coins, not only the record.
  EXPECT_EQ(store.GetInt(StaticData::TotalLives), 7);
  EXPECT_EQ(store.GetInt(StaticData::USER_COINS), 900);
  EXPECT_EQ(service->AppliedSettings().fetchTimeoutMs, 3000);
  // A minimum interval of 0 means a start is not answered from an earlier fetch that still counts
  // as fresh.
  EXPECT_EQ(service->AppliedSettings().minimumFetchIntervalMs, 0);
  // The defaults are handed over as texts made from the built-in record, so 5 becomes "5" and
  // false becomes "false".
  EXPECT_EQ(service->Defaults().at("initial_lives"), "5");
  EXPECT_EQ(service->Defaults().at("privacy_policy"), "false");

  // The full list is compared, so a missing, an additional or a reordered event fails. The
  // configuration update is recorded before the fetch starts.
  EXPECT_EQ(analytics->EventNames(),
            (std::vector<std::string>{EVENT_CODE::FIREBASE_INITIALIZATION_SUCCESS, EVENT_CODE::FIREBASE_CONFIG_UPDATED,
                                      EVENT_CODE::FIREBASE_REMOTE_CONFIG_INIT_STARTED,
                                      EVENT_CODE::FIREBASE_REMOTE_CONFIG_FETCH_COMPLETED,
                                      EVENT_CODE::FIREBASE_REMOTE_CONFIG_ACTIVATED}));

  // The applied record is written as "DefaultData".
  auto saved = Tobrel::Demo::FileHandler::ReadFile(StaticData::DefaultData);
  // Reading the file back through FromJson shows that the saved text can be loaded again, with 7
  // lives and not the built-in 5.
  ASSERT_TRUE(saved);
  auto record = FirebaseData::FromJson(*saved);
  ASSERT_TRUE(record);
  EXPECT_EQ(record->ConstantData.InitialLives, 7);
}

struct ApplyCase {
  const char* key;
  const char* text;
  int expectedLives;  // InitialLives after applying ("initial_lives" cases)
  const char* logLine;
};

class RemoteApplyTest : public RemoteConfigTest, public ::testing::WithParamInterface<ApplyCase> {};

// What counts is whether the value is whole, not how it is written: "5.0" gives 5, "1e1" gives 10
// and " 8 " gives 8 despite its spaces. "2.5" and "3,0" are refused and leave the 5 already held.
TEST_P(RemoteApplyTest, InitialLivesFollowsNumberRules) {
  const ApplyCase& c = GetParam();
  service->SetServerValues({{c.key, c.text}});
  InitializeAndRun();
  EXPECT_EQ(FirebaseData::ConstantData().InitialLives, c.expectedLives);
  // The "5.0" row ends with the same 5 as a refused text, so only its log line shows that the
  // value was really applied. Rows without a log text skip this check.
  if (*c.logLine) {
    EXPECT_TRUE(Logged(c.logLine)) << c.logLine;
  }
}

// A text that is not a whole number keeps the current value (5) and logs the parse error.
INSTANTIATE_TEST_SUITE_P(
    Texts, RemoteApplyTest,
    ::testing::Values(ApplyCase{"initial_lives", "5.0", 5, "<color=yellow>initial_lives: 5</color>"},
                      ApplyCase{"initial_lives", " 8 ", 8, "<color=yellow>initial_lives: 8</color>"},
                      ApplyCase{"initial_lives", "1e1", 10, ""},
                      ApplyCase{"initial_lives", "five", 5, "string is not able to convert with these values : five"},
                      ApplyCase{"initial_lives", "2.5", 5, "Failed to set int data for initial_lives"},
                      ApplyCase{"initial_lives", "", 5, "string is not able to convert with these values : "},
                      ApplyCase{"initial_lives", "3,0", 5, "Failed to set int data for initial_lives"}));

TEST_F(RemoteConfigTest, BadAndEmptyValuesKeepTheRecord) {
  // A copy, taken before the flow changes the record; a reference would compare the record with
  // itself.
  auto before = FirebaseData::Data();
  service->SetServerValues({{"normal_update", "1,5"},
                            {"privacy_policy", "yes"},
                            {"life_data", ""},
                            {"booster_data", "{not json"},
                            {"ad_data", "[1,2]"},
                            {"extra_shot_data", R"({"ExtraShotPrice":"cheap","ExtraShotCount":9})"}});
  InitializeAndRun();
  const auto& after = FirebaseData::Data();
  EXPECT_EQ(after.ConstantData.NormalUpdate, before.ConstantData.NormalUpdate);
  EXPECT_EQ(after.ConstantData.IsPrivacyPolicyEnable, before.ConstantData.IsPrivacyPolicyEnable);
  EXPECT_EQ(FirebaseData::ToJson(after).find("\"Boosters\""), FirebaseData::ToJson(before).find("\"Boosters\""));
  EXPECT_EQ(after.BoosterData.Boosters.size(), before.BoosterData.Boosters.size());
  EXPECT_EQ(after.AdConfigureData.InterstitialAds.size(), before.AdConfigureData.InterstitialAds.size());
  // A fault inside an object costs only the key concerned: the price "cheap" is dropped and the
  // old price stays, while the count 9 beside it is applied.
  EXPECT_EQ(after.ConstantData.ExtraShotsData.ExtraShotPrice, before.ConstantData.ExtraShotsData.ExtraShotPrice);
  EXPECT_EQ(after.ConstantData.ExtraShotsData.ExtraShotCount, 9);
  EXPECT_TRUE(Logged("Failed to set float data for normal_update"));
  EXPECT_TRUE(Logged("Failed to set bool data for privacy_policy"));
  EXPECT_TRUE(Logged("life_data returned an empty or null JSON string."));
  EXPECT_TRUE(Logged("Failed to parse JSON for booster_data: "));
  EXPECT_TRUE(Logged("Failed to parse JSON for ad_data: "));
  // Refused values do not stop the flow. Each is logged and skipped, and the activation still
  // completes.
  EXPECT_TRUE(Recorded(EVENT_CODE::FIREBASE_REMOTE_CONFIG_ACTIVATED));
}

struct FailureCase {
  RemoteConfigFailure failure;
  // Everything the Initialize callback reported, in order. One entry is expected for each failure,
  // never none or two.
  std::vector<bool> results;
  // An event that the flow must have recorded by the time it stops. It need not be a failure
  // event: the SettingsFail row expects the successful initialization that came before.
  const char* event;  // recorded
  const char* logLine;
  bool fetched;  // the service was asked to fetch
};

class RemoteFailureTest : public RemoteConfigTest, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(RemoteFailureTest, FailuresLeaveTheRecordAsItWas) {
  const FailureCase& c = GetParam();
  // The server offers 9, so a fetch that was applied by mistake would show up as 9 where the
  // built-in 5 is expected.
  service->SetServerValues({{"initial_lives", "9"}});
  service->SetScript({1, -1, c.failure});
  // With FetchNever only the timeout ends the flow, so the run lasts the full fetch limit plus 30
  // frames. The other rows simply finish earlier.
  auto results = InitializeAndRun(static_cast<int>(FirebaseConfig::kFetchTimeout / host->frameTime()) + 30);
  EXPECT_EQ(results, c.results);
  EXPECT_EQ(FirebaseData::ConstantData().InitialLives, 5);
  EXPECT_TRUE(Recorded(c.event)) << c.event;
  EXPECT_FALSE(Recorded(EVENT_CODE::FIREBASE_REMOTE_CONFIG_ACTIVATED));
  if (*c.logLine) {
    EXPECT_TRUE(Logged(c.logLine)) << c.logLine;
  }
  // Rows that fail before the fetch stage must not have asked the service at all.
  EXPECT_EQ(service->FetchCount(), c.fetched ? 1 : 0);
  // The saved record is written only after an activation; a failed run must not create the file.
  EXPECT_FALSE(Tobrel::Demo::FileHandler::FileExits(StaticData::DefaultData));
}

// The rows follow the order of the flow. Initialize reports false while the service is unavailable
// or its settings fail, and true from the defaults stage on, even if the fetch or the activation
// then fails, because the game can go on with the record it has.
INSTANTIATE_TEST_SUITE_P(Modes, RemoteFailureTest,
                         ::testing::Values(FailureCase{RemoteConfigFailure::Unavailable,
                                                       {false},
                                                       EVENT_CODE::FIREBASE_INITIALIZATION_FAILED,
                                                       "Firebase initialization failed: UnavailableOther",
                                                       false},
                                           FailureCase{RemoteConfigFailure::SettingsFail,
                                                       {false},
                                                       EVENT_CODE::FIREBASE_INITIALIZATION_SUCCESS,
                                                       "Failed to set config settings: ",
                                                       false},
                                           FailureCase{RemoteConfigFailure::DefaultsFail,
                                                       {true},
                                                       EVENT_CODE::FIREBASE_CONFIG_UPDATED,
                                                       "Failed to set defaults: ",
                                                       false},
                                           FailureCase{RemoteConfigFailure::FetchFault,
                                                       {true},
                                                       EVENT_CODE::FIREBASE_REMOTE_CONFIG_FETCH_FAILED,
                                                       "Fetch Faulted: ",
                                                       true},
                                           FailureCase{RemoteConfigFailure::FetchCancel,
                                                       {true},
                                                       EVENT_CODE::FIREBASE_REMOTE_CONFIG_FETCH_FAILED,
                                                       "Fetch Canceled.",
                                                       true},
                                           FailureCase{RemoteConfigFailure::FetchNoData,
                                                       {true},
                                                       EVENT_CODE::FIREBASE_REMOTE_CONFIG_FETCH_COMPLETED,
                                                       "Firebase Data Fetching Faced Issues : Failure",
                                                       true},
                                           FailureCase{RemoteConfigFailure::FetchNever,
                                                       {true},
                                                       EVENT_CODE::FIREBASE_REMOTE_CONFIG_FETCH_TIMED_OUT,
                                                       "Fetch timed out.",
                                                       true},
                                           FailureCase{RemoteConfigFailure::ActivateFail,
                                                       {true},
                                                       EVENT_CODE::FIREBASE_REMOTE_CONFIG_ACTIVATE_FAILED,
                                                       "Failed to activate fetched data: ",
                                                       true}));

TEST_F(RemoteConfigTest, FetchFailureReasonsAreRecorded) {
  service->SetScript({0, -1, RemoteConfigFailure::FetchCancel});
  InitializeAndRun();
  auto failed = analytics->EventsNamed(EVENT_CODE::FIREBASE_REMOTE_CONFIG_FETCH_FAILED);
  // Exactly one failure event may be recorded, and the check protects the access to the first
  // element below.
  ASSERT_EQ(failed.size(), 1u);
  EXPECT_EQ(*failed[0].Param("reason"), "Canceled");
  // The flag is true after this canceled fetch, and FetchWatchdogTest expects it to be false after
  // an applied one. It must not be read as a sign that server data arrived.
  EXPECT_TRUE(config->IsDataFound);
}

TEST_F(RemoteConfigTest, OfflineReportsFalseAndFetchesNothing) {
  engine::Reachability::SetOverride(false);
  EXPECT_EQ(InitializeAndRun(), std::vector<bool>{false});
  EXPECT_TRUE(Logged("No internet connection available for Firebase initialization."));
  EXPECT_EQ(service->FetchCount(), 0);
}

struct WatchdogCase {
  float timeScale;
  // Game time, not real time: at a scale of 0.5, 4.8 scaled seconds take 9.6 real ones.
  float fetchSeconds;  // scaled seconds until the fetch answers
  bool applied;
};

class FetchWatchdogTest : public RemoteConfigTest, public ::testing::WithParamInterface<WatchdogCase> {};

TEST_P(FetchWatchdogTest, FetchIsUsedOnlyWithinFiveScaledSeconds) {
  const WatchdogCase& c = GetParam();
  engine::Time::SetTimeScale(c.timeScale);
  // Turns scaled seconds into frames. For 5.2 s at scale 2.0 that is 2.6 s of frame time, at scale
  // 0.5 it is 10.4 s. A limit counted in unscaled time would judge these rows differently.
  int frames = static_cast<int>(c.fetchSeconds / c.timeScale / host->frameTime());
  service->SetServerValues({{"initial_lives", "9"}});
  service->SetScript({0, frames, RemoteConfigFailure::None});
  // The 60 further frames let the answer arrive even in the late rows, so the checks below see it
  // being ignored and not merely still on its way.
  InitializeAndRun(frames + 60);
  EXPECT_EQ(FirebaseData::ConstantData().InitialLives, c.applied ? 9 : 5);
  EXPECT_EQ(Recorded(EVENT_CODE::FIREBASE_REMOTE_CONFIG_FETCH_TIMED_OUT), !c.applied);
  // A late answer is not processed.
  EXPECT_EQ(Recorded(EVENT_CODE::FIREBASE_REMOTE_CONFIG_FETCH_COMPLETED), c.applied);
  EXPECT_EQ(config->IsDataFound, !c.applied);
  // The scale is static and would change the frame counts of later tests. The checks above are
  // EXPECTs, which do not leave the test early, so this line is reached after a failed one too.
  engine::Time::SetTimeScale(1);
}

// Each scale is tried 0.2 s before and 0.2 s after the five second limit.
INSTANTIATE_TEST_SUITE_P(Times, FetchWatchdogTest,
                         ::testing::Values(WatchdogCase{1.0f, 4.8f, true}, WatchdogCase{1.0f, 5.2f, false},
                                           WatchdogCase{0.5f, 4.8f, true}, WatchdogCase{0.5f, 5.2f, false},
                                           WatchdogCase{2.0f, 4.8f, true}, WatchdogCase{2.0f, 5.2f, false}));

TEST_F(RemoteConfigTest, MessagingTokenIsStoredAndNeverLoggedInClear) {
  messaging->SetScript({0, std::string("push-token-0123456789"), false});
  InitializeAndRun();
  // The store keeps the complete token, while both log lines show just its last four characters.
  EXPECT_EQ(engine::SettingsStore::Current().GetString(StaticData::FCM_TOKEN), "push-token-0123456789");
  EXPECT_TRUE(messaging->TokenRegistrationOnInit());
  EXPECT_TRUE(Logged("FCM Token: ****6789"));
  EXPECT_TRUE(Logged("Received Registration Token: ****6789"));
  EXPECT_FALSE(Logged("push-token-0123456789"));
}

TEST_F(RemoteConfigTest, EmptyOrFailedTokenIsNotStored) {
  messaging->SetScript({0, std::string(), false});
  InitializeAndRun();
  EXPECT_FALSE(engine::SettingsStore::Current().HasKey(StaticData::FCM_TOKEN));
  EXPECT_TRUE(Logged("Token is null or empty."));

  // The second half runs the flow again on the same component, now with a failing token request
  // and an empty callback.
  messaging->SetScript({0, std::nullopt, true});
  config->Initialize({});
  host->RunFrames(30);
  EXPECT_TRUE(Logged("Fetching FCM token failed: "));
  EXPECT_FALSE(engine::SettingsStore::Current().HasKey(StaticData::FCM_TOKEN));
}

// Crash reports and analytics are tied to the player's own id; only the log lines are redacted.
TEST_F(RemoteConfigTest, CrashAndAnalyticsServicesGetTheRealUniqueId) {
  auto crash = std::make_shared<engine::LocalCrashReporter>();
  // Installed after SetUp has created the component, so the flow has to look up the crash service
  // when Initialize runs.
  engine::PlatformServices::SetCrash(crash);
  InitializeAndRun();
  // With no id stored, the key is still set, to a fixed text.
  EXPECT_EQ(crash->CustomKeys().at("Unique_Id"), "No UniqueId");

  engine::SettingsStore::Current().SetString(StaticData::USER_UNIQUE_ID, "abcdef-123456");
  // The id is read again on each run, so one stored after the first start replaces that text.
  InitializeAndRun();
  EXPECT_EQ(crash->CustomKeys().at("Unique_Id"), "abcdef-123456");
  EXPECT_EQ(crash->UserId(), "abcdef-123456");
  EXPECT_EQ(analytics->UserId(), "abcdef-123456");
  EXPECT_FALSE(Logged("abcdef-123456"));
}

TEST_F(RemoteConfigTest, FollowsTheGameStartAndTheLivesCountdown) {
  EXPECT_FALSE(FirebaseConfig::IsGameStarted());
  // Raising the event by hand stands for the player data arriving. It shows that the component has
  // subscribed by the end of SetUp, without Initialize being called.
  Tobrel::UserDataHandle::OnUserDataReceive.Invoke();
  EXPECT_TRUE(FirebaseConfig::IsGameStarted());
  UserLifeHandle::OnLivesTimeUpdate.Invoke("12:34");
  EXPECT_EQ(config->TimeToShow, "12:34");
}

TEST_F(RemoteConfigTest, SecondInstanceRemovesItself) {
  auto* second = engine::GameObject::Create("Second")->AddComponent<FirebaseConfig>();
  // The check follows a frame, which gives the second component time to start and to remove
  // itself. The instance must still be the first one.
  host->RunFrames(1);
  EXPECT_EQ(FirebaseConfig::Instance(), config);
  (void)second;
}

}  // namespace
