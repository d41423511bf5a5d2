// The player data facade: sentinels before a save owner exists, lives and boosters, the reward
// queue, star scores, coins.
#include <limits>
#include <gtest/gtest.h>

#include "PlayerDataWorld.h"
#include "engine/storage/SettingsStore.h"
#include "src/common/TimeHelper.h"
#include "src/playerdata/UserScoreHandle.h"

using namespace playerdata_test;
using SDE = ServerDataExtension;

// No World is created here, so the calls meet no save owner. Lives and level scores fall back to 0
// while coins and booster counts give -1, so a 0 from those two doesn't tell a missing owner from
// a real zero.
TEST(Accessors, SentinelsWithoutASaveOwner) {
  testsupport::TestHost host;
  EXPECT_EQ(SDE::GetTotalCoins(), -1);
  EXPECT_EQ(SDE::GetCurrentLives(), 0);
  EXPECT_EQ(SDE::SetCoins(10), -1);
  EXPECT_EQ(SDE::SetLives(3), -1);
  EXPECT_EQ(SDE::GetPowerUpCount(PowerUpType::Undo), -1);
  EXPECT_EQ(SDE::GetPowerUpTotalDuration(PowerUpType::Undo), -1);
  EXPECT_FALSE(SDE::GetPowerUpExpirationTime(PowerUpType::Undo));
  EXPECT_FALSE(SDE::SetPowerUpCount(PowerUpType::Undo, 1));
  EXPECT_FALSE(SDE::IsInfinite(PowerUpType::Life));
  EXPECT_FALSE(SDE::IsMaxLife());
  EXPECT_EQ(SDE::GetLevelScore(1), 0);
  EXPECT_EQ(SDE::GetLivesExpirationTime(), "");
}

class AccessorsWorld : public ::testing::Test {
 protected:
  void SetUp() override {
    world = std::make_unique<World>();
    // The tests rely on the default entries: some dereference the Undo booster or erase it by
    // position.
    world->owner().UserData.AddDefault();
  }
  // Refers to the owner's live record, so a test can set up a state directly, past the limits and
  // saves of the accessors.
  SDE::PlayerData& data() { return world->owner().UserData.CurrentData; }
  std::unique_ptr<World> world;
};

TEST_F(AccessorsWorld, LivesStayBetweenZeroAndTheMaximum) {
  const int max = FirebaseData::MAX_LIVES();
  struct Case {
    int start;
    bool add;
    int amount;
    int expected;
  };
  // One life below the maximum plus 3 stops at the maximum; 0 - 1 and 2 - 5 both stop at 0; 2 + 1
  // = 3 shows that a change within the range goes through whole.
  for (const Case c : {Case{max - 1, true, 3, max}, Case{0, false, 1, 0}, Case{2, false, 5, 0}, Case{2, true, 1, 3}}) {
    data().TotalLives = c.start;
    if (c.add) {
      SDE::AddLives(c.amount);
    } else {
      SDE::DeductLives(c.amount);
    }
    EXPECT_EQ(SDE::GetCurrentLives(), c.expected) << c.start << (c.add ? "+" : "-") << c.amount;
  }
  // The loop has already deducted from zero lives once, so without clearing, its log line could
  // satisfy the check below.
  world->ClearLogs();
  data().TotalLives = 0;
  SDE::DeductLives(1);
  EXPECT_TRUE(world->HasLog("No lives left to deduct."));
}

TEST_F(AccessorsWorld, BoosterCountsAndUnlimitedPeriods) {
  data().GetPowerUpData(PowerUpType::Undo)->Count = 2;
  // The number is a change to the count, not a new count: 2 with -1 gives 1.
  EXPECT_TRUE(SDE::SetPowerUpCount(PowerUpType::Undo, -1));
  EXPECT_EQ(SDE::GetPowerUpCount(PowerUpType::Undo), 1);

  const std::string first = TimeHelper::CurrentTime();
  SDE::AddInfinite(PowerUpType::Life, 60);
  world->Advance(30);
  SDE::AddInfinite(PowerUpType::Life, 60);
  // A second grant during a running period adds its full length, 60 + 60 = 120, and the 30 that
  // have passed are not taken off. The stored time stays that of the first grant, so the period is
  // measured from there.
  EXPECT_EQ(SDE::GetPowerUpTotalDuration(PowerUpType::Life), 120);
  EXPECT_EQ(SDE::GetPowerUpExpirationTime(PowerUpType::Life), first);
  EXPECT_TRUE(SDE::IsInfinite(PowerUpType::Life));
  // Unlike the time in the save data, the settings entry moves on to the moment of the second
  // grant.
  EXPECT_EQ(engine::SettingsStore::Current().GetString("LifeExpirationTime"), TimeHelper::CurrentTime());

  SDE::ResetPowerUpToDefault(PowerUpType::Life);
  EXPECT_FALSE(SDE::IsInfinite(PowerUpType::Life));
  EXPECT_EQ(SDE::GetPowerUpTotalDuration(PowerUpType::Life), 0);

  // Removes by position, so it depends on Undo being the third default entry.
  data().PowerUpData.erase(data().PowerUpData.begin() + 2);  // no Undo entry now
  world->ClearLogs();
  // A missing entry gives the same -1 as a missing save owner; only the log line tells them apart.
  EXPECT_EQ(SDE::GetPowerUpCount(PowerUpType::Undo), -1);
  EXPECT_TRUE(world->HasLog("PowerUpType Undo not found."));
}

TEST_F(AccessorsWorld, QueuedRewardsMergeByKindAndApplyOnce) {
  world->StartGame();
  auto* coins = engine::GameObject::Create("Coins")->AddComponent<UserScoreHandle>();
  (void)coins;
  const int before = SDE::GetTotalCoins();
  SDE::PowerUpData hundred(PowerUpType::Coins, 100, false, 0, "");
  SDE::AddToQueueRewards(&hundred);
  SDE::AddToQueueRewards(&hundred);
  SDE::AddToQueueRewards(nullptr);
  // The two rewards of 100 have merged into one entry of 200, and the null pointer was ignored.
  ASSERT_EQ(world->owner().UserData.PendingRewards.RewardData.size(), 1u);
  EXPECT_EQ(world->owner().UserData.PendingRewards.RewardData[0].Count, 200);

  SDE::PowerUpData undo(PowerUpType::Undo, 3600, true, 3600, "");
  SDE::AddToQueueRewards(&undo);
  SDE::PowerUpData unlimitedLives(PowerUpType::Life, 900, true, 900, "");
  SDE::AddToQueueRewards(&unlimitedLives);
  const int undoBefore = SDE::GetPowerUpCount(PowerUpType::Undo);

  SDE::RestoreQueueRewards();
  EXPECT_EQ(SDE::GetTotalCoins(), before + 200);
  // Undo is granted by its count of 3600, although the reward also carries a duration. The Life
  // reward, built the same way, opens an unlimited period of 900 instead.
  EXPECT_EQ(SDE::GetPowerUpCount(PowerUpType::Undo), undoBefore + 3600);
  EXPECT_TRUE(SDE::IsInfinite(PowerUpType::Life));
  EXPECT_EQ(SDE::GetPowerUpTotalDuration(PowerUpType::Life), 900);
  EXPECT_FALSE(SDE::HasPendingRewards());
  // A second restore grants nothing more.
  SDE::RestoreQueueRewards();
  EXPECT_EQ(SDE::GetTotalCoins(), before + 200);
  // The saved record must hold both the new balance and the empty queue: if the old queue stayed
  // on disk, loading it would grant the rewards again.
  auto saved = world->SavedRecord();
  ASSERT_TRUE(saved);
  EXPECT_TRUE(saved->PendingRewards.RewardData.empty());
  EXPECT_EQ(saved->CurrentData.TotalCoins, before + 200);
}

TEST_F(AccessorsWorld, HugeQueuedRewardsStopAtTheTopOfTheRange) {
  world->StartGame();
  engine::GameObject::Create("Coins")->AddComponent<UserScoreHandle>();
  constexpr int kTop = std::numeric_limits<int>::max();
  SDE::PowerUpData coins(PowerUpType::Coins, kTop, false, 0, "");
  SDE::PowerUpData undo(PowerUpType::Undo, kTop, false, 0, "");
  // Queuing each reward twice makes the merge itself add kTop to kTop, which would overflow a
  // plain int sum. The count has to stay at kTop, and so do the balance and the booster count when
  // it is applied.
  for (int i = 0; i < 2; ++i) {
    SDE::AddToQueueRewards(&coins);
    SDE::AddToQueueRewards(&undo);
  }
  ASSERT_EQ(world->owner().UserData.PendingRewards.RewardData.size(), 2u);
  EXPECT_EQ(world->owner().UserData.PendingRewards.RewardData[0].Count, kTop);
  SDE::RestoreQueueRewards();
  EXPECT_EQ(SDE::GetTotalCoins(), kTop);
  EXPECT_EQ(SDE::GetPowerUpCount(PowerUpType::Undo), kTop);
}

TEST_F(AccessorsWorld, RestoreDequeuesEachRewardAsItIsApplied) {
  // A coin listener that fails part-way: the rewards already applied are out of the queue.
  world->StartGame();
  engine::GameObject::Create("Coins")->AddComponent<UserScoreHandle>();
  int calls = 0;
  UserScoreHandle::OnScoreUpdate.Subscribe([&](int) {
    // Only the first call throws. The exception passes out through the restore, so the listener is
    // called while the coins reward is being applied.
    if (++calls == 1) throw std::runtime_error("listener failed");
  });
  SDE::PowerUpData undo(PowerUpType::Undo, 2, false, 0, "");
  SDE::PowerUpData coins(PowerUpType::Coins, 50, false, 0, "");
  SDE::PowerUpData hint(PowerUpType::LightningStrike, 4, false, 0, "");
  SDE::AddToQueueRewards(&undo);
  SDE::AddToQueueRewards(&coins);
  SDE::AddToQueueRewards(&hint);
  const int undoBefore = SDE::GetPowerUpCount(PowerUpType::Undo);
  const int coinsBefore = SDE::GetTotalCoins();
  EXPECT_THROW(SDE::RestoreQueueRewards(), std::runtime_error);
  // The listener refers to a local variable and the event is static, so it must be cleared before
  // this test returns.
  UserScoreHandle::OnScoreUpdate.Clear();
  // Undo and the coins were applied and dequeued; only the hint is left.
  ASSERT_EQ(world->owner().UserData.PendingRewards.RewardData.size(), 1u);
  EXPECT_EQ(world->owner().UserData.PendingRewards.RewardData[0].PowerUpTypes, PowerUpType::LightningStrike);
  SDE::RestoreQueueRewards();
  // The second restore adds nothing to what the first one applied: the gains are still 2 and 50,
  // not 4 and 100.
  EXPECT_EQ(SDE::GetPowerUpCount(PowerUpType::Undo), undoBefore + 2);
  EXPECT_EQ(SDE::GetTotalCoins(), coinsBefore + 50);
}

TEST_F(AccessorsWorld, SetCoinsClampsBeforeItSaves) {
  world->StartGame();
  EXPECT_EQ(SDE::SetCoins(-40), 0);
  // The returned 0 alone wouldn't show what was written; the record would hold -40 if the save
  // came before the clamp.
  auto saved = world->SavedRecord();
  ASSERT_TRUE(saved);
  EXPECT_EQ(saved->CurrentData.TotalCoins, 0);
}

TEST_F(AccessorsWorld, CoinDeductionIsRefusedBelowTheBalance) {
  world->StartGame();
  auto* coins = engine::GameObject::Create("Coins")->AddComponent<UserScoreHandle>();
  data().TotalCoins = 40;
  int raised = 0;
  UserScoreHandle::OnScoreUpdate.Subscribe(coins, [&](int) { ++raised; });
  // A refused deduction leaves the balance alone and raises no event, so listeners don't see a
  // change that never took place.
  EXPECT_FALSE(coins->DeductCoins(50));
  EXPECT_EQ(SDE::GetTotalCoins(), 40);
  EXPECT_EQ(raised, 0);
  // Spending the exact balance is allowed: 40 - 40 = 0, with one event.
  EXPECT_TRUE(coins->DeductCoins(40));
  EXPECT_EQ(SDE::GetTotalCoins(), 0);
  EXPECT_EQ(raised, 1);
  UserScoreHandle::OnScoreUpdate.Clear();
}

TEST(Accessors, StarScores) {
  EXPECT_FLOAT_EQ(SDE::OneStarScore(4), 1600.0f);
  EXPECT_EQ(SDE::TwoStarScore(4, 9), 4500);
  EXPECT_EQ(SDE::ThreeStarScore(4, 9), 5250);
  // Rounding toward zero would turn the negative spare into 0 and give a higher score than the one
  // expected here.
  EXPECT_EQ(SDE::TwoStarScore(4, 3), 3750);  // spare -1 floors to -1
  // Extreme inputs stop at the ends of the int range, at the top here and at the bottom below,
  // instead of wrapping round.
  EXPECT_EQ(SDE::TwoStarScore(1, std::numeric_limits<int>::max()), std::numeric_limits<int>::max());
  EXPECT_EQ(SDE::ThreeStarScore(1, std::numeric_limits<int>::max()), std::numeric_limits<int>::max());
  EXPECT_EQ(SDE::ThreeStarScore(0, std::numeric_limits<int>::min()), std::numeric_limits<int>::min());
  // The versions without arguments take the level's shape from this hook, so 4 and 9 must give the
  // same 4500 as above.
  SDE::CurrentLevelShape = [] { return SDE::LevelShape{4, 9}; };
  EXPECT_EQ(SDE::TwoStarScore(), 4500);
  // With no hook set the score is 0. This also puts the static hook back to null for the tests
  // that follow.
  SDE::CurrentLevelShape = nullptr;
  EXPECT_EQ(SDE::ThreeStarScore(), 0);
}

TEST_F(AccessorsWorld, LevelScoreIsTheFirstEntryOfTheLevel) {
  // Level 5 appears twice and the earlier entry, 900, is the one returned. A level with no entry
  // gives 0.
  data().LevelProgressData = {{2, 300}, {5, 900}, {5, 100}};
  EXPECT_EQ(SDE::GetLevelScore(5), 900);
  EXPECT_EQ(SDE::GetLevelScore(3), 0);
}
