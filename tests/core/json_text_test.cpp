// Parsing outside JSON: nesting beyond the limit is refused before the parser sees it.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/JsonText.h"

namespace {

// Builds balanced text of an exact depth: depth 2 with square brackets gives "[[]]".
std::string Nested(int depth, char open, char close) { return std::string(depth, open) + std::string(depth, close); }

// Only nesting is judged, so unbalanced text gets an answer too. Brackets inside strings do not
// count, and an escaped quote must not end the string, or the 200 braces after it would be taken
// as nesting.
TEST(JsonText, DepthLimit) {
  struct Case {
    const char* name;
    std::string text;
    bool within;
  };
  const Case cases[] = {
      {"flat object", R"({"a":1,"b":[1,2]})", true},
      {"arrays at the limit", Nested(engine::kMaxJsonDepth, '[', ']'), true},
      {"arrays one past the limit", Nested(engine::kMaxJsonDepth + 1, '[', ']'), false},
      {"objects mixed past the limit", std::string(40, '[') + std::string(40, '{'), false},
      {"brackets inside a string", "[\"" + std::string(200, '[') + "\"]", true},
      {"escaped quote keeps the string open", "[\"\\\"" + std::string(200, '{') + "\"]", true},
      {"deep hostile answer", std::string(100000, '['), false},
  };
  for (const auto& c : cases) EXPECT_EQ(engine::JsonDepthWithin(c.text), c.within) << c.name;
}

// Both kinds of bad input come back as a discarded value, so callers need one check, is_discarded,
// before they read any member.
TEST(JsonText, ParseRefusesDeepAndMalformedText) {
  EXPECT_TRUE(engine::ParseJson(std::string(100000, '[') + std::string(100000, ']')).is_discarded());
  EXPECT_TRUE(engine::ParseJson("{\"a\":").is_discarded());
  auto ok = engine::ParseJson(R"({"a":[1,{"b":2}]})");
  ASSERT_FALSE(ok.is_discarded());
  EXPECT_EQ(ok["a"][1]["b"], 2);
}

}  // namespace
