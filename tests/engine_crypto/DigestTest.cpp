/*
 * Checks the hex form of raw bytes, then the SHA-256 and HMAC-SHA-256 functions against fixed
 * digests, which are compared as lowercase hex text.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/crypto/Digest.h"

namespace {

TEST(Digest, HexTextIsTwoLowercaseDigitsAByte) {
  struct Case {
    std::vector<std::uint8_t> bytes;
    std::string hex;
  } cases[] = {
      {{}, ""},
      {{0x00}, "00"},
      {{0x0f, 0xf0, 0xab, 0xff}, "0ff0abff"},
  };
  for (const Case& c : cases) EXPECT_EQ(engine::HexText(c.bytes), c.hex);
}

TEST(Digest, KnownVectors) {
  EXPECT_EQ(engine::Sha256Hex("abc"), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
  EXPECT_EQ(engine::HmacSha256Hex("Jefe", "what do ya want for nothing?"),
            "5bdcc146bf60754e6a042426089575c75a003f089d2739839dec58b964ec3843");
  EXPECT_EQ(engine::HmacSha256Hex("", "data"), "");
}

}  // namespace
