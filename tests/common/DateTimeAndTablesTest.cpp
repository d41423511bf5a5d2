// Packed date-times and the shared text tables.
#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <set>
#include <string>

#include "engine/storage/SettingsStore.h"
#include "src/common/DateTime.h"
#include "src/common/StaticData.h"

namespace {

using std::chrono::hours;
using std::chrono::minutes;
using std::chrono::seconds;

// Uses EXPECT because ASSERT macros return without a value and cannot be used in a function that
// returns one. An invalid date fails the test with its parts printed, and the default value lets
// the test go on.
DateTime Make(int y, int mo, int d, int h, int mi, int s, DateTimeKind kind, seconds offset = seconds{0}) {
  auto dt = DateTime::FromParts(y, mo, d, h, mi, s, kind, offset);
  EXPECT_TRUE(dt.has_value()) << y << "-" << mo << "-" << d;
  return dt.value_or(DateTime{});
}

// The packed form holds the ticks (100 ns units since the start of year 1) in the low 62 bits and
// the kind in the top two. Utc sets bit 62 and Unspecified sets neither, so the first instant
// packs to 2^62 and to 0.
TEST(DateTime, KnownPackedValues) {
  EXPECT_EQ(Make(1, 1, 1, 0, 0, 0, DateTimeKind::Utc).ToBinary(), 4611686018427387904);  // 0x4000000000000000
  EXPECT_EQ(Make(1, 1, 1, 0, 0, 0, DateTimeKind::Unspecified).ToBinary(), 0);
  const DateTime newYear = Make(2024, 1, 1, 0, 0, 0, DateTimeKind::Utc);
  EXPECT_EQ(newYear.Ticks(), 638396640000000000);
  // The sum of 2^62 and the ticks above: 4611686018427387904 + 638396640000000000.
  EXPECT_EQ(newYear.ToBinary(), 5250082658427387904);
  EXPECT_EQ(Make(1970, 1, 1, 0, 0, 0, DateTimeKind::Utc), DateTime::FromTimePoint(std::chrono::system_clock::time_point{}));
  // A whole second is 10,000,000 ticks, so the start of the last second is 9,999,999 below the
  // maximum.
  EXPECT_EQ(Make(9999, 12, 31, 23, 59, 59, DateTimeKind::Utc).Ticks(), DateTime::kMaxTicks - 9'999'999);
}

// 01:00 at an offset of one hour is midnight UTC, so the low bits must equal the ticks of the UTC
// new year in the test above, not those of the wall clock.
TEST(DateTime, LocalPacksItsUtcInstantWithBit63) {
  const DateTime local = Make(2024, 1, 1, 1, 0, 0, DateTimeKind::Local, hours{1});
  const std::int64_t packed = local.ToBinary();
  EXPECT_LT(packed, 0);
  EXPECT_EQ(std::to_string(packed).front(), '-');
  // The top two bits read as 2: bit 63 set, bit 62 clear. Bit 63 is also the sign, hence the
  // negative number and the leading minus in its text.
  EXPECT_EQ(static_cast<std::uint64_t>(packed) >> 62, 2u);
  EXPECT_EQ(packed & 0x3FFF'FFFF'FFFF'FFFFll, 638396640000000000);

  // Read back in another zone: same instant, other wall clock.
  const auto elsewhere = DateTime::FromBinary(packed, -hours{5});
  ASSERT_TRUE(elsewhere);
  EXPECT_EQ(elsewhere->SecondsSince(local), 0.0);
  // Midnight UTC on 1 January is 19:00 on 31 December five hours to the west.
  EXPECT_EQ(elsewhere->Day(), 31);
  EXPECT_EQ(elsewhere->Hour(), 19);

  // With the machine's offset the instant is kept as well.
  const auto here = DateTime::FromBinary(packed);
  ASSERT_TRUE(here);
  EXPECT_EQ(here->Kind(), DateTimeKind::Local);
  EXPECT_EQ(here->UtcTicks(), 638396640000000000);
}

TEST(DateTime, PackedRoundTrips) {
  struct Case {
    DateTime value;
    // The packed value does not store the offset, so a local time gets its wall clock back only
    // when it is read with the offset it was made with.
    seconds offset;
  };
  const Case cases[] = {
      {Make(2024, 1, 1, 0, 0, 0, DateTimeKind::Utc), seconds{0}},
      {Make(2024, 2, 29, 13, 45, 30, DateTimeKind::Unspecified), seconds{0}},
      {Make(9999, 12, 31, 23, 59, 59, DateTimeKind::Utc), seconds{0}},
      {Make(2024, 6, 1, 12, 0, 0, DateTimeKind::Local, hours{2}), hours{2}},
      {Make(2024, 6, 1, 12, 0, 0, DateTimeKind::Local, -hours{5}), -hours{5}},
      {Make(2031, 3, 15, 8, 30, 0, DateTimeKind::Local, hours{5} + minutes{30}), hours{5} + minutes{30}},
      {Make(2024, 6, 1, 12, 0, 0, DateTimeKind::Local, seconds{0}), seconds{0}},
      // UTC instant before year 1: stored wrapped into the top of the tick range.
      {Make(1, 1, 1, 0, 30, 0, DateTimeKind::Local, hours{1}), hours{1}},
  };
  // In the last case 00:30 at one hour ahead is 30 minutes before the first instant, which is
  // -18,000,000,000 ticks in UTC. It must come back unchanged all the same.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value.ToString());
    const std::int64_t packed = c.value.ToBinary();
    const auto back = DateTime::FromBinary(packed, c.offset);
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, c.value);
    EXPECT_EQ(back->ToBinary(), packed);
    // Only the local kind uses the sign bit, so the sign alone tells local values from the rest.
    EXPECT_EQ(packed < 0, c.value.Kind() == DateTimeKind::Local);
  }
}

TEST(DateTime, RefusesBadInput) {
  const std::int64_t utcKind = std::int64_t{1} << 62;
  // One tick past the end of year 9999 still fits below bit 62, so the kind bits stay intact and
  // the tick range alone makes the value invalid.
  EXPECT_FALSE(DateTime::FromBinary(utcKind | (DateTime::kMaxTicks + 1)));
  EXPECT_FALSE(DateTime::FromTicks(-1, DateTimeKind::Utc));
  EXPECT_FALSE(DateTime::FromParts(2023, 2, 29, 0, 0, 0));
  // A century year is a leap year only when 400 divides it: 1900 is not, 2000 is.
  EXPECT_FALSE(DateTime::FromParts(1900, 2, 29, 0, 0, 0));
  EXPECT_TRUE(DateTime::FromParts(2000, 2, 29, 0, 0, 0));
  EXPECT_FALSE(DateTime::FromParts(2024, 4, 31, 0, 0, 0));
  EXPECT_FALSE(DateTime::FromParts(0, 1, 1, 0, 0, 0));
  EXPECT_FALSE(DateTime::FromParts(2024, 13, 1, 0, 0, 0));
  EXPECT_FALSE(DateTime::FromParts(2024, 1, 1, 24, 0, 0));
}

TEST(DateTime, CalendarMatchesTicksAcrossTheRange) {
  // Every 997th day from year 1 to 9999: parts -> ticks -> parts.
  for (std::int64_t day = 0; day * DateTime::kTicksPerDay <= DateTime::kMaxTicks; day += 997) {
    // The added 3723 seconds are 01:02:03, so the time of day is checked along with the date; the
    // last assertion reads it as 1 * 10000 + 2 * 100 + 3 = 10203.
    const auto dt = DateTime::FromTicks(day * DateTime::kTicksPerDay + 3723 * DateTime::kTicksPerSecond,
                                        DateTimeKind::Utc);
    ASSERT_TRUE(dt);
    // Rebuilding from the parts and comparing ticks catches an error in either direction. ASSERT
    // stops at the first bad day instead of reporting thousands.
    const auto again = DateTime::FromParts(dt->Year(), dt->Month(), dt->Day(), dt->Hour(), dt->Minute(), dt->Second(),
                                           DateTimeKind::Utc);
    ASSERT_TRUE(again) << dt->ToString();
    ASSERT_EQ(again->Ticks(), dt->Ticks()) << dt->ToString();
    ASSERT_EQ(dt->Hour() * 10000 + dt->Minute() * 100 + dt->Second(), 10203);
  }
}

// Starts one second before a new year, so a single added second must carry through minute, hour,
// day, month and year.
TEST(DateTime, ArithmeticAndAccessors) {
  const DateTime eve = Make(2023, 12, 31, 23, 59, 59, DateTimeKind::Utc);
  const DateTime next = eve.AddSeconds(1);
  EXPECT_EQ(next, Make(2024, 1, 1, 0, 0, 0, DateTimeKind::Utc));
  EXPECT_EQ(next.Year(), 2024);
  EXPECT_EQ(next.Month(), 1);
  EXPECT_EQ(next.Day(), 1);
  EXPECT_EQ(eve.AddSeconds(90.5).SecondsSince(eve), 90.5);
  EXPECT_EQ(eve.AddSeconds(-86400).Day(), 30);
  // 0.00012345 seconds is about 0.12 ms, which the millisecond accessor cuts to 0.
  EXPECT_EQ(eve.AddSeconds(0.00012345).Millisecond(), 0);
  EXPECT_EQ(eve.AddSeconds(0.25).Millisecond(), 250);

  // Saturates at both ends.
  EXPECT_EQ(eve.AddSeconds(1e30).Ticks(), DateTime::kMaxTicks);
  EXPECT_EQ(eve.AddSeconds(-1e30).Ticks(), 0);

  // Differences are between instants, whatever the kinds.
  const DateTime local = next.ToLocalTime(hours{3});
  EXPECT_EQ(local.Hour(), 3);
  EXPECT_EQ(local.SecondsSince(next), 0.0);
  EXPECT_EQ(local.ToUniversalTime(), next);
  EXPECT_EQ(local.AddSeconds(3600).SecondsSince(next), 3600.0);
}

TEST(DateTime, ClockConversions) {
  using namespace std::chrono;
  // The clock may be finer than 100 ns. Flooring the current time to whole ticks first makes the
  // round trip exact, so the comparison below can be strict.
  const auto tp = floor<duration<std::int64_t, std::ratio<1, 10'000'000>>>(system_clock::now());
  const DateTime fromClock = DateTime::FromTimePoint(time_point_cast<system_clock::duration>(tp));
  EXPECT_EQ(fromClock.Kind(), DateTimeKind::Utc);
  EXPECT_EQ(fromClock.ToTimePoint(), time_point_cast<system_clock::duration>(tp));

  // Outside the clock's range the conversion saturates instead of overflowing.
  EXPECT_EQ(Make(1, 1, 1, 0, 0, 0, DateTimeKind::Utc).ToTimePoint(),
            Make(1000, 1, 1, 0, 0, 0, DateTimeKind::Utc).ToTimePoint());
  EXPECT_EQ(Make(9999, 1, 1, 0, 0, 0, DateTimeKind::Utc).ToTimePoint(),
            Make(5000, 1, 1, 0, 0, 0, DateTimeKind::Utc).ToTimePoint());

  const DateTime now = DateTime::Now(hours{2});
  EXPECT_EQ(now.Kind(), DateTimeKind::Local);
  EXPECT_EQ(now.UtcOffset(), hours{2});
  // Ticks follow the wall clock and UtcTicks the instant, so they differ by exactly the offset.
  EXPECT_EQ(now.Ticks() - now.UtcTicks(), 2 * 3600 * DateTime::kTicksPerSecond);
  EXPECT_EQ(DateTime::Now().UtcOffset(), DateTime::LocalUtcOffsetAt(DateTime::Now().UtcTicks()));
}

// The suffix shows the kind: Z for Utc, a signed offset for Local, nothing for Unspecified. Seven
// decimals appear in the last case, where the value has a fraction of a second; one tick is the
// smallest.
TEST(DateTime, ToStringForLogs) {
  EXPECT_EQ(Make(2024, 1, 1, 0, 0, 0, DateTimeKind::Utc).ToString(), "2024-01-01T00:00:00Z");
  EXPECT_EQ(Make(2024, 1, 1, 1, 0, 0, DateTimeKind::Local, hours{1}).ToString(), "2024-01-01T01:00:00+01:00");
  EXPECT_EQ(Make(2024, 1, 1, 1, 0, 0, DateTimeKind::Local, -(hours{5} + minutes{30})).ToString(),
            "2024-01-01T01:00:00-05:30");
  EXPECT_EQ(DateTime::FromTicks(1, DateTimeKind::Unspecified)->ToString(), "0001-01-01T00:00:00.0000001");
}

// Most codes are sent under their own name; the map lists the 16 that are not. A new or changed
// code must be reflected here, in the map or in the count.
TEST(EventCode, NamesAndSentValues) {
  const std::map<std::string, std::string> renamed = {
      {"DATA_RESTORE_ERROR", "DATA_RESTORE_ERR"},
      {"AD_IMPRESSION", "ad_impression"},
      {"DASHBOARD", "DASHBOARD_SCENE"},
      {"PLAYING", "PLAYING_SCENE"},
      {"NUMBER_OF_RETRIES", "LEVEL_RETRIES"},
      {"CURRENT_REWARDS", "REWARDS"},
      {"CURRENT_LIFE", "LIFE_COUNT"},
      {"IS_ANY_POWER_UP_USED", "POWER_UP_USED"},
      {"IS_EXTRA_SLOTS_USED", "EXTRA_SLOT_ENABLE"},
      {"CURRENT_SLOTS_COUNT", "SLOT_COUNT"},
      {"ON_EXTRA_LENGTH_USE", "ON_EXTRA_SLOT_USE"},
      {"ON_LIGHTING_STRIKE_USE", "ON_HINT_USE"},
      {"ON_BALL_IN_HAND_USE", "ON_SHUFFLE_USE"},
      {"ON_EXTRA_LENGTH_PURCHASE", "ON_EXTRA_SLOT_PURCHASE"},
      {"ON_LIGHTING_STRIKE_PURCHASE", "ON_HINT_PURCHASE"},
      {"ON_BALL_IN_HAND_PURCHASE", "ON_SHUFFLE_PURCHASE"},
  };
  const auto all = EVENT_CODE::All();
  ASSERT_EQ(all.size(), 145u);
  EXPECT_STREQ(all.front().name, "USER_OPEN");
  EXPECT_STREQ(all.back().name, "PRODUCT_ID");
  std::set<std::string> names;
  std::set<std::string> values;
  std::size_t renamedSeen = 0;
  for (const auto& e : all) {
    names.insert(e.name);
    values.insert(e.value);
    if (auto it = renamed.find(e.name); it != renamed.end()) {
      EXPECT_EQ(e.value, it->second);
      // Names are unique, so reaching the size of the map proves that each listed exception exists
      // in the table; a misspelt key would leave the count short.
      ++renamedSeen;
    } else {
      EXPECT_STREQ(e.value, e.name);
    }
  }
  EXPECT_EQ(renamedSeen, renamed.size());
  EXPECT_EQ(names.size(), 145u);
  // Distinct values matter as well: a renamed code must not be sent under a text that another code
  // already uses.
  EXPECT_EQ(values.size(), 145u);
  EXPECT_STREQ(EVENT_CODE::ON_LIGHTING_STRIKE_USE, "ON_HINT_USE");
}

// Compares the exact texts, including odd capitals as in "total_Lives" and a number that differs
// from the constant's name, so tidying one of them up fails here.
TEST(StaticData, TextsThatMustNotDrift) {
  EXPECT_STREQ(StaticData::USER_UNIQUE_ID, "user_unique_id");
  EXPECT_STREQ(StaticData::GameDataStore, "user_data_store_once");
  EXPECT_STREQ(StaticData::TotalLives, "total_Lives");
  EXPECT_STREQ(StaticData::ServerData, "ServerData");
  EXPECT_STREQ(StaticData::DAY_TEXT, "Day ");
  EXPECT_STREQ(StaticData::NextLifeInText, "Next life in ");
  EXPECT_STREQ(StaticData::QuitInfoText, "Are you sure\nyou want to quit?");
  EXPECT_STREQ(StaticData::ExitInfoText, "Are you sure\nyou want to exit?");
  EXPECT_STREQ(StaticData::PiggyBanks01, "maxlume_piggy_bank_02");
  EXPECT_NE(std::string(StaticData::SeasonPass), "");
  EXPECT_STREQ(ERROR_CODE::ERR_TIMEOUT, "ERR_TIMEOUT");
  EXPECT_STREQ(ERROR_CODE::ERR_NO_INTERNET, "ERR_NO_INTERNET");
  EXPECT_STREQ(ERROR_CODE::ERR_REQUEST_IN_PROGRESS, "ERR_REQUEST_IN_PROGRESS");
  EXPECT_STREQ(ERROR_CODE::ERR_SERVER_ERROR, "ERR_SERVER_ERROR");
  EXPECT_STREQ(ERROR_CODE::SUCCESS, "SUCCESS");
}

// The stored number means off: 1 silences, while 0 or a missing key leaves the sound on. Reading
// it the other way round would mute a fresh install.
TEST(StaticData, SoundAndMusicSwitches) {
  auto& store = engine::SettingsStore::Current();
  // The store is shared by the whole process, so the keys are removed first to imitate a fresh
  // install and again at the end to leave nothing behind for other tests.
  store.DeleteKey("sound_enable");
  store.DeleteKey("music_enable");
  EXPECT_TRUE(StaticData::IsSoundActive());  // fresh install: both on
  EXPECT_TRUE(StaticData::IsMusicActive());

  store.SetInt("sound_enable", 1);
  EXPECT_FALSE(StaticData::IsSoundActive());
  // Switching one off must leave the other as it was.
  EXPECT_TRUE(StaticData::IsMusicActive());
  store.SetInt("music_enable", 1);
  EXPECT_FALSE(StaticData::IsMusicActive());
  store.SetInt("sound_enable", 0);
  EXPECT_TRUE(StaticData::IsSoundActive());

  store.DeleteKey("sound_enable");
  store.DeleteKey("music_enable");
}

}  // namespace
