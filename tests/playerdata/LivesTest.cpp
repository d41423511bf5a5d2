// Lives on the trusted clock: refill, unlimited periods, countdown texts; the clock itself.
#include <gtest/gtest.h>

#include <algorithm>

#include "PlayerDataWorld.h"
#include "src/common/TimeHelper.h"
#include "src/playerdata/CustomFixedUpdate.h"
#include "src/playerdata/TrustedClockPlugin.h"
#include "src/playerdata/UnbiasedTime.h"
#include "src/playerdata/UserLifeHandle.h"

using namespace playerdata_test;
using SDE = ServerDataExtension;

// Gives each test a started game with 5 lives, a refill period of 300 seconds and a record of the
// texts and counts that UserLifeHandle raises. The clock stands still unless a test advances it,
// so countdown texts can be compared exactly.
class Lives : public ::testing::Test {
 protected:
  void SetUp() override {
    world = std::make_unique<World>();
    // Set after the World is built, since its constructor resets the configuration, and before
    // AddDefault, which takes the number of lives from there.
    auto& constants = FirebaseData::Data().ConstantData;
    constants.InitialLives = 5;
    constants.LifeData.RefillLifeSecond = 300;
    world->owner().UserData.AddDefault();
    lives = engine::GameObject::Create("Lives")->AddComponent<UserLifeHandle>();
    UserLifeHandle::OnLivesTimeUpdate.Subscribe(lives, [this](const std::string& t) { texts.push_back(t); });
    UserLifeHandle::OnLivesCountUpdate.Subscribe(lives, [this](int n) { counts.push_back(n); });
    world->StartGame();
    // Starting the game may raise events of its own; clearing here leaves just those the test
    // causes.
    texts.clear();
    counts.clear();
  }
  SDE::PlayerData& data() { return world->owner().UserData.CurrentData; }
  // The placeholder makes a missing event fail as such instead of reading past an empty list.
  std::string LastText() const { return texts.empty() ? "<none>" : texts.back(); }

  std::unique_ptr<World> world;
  UserLifeHandle* lives = nullptr;
  std::vector<std::string> texts;
  std::vector<int> counts;
};

TEST_F(Lives, DeductAtFullStartsTheRefillPeriod) {
  ASSERT_EQ(SDE::GetCurrentLives(), 5);
  lives->DeductLives();
  EXPECT_EQ(SDE::GetCurrentLives(), 4);
  // Leaving the full state starts a new period, so the stamp is the present moment and the whole
  // 300 seconds remain.
  EXPECT_EQ(data().LivesExpirationTime, TimeHelper::ToText(world->clockNow));
  EXPECT_EQ(counts, std::vector<int>{4});
  EXPECT_EQ(LastText(), "05:00");
}

// A starting state and the result of loading it. stampAge is how many seconds ago the period
// began, and restamped tells whether the stamp ends up at the present moment.
struct RefillCase {
  const char* name;
  int startLives;
  double stampAge;
  int expectedLives;
  const char* text;
  bool restamped;
};

class LivesRefill : public Lives, public ::testing::WithParamInterface<RefillCase> {};

// Lives gained are the whole periods since the stamp, up to the maximum. With 650 seconds, 650 /
// 300 gives 2, so 1 life becomes 3; the stamp moves to now and the 50 seconds left over are
// dropped, hence "05:00" and not "04:10". With 100 seconds no period is complete, so the stamp
// stays and 200 seconds show as "03:20".
TEST_P(LivesRefill, GivesOneLifePerPeriod) {
  const auto& c = GetParam();
  data().TotalLives = c.startLives;
  const std::string stamp = TimeHelper::ToText(world->clockNow.AddSeconds(-c.stampAge));
  data().LivesExpirationTime = stamp;
  lives->LoadLives();
  EXPECT_EQ(SDE::GetCurrentLives(), c.expectedLives);
  EXPECT_EQ(LastText(), c.text);
  EXPECT_EQ(data().LivesExpirationTime == TimeHelper::ToText(world->clockNow), c.restamped);
}

INSTANTIATE_TEST_SUITE_P(Cases, LivesRefill,
                         ::testing::Values(RefillCase{"two_of_650s", 1, 650, 3, "05:00", true},
                                           RefillCase{"reaches_max", 3, 650, 5, "FULL", true},
                                           RefillCase{"caps_at_max", 2, 3000, 5, "FULL", true},
                                           RefillCase{"none_yet", 2, 100, 2, "03:20", false},
                                           RefillCase{"one_exact_period", 2, 300, 3, "05:00", true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Lives, RefillWithoutStampFillsUp) {
  data().TotalLives = 1;
  // TimeHelper reads an empty stamp as the present, which would give no lives at all. A missing
  // stamp must therefore be handled on its own and fill up to the maximum.
  data().LivesExpirationTime.clear();
  lives->LoadLives();
  EXPECT_EQ(SDE::GetCurrentLives(), 5);
}

TEST_F(Lives, LongRefillPeriodShowsTotalMinutes) {
  // 5400 - 60 leaves 5340 seconds, shown as 89 minutes. The refill text has no hours part, unlike
  // the text of an unlimited period.
  FirebaseData::Data().ConstantData.LifeData.RefillLifeSecond = 5400;
  data().TotalLives = 2;
  data().LivesExpirationTime = TimeHelper::ToText(world->clockNow.AddSeconds(-60));
  lives->LoadLives();
  EXPECT_EQ(LastText(), "89:00");
}

TEST_F(Lives, UnlimitedPeriodRefusesDeductionAndCountsDown) {
  struct Case {
    int duration;
    double age;
    const char* text;
  };
  // 3725 seconds are 1 h 2 min 5 s. 200 - 75 leaves 125 seconds, and with no full hour the hours
  // part is dropped. 90000 - 3600 leaves 86400 seconds, where the hours go on to 24 instead of
  // turning into a day.
  for (const Case c : {Case{3725, 0, "01:02:05"}, Case{200, 75, "02:05"}, Case{90000, 3600, "24:00:00"}}) {
    auto* life = data().GetPowerUpData(PowerUpType::Life);
    life->IsUnlimited = true;
    life->TotalDurationInSecounds = c.duration;
    life->ExpirationTime = TimeHelper::ToText(world->clockNow.AddSeconds(-c.age));
    // Below the maximum but above zero, so an ordinary deduction would have gone through and shown
    // 2.
    data().TotalLives = 3;
    lives->DeductLives();
    EXPECT_EQ(SDE::GetCurrentLives(), 3);
    lives->LoadInfiniteLives();
    EXPECT_EQ(LastText(), c.text) << c.duration;
  }
}

TEST_F(Lives, UnlimitedPeriodEndsAndIsSaved) {
  SDE::AddInfinite(PowerUpType::Life, 60);
  // One second past the end of the 60-second period.
  world->Advance(61);
  lives->TimeHandle();
  EXPECT_FALSE(SDE::IsInfinite(PowerUpType::Life));
  // Read back from disk: the end of the period has to save the record by itself, as the test asks
  // for no save.
  auto saved = world->SavedRecord();
  ASSERT_TRUE(saved);
  EXPECT_FALSE(saved->CurrentData.GetPowerUpData(PowerUpType::Life)->IsUnlimited);
}

// An unlimited period whose entry has no start stamp (a reward appended to a record without a
// lives entry, or an entry saved unstamped) starts when it is first seen and runs out.
TEST_F(Lives, UnstampedUnlimitedPeriodRunsOut) {
  for (const bool appended : {true, false}) {
    auto& list = data().PowerUpData;
    // Any lives entry is removed first, so that the queued reward is appended as a new entry and
    // not merged into an existing one. On the second pass this also removes the entry left by the
    // first.
    list.erase(std::remove_if(list.begin(), list.end(),
                              [](const SDE::PowerUpData& p) { return p.PowerUpTypes == PowerUpType::Life; }),
               list.end());
    SDE::PowerUpData reward(PowerUpType::Life, 60, true, 60, "");
    ASSERT_TRUE(reward.ExpirationTime.empty());  // no common-data clock here
    if (appended) {
      SDE::AddToQueueRewards(&reward);
      SDE::RestoreQueueRewards();
    } else {
      list.push_back(reward);
    }
    // The first look has to store a start stamp, not merely treat the empty one as now. Otherwise
    // the text would stay at "01:00" for ever; the "00:30" after 30 seconds shows that the start
    // was kept.
    lives->TimeHandle();
    ASSERT_TRUE(SDE::IsInfinite(PowerUpType::Life)) << appended;
    EXPECT_EQ(LastText(), "01:00") << appended;
    world->Advance(30);
    lives->TimeHandle();
    EXPECT_EQ(LastText(), "00:30") << appended;
    world->Advance(3600);
    lives->TimeHandle();
    EXPECT_FALSE(SDE::IsInfinite(PowerUpType::Life)) << appended;
    auto saved = world->SavedRecord();
    ASSERT_TRUE(saved);
    EXPECT_FALSE(saved->CurrentData.GetPowerUpData(PowerUpType::Life)->IsUnlimited) << appended;
  }
}

TEST_F(Lives, ClockTicksDriveTheRefill) {
  lives->DeductLives();
  ASSERT_EQ(SDE::GetCurrentLives(), 4);
  // Device time moves 301 s while one second of frames runs: one tick, one life.
  world->Advance(301);
  // 70 frames go a little beyond one second, enough for the clock's tick to fire without the test
  // calling TimeHandle.
  world->host().RunFrames(70);
  EXPECT_EQ(SDE::GetCurrentLives(), 5);
  EXPECT_EQ(LastText(), "FULL");
}

TEST(TrustedClock, OffsetMovesNowAndTicksRaiseOncePerSecond) {
  // The offset is subtracted from the device clock: 3600 puts the trusted time one hour behind it.
  struct Plugin : TrustedClockPlugin {
    std::int64_t GetTimeStampOffset() override { return 3600; }
    bool IsUsingSystemTime() override { return false; }
  } plugin;
  // The plugin is held by pointer, so it is declared outside the World's block and unset at the
  // end, before it goes out of scope.
  TrustedClockPlugin::SetCurrent(&plugin);
  {
    World world;
    auto* clock = UnbiasedTime::Instance();
    ASSERT_NE(clock, nullptr);
    EXPECT_EQ(clock->Now(), world.clockNow.AddSeconds(-3600));
    EXPECT_FALSE(clock->IsUsingSystemTime());
    int events = 0;
    UnbiasedTime::OnTimeUpdate.Subscribe(clock, [&] { ++events; });
    engine::Time::SetTimeScale(0);  // ticks run on real time
    // Lets the events of the start-up frames pass before the baseline is taken.
    world.host().RunFrames(2);
    const int start = events;
    world.host().RunFrames(120);  // two seconds of frames, device clock frozen
    EXPECT_EQ(events, start);
    // The 90 frames span more than one tick, yet the clock has moved by a single second, so
    // exactly one event is due.
    world.Advance(1);
    world.host().RunFrames(90);
    EXPECT_EQ(events, start + 1);
    // The time scale is global and would otherwise stay at zero for the tests that follow.
    engine::Time::SetTimeScale(1);
  }
  TrustedClockPlugin::SetCurrent(nullptr);
}

TEST(TrustedClock, FixedStepTimerCatchesUpAfterALongFrame) {
  int calls = 0;
  CustomFixedUpdate timer(1.0f, [&](float step) {
    EXPECT_FLOAT_EQ(step, 1.0f);
    ++calls;
  });
  timer.Update(0.5f);
  EXPECT_EQ(calls, 1);  // the timer starts due
  // The first call left 0.5 s until the next step; taking 0.4 leaves 0.1, so nothing is due yet.
  timer.Update(0.4f);
  EXPECT_EQ(calls, 1);
  timer.Update(3.2f);  // -3.1 s: four steps back to back
  EXPECT_EQ(calls, 5);
  // A step of zero would never catch up with the elapsed time, so the timer counts as invalid and
  // Update does nothing.
  CustomFixedUpdate invalid(0.0f, [&](float) { ++calls; });
  EXPECT_FALSE(invalid.IsValid());
  invalid.Update(5);
  EXPECT_EQ(calls, 5);
}
