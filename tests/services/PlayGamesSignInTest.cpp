/*
 * Drives the silent and the manual sign-in against a scripted local service, moving time on by
 * running frames of the test host. A test gives the service its script before the sign-in starts,
 * then reads the collected callback results, the log and the settings store. The contract checked
 * is one result per accepted sign-in, decided by whichever comes first, the answer or the timeout.
 * ProcessConfig::IsSigning is shared static state that marks a sign-in as running; the base
 * fixture resets it around each test.
 */
#include <thread>

#include "engine/core/Core.h"
#include "src/common/StaticData.h"
#include "src/services/PlayGamesSignIn.h"
#include "tests/services/ServicesFixture.h"

namespace {
using engine::SignInOutcome;
using engine::SignInStatus;
using Tobrel::ProcessConfig;

class PlayGamesSignInTest : public ServicesFixture {
 protected:
  void SetUp() override {
    ServicesFixture::SetUp();
    // The base set-up resets the platform services, so this service has to be installed after it,
    // and before the component that will use it is created.
    service = std::make_shared<engine::LocalGameServiceSignIn>();
    engine::PlatformServices::SetSignIn(service);
    signIn = engine::GameObject::Create("Launch")->AddComponent<PlayGamesSignIn>();
    host->RunFrames(1);
  }

  // Starts a silent sign-in whose callback records each result and the thread it ran on.
  void StartSignIn() {
    signIn->SignIn([this](bool ok) {
      results.push_back(ok);
      // The flag is sticky: one callback on another thread turns it false for the rest of the
      // test, however many correct ones follow.
      onMainThread = onMainThread && std::this_thread::get_id() == mainThread;
    });
  }
  // The cast drops the fraction. With a limit of 20 s and a frame of 0.02 s this gives about 1000,
  // so the tests stay at least five frames away from the deadline on either side.
  int TimeoutFrames() const { return static_cast<int>(PlayGamesSignIn::kSignInTimeout / host->frameTime()); }

  std::shared_ptr<engine::LocalGameServiceSignIn> service;
  PlayGamesSignIn* signIn = nullptr;
  std::vector<bool> results;
  // Taken while the fixture object is built, which gtest does on the thread that then runs the
  // test body.
  std::thread::id mainThread = std::this_thread::get_id();
  bool onMainThread = true;
};

struct OutcomeCase {
  SignInOutcome outcome;
  // Matters for the Failure row, whose log line names it. The other rows carry InternalError and
  // still expect their own outcome.
  SignInStatus failureStatus;
  bool workerThread;
  bool expected;
  // Matched as a part of a line, so a row may give just the beginning of the message.
  const char* logLine;
};

class SignInOutcomeTest : public PlayGamesSignInTest, public ::testing::WithParamInterface<OutcomeCase> {};

TEST_P(SignInOutcomeTest, ReportsOnceOnTheMainThread) {
  const OutcomeCase& c = GetParam();
  engine::SignInScript script;
  script.outcome = c.outcome;
  script.failureStatus = c.failureStatus;
  script.answerOnWorkerThread = c.workerThread;
  script.delayFrames = 3;
  script.playerId = "g-player-00042";
  script.displayName = "Ada";
  service->SetScript(script);

  StartSignIn();
  // The answer is three frames away and no frame has run yet, so SignIn itself must set the flag
  // before it returns.
  EXPECT_TRUE(ProcessConfig::IsSigning);
  // Runs well past the deadline although the answer comes after 3 frames: a watchdog that was
  // still active would add a second result or log the timeout.
  host->RunFrames(TimeoutFrames() + 30);
  // Comparing the whole list catches a missing, a wrong and a repeated report in one check.
  EXPECT_EQ(results, std::vector<bool>{c.expected});
  EXPECT_TRUE(onMainThread);
  EXPECT_TRUE(Logged(c.logLine)) << c.logLine;
  EXPECT_TRUE(Logged("Token Request For Cancel Received"));
  EXPECT_FALSE(Logged("Sign-in timed out."));
  auto& store = engine::SettingsStore::Current();
  // A canceled or failed sign-in must leave neither the id nor the name behind; both then read as
  // empty.
  EXPECT_EQ(store.GetString(StaticData::USER_PLAY_GAMES_ID), c.expected ? "g-player-00042" : "");
  EXPECT_EQ(store.GetString(StaticData::USER_NAME), c.expected ? "Ada" : "");
  // The log may show only the masked form, such as ****0042 for this id.
  EXPECT_FALSE(Logged("g-player-00042"));
}

INSTANTIATE_TEST_SUITE_P(Outcomes, SignInOutcomeTest,
                         ::testing::Values(OutcomeCase{SignInOutcome::Success, SignInStatus::InternalError, true, true,
                                                       "[Google Play Games] Success: Ada logged in with ID ****0042"},
                                           OutcomeCase{SignInOutcome::Success, SignInStatus::InternalError, false, true,
                                                       "[Google Play Games] Success: "},
                                           OutcomeCase{SignInOutcome::Canceled, SignInStatus::InternalError, true,
                                                       false, "[Google Play Games] Login canceled by user."},
                                           OutcomeCase{SignInOutcome::Failure, SignInStatus::NetworkError, true, false,
                                                       "[Google Play Games] Login failed with status: NetworkError"}));

TEST_F(PlayGamesSignInTest, NoAnswerTimesOutAfterTwentySecondsAndALateAnswerIsIgnored) {
  engine::SignInScript script;
  script.outcome = SignInOutcome::NoAnswer;
  service->SetScript(script);
  StartSignIn();
  // Ten frames before the deadline nothing may have been reported. The 20 frames that follow end
  // ten frames after it.
  host->RunFrames(TimeoutFrames() - 10);
  EXPECT_TRUE(results.empty());
  host->RunFrames(20);
  EXPECT_EQ(results, std::vector<bool>{false});
  EXPECT_TRUE(Logged("[Google Play Games] Sign-in timed out."));

  // The withheld answer now arrives as a success. The sign-in has already reported false, so the
  // answer must neither call back again nor store an id. The assertion stops the test if no answer
  // was held, since the checks below would then prove nothing.
  ASSERT_TRUE(service->ReleaseHeldAnswer(SignInStatus::Success));
  host->RunFrames(5);
  EXPECT_EQ(results, std::vector<bool>{false});
  EXPECT_FALSE(engine::SettingsStore::Current().HasKey(StaticData::USER_PLAY_GAMES_ID));
}

TEST_F(PlayGamesSignInTest, FirstCompletionWins) {
  // An answer just before the deadline wins; the watchdog then ends quietly.
  engine::SignInScript script;
  script.delayFrames = TimeoutFrames() - 5;
  service->SetScript(script);
  StartSignIn();
  host->RunFrames(TimeoutFrames() + 60);
  EXPECT_EQ(results, std::vector<bool>{true});
  EXPECT_FALSE(Logged("Sign-in timed out."));

  // An answer just after it loses.
  ProcessConfig::IsSigning = false;
  results.clear();
  // A fresh service takes the second script, so nothing from the first attempt's answer carries
  // over. The component stays the same, which also shows that it can sign in again after a
  // success.
  auto late = std::make_shared<engine::LocalGameServiceSignIn>();
  engine::PlatformServices::SetSignIn(late);
  // Only the delay changes: the answer now falls five frames after the deadline, so the watchdog
  // reports false first. The 60 extra frames leave room for both events.
  script.delayFrames = TimeoutFrames() + 5;
  late->SetScript(script);
  StartSignIn();
  host->RunFrames(TimeoutFrames() + 60);
  EXPECT_EQ(results, std::vector<bool>{false});
}

TEST_F(PlayGamesSignInTest, SecondSignInWhileSigningIsRefusedWithoutCallback) {
  engine::SignInScript script;
  script.outcome = SignInOutcome::NoAnswer;
  service->SetScript(script);
  StartSignIn();
  bool secondCalled = false;
  signIn->SignIn([&](bool) { secondCalled = true; });
  EXPECT_TRUE(Logged("Signing In Process. Wait For It's Response"));
  // Runs through the first attempt's timeout, because the refused callback must not be called then
  // either. The single result belongs to the first call.
  host->RunFrames(TimeoutFrames() + 10);
  EXPECT_FALSE(secondCalled);
  EXPECT_EQ(results.size(), 1u);
  EXPECT_EQ(service->AuthenticateCount(), 1);
}

TEST_F(PlayGamesSignInTest, AlreadyAuthenticatedReportsAtOnce) {
  engine::SignInScript script;
  script.alreadyAuthenticated = true;
  service->SetScript(script);
  StartSignIn();
  // No frame has run since StartSignIn, so the callback must have been called from inside SignIn,
  // without asking the service to authenticate.
  EXPECT_EQ(results, std::vector<bool>{true});
  EXPECT_EQ(service->AuthenticateCount(), 0);
  EXPECT_TRUE(service->DebugLog());
}

TEST_F(PlayGamesSignInTest, ManualSignInRunsTheBackendLoginOnce) {
  int logins = 0, dataReceived = 0;
  std::vector<bool> buttons;
  signIn->manualHooks.backendLogin = [&](std::function<void()> done) {
    ++logins;
    done();
    done();  // the offline login reports twice
  };
  signIn->manualHooks.onDataReceive = [&] { ++dataReceived; };
  signIn->manualHooks.setLoginButton = [&](bool ok) { buttons.push_back(ok); };
  signIn->ManualSignIn();
  host->RunFrames(5);
  EXPECT_FALSE(ProcessConfig::IsSigning);
  EXPECT_EQ(logins, 1);
  // The login calls done twice, but the data hook may run once only. The button hook is still
  // expected twice, with true both times.
  EXPECT_EQ(dataReceived, 1);
  EXPECT_EQ(buttons, (std::vector<bool>{true, true}));
  EXPECT_TRUE(Logged("[Google Play Games] Manual Sign-in successful."));
}

TEST_F(PlayGamesSignInTest, ManualFailureOfflineShowsTheNoConnectionPopup) {
  engine::SignInScript script;
  script.outcome = SignInOutcome::Canceled;
  service->SetScript(script);
  // Replaces the fixture's online setting; its tear-down clears the override again. The popup
  // needs both conditions, a sign-in that did not succeed and no network.
  engine::Reachability::SetOverride(false);
  std::string header, text;
  signIn->manualHooks.showNoInternet = [&](const std::string& h, const std::string& t) {
    header = h;
    text = t;
  };
  signIn->ManualSignIn();
  host->RunFrames(5);
  EXPECT_EQ(header, "No Internet");
  EXPECT_EQ(text, "No Internet. Please check your connection and try again.");
  EXPECT_TRUE(Logged("[Google Play Games] Manual Sign-in failed."));
  EXPECT_FALSE(ProcessConfig::IsSigning);
}

}  // namespace
