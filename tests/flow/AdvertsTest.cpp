// Advertising through the shipped composition on the local advert network: consent, placement
// rules, rewarded order and its one-shot lists, instant requests, back-off, interstitials,
// app-open on return, the banner, and what a purchase removes.
#include <gtest/gtest.h>

#include <memory>
#include <regex>
#include <string>
#include <vector>

#include "FlowWorld.h"
#include "engine/platform/PlatformServices.h"
#include "engine/platform/Reachability.h"
#include "src/common/LogData.h"
#include "src/levelgame/flow/Kelvra_LevelHandler.h"
#include "src/levelgame/flow/Kelvra_UIHandler.h"
#include "src/playerdata/ServerDataExtension.h"
#include "src/services/FirebaseData.h"
#include "src/services/ads/AdExtenstion.h"
#include "src/services/ads/AdvertFrontDoor.h"
#include "src/services/ads/AppLoginAdsController.h"
#include "src/services/ads/AppOpenAds.h"
#include "src/services/ads/BannerAds.h"
#include "src/services/ads/InterstitialAds.h"
#include "src/services/ads/RewardedAds.h"
#include "src/startup/ProcessConfig.h"
#include "src/ui/PopupHooks.h"

namespace {

using engine::AdFormat;
using engine::AdLoadScript;
using flowtest::FlowWorld;
using Tobrel::ProcessConfig;

// Settings for the local network that keep the runs short. The load latency of 0.25 s is what the
// 0.5 s wait at the end of StartAt has to cover; raise it past that and tests would begin before
// their adverts are loaded.
engine::LocalAdvertSettings Quick() {
  engine::LocalAdvertSettings s;
  s.synchronous = true;
  s.fillRate = 1;
  s.loadLatencySeconds = 0.25;
  s.initLatencySeconds = 0.1;
  s.placardSeconds = 0.5;
  s.closeDelaySeconds = 0.2;
  return s;
}

// The defaults give a rule that lets an advert through: on, frequency 100, no unlock level.
// Frequency 100 passes even the top draw, so tests that leave drawPercent unset still get a fixed
// outcome.
AdPosition Rule(const char* placement, bool on = true, float frequency = 100, int unlock = 0) {
  AdPosition p;
  p.AdPlacement = placement;
  p.IsEnabled = on;
  p.AdDisplayFrequency = frequency;
  p.UnlockIndex = unlock;
  return p;
}

// A test calls Make, usually StartAt, then edits Rules and acts through the game's own entry
// points. Tests that need a world per case call TearDown themselves, then clear lines and set sink
// to -1, because TearDown leaves both as they are. The framework's own TearDown at the end then
// finds no sink and no world left to release.
class Adverts : public ::testing::Test {
 protected:
  // Call TearDown before a second Make: the assignment to world builds the new FlowWorld before it
  // destroys the old one, and the id of the first log sink would be overwritten, so that sink
  // could no longer be removed.
  void Make(bool online = true, engine::LocalConsentSettings consentSettings = {}) {
    world = std::make_unique<FlowWorld>(flowtest::FlowOptions{.online = online});
    network = std::make_shared<engine::LocalAdvertNetwork>(Quick());
    engine::PlatformServices::SetAdverts(network);
    consentSettings.synchronous = true;
    consent = std::make_shared<engine::LocalConsentService>(consentSettings);
    engine::PlatformServices::SetConsent(consent);
    sink = engine::Log::AddSink([this](engine::LogLevel, std::string_view line) { lines.emplace_back(line); });
  }
  // The sink goes first because it writes into this fixture. drawPercent is global and would carry
  // a fixed draw into the next test.
  void TearDown() override {
    if (sink >= 0) engine::Log::RemoveSink(sink);
    AdExtenstion::drawPercent = nullptr;
    world.reset();
  }
  // A started game at `level` with the advert service up and the first loads answered.
  void StartAt(int level, bool waitForLoads = true) {
    world->StartGameAt(level);
    // The null check comes first since the controller may not exist yet. A failed ASSERT leaves
    // only this helper: the test is marked as failed, but its body goes on.
    ASSERT_TRUE(world->RunUntil(
        [] { return AppLoginAdsController::Instance() && AppLoginAdsController::Instance()->StartupDone(); }, 300));
    if (waitForLoads) world->RunSeconds(0.5f);
  }
  Monetization& Rules() { return FirebaseData::Data().AdConfigureData; }
  int Count(const std::string& text) const {
    int n = 0;
    for (auto& l : lines)
      if (l.find(text) != std::string::npos) ++n;
    return n;
  }
  // Seconds of every "Retrying in" line that matches `pattern`, in order.
  std::vector<int> Delays(const std::string& pattern) const {
    // The pattern's first group must start with digits, as stoi throws on anything else.
    std::vector<int> out;
    std::regex re(pattern);
    std::smatch m;
    for (auto& l : lines)
      if (std::regex_search(l, m, re)) out.push_back(std::stoi(m[1]));
    return out;
  }

  std::unique_ptr<FlowWorld> world;
  std::shared_ptr<engine::LocalAdvertNetwork> network;
  std::shared_ptr<engine::LocalConsentService> consent;
  std::vector<std::string> lines;
  int sink = -1;
};

TEST_F(Adverts, PlacementRuleTable) {
  Make(false);
  world->StartGameAt(5);
  struct Case {
    const char* name;
    bool enabled;
    bool removed;
    int unlockLevel;
    std::vector<AdPosition> rules;
    float draw;
    bool shown;
  };
  const char* kWin = "INTERSTITIAL_ON_LEVEL_SUCCESS";
  // The player is at level 5, so an unlock level of 5 passes and 6 is refused. A draw passes when
  // it is at most the frequency: 100 against 100 and 0 against 0 show, 0.01 against 0 and 50.5
  // against 50 do not. The later refusals use draw 0 against frequency 100, which would pass, so
  // the refusal comes from the condition the case names. With two rules for one placement, the
  // first decides.
  const Case cases[] = {
      {"frequency 100, top draw", true, false, 0, {Rule(kWin, true, 100)}, 100, true},
      {"frequency 0, draw 0", true, false, 0, {Rule(kWin, true, 0)}, 0, true},
      {"frequency 0, draw above 0", true, false, 0, {Rule(kWin, true, 0)}, 0.01f, false},
      {"frequency 50, draw 50.5", true, false, 0, {Rule(kWin, true, 50)}, 50.5f, false},
      {"level equals both unlocks", true, false, 5, {Rule(kWin, true, 100, 5)}, 50, true},
      {"rule locked above the level", true, false, 0, {Rule(kWin, true, 100, 6)}, 0, false},
      {"adverts locked above the level", true, false, 6, {Rule(kWin)}, 0, false},
      {"master switch off", false, false, 0, {Rule(kWin)}, 0, false},
      {"removed by a purchase", true, true, 0, {Rule(kWin)}, 0, false},
      {"first rule wins (off)", true, false, 0, {Rule(kWin, false), Rule(kWin, true)}, 0, false},
      {"first rule wins (on)", true, false, 0, {Rule(kWin, true), Rule(kWin, false)}, 0, true},
      {"no rule for the placement", true, false, 0, {Rule("INTERSTITIAL_ON_LEVEL_QUIT")}, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Rules().IsAdEnabled = c.enabled;
    Rules().AdUnlockLevel = c.unlockLevel;
    Rules().InterstitialAds = c.rules;
    ServerDataExtension::SetRemoveAds(c.removed);
    const float draw = c.draw;
    // Captured by value because the global keeps this function after the loop pass, until the next
    // case replaces it or TearDown clears it.
    AdExtenstion::drawPercent = [draw] { return draw; };
    // The world is offline, so a true here is the decision of the rules and not proof that an
    // advert was loaded or shown.
    EXPECT_EQ(AdExtenstion::ShowAd(AdExtenstion::INTERTITIAL, AdPlacement::INTERSTITIAL_ON_LEVEL_SUCCESS), c.shown);
  }
  EXPECT_FALSE(AdExtenstion::ShowAd("Video", AdPlacement::INTERSTITIAL_ON_LEVEL_SUCCESS));
  EXPECT_TRUE(world->HasLog("Invalid ad type: Video"));
}

TEST_F(Adverts, InspectorOnlyInDeveloperBuilds) {
  Make(false);
  StartAt(3, false);
  LogData::IsLogEnable = false;  // production environment, logging off: a shipped build
  // With logging off the request does not reach the network, so the count stays 0. The second call
  // differs only in the flag.
  AppLoginAdsController::Instance()->OpenAdInspector();
  EXPECT_EQ(network->DebuggerOpenings(), 0);
  LogData::IsLogEnable = true;
  AppLoginAdsController::Instance()->OpenAdInspector();
  EXPECT_EQ(network->DebuggerOpenings(), 1);
  EXPECT_TRUE(world->HasLog("Opening ad Inspector."));
}

TEST_F(Adverts, ConsentIsGivenOnlyByAgreementOrWhereNoneIsNeeded) {
  struct Case {
    const char* name;
    bool required;
    bool agree;
    bool updateFails;
    bool formFails;
    bool consent;
  };
  // Both error cases have agree set to true, so the refusal comes from the error alone. The update
  // error case does not even require a form: not knowing whether one is needed counts as no
  // consent.
  const Case cases[] = {
      {"region without a form", false, true, false, false, true},
      {"form agreed", true, true, false, false, true},
      {"form declined", true, false, false, false, false},
      {"update error", false, true, true, false, false},
      {"form error", true, true, false, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    engine::LocalConsentSettings settings;
    settings.formRequired = c.required;
    settings.agree = c.agree;
    Make(false, settings);
    network->SetHasUserConsent(true);  // must be overwritten
    if (c.updateFails) consent->FailNextUpdate({7, "no network"});
    if (c.formFails) consent->FailNextForm({8, "form broken"});
    StartAt(3, false);
    world->host().RunFrames(2);
    EXPECT_EQ(network->HasUserConsent(), c.consent);
    EXPECT_FALSE(network->DoNotSell());
    // The service starts in every case.
    EXPECT_TRUE(AppLoginAdsController::IsInitialized());
    EXPECT_FALSE(consent->LastParameters().tagForUnderAgeOfConsent);
    TearDown();
    lines.clear();
    sink = -1;
  }
}

TEST_F(Adverts, LaunchGoesOnWhenTheServiceFailsOrNeverAnswers) {
  struct Case {
    engine::AdInitScript script;
    double latestStart;  // real time by which the onboarding has started
    double earliestStart;
  };
  // A reported failure lets the onboarding start between 1 and 2 s, while silence holds it until
  // between 6 and 7 s. The launch thus waits a limited time for an answer and then goes on.
  for (const Case& c : {Case{engine::AdInitScript::Failure, 2.0, 1.0}, Case{engine::AdInitScript::Never, 7.0, 6.0}}) {
    Make(false);
    network->SetInitScript(c.script);
    world->Load("launch");
    ASSERT_TRUE(world->RunUntil([&] { return world->HasLog("Onboarding started"); }, 600));
    // An absolute reading, so the bounds depend on each new world starting its clock near zero.
    const double t = engine::Time::realtimeSinceStartup();
    EXPECT_LE(t, c.latestStart);
    EXPECT_GE(t, c.earliestStart);
    EXPECT_FALSE(AppLoginAdsController::IsInitialized());
    // Loads refuse and the show entries take their no-advert path.
    bool done = false;
    // Without a running service the callback comes inside the call itself, which is why done is
    // checked with no frame run in between.
    AdvertFrontDoor::Current().ShowInterstitial([&] { done = true; }, "INTERSTITIAL_ON_LEVEL_SUCCESS");
    EXPECT_TRUE(done);
    EXPECT_EQ(network->LoadRequests(AdFormat::Interstitial), 0);
    TearDown();
    lines.clear();
    sink = -1;
  }
}

TEST_F(Adverts, RewardedGrantsOnTheFrameAfterTheReportThenCloseThenRestore) {
  Make();
  StartAt(5);
  ASSERT_TRUE(AdvertFrontDoor::Current().IsRewardedAdFound());
  // If neither the report nor the reward came, -1 would not equal -1 + 1, so the frame check below
  // would fail rather than pass by accident.
  int64_t reportFrame = -1, rewardFrame = -1, closeFrame = -1;
  double closeTime = 0, restoreTime = 0;
  int rewards = 0, closes = 0;
  network->Events(AdFormat::Rewarded)
      .OnAdReceivedRewardEvent.Subscribe([&](const std::string&, const engine::AdReward&, const engine::AdInfo&) {
        reportFrame = engine::Time::frameCount();
      });
  AdvertFrontDoor::Current().ShowRewardedAd(
      "REWARDED_EXTRA_FREE_BOOSTER",
      [&] {
        ++rewards;
        rewardFrame = engine::Time::frameCount();
      },
      [&] {
        ++closes;
        closeFrame = engine::Time::frameCount();
        closeTime = engine::Time::realtimeSinceStartup();
      });
  EXPECT_TRUE(ProcessConfig::IsAdDisplaying);
  EXPECT_TRUE(network->IsPlacardShowing());
  // A second show while this one runs is refused and calls nothing back.
  int refused = 0;
  // Both callbacks raise one counter, which is checked after the first advert has ended: a refused
  // show must not leave its callbacks queued for that advert to run.
  AdvertFrontDoor::Current().ShowRewardedAd(
      "REWARDED_EXTRA_FREE_LIVES", [&] { ++refused; }, [&] { ++refused; });
  EXPECT_TRUE(world->HasLog("[Rewarded Ads] Ads Display Is Active!"));

  ASSERT_TRUE(world->RunUntil([&] { return closes > 0; }, 300));
  RewardedAds* rewarded = AppLoginAdsController::Rewarded();
  // The close callback runs before the state is restored: the restore is still a pending timed
  // call at this point, and IsAdDisplaying is checked only once it has run.
  EXPECT_TRUE(rewarded->IsInvoking("RestoreAfterAd"));
  ASSERT_TRUE(world->RunUntil([&] { return !rewarded->IsInvoking("RestoreAfterAd"); }, 60));
  restoreTime = engine::Time::realtimeSinceStartup();
  EXPECT_FALSE(ProcessConfig::IsAdDisplaying);
  EXPECT_EQ(rewards, 1);
  // A report in frame 400 must give the reward in frame 401, and the close in 402 or later.
  EXPECT_EQ(rewardFrame, reportFrame + 1);
  EXPECT_LT(rewardFrame, closeFrame);
  // The restore is due 0.1 s after the close. The lower bound allows for rounding, the upper one
  // for two frames of 1/60 s, about 0.133 s in all.
  EXPECT_GE(restoreTime - closeTime, 0.1 - 1e-6);
  EXPECT_LE(restoreTime - closeTime, 0.1 + 2.0 / 60);
  EXPECT_EQ(refused, 0);
  EXPECT_EQ(world->CountEvents("REWARDED_AD_SHOW"), 1);
  EXPECT_EQ(world->EventParam("REWARDED_AD_SHOW", "Placement"), "REWARDED_EXTRA_FREE_BOOSTER");
  EXPECT_EQ(world->CountEvents("REWARDED_AD_PAID"), 1);
  EXPECT_EQ(world->analytics().EventsNamed("ad_impression").size(), 1u);

  // Later raises of the close list (an offline load, the end of a failed chain) find it empty.
  engine::Reachability::SetOverride(false);
  AppLoginAdsController::Rewarded()->LoadAd();
  AppLoginAdsController::Rewarded()->RetryAdLoad(true);
  world->RunSeconds(1);
  EXPECT_EQ(closes, 1);
  EXPECT_EQ(rewards, 1);
}

TEST_F(Adverts, RewardedDisplayFailureReleasesTheCallerOnceWithoutReward) {
  Make();
  StartAt(5);
  network->QueueShow(AdFormat::Rewarded,
                     {engine::AdShowScript::Kind::DisplayFail, engine::AdErrorCode::AdDisplayFailed});
  int rewards = 0, closes = 0;
  AdvertFrontDoor::Current().ShowRewardedAd(
      "REWARDED_EXTRA_FREE_LIVES", [&] { ++rewards; }, [&] { ++closes; });
  world->RunSeconds(1);
  // A caller that waits for the close would hang if a failed display did not raise it, so it
  // arrives once even though nothing was shown.
  EXPECT_EQ(closes, 1);
  EXPECT_EQ(rewards, 0);
  EXPECT_FALSE(ProcessConfig::IsAdDisplaying);
  EXPECT_TRUE(world->HasLog("Rewarded ad failed to display with error code: AdDisplayFailed"));
}

TEST_F(Adverts, InstantRequestAnswersOnceWithinTenSeconds) {
  struct Case {
    const char* name;
    bool online;
    bool loads;
    bool answer;
    double atMost;  // seconds from the request
    double atLeast;
  };
  // Offline, false comes within 0.5 s. With a load that never answers, false comes after at least
  // 10 s and at most 11.5 s. With an advert loaded, true still takes at least 1 s.
  const Case cases[] = {
      {"offline", false, false, false, 0.5, 0},
      {"nothing loads", true, false, false, 11.5, 10},
      {"an advert is ready", true, true, true, 1.5, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Make(c.online);
    // Nothing loads: the first attempt never answers, and the request waits on it.
    if (!c.loads) network->QueueLoad(AdFormat::Rewarded, AdLoadScript{AdLoadScript::Kind::Never});
    StartAt(5);
    int answers = 0;
    bool got = !c.answer;
    const double start = engine::Time::realtimeSinceStartup();
    double at = 0;
    AdvertFrontDoor::Current().ShowRewarded([&](bool ok) {
      ++answers;
      got = ok;
      at = engine::Time::realtimeSinceStartup() - start;
    });
    ASSERT_TRUE(world->RunUntil([&] { return answers > 0; }, 900));
    // Two more seconds give a second answer the time to turn up; the count must still be 1.
    world->RunSeconds(2);
    EXPECT_EQ(answers, 1);
    EXPECT_EQ(got, c.answer);
    EXPECT_LE(at, c.atMost);
    EXPECT_GE(at, c.atLeast);
    EXPECT_TRUE(world->IsGone("LoadingAd"));
    EXPECT_EQ(world->CountEvents("INSTANT_AD_REQUEST_START"), 1);
    TearDown();
    lines.clear();
    sink = -1;
  }
}

TEST_F(Adverts, FailedLoadsBackOff) {
  Make();
  // Queued before StartAt, which triggers the first loads. The wait doubles from 2 s and stops
  // growing at 64: failures 1 to 6 give 2, 4, 8, 16, 32 and 64, and the seventh gives 64 again.
  for (int i = 0; i < 7; ++i)
    network->QueueLoad(AdFormat::Interstitial, {AdLoadScript::Kind::Fail, engine::AdErrorCode::NoFill});
  for (int i = 0; i < 2; ++i)
    network->QueueLoad(AdFormat::Rewarded, {AdLoadScript::Kind::Fail, engine::AdErrorCode::NoFill});
  StartAt(5, false);
  // The six waits add up to 126 s. The 2 s on top cover seven load latencies of 0.25 s, 1.75 s
  // together, so the seventh failure is logged before the run ends.
  world->RunSeconds(2 + 4 + 8 + 16 + 32 + 64 + 2);
  EXPECT_EQ(Delays(R"(Interstitial failed to load: NoFill\. Retrying in (\d+) seconds)"),
            (std::vector<int>{2, 4, 8, 16, 32, 64, 64}));
  // Rewarded reloads wait for the 20 s attempt: its fallback fails too and the chain ends.
  EXPECT_EQ(Delays(R"(\[RewardedAd\] Load failed: NoFill, Retrying in (\d+)s\.)"), (std::vector<int>{2, 4}));
  EXPECT_EQ(Count("[RewardedAd] Failed to load fallback ad. Aborting."), 1);
}

TEST_F(Adverts, InterstitialPaths) {
  struct Case {
    const char* name;
    bool online;
    bool otherAdvertShowing;
    bool removed;
    bool placard;
    const char* log;
  };
  const Case cases[] = {
      {"not ready: at once", false, false, false, false, ""},
      {"shown by the rule", true, false, false, true, "Showing ad for placement: INTERSTITIAL_ON_LEVEL_SUCCESS"},
      {"another advert showing", true, true, false, false, "AD VISIBLE! INTERSTITIAL_ON_LEVEL_SUCCESS"},
      {"removed by a purchase", true, false, true, false, "Ads are removed due to purchase."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Make(c.online);
    StartAt(5);
    // Level 5 is past the unlock at 4 and frequency 100 passes, so the rule itself allows the
    // advert in these cases. What differs is the state around it.
    Rules().InterstitialAds = {Rule("INTERSTITIAL_ON_LEVEL_SUCCESS", true, 100, 4)};
    ServerDataExtension::SetRemoveAds(c.removed);
    if (c.otherAdvertShowing) ProcessConfig::IsAdDisplaying = true;
    int done = 0;
    AdvertFrontDoor::Current().ShowInterstitial([&] { ++done; }, "INTERSTITIAL_ON_LEVEL_SUCCESS");
    if (!c.online) {
      EXPECT_EQ(done, 1);  // in the same call
    }
    ASSERT_TRUE(world->RunUntil([&] { return done > 0; }, 300));
    world->RunSeconds(1.5f);
    EXPECT_EQ(done, 1);
    EXPECT_EQ(network->ShowRequests(AdFormat::Interstitial), c.placard ? 1 : 0);
    EXPECT_TRUE(world->IsGone("LoadingAd"));
    if (*c.log) {
      EXPECT_TRUE(world->HasLog(c.log));
    }
    if (c.placard) {
      EXPECT_FALSE(ProcessConfig::IsAdDisplaying);
      EXPECT_EQ(world->EventParam("INTERTISTIAL_AD_SHOW", "Placement"), "INTERSTITIAL_ON_LEVEL_SUCCESS");
      EXPECT_EQ(world->CountEvents("INTERSTITIAL_AD_PAID"), 1);
      // Reloaded after the close.
      EXPECT_EQ(network->LoadRequests(AdFormat::Interstitial), 2);
    }
    TearDown();
    lines.clear();
    sink = -1;
  }
}

TEST_F(Adverts, LevelWinShowsTheInterstitialBeforeTheWinPopup) {
  Make();
  StartAt(5);
  Rules().InterstitialAds = {Rule("INTERSTITIAL_ON_LEVEL_SUCCESS", true, 100, 4)};
  world->Load("game");
  ASSERT_TRUE(world->RunUntil(
      [] { return Kelvra_LevelHandler::HasInstance() && Kelvra_LevelHandler::Instance()->is_game_configure; }, 600));
  Kelvra_UIHandler::Instance()->OnPlayerWon();
  ASSERT_TRUE(world->RunUntil([&] { return network->IsPlacardShowing(); }, 120));
  EXPECT_TRUE(ProcessConfig::IsAdDisplaying);
  // The win popup must wait for the advert: opened now, it would lie under the placard.
  EXPECT_FALSE(world->IsOpen("MenuWin"));
  ASSERT_TRUE(world->RunUntil([&] { return world->IsOpen("MenuWin"); }, 300));
  EXPECT_FALSE(network->IsPlacardShowing());
  EXPECT_FALSE(ProcessConfig::IsAdDisplaying);
  world->RunSeconds(1.5f);
  EXPECT_TRUE(world->IsGone("LoadingAd"));
  EXPECT_EQ(world->CountEvents("INTERSTITIAL_ON_LEVEL_SUCCESS"), 1);
}

TEST_F(Adverts, AppOpenGreetsAReturnUnlessTheGameSentThePlayerOut) {
  struct Case {
    const char* name;
    void (*before)();
    bool shown;
  };
  const Case cases[] = {
      {"plain return", [] {}, true},
      {"purchase running", [] { ProcessConfig::IsPurchasing = true; }, false},
      {"link opened", [] { ProcessConfig::IsUserRedirect = true; }, false},
      {"advert showing", [] { ProcessConfig::IsAdDisplaying = true; }, false},
      {"adverts removed", [] { ServerDataExtension::SetRemoveAds(true); }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Make();
    StartAt(5);
    Rules().AppOpenAds = {Rule("APPOPEN_ON_APP_RESUME")};
    world->Load("map");
    world->RunSeconds(0.5f);
    // Applied after the map has loaded, so the state is in place for the pause and the return but
    // has not affected the start.
    c.before();
    world->engine().SetPaused(true);
    world->engine().SetPaused(false);
    world->host().RunFrames(2);
    EXPECT_EQ(network->IsPlacardShowing(), c.shown);
    EXPECT_EQ(network->ShowRequests(AdFormat::AppOpen), c.shown ? 1 : 0);
    TearDown();
    lines.clear();
    sink = -1;
  }
}

TEST_F(Adverts, BannerOnTheMapObeysTheRuleAndGoesWithAPurchase) {
  Make();
  StartAt(5);
  world->Load("map");  // the dashboard asks for the banner: it loads
  world->RunSeconds(0.5f);
  BannerAds* banner = AppLoginAdsController::Banner();
  ASSERT_TRUE(banner && banner->IsInitialized);
  // The first visit only starts the load; a banner that finishes loading does not show by itself.
  EXPECT_FALSE(network->IsBannerVisible("local-banner"));
  // The next visit of the map shows the loaded banner.
  world->Load("map");
  world->host().RunFrames(2);
  EXPECT_TRUE(network->IsBannerVisible("local-banner"));
  int updates = 0;
  BannerAds::OnBannerAdUpdate.Subscribe(banner, [&] { ++updates; });
  // Asking again for a banner that is already visible still raises the update event, hence two
  // updates for two calls.
  PopupHooks::ShowBanner();
  PopupHooks::ShowBanner();
  EXPECT_TRUE(network->IsBannerVisible("local-banner"));
  EXPECT_EQ(updates, 2);

  // The rule refuses (here: adverts switched off): a popup's banner check takes it down.
  Rules().IsAdEnabled = false;
  // This question has an effect: when the rules refuse, asking it hides the visible banner.
  EXPECT_FALSE(PopupHooks::IsBannerAllowed());
  EXPECT_FALSE(network->IsBannerVisible("local-banner"));
  PopupHooks::ShowBanner();
  EXPECT_FALSE(network->IsBannerVisible("local-banner"));

  // A purchase removes the banner for good; rewarded adverts stay.
  Rules().IsAdEnabled = true;
  // A refusal by the rules can be undone: the banner is back once they allow it. After the
  // purchase below, the same call brings nothing back.
  PopupHooks::ShowBanner();
  ASSERT_TRUE(network->IsBannerVisible("local-banner"));
  ServerDataExtension::SetRemoveAds(true);
  world->host().RunFrames(2);
  EXPECT_FALSE(network->IsBannerVisible("local-banner"));
  EXPECT_FALSE(banner->IsInitialized);
  PopupHooks::ShowBanner();
  EXPECT_FALSE(network->IsBannerVisible("local-banner"));
  ASSERT_TRUE(AdvertFrontDoor::Current().IsRewardedAdFound());
  AdvertFrontDoor::Current().ShowRewardedAd(
      "REWARDED_EXTRA_FREE_LIVES", [] {}, [] {});
  EXPECT_TRUE(network->IsPlacardShowing());
}

}  // namespace
