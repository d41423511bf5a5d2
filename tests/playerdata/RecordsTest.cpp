// Saved records: defaults, JSON with absent keys and lists, packed date-time stamps.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "PlayerDataWorld.h"
#include "src/common/TimeHelper.h"
#include "src/playerdata/ServerDataJson.h"
#include "src/playerdata/UnbiasedTime.h"

using namespace playerdata_test;
using SDE = ServerDataExtension;

TEST(Records, DefaultRecordHasSixPowerUpsInOrder) {
  World world;
  ServerData record;
  // Queued before the reset, so that the last check can tell whether AddDefault leaves the queue
  // alone.
  record.PendingRewards.RewardData.emplace_back(PowerUpType::Undo, 2, false, 0, "x");
  record.AddDefault();
  // Lives and coins come from the configuration and appear twice in the record: as the Count of
  // their power-up entries and as TotalLives and TotalCoins. Both places have to agree.
  const int lives = FirebaseData::MAX_LIVES();
  const int coins = FirebaseData::ConstantData().InitialCoins;
  const std::vector<std::pair<PowerUpType, int>> expected = {
      {PowerUpType::Coins, coins}, {PowerUpType::Life, lives},           {PowerUpType::Undo, 1},
      {PowerUpType::ExtraLength, 1}, {PowerUpType::LightningStrike, 1}, {PowerUpType::CueBallInHand, 1}};
  ASSERT_EQ(record.CurrentData.PowerUpData.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(record.CurrentData.PowerUpData[i].PowerUpTypes, expected[i].first) << i;
    EXPECT_EQ(record.CurrentData.PowerUpData[i].Count, expected[i].second) << i;
    EXPECT_FALSE(record.CurrentData.PowerUpData[i].IsUnlimited);
  }
  EXPECT_EQ(record.CurrentData.TotalLives, lives);
  EXPECT_EQ(record.CurrentData.TotalCoins, coins);
  EXPECT_EQ(record.CurrentData.CurrentLevelIndex, 1);
  EXPECT_EQ(record.UserProfileData.UserName, "Guest");
  // The reward queue survives a reset to defaults.
  ASSERT_EQ(record.PendingRewards.RewardData.size(), 1u);
}

// No World exists here, so these defaults have to come from the constructor alone.
TEST(Records, PersonalDataWithEmptyTextsTakesDefaults) {
  SDE::PersonalData p("", "", true, LoginType::Facebook, "", "", "");
  EXPECT_EQ(p.AppVersion, "1.0");
  EXPECT_EQ(p.SignUpVersion, "0.0");
  EXPECT_EQ(p.UserName, "Guest");
  EXPECT_EQ(p.UserCurrencyCode, "USD");
  EXPECT_EQ(p.UserLanguage, "English");
  EXPECT_EQ(p.InstallReference, "No Reference");
  EXPECT_TRUE(p.IsUserLogin);
}

TEST(Records, JsonRoundTripKeepsFieldsWithEnumsAsNumbers) {
  World world;
  ServerData record;
  record.AddDefault();
  record.CurrentData.CurrentLevelIndex = 17;
  record.CurrentData.LevelProgressData.push_back({3, 4500});
  record.CurrentData.IsUndoTutorialComplete = true;
  record.UserProfileData.LoginMedium = LoginType::Facebook;
  record.PendingRewards.RewardData.emplace_back(PowerUpType::Life, 3600, true, 3600, "123");
  const std::string text = RecordJson::Write(record);

  auto j = nlohmann::json::parse(text);
  EXPECT_EQ(j["UserProfileData"]["LoginMedium"], 1);
  // Index 2 is the place in the list, where Undo comes third; 4 is the number of the enum value.
  // Saved files hold these numbers, so renumbering the enum would change the meaning of existing
  // saves.
  EXPECT_EQ(j["CurrentData"]["PowerUpData"][2]["PowerUpTypes"], 4);
  // Keys in field order.
  std::vector<std::string> keys;
  // The plain json type sorts its keys by name, so the order in the text can only be seen through
  // ordered_json.
  const auto ordered = nlohmann::ordered_json::parse(text);
  for (auto& [k, v] : ordered["CurrentData"].items()) keys.push_back(k);
  ASSERT_GE(keys.size(), 4u);
  EXPECT_EQ(keys[0], "TotalCoins");
  EXPECT_EQ(keys[3], "CurrentLevelIndex");

  auto back = RecordJson::ReadServerData(text);
  ASSERT_TRUE(back);
  // Comparing the texts needs no equality operator on the records and covers each field that is
  // written.
  EXPECT_EQ(RecordJson::Write(*back), text);
}

// The direct writer used by saves gives the text of the JSON document, escapes and all.
TEST(Records, DirectWriterMatchesTheDocumentText) {
  World world;
  ServerData record;
  record.AddDefault();
  // Gathers the characters that need escaping along with multi-byte ones. The space after \x1f
  // matters: a hex escape takes in all hex digits that follow it.
  record.UserProfileData.UserName = "quote\" back\\ tab\t nl\n ctl\x01\x1f é€😀";
  // Bytes that are not valid UTF-8, including a sequence cut off at the end. Both writers have to
  // turn them into the same text and not throw.
  record.UserProfileData.InstallReference = std::string("bad \xff\xfe utf8 \xc3");
  record.CurrentData.LivesExpirationTime = "-5249110478460000000";
  // The lowest int, written as a subtraction because 2147483648 does not fit an int and so cannot
  // simply be negated.
  record.CurrentData.TotalCoins = -2147483647 - 1;
  record.CurrentData.LevelProgressData = {{1, 10}, {2, 2147483647}};
  record.PendingRewards.RewardData.emplace_back(PowerUpType::Life, 60, true, 60, "");
  EXPECT_EQ(RecordJson::Write(record), RecordJson::WriteWithDocument(record));
  // Without AddDefault the lists are empty, which checks how both writers print empty lists.
  ServerData empty;
  EXPECT_EQ(RecordJson::Write(empty), RecordJson::WriteWithDocument(empty));
}

// A JSON text and the values expected after reading it. Fields that the text leaves out show the
// defaults of the record type itself: level 1, no coins and empty lists, not what AddDefault would
// fill in.
struct AbsentCase {
  const char* name;
  const char* json;
  int level;
  int coins;
  std::size_t powerUps;
  std::size_t rewards;
  const char* userName;
};

class RecordsAbsentKeys : public ::testing::TestWithParam<AbsentCase> {};

// A field that is absent, null, of the wrong type or out of range keeps its default on its own;
// the rest of the record is still read and the call succeeds.
TEST_P(RecordsAbsentKeys, KeepDefaultsAndCreateEmptyLists) {
  const auto& c = GetParam();
  auto record = RecordJson::ReadServerData(c.json);
  ASSERT_TRUE(record) << c.name;
  EXPECT_EQ(record->CurrentData.CurrentLevelIndex, c.level);
  EXPECT_EQ(record->CurrentData.TotalCoins, c.coins);
  EXPECT_EQ(record->CurrentData.PowerUpData.size(), c.powerUps);
  EXPECT_EQ(record->PendingRewards.RewardData.size(), c.rewards);
  EXPECT_EQ(record->UserProfileData.UserName, c.userName);
}

// 4294967303 is 2^32 + 7 and would turn into level 7 if it were cut to 32 bits; the level must
// stay 1. -2147483648 is the lowest int and is taken, while -3000000000 is not. In the row with
// unknown keys the list element 7 is not an object and is skipped, which leaves one power-up.
INSTANTIATE_TEST_SUITE_P(
    Cases, RecordsAbsentKeys,
    ::testing::Values(
        AbsentCase{"empty object", "{}", 1, 0, 0, 0, "Guest"},
        AbsentCase{"no pending rewards", R"({"CurrentData":{"CurrentLevelIndex":9,"TotalCoins":40}})", 9, 40, 0, 0,
                   "Guest"},
        AbsentCase{"null lists", R"({"CurrentData":{"PowerUpData":null,"LevelProgressData":null},"PendingRewards":null})",
                   1, 0, 0, 0, "Guest"},
        AbsentCase{"wrong types keep defaults", R"({"CurrentData":{"CurrentLevelIndex":"x","TotalCoins":true}})", 1, 0,
                   0, 0, "Guest"},
        AbsentCase{"whole numbers out of range keep the field",
                   R"({"CurrentData":{"CurrentLevelIndex":4294967303,"TotalCoins":3000000000}})", 1, 0, 0, 0, "Guest"},
        AbsentCase{"negative whole number out of range keeps the field",
                   R"({"CurrentData":{"CurrentLevelIndex":-3000000000,"TotalCoins":-2147483648}})", 1, -2147483647 - 1,
                   0, 0, "Guest"},
        AbsentCase{"fractions out of range keep the field", R"({"CurrentData":{"TotalCoins":3e9}})", 1, 0, 0, 0,
                   "Guest"},
        AbsentCase{"unknown keys ignored",
                   R"({"Extra":1,"UserProfileData":{"UserName":"Ann","Future":[1]},"CurrentData":{"PowerUpData":[{"PowerUpTypes":4,"Count":2},7]}})",
                   1, 0, 1, 0, "Ann"},
        AbsentCase{"rewards present", R"({"PendingRewards":{"RewardData":[{"PowerUpTypes":0,"Count":100}]}})", 1, 0, 0,
                   1, "Guest"}),
    [](const auto& info) {
      // Test names may hold only letters, digits and underscores, so "empty object" becomes
      // "empty_object". The cast to unsigned char is needed because isalnum is undefined for
      // negative values.
      std::string n = info.param.name;
      for (auto& ch : n)
        if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
      return n;
    });

TEST(Records, NonObjectTextsAreRefused) {
  // "[]" and "42" are valid JSON but not objects, so they are refused like broken text, whereas
  // "{}" is accepted.
  for (const char* text : {"", "[]", "42", "{\"a\":", "not json"}) {
    // Declared inside the loop, so a message left by an earlier text cannot satisfy the check for
    // a later one.
    std::string error;
    EXPECT_FALSE(RecordJson::ReadServerData(text, &error)) << text;
    EXPECT_FALSE(error.empty()) << text;
  }
}

TEST(Records, UpdateLoginDetailsKeepsTextsForBlankValues) {
  World world;
  SDE::UserProfile profile(LoginType::Guest, "Ann", "https://a/p.png", "login-1", "games-1", false);
  // Text made of spaces or tabs counts as blank, just like empty text, and leaves the old value.
  // The login type and the new-user flag have no blank form and are taken as given.
  profile.UpdateLoginDetails(LoginType::Facebook, "  ", "", "\t", "", true);
  EXPECT_EQ(profile.LoginMethod, LoginType::Facebook);
  EXPECT_TRUE(profile.IsNewUser);
  EXPECT_EQ(profile.UserName, "Ann");
  EXPECT_EQ(profile.AvatarURL, "https://a/p.png");
  EXPECT_EQ(profile.LoginUniqueID, "login-1");
  EXPECT_EQ(profile.PlayGamesID, "games-1");
}

TEST(Records, BlankProfileTakesDeviceIdentityAndDefaultAvatar) {
  World world;
  // Set before the profile is built, because the constructor takes its missing values from the
  // configuration holder at that moment.
  world.config().PlayGamesID = "games-7";
  SDE::UserProfile profile(LoginType::Guest, " ", "", "", "", false);
  EXPECT_EQ(profile.UserName, "Guest");
  EXPECT_EQ(profile.LoginUniqueID, world.config().DeviceID);
  // Guards the comparison above, which two empty ids would also pass.
  EXPECT_FALSE(profile.LoginUniqueID.empty());
  EXPECT_EQ(profile.PlayGamesID, "games-7");
  EXPECT_EQ(profile.AvatarURL, world.config().API.STORAGE_URL + "/defaultavatar/profile/00.png");
}

TEST(Records, NewPowerUpEntryIsStampedOnlyWhenTheCommonClockExists) {
  World world;
  // Has to run before the clock component is created; with no such clock the entry stays unstamped
  // and the constructor does not fail.
  EXPECT_EQ(SDE::PowerUpData(PowerUpType::Undo, 1, false, 0, "").ExpirationTime, "");
  engine::GameObject::Create("Clock")->AddComponent<Tobrel::Scripts::CommonData::UnbiasedTime>();
  // The component gets one frame to start before an entry asks it for the time.
  world.host().RunFrames(1);
  const std::string stamp = SDE::PowerUpData(PowerUpType::Undo, 1, false, 0, "").ExpirationTime;
  EXPECT_EQ(stamp, TimeHelper::ToText(world.clockNow));
  // A stamp that is passed in wins over the clock and is not checked for being a readable time.
  EXPECT_EQ(SDE::PowerUpData(PowerUpType::Undo, 1, false, 0, "kept").ExpirationTime, "kept");
}

// A stamp text and whether reading it falls back to the present moment.
struct StampCase {
  const char* name;
  std::string text;
  bool readsAsNow;
};

TEST(Records, PackedStampsReadBackOrFallBackToNow) {
  World world;
  const DateTime when = *DateTime::FromParts(2029, 6, 30, 8, 15, 0, DateTimeKind::Utc);
  const DateTime local = DateTime::Now(std::chrono::hours(2));
  // The last text is a proper number, but its ticks lie beyond the range of dates, so parsing
  // succeeds and the range check has to catch it.
  const std::vector<StampCase> cases = {
      {"utc stamp", TimeHelper::ToText(when), false},
      {"local stamp", TimeHelper::ToText(local), false},
      {"empty", "", true},
      {"not a number", "yesterday", true},
      {"zero", "0", true},
      {"out of range ticks", std::to_string(0x3FFFFFFFFFFFFFFFll), true},
  };
  for (const auto& c : cases) {
    const DateTime read = TimeHelper::ReadTime(c.text);
    if (c.readsAsNow) {
      // UTC ticks compare the moment itself, whatever kind of time the value carries. The World's
      // clock stands still, so a fallback to now can be matched exactly.
      EXPECT_EQ(read.UtcTicks(), world.clockNow.UtcTicks()) << c.name;
    } else {
      // Only shows that the stamp was understood and did not fall back; the exact value is checked
      // for the UTC stamp after the loop.
      EXPECT_NE(read.UtcTicks(), world.clockNow.UtcTicks()) << c.name;
    }
  }
  EXPECT_EQ(TimeHelper::ReadTime(TimeHelper::ToText(when)), when);
  EXPECT_EQ(TimeHelper::CurrentTime(), TimeHelper::ToText(world.clockNow));
}
