/*
 * Checks Base64 in both directions against fixed pairs, round trips and malformed text, then the
 * random bytes and GUIDs that the engine produces. Decoding returns an optional, so a rejected
 * text is told apart from an empty result. GUIDs are judged by a local format checker, which is
 * itself first tried on a value it must refuse.
 */
#include <gtest/gtest.h>

#include <set>

#include "engine/crypto/Base64.h"
#include "engine/crypto/Random.h"

namespace {

TEST(Base64, Rfc4648Vectors) {
  const std::pair<std::string, std::string> cases[] = {
      {"", ""},
      {"f", "Zg=="},
      {"fo", "Zm8="},
      {"foo", "Zm9v"},
      {"foob", "Zm9vYg=="},
      {"fooba", "Zm9vYmE="},
      {"foobar", "Zm9vYmFy"},
  };
  for (const auto& [plain, encoded] : cases) {
    EXPECT_EQ(engine::Base64Encode(plain), encoded);
    EXPECT_EQ(engine::Base64Decode(encoded), plain);
  }
}

TEST(Base64, RoundTripsEveryByteValue) {
  std::string bytes;
  for (int i = 0; i < 256; ++i) bytes.push_back(static_cast<char>(i));
  // 37 leaves remainder 1 when divided by 3, so lengths 0, 37 and 74 need no, two and one padding
  // signs.
  for (size_t len = 0; len <= bytes.size(); len += 37) {
    auto part = bytes.substr(0, len);
    EXPECT_EQ(engine::Base64Decode(engine::Base64Encode(part)), part) << len;
  }
}

TEST(Base64, DecodeIgnoresWhitespaceOnly) { EXPECT_EQ(engine::Base64Decode(" Zm9v\r\nYmFy\n"), "foobar"); }

TEST(Base64, DecodeRejectsMalformedText) {
  // Covers short padding, data after or between padding, and the signs - and _ of the URL
  // alphabet.
  for (const char* bad : {"Zg=", "Z===", "Zm9v!", "Zg==Zg==", "Zm=v", "====", "Zm9-", "Zm9_"}) {
    EXPECT_EQ(engine::Base64Decode(bad), std::nullopt) << bad;
  }
}

TEST(Random, BytesAreFreshEachCall) {
  auto a = engine::RandomBytes(32);
  auto b = engine::RandomBytes(32);
  EXPECT_EQ(a.size(), 32u);
  EXPECT_NE(a, b);
  EXPECT_TRUE(engine::RandomBytes(0).empty());
}

// 8-4-4-4-12 lowercase hex, version nibble 4, variant 8/9/a/b.
bool IsGuidV4(const std::string& g) {
  if (g.size() != 36) return false;
  for (size_t i = 0; i < g.size(); ++i) {
    bool dash = i == 8 || i == 13 || i == 18 || i == 23;
    char c = g[i];
    // Works both ways: a dash must stand at these four positions and nowhere else.
    if (dash != (c == '-')) return false;
    if (!dash && !((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
  }
  // Index 14 opens the third group and index 19 the fourth.
  return g[14] == '4' && std::string_view("89ab").find(g[19]) != std::string_view::npos;
}

TEST(Random, GuidsAreVersion4AndDistinct) {
  // Has the right shape but a version digit of 0, so the checker must fail it.
  EXPECT_FALSE(IsGuidV4("00000000-0000-0000-0000-000000000000"));
  std::set<std::string> seen;
  for (int i = 0; i < 1000; ++i) {
    auto guid = engine::NewGuid();
    ASSERT_TRUE(IsGuidV4(guid)) << guid;
    seen.insert(guid);
  }
  EXPECT_EQ(seen.size(), 1000u);
}

}  // namespace
