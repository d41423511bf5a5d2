/*
 * Sends events through AnalyticsHelper and checks what reaches the analytics service and the log.
 * The helper adds a user id taken from the settings store and masks identifier values down to
 * their last four characters, so the tests compare both the event parameters and the log text. A
 * parameterised suite covers the power-up events, which come as a generic event and, for some
 * kinds, a second one of their own. The last test swaps in the file-backed sink and reads its JSON
 * lines back from the data folder.
 */
#include <nlohmann/json.hpp>

#include "engine/storage/Files.h"
#include "src/common/EventCode.h"
#include "src/common/StaticData.h"
#include "src/services/AnalyticsHelper.h"
#include "tests/services/ServicesFixture.h"

namespace {
using engine::AnalyticsEvent;
using PowerUpType = ServerDataExtension::PowerUpType;

// Flattens an event to ordered key and text pairs, so that a comparison covers the order of
// parameters too. The lookup goes by key, so a repeated key would give the same text each time,
// and Param() must find the key because its result is dereferenced.
std::vector<std::pair<std::string, std::string>> Texts(const AnalyticsEvent& e) {
  std::vector<std::pair<std::string, std::string>> out;
  for (const auto& p : e.params) out.emplace_back(p.key, *e.Param(p.key));
  return out;
}

class AnalyticsHelperTest : public ServicesFixture {};

TEST_F(AnalyticsHelperTest, EventKeepsParameterOrderAndAddsRedactedUserId) {
  // The id has to be stored before the event is triggered, since the helper reads it from the
  // settings.
  engine::SettingsStore::Current().SetString(StaticData::USER_UNIQUE_ID, "unique-id-0001-abcd");
  AnalyticsHelper::TriggerAnalyticsEvent("LOGIN_SUCCESS", {{"b", "2"}, {"a", "1"}});
  auto events = analytics->Events();
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].name, "LOGIN_SUCCESS");
  using P = std::vector<std::pair<std::string, std::string>>;
  // Parameters stay in the caller's order, b before a, with the user id appended last.
  EXPECT_EQ(Texts(events[0]), (P{{"b", "2"}, {"a", "1"}, {"userID", "****abcd"}}));
  EXPECT_TRUE(Logged("Analytics event triggered: LOGIN_SUCCESS, Parameters: b: 2, a: 1, userID: ****abcd"));
  // The raw id must not reach the log either, not just the event.
  EXPECT_FALSE(Logged("unique-id-0001-abcd"));
}

TEST_F(AnalyticsHelperTest, CallerUserIdIsReplacedInPlaceAndNoParamsStillSendsIt) {
  engine::SettingsStore::Current().SetString(StaticData::USER_UNIQUE_ID, "stored-id-9876");
  AnalyticsHelper::TriggerAnalyticsEvent("X", {{"userID", "callers"}, {"k", "v"}});
  AnalyticsHelper::TriggerAnalyticsEvent(EVENT_CODE::GAME_STARTED);
  auto events = analytics->Events();
  ASSERT_EQ(events.size(), 2u);
  using P = std::vector<std::pair<std::string, std::string>>;
  // The caller's value is overwritten where it stood, so userID stays first and appears once.
  EXPECT_EQ(Texts(events[0]), (P{{"userID", "****9876"}, {"k", "v"}}));
  EXPECT_EQ(Texts(events[1]), (P{{"userID", "****9876"}}));
}

TEST_F(AnalyticsHelperTest, IdentifierValuesNeverLeaveInClear) {
  // No user id is stored in this test; the values here are masked because of their keys.
  // loginMedium isn't an identifier and passes through unchanged.
  AnalyticsHelper::TriggerAnalyticsEvent(StaticData::USER_SIGN_IN, {{"loginMedium", "Guest"},
                                                                    {"loginID", "login-id-5555"},
                                                                    {"playgamesID", "g-12345678"},
                                                                    {"USER_ID", "uid-4321"},
                                                                    {"notificationToken", "token-abcdefgh"}});
  auto e = analytics->Events().at(0);
  EXPECT_EQ(*e.Param("loginMedium"), "Guest");
  EXPECT_EQ(*e.Param("loginID"), "****5555");
  EXPECT_EQ(*e.Param("playgamesID"), "****5678");
  EXPECT_EQ(*e.Param("USER_ID"), "****4321");
  EXPECT_EQ(*e.Param("notificationToken"), "****efgh");
}

TEST_F(AnalyticsHelperTest, EmptyNameRecordsNothing) {
  AnalyticsHelper::TriggerAnalyticsEvent("", {{"k", "v"}});
  // The event is dropped entirely rather than sent with just a user id.
  EXPECT_TRUE(analytics->Events().empty());
}

// One row of the power-up table: the arguments of the call, then the names expected in the events.
struct PowerCase {
  PowerUpType kind;
  bool purchased;
  int level;
  int count;
  // Expected POWER_INDEX text, the kind's name in capitals.
  const char* powerIndex;
  const char* ownEvent;  // "" when the kind has none
};

// Combines the fixture with the parameter interface, so each row runs as its own test with a fresh
// fixture.
class PowerEventsTest : public AnalyticsHelperTest, public ::testing::WithParamInterface<PowerCase> {};

TEST_P(PowerEventsTest, RecordsGenericThenOwnEvent) {
  const PowerCase& c = GetParam();
  AnalyticsHelper::TriggerPowerAnalyticEvents(c.kind, c.purchased, c.level, c.count);
  auto events = analytics->Events();
  // The count must be asserted before events[0] is read. The generic event is expected for each
  // row, the second just for kinds that have their own.
  ASSERT_EQ(events.size(), std::string(c.ownEvent).empty() ? 1u : 2u);
  EXPECT_EQ(events[0].name, c.purchased ? "ON_POWERUP_PURCHASE" : "ON_POWERUP_USE");
  char two[8];
  // The generic event pads the level to at least two digits: 3 becomes "03", while 123 stays
  // "123".
  std::snprintf(two, sizeof two, "%02d", c.level);
  EXPECT_EQ(*events[0].Param("LEVEL_INDEX"), two);
  EXPECT_EQ(*events[0].Param("POWER_INDEX"), c.powerIndex);
  EXPECT_EQ(*events[0].Param("POWER_COUNT"), std::to_string(c.count));
  if (events.size() == 2) {
    EXPECT_EQ(events[1].name, c.ownEvent);
    // The kind's own event carries the level without padding, so level 7 is "07" in the first
    // event and "7" in the second.
    EXPECT_EQ(*events[1].Param("LEVEL_INDEX"), std::to_string(c.level));
  }
}

// The rows mix purchase and use, levels of one to three digits, and counts of 0 and -1, which must
// be passed on as they are. Coins and Life have the generic event alone.
INSTANTIATE_TEST_SUITE_P(
    Kinds, PowerEventsTest,
    ::testing::Values(PowerCase{PowerUpType::Undo, false, 3, 2, "UNDO", "ON_UNDO_USE"},
                      PowerCase{PowerUpType::LightningStrike, false, 7, 0, "LIGHTNINGSTRIKE", "ON_HINT_USE"},
                      PowerCase{PowerUpType::LightningStrike, true, 12, 4, "LIGHTNINGSTRIKE", "ON_HINT_PURCHASE"},
                      PowerCase{PowerUpType::CueBallInHand, false, 9, 1, "CUEBALLINHAND", "ON_SHUFFLE_USE"},
                      PowerCase{PowerUpType::CueBallInHand, true, 10, 3, "CUEBALLINHAND", "ON_SHUFFLE_PURCHASE"},
                      PowerCase{PowerUpType::ExtraLength, false, 123, -1, "EXTRALENGTH", "ON_EXTRA_SLOT_USE"},
                      PowerCase{PowerUpType::ExtraLength, true, 1, 5, "EXTRALENGTH", "ON_EXTRA_SLOT_PURCHASE"},
                      PowerCase{PowerUpType::Coins, true, 4, 10, "COINS", ""},
                      PowerCase{PowerUpType::Life, false, 4, 2, "LIFE", ""}));

TEST_F(AnalyticsHelperTest, EventDataCollectionCopiesParameters) {
  AnalyticsHelper::EventDataCollection collection;
  // The second parameter has an empty value, which must be kept as a parameter and not skipped.
  collection.AddEvent("E", {{"a", "1"}, {"b", ""}});
  ASSERT_EQ(collection.Events.size(), 1u);
  EXPECT_EQ(collection.Events[0].EventName, "E");
  ASSERT_EQ(collection.Events[0].Parameters.size(), 2u);
  EXPECT_EQ(collection.Events[0].Parameters[1].key, "b");
  EXPECT_EQ(collection.Events[0].Parameters[1].value, "");
  // The empty value leaves the log line ending in a colon and a space.
  EXPECT_TRUE(Logged("Event added: E with parameters: a: 1, b: "));
}

TEST_F(AnalyticsHelperTest, TextFormsAreCultureFree) {
  // Booleans are written with a capital letter, unlike the usual C++ text form.
  EXPECT_EQ(AnalyticsHelper::ToText(true), "True");
  EXPECT_EQ(AnalyticsHelper::ToText(false), "False");
  EXPECT_EQ(AnalyticsHelper::ToText(-12), "-12");
  // The decimal separator has to be a point whatever the locale.
  EXPECT_EQ(AnalyticsHelper::ToText(0.5), "0.5");
}

TEST_F(AnalyticsHelperTest, LocalSinkAppendsJsonLinesToTheDataFolder) {
  auto sink = std::make_shared<engine::LocalAnalyticsSink>();
  // Replaces the fixture's sink, so the events below go to the file and not to analytics.
  engine::PlatformServices::SetAnalytics(sink);
  sink->SetUserId("****abcd");
  AnalyticsHelper::TriggerAnalyticsEvent("FIRST", {{"k", "v"}});
  // These two bytes are not valid UTF-8, which a JSON string must be. The event still has to
  // produce a line that parses.
  AnalyticsHelper::TriggerAnalyticsEvent("SECOND", {{"bad", std::string("\xff\xfe")}});
  // Goes straight to the sink, past the helper, with a number among the parameters.
  sink->LogEvent(EVENT_CODE::AD_IMPRESSION, {{"value", 0.25}, {"currency", std::string("USD")}});

  auto path = std::filesystem::path(host->dataDir()) / engine::LocalAnalyticsSink::kFileName;
  auto text = engine::Files::ReadAll(path);
  ASSERT_TRUE(text);
  std::vector<nlohmann::json> lines;
  std::size_t start = 0;
  while (start < text->size()) {
    auto end = text->find('\n', start);
    // parse() throws on malformed text, so each line is also checked to be a complete JSON
    // document on its own.
    lines.push_back(nlohmann::json::parse(text->substr(start, end - start)));
    start = end + 1;
  }
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0]["name"], "FIRST");
  EXPECT_EQ(lines[0]["params"]["k"], "v");
  EXPECT_EQ(lines[0]["userId"], "****abcd");
  EXPECT_EQ(lines[1]["name"], "SECOND");
  // Compared as a number: 0.25 must not have been turned into a string on the way.
  EXPECT_EQ(lines[2]["params"]["value"], 0.25);
  EXPECT_EQ(sink->EventNames(), (std::vector<std::string>{"FIRST", "SECOND", "ad_impression"}));
}

}  // namespace
