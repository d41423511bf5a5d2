// The local advert network: every scripted outcome reaches listeners on the main thread through
// the dispatcher, at frames fixed by the script, whichever thread produced it.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/platform/LocalAdvertNetwork.h"
#include "engine/platform/LocalConsentService.h"
#include "engine/ui/UiObjects.h"
#include "engine/ui/UiQuery.h"
#include "support/TempDir.h"
#include "support/TestHost.h"

namespace {

using engine::AdFormat;
using engine::AdLoadScript;
using engine::AdShowScript;

// Keeps one entry per event in three parallel vectors: the same index gives its text, the thread
// it arrived on and its frame. The handlers hold this object's address, so after Listen it must
// not be moved or copied elsewhere, and it must live as long as frames are run.
struct Recorder {
  std::vector<std::string> seen;
  std::vector<std::thread::id> threads;
  std::vector<int64_t> frames;

  void Listen(engine::LocalAdvertNetwork& n, AdFormat f) {
    auto& e = n.Events(f);
    // Each subscription takes its own copy of note, and all of them append to the same vectors.
    // The order in seen is therefore the order of delivery across the different events.
    auto note = [this](std::string what) {
      seen.push_back(std::move(what));
      threads.push_back(std::this_thread::get_id());
      frames.push_back(engine::Time::frameCount());
    };
    e.OnAdLoadedEvent.Subscribe([note](const std::string&, const engine::AdInfo&) { note("loaded"); });
    e.OnAdLoadFailedEvent.Subscribe([note](const std::string&, const engine::AdError& err) {
      note(std::string("failed ") + engine::AdErrorCodeName(err.code));
    });
    e.OnAdDisplayedEvent.Subscribe([note](const std::string&, const engine::AdInfo&) { note("displayed"); });
    e.OnAdDisplayFailedEvent.Subscribe([note](const std::string&, const engine::AdError& err, const engine::AdInfo&) {
      note(std::string("display failed ") + engine::AdErrorCodeName(err.code));
    });
    e.OnAdClickedEvent.Subscribe([note](const std::string&, const engine::AdInfo&) { note("clicked"); });
    e.OnAdHiddenEvent.Subscribe([note](const std::string&, const engine::AdInfo&) { note("hidden"); });
    e.OnAdReceivedRewardEvent.Subscribe(
        [note](const std::string&, const engine::AdReward&, const engine::AdInfo&) { note("reward"); });
    // Adds the network name to the entry, so an expected "revenue TestNet" also proves that the
    // name from the settings reaches the ad info.
    e.OnAdRevenuePaidEvent.Subscribe(
        [note](const std::string&, const engine::AdInfo& info) { note("revenue " + info.networkName); });
  }
};

// Settings with short delays, so a whole load and show fits in a few dozen frames. With
// synchronous false the answers are produced on a worker thread.
engine::LocalAdvertSettings Quick(bool synchronous) {
  engine::LocalAdvertSettings s;
  s.synchronous = synchronous;
  s.loadLatencySeconds = 0.25;
  s.initLatencySeconds = 0.1;
  s.placardSeconds = 0.5;
  s.closeDelaySeconds = 0.1;
  s.networkName = "TestNet";
  return s;
}

TEST(LocalAdvertNetwork, WorkerAnswersArriveOnTheMainThreadAtScriptedFrames) {
  std::vector<int64_t> runs[2];
  // Plays the same scenario twice, each time with a new host and network, to show that the
  // worker's real speed does not shift the frame of arrival.
  for (auto& frames : runs) {
    testsupport::TestHost host;
    engine::LocalAdvertNetwork network(Quick(false));
    Recorder r;
    r.Listen(network, AdFormat::Interstitial);
    host.RunFrames(1);
    network.LoadAd(AdFormat::Interstitial, "inter");
    ASSERT_TRUE(host.RunUntil([&] { return !r.seen.empty(); }, 120));
    ASSERT_EQ(r.seen, std::vector<std::string>{"loaded"});
    // The handler must have run on this thread, the one that runs the frames.
    EXPECT_EQ(r.threads[0], std::this_thread::get_id());
    // One frame ran before LoadAd, so the earliest arrival is that frame plus the 0.25 s load
    // latency.
    EXPECT_GE(engine::Time::realtimeSinceStartup(), 0.25 + host.frameTime());
    frames = r.frames;
  }
  EXPECT_EQ(runs[0], runs[1]);
}

TEST(LocalAdvertNetwork, EveryScriptedOutcome) {
  struct Case {
    const char* name;
    AdFormat format;
    std::vector<AdLoadScript> loads;
    // Scripts are queued before the request they apply to. With an empty list ShowAd follows its
    // default course, which displays an ad that has loaded.
    std::vector<AdShowScript> shows;
    bool show;
    bool click;
    std::vector<std::string> expected;
  };
  const AdLoadScript fill{};
  const AdLoadScript noFill{AdLoadScript::Kind::Fail, engine::AdErrorCode::NoFill};
  const AdLoadScript netFail{AdLoadScript::Kind::Fail, engine::AdErrorCode::NetworkError};
  // The request stays unanswered: neither a loaded nor a failed event comes, so the expected list
  // is empty.
  const AdLoadScript never{AdLoadScript::Kind::Never};
  // The expected lists fix the exact order: revenue follows the display, and a reward comes before
  // the ad is hidden. Only the rewarded format pays a reward.
  const Case cases[] = {
      {"no fill", AdFormat::Interstitial, {noFill}, {}, false, false, {"failed NoFill"}},
      {"network error", AdFormat::Rewarded, {netFail}, {}, false, false, {"failed NetworkError"}},
      {"never answers", AdFormat::Interstitial, {never}, {}, false, false, {}},
      {"interstitial watched",
       AdFormat::Interstitial,
       {fill},
       {},
       true,
       true,
       {"loaded", "displayed", "revenue TestNet", "clicked", "hidden"}},
      {"rewarded watched",
       AdFormat::Rewarded,
       {fill},
       {},
       true,
       false,
       {"loaded", "displayed", "revenue TestNet", "reward", "hidden"}},
      {"display fails",
       AdFormat::AppOpen,
       {fill},
       {{AdShowScript::Kind::DisplayFail, engine::AdErrorCode::AdDisplayFailed}},
       true,
       false,
       {"loaded", "display failed AdDisplayFailed"}},
      {"shown before it loaded",
       AdFormat::Interstitial,
       {never},
       {},
       true,
       false,
       {"display failed FullscreenAdNotReady"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testsupport::TestHost host;
    engine::LocalAdvertNetwork network(Quick(true));
    Recorder r;
    r.Listen(network, c.format);
    for (auto s : c.loads) network.QueueLoad(c.format, s);
    for (auto s : c.shows) network.QueueShow(c.format, s);
    network.LoadAd(c.format, "unit");
    // Long enough for the 0.25 s latency to pass, so an ad that is going to load is ready before
    // ShowAd.
    host.RunFrames(30);
    if (c.show) {
      network.ShowAd(c.format, "unit", "PLACE");
      // Lets the placard appear first. A click has to land while it is up, and it is up for just
      // half a second.
      host.RunFrames(2);
      if (c.click) network.ClickPlacard();
      // The result is not checked here, because a placard that never closes is caught by the last
      // expectation of the loop. The two frames after it let the closing event reach the recorder.
      host.RunUntil([&] { return !network.IsPlacardShowing(); }, 120);
      host.RunFrames(2);
    }
    EXPECT_EQ(r.seen, c.expected);
    EXPECT_FALSE(network.IsPlacardShowing());
  }
}

TEST(LocalAdvertNetwork, BannerShowsAfterItLoadedAndGoesWhenDestroyed) {
  testsupport::TestHost host;
  engine::LocalAdvertNetwork network(Quick(true));
  Recorder r;
  r.Listen(network, AdFormat::Banner);
  // Creating a banner also loads it, so there is no LoadAd call. Loading alone does not make it
  // visible; that takes ShowBanner.
  network.CreateBanner("banner", engine::BannerPosition::BottomCenter, 320);
  host.RunFrames(30);
  ASSERT_EQ(r.seen, std::vector<std::string>{"loaded"});
  EXPECT_FALSE(network.IsBannerVisible("banner"));
  network.ShowBanner("banner");
  // Visibility changes within the call, with no frame run in between, while the events for it
  // arrive through later frames.
  EXPECT_TRUE(network.IsBannerVisible("banner"));
  network.HideBanner("banner");
  network.ShowBanner("banner");
  network.ClickBanner("banner");
  host.RunFrames(2);
  // Revenue is paid for the first show only.
  EXPECT_EQ(r.seen, (std::vector<std::string>{"loaded", "revenue TestNet", "clicked"}));
  network.DestroyBanner("banner");
  EXPECT_FALSE(network.IsBannerVisible("banner"));
}

TEST(LocalConsentService, RegionsAndAnswers) {
  struct Case {
    const char* name;
    bool required;
    bool agree;
    // Obtained means that the form was answered, not that the user said yes; both answers lead to
    // it. UserAgreed tells them apart, and it stays false when no form was needed even though
    // agree is set.
    engine::ConsentStatus status;
    bool agreed;
  };
  const Case cases[] = {
      {"no form needed", false, true, engine::ConsentStatus::NotRequired, false},
      {"form, agreed", true, true, engine::ConsentStatus::Obtained, true},
      {"form, declined", true, false, engine::ConsentStatus::Obtained, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testsupport::TestHost host;
    engine::LocalConsentSettings settings;
    settings.formRequired = c.required;
    settings.agree = c.agree;
    engine::LocalConsentService consent(settings);
    int answers = 0;
    // The form may only be asked for once the info update has answered, hence the nested
    // callbacks. The inner one runs exactly once, also in the region where no form is shown.
    consent.RequestConsentInfoUpdate({}, [&](const std::optional<engine::ConsentError>& e) {
      EXPECT_FALSE(e.has_value());
      consent.LoadAndShowConsentFormIfRequired([&](const std::optional<engine::ConsentError>& f) {
        EXPECT_FALSE(f.has_value());
        ++answers;
      });
    });
    host.RunFrames(5);
    EXPECT_EQ(answers, 1);
    EXPECT_EQ(consent.Status(), c.status);
    EXPECT_TRUE(consent.CanRequestAds());
    EXPECT_EQ(consent.UserAgreed(), c.agreed);
  }
}

}  // namespace

namespace {

TEST(LocalConsentService, WindowFormWaitsForTheUsersAnswer) {
  for (bool agree : {true, false}) {
    SCOPED_TRACE(agree ? "agree" : "decline");
    testsupport::TestHost host;
    engine::CreateEventSystem();
    engine::LocalConsentSettings settings;
    settings.formRequired = true;
    settings.popup = true;
    settings.synchronous = true;
    engine::LocalConsentService consent(settings);
    int answers = 0;
    consent.RequestConsentInfoUpdate({}, [&](const std::optional<engine::ConsentError>&) {
      consent.LoadAndShowConsentFormIfRequired([&](const std::optional<engine::ConsentError>&) { ++answers; });
    });
    host.RunFrames(3);
    ASSERT_TRUE(consent.IsFormShowing());
    EXPECT_FALSE(consent.CanRequestAds());
    // Waiting does not answer the form. It stays open and holds back ad requests until a button is
    // clicked, and then declining allows them just as agreeing does.
    host.RunFrames(30);
    EXPECT_EQ(answers, 0);
    // The path spells out the object names from the form's root down to the button, so renaming
    // any of them in the form breaks this test.
    ASSERT_TRUE(engine::Click(agree ? "ConsentForm/Shade/Panel/AgreeBtn" : "ConsentForm/Shade/Panel/DeclineBtn"));
    host.RunFrames(3);
    EXPECT_EQ(answers, 1);
    EXPECT_FALSE(consent.IsFormShowing());
    EXPECT_TRUE(consent.CanRequestAds());
    EXPECT_EQ(consent.UserAgreed(), agree);
  }
}

}  // namespace

namespace {

TEST(LocalAdvertSettings, FileBesideTheDataFolderOverridesTheAsset) {
  testsupport::TempDir root("fennick-advert-settings");
  const auto asset = root.path() / "adverts.json";
  // The temporary stream is closed at the end of the statement, so the file is complete before
  // anything reads it. The override below is written the same way.
  std::ofstream(asset) << R"({"network": {"fillRate": 0.5, "placardSeconds": 4, "networkName": "Shipped"},
                             "consent": {"region": "notRequired"}})";
  const auto data = root.path() / "data";
  std::filesystem::create_directories(data);
  EXPECT_EQ(engine::LocalAdvertSettings::OverridePath(data), root.path() / "fennick-adverts.json");

  // Loads both files anew on each call, so the second call sees the override written in between. A
  // section missing from the merged JSON is read as an empty object.
  auto read = [&] {
    auto json = engine::LocalAdvertSettings::LoadMergedJson(asset, data);
    return std::pair{engine::LocalAdvertSettings::FromJson(json.value("network", nlohmann::json::object()), {}),
                     engine::LocalConsentSettings::FromJson(json.value("consent", nlohmann::json::object()), {})};
  };
  auto [shipped, consent] = read();
  EXPECT_DOUBLE_EQ(shipped.fillRate, 0.5);
  EXPECT_DOUBLE_EQ(shipped.placardSeconds, 4);
  EXPECT_FALSE(consent.formRequired);

  // The merge works key by key. fillRate goes from 0.5 to 0.1 and the region changes, while
  // networkName, which is not mentioned here, keeps the asset's value.
  std::ofstream(root.path() / "fennick-adverts.json")
      << R"({"network": {"fillRate": 0.1, "placardSeconds": "long"}, "consent": {"region": "required"}})";
  auto [changed, changedConsent] = read();
  EXPECT_DOUBLE_EQ(changed.fillRate, 0.1);
  EXPECT_DOUBLE_EQ(changed.placardSeconds, 4);  // mistyped: the asset's value stays
  EXPECT_EQ(changed.networkName, "Shipped");
  EXPECT_TRUE(changedConsent.formRequired);
}

}  // namespace

namespace {

TEST(LocalAdvertNetwork, FillRateDrawsRepeatWithTheSeed) {
  std::vector<std::string> runs[2];
  for (auto& seen : runs) {
    testsupport::TestHost host;
    auto settings = Quick(true);
    // Over 200 loads a rate of 0.3 gives about 60 fills. The bounds of 40 and 80 leave roughly
    // three standard deviations on either side.
    settings.fillRate = 0.3;
    settings.loadLatencySeconds = 0;
    engine::LocalAdvertNetwork network(settings);
    Recorder r;
    r.Listen(network, AdFormat::Interstitial);
    for (int i = 0; i < 200; ++i) {
      network.LoadAd(AdFormat::Interstitial, "unit" + std::to_string(i));
      host.RunFrames(1);
    }
    // One more frame for the last answer. A load that is not filled still reports a failure, so
    // all 200 requests must leave an entry.
    host.RunFrames(1);
    ASSERT_EQ(r.seen.size(), 200u);
    const auto fills = std::count(r.seen.begin(), r.seen.end(), "loaded");
    EXPECT_GT(fills, 40);
    EXPECT_LT(fills, 80);
    seen = r.seen;
  }
  // Compares the whole sequence, not just the number of fills: each load has to get the same
  // outcome in both runs.
  EXPECT_EQ(runs[0], runs[1]);
}

}  // namespace
