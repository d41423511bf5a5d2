// Stamp copies on focus, the "FULL" countdown, the common clock's gating and time budget,
// purchase records and the profile reset.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "PlayerDataWorld.h"
#include "engine/storage/SettingsStore.h"
#include "src/common/TimeHelper.h"
#include "src/playerdata/CustomFixedUpdate.h"
#include "src/playerdata/ServerDataJson.h"
#include "src/playerdata/UnbiasedTime.h"
#include "src/playerdata/UserLifeHandle.h"
#include "src/startup/ProcessConfig.h"

using namespace playerdata_test;
using SDE = ServerDataExtension;
using Tobrel::ProcessConfig;

namespace {

std::string Setting(const std::string& key) { return engine::SettingsStore::Current().GetString(key, "<none>"); }

}  // namespace

// StoreData copies every entry's stamp onto the first entry of its kind and into the setting
// kind + "ExpirationTime"; a later duplicate wins.
TEST(StampCopies, FocusCopiesStampsOnceTheGameHasStarted) {
  struct Case {
    const char* name;
    bool started;
    std::vector<SDE::PowerUpData> list;
    std::string undoSetting;  // "<none>": not written
    std::string firstUndoStamp;
    bool warned;
  };
  // In the duplicate case the first Undo entry goes from "111" to "333" when the third entry is
  // copied onto it, and the setting ends at "333" as well. Before the start the entry keeps its
  // own "111" and no setting appears.
  const std::vector<Case> cases = {
      {"before start", false, {{PowerUpType::Undo, 1, false, 0, "111"}}, "<none>", "111", false},
      {"one entry", true, {{PowerUpType::Undo, 1, false, 0, "111"}}, "111", "111", false},
      {"duplicate overwrites the first",
       true,
       {{PowerUpType::Undo, 1, false, 0, "111"},
        {PowerUpType::Life, 5, false, 0, "222"},
        {PowerUpType::Undo, 2, false, 0, "333"}},
       "333",
       "333",
       false},
      {"empty list", true, {}, "<none>", "", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    World world;
    if (c.started) world.StartGame();
    // Assigned after StartGame, so whatever the start does to the record cannot change the list
    // under test. The logs are cleared next so that only lines from the focus call count.
    world.owner().UserData.CurrentData.PowerUpData = c.list;
    world.ClearLogs();
    world.owner().OnApplicationFocus(true);
    EXPECT_EQ(Setting("UndoExpirationTime"), c.undoSetting);
    auto* undo = world.owner().UserData.CurrentData.FindPowerUpData(PowerUpType::Undo);
    // An empty expected stamp means that the case has no Undo entry to look at.
    if (!c.firstUndoStamp.empty()) {
      ASSERT_NE(undo, nullptr);
      EXPECT_EQ(undo->ExpirationTime, c.firstUndoStamp);
    }
    EXPECT_EQ(world.HasLog("No power-up data to store."), c.warned);
    // Only the duplicate case has three entries. It also shows that the Life entry between the two
    // Undo entries gets its own setting.
    if (c.list.size() == 3) {
      EXPECT_EQ(Setting("LifeExpirationTime"), "222");
      EXPECT_TRUE(world.HasLog("Storing PowerUp Data: Undo Expiration: 333"));
    }
    world.owner().OnApplicationFocus(false);  // losing focus copies nothing
  }
}

// The countdown text becomes "FULL" at the maximum, outside an unlimited period.
TEST(LivesFull, CountdownTextAtTheMaximum) {
  struct Case {
    const char* name;
    int lives;
    bool unlimited;
    int add;            // AddLives(add) when > 0, else LivesTimeUpdate("03:00")
    const char* texts;  // texts sent, joined by '|'
  };
  // With a maximum of 5, 4 + 1 reaches it and sends "FULL", 2 + 9 is cut to 5 and sends the same,
  // and 2 + 1 = 3 sends nothing. When the text is updated directly, "03:00" passes unchanged below
  // the maximum or during an unlimited period.
  const std::vector<Case> cases = {
      {"add reaches max", 4, false, 1, "FULL"},
      {"add caps at max", 2, false, 9, "FULL"},
      {"add below max sends nothing", 2, false, 1, ""},
      {"add at max while unlimited sends nothing", 4, true, 1, ""},
      {"text at max", 5, false, 0, "FULL"},
      {"text below max", 3, false, 0, "03:00"},
      {"text at max while unlimited", 5, true, 0, "03:00"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    World world;
    auto& constants = FirebaseData::Data().ConstantData;
    // Fixes the maximum at 5, so the numbers in the cases hold whatever the built-in configuration
    // says.
    constants.InitialLives = 5;
    constants.LifeData.RefillLifeSecond = 300;
    world.owner().UserData.AddDefault();
    auto* lives = engine::GameObject::Create("Lives")->AddComponent<UserLifeHandle>();
    world.StartGame();
    auto& data = world.owner().UserData.CurrentData;
    // Set after the game has started and before subscribing, so the text collected below comes
    // only from the call under test.
    data.TotalLives = c.lives;
    if (c.unlimited) {
      auto* life = data.FindPowerUpData(PowerUpType::Life);
      life->IsUnlimited = true;
      life->TotalDurationInSecounds = 3600;
      life->ExpirationTime = TimeHelper::ToText(world.clockNow);
    }
    std::string sent;
    // Texts are joined rather than overwritten, so a second send would show up as "FULL|FULL" and
    // fail the case.
    UserLifeHandle::OnLivesTimeUpdate.Subscribe(lives,
                                                [&](const std::string& t) { sent += (sent.empty() ? "" : "|") + t; });
    if (c.add > 0)
      lives->AddLives(c.add);
    else
      lives->LivesTimeUpdate(std::string("03:00"));
    EXPECT_EQ(sent, c.texts);
    EXPECT_LE(data.TotalLives, 5);
  }
}

// The common clock ticks only after the game has started, and stays quiet (with "Time Stopped.")
// while logging in, signing in or rebooting.
TEST(CommonClock, TicksAreHeldWhileTheProcessIsBusy) {
  using CommonClock = Tobrel::Scripts::CommonData::UnbiasedTime;
  struct Case {
    const char* name;
    bool started;
    // Points at the static busy flag that the case raises, or is null when none is raised.
    bool* flag;
    bool event;
    bool stopped;
  };
  const std::vector<Case> cases = {
      {"not started", false, nullptr, false, false},
      {"idle", true, nullptr, true, false},
      {"logging in", true, &ProcessConfig::IsLogging, false, true},
      {"signing in", true, &ProcessConfig::IsSigning, false, true},
      {"rebooting", true, &ProcessConfig::IsRebooting, false, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    World world;
    if (c.started) world.StartGame();
    auto* clock = engine::GameObject::Create("Clock")->AddComponent<CommonClock>();
    int events = 0;
    CommonClock::OnTimeUpdate.Subscribe(clock, [&] { ++events; });
    // The flags are static and outlive each World, so they are cleared before the case raises its
    // own and again at the end of the loop.
    ProcessConfig::ResetFlags();
    if (c.flag) *c.flag = true;
    world.ClearLogs();
    world.host().RunFrames(3);  // first tick: the timer starts due
    EXPECT_EQ(events > 0, c.event);
    EXPECT_EQ(world.HasLog("Time Stopped."), c.stopped);
    if (c.flag) {
      // Once the flag clears, the next new second raises the event.
      *c.flag = false;
      world.Advance(1);
      // Seventy frames are a little over a second at 60 frames a second, enough for the timer to
      // come due again. The count must go from 0 to exactly 1: ticks held back while busy are not
      // made up later.
      world.host().RunFrames(70);
      EXPECT_EQ(events, 1);
    }
    ProcessConfig::ResetFlags();
  }
}

// With a budget the catch-up stops once that much real time has passed, and goes on next Update.
TEST(CommonClock, FixedStepTimerKeepsToItsRealTimeBudget) {
  // One World serves all cases, since the timer only needs the engine's real time, which the
  // callback moves on by running a frame.
  World world;
  struct Case {
    const char* name;
    float budget;
    float frame;  // real time each callback takes (one engine frame of this length), 0: none
    int firstCalls;
  };
  // A frame takes about 0.0167 s. With a budget of 0.04, two calls use 0.033 and a third brings it
  // to 0.05, so the catch-up stops at 3. With 0.001 the first call already overruns, yet it is
  // still made. A budget of 0 sets no limit, and callbacks that take no time never use one up.
  const std::vector<Case> cases = {
      {"no budget", 0.0f, 1.0f / 60, 10},
      {"budget of two and a bit frames", 0.04f, 1.0f / 60, 3},
      {"budget shorter than a frame still calls once", 0.001f, 1.0f / 60, 1},
      {"budget never reached", 0.04f, 0.0f, 10},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    int calls = 0;
    CustomFixedUpdate timer(
        1.0f,
        [&](float) {
          ++calls;
          if (c.frame > 0) world.host().engine().Frame(c.frame);
        },
        c.budget);
    // The first step is due at once and nine more fall at seconds 1 to 9, which leaves half a step
    // over.
    timer.Update(9.5f);  // ten steps due
    EXPECT_EQ(calls, c.firstCalls);
    // Passing 0 adds no time, so these calls can only come from steps still owed. The slowest case
    // makes one call per Update and needs nine rounds; the limit of 20 keeps a stuck timer from
    // looping forever.
    for (int i = 0; i < 20 && calls < 10; ++i) timer.Update(0.0f);
    EXPECT_EQ(calls, 10);
    timer.Update(0.0f);
    EXPECT_EQ(calls, 10);
  }
}

TEST(PurchaseRecords, ConstructorTakesCurrencyBeforeAmountAndJsonKeepsFieldOrder) {
  World world;
  // Currency and amount are both strings, so swapping them would still compile. The constructor
  // takes the currency first, while the JSON writes the amount first.
  const SDE::PurchaseData purchase("coins_pack_1", "EUR", "4.99", {{PowerUpType::Coins, 500, false, 0, "9"}},
                                   SDE::PaymentReceipt{"payload", "LocalStore", "T-1"}, SDE::PurchaseState{12, 340, 3});
  EXPECT_EQ(purchase.PurchaseCurrencyCode, "EUR");
  EXPECT_EQ(purchase.PurchaseAmount, "4.99");
  const std::string text = RecordJson::Write(purchase);
  // The plain nlohmann::json type sorts its keys, which would hide the order in which the fields
  // were written.
  const auto j = nlohmann::ordered_json::parse(text);
  std::vector<std::string> keys;
  for (auto& [k, v] : j.items()) keys.push_back(k);
  EXPECT_EQ(keys, (std::vector<std::string>{"PurchaseStoreSpecificID", "PurchaseAmount", "PurchaseCurrencyCode",
                                            "PurchaseRewards", "PurchaseDetails", "State"}));
  // The kind is written as its number, and Coins is 0.
  EXPECT_EQ(j["PurchaseRewards"][0]["PowerUpTypes"], 0);
  EXPECT_EQ(j["PurchaseRewards"][0]["Count"], 500);
  EXPECT_EQ(j["PurchaseDetails"],
            nlohmann::ordered_json::parse(R"({"Payload":"payload","Store":"LocalStore","TransactionID":"T-1"})"));
  EXPECT_EQ(j["State"], nlohmann::ordered_json::parse(R"({"CurrentLevelIndex":12,"TotalCoins":340,"TotalLife":3})"));

  // Reading back, absent keys keep defaults and an absent list is empty.
  const SDE::PurchaseData back = j.get<SDE::PurchaseData>();
  // Writing the record read back must give the same text. A field lost on the way in would return
  // as its default and change it.
  EXPECT_EQ(RecordJson::Write(back), text);
  const SDE::PurchaseData sparse = nlohmann::ordered_json::parse(R"({"PurchaseAmount":"1"})").get<SDE::PurchaseData>();
  EXPECT_EQ(sparse.PurchaseAmount, "1");
  EXPECT_TRUE(sparse.PurchaseRewards.empty());
  EXPECT_EQ(sparse.State.TotalLife, 0);
}

TEST(Records, ResetToDefaultsReturnsToTheGuestProfile) {
  World world;
  // Differs from the "games-1" in the profile, so the check below shows that the reset takes the
  // id from the configuration.
  world.config().PlayGamesID = "games-9";
  // Starts away from the guest values, including false for IsNewUser, so that no check can pass on
  // a field the reset left alone.
  SDE::UserProfile profile(LoginType::Facebook, "Ann", "https://a/p.png", "login-1", "games-1", false);
  profile.ResetToDefaults();
  EXPECT_EQ(profile.LoginMethod, LoginType::Guest);
  EXPECT_EQ(profile.UserName, "Guest");
  EXPECT_EQ(profile.AvatarURL, world.config().API.STORAGE_URL + "/defaultavatar/profile/00.png");
  EXPECT_EQ(profile.LoginUniqueID, world.config().DeviceID);
  // Without this the comparison above would also hold if both ids were empty.
  EXPECT_FALSE(profile.LoginUniqueID.empty());
  EXPECT_EQ(profile.PlayGamesID, "games-9");
  EXPECT_TRUE(profile.IsNewUser);
  EXPECT_TRUE(world.HasLog("Generated Photo URL: "));
}
