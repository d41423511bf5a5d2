/*
 * Tests the AES-256-CBC cipher, whose Encrypt returns Base64 text and whose Decrypt returns an
 * optional that is empty for bad input. Round trips and fixed vectors pin the output format, the
 * padding and the shipped key. Damaged texts, a wrong key, keys of the wrong length and plain text
 * that is not UTF-8 must be refused. The UTF-8 check behind that last rule is tested on its own at
 * the end.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/crypto/Base64.h"
#include "engine/crypto/Cipher.h"
#include "engine/crypto/CipherSettings.h"

namespace {
using engine::Cipher;

Cipher Shipped() { return engine::CipherSettings::Shipped().FileCipher(); }

// Turns each pair of hex digits into one byte, so "6b" becomes 0x6b. The input needs an even
// number of digits, as a single one left at the end is dropped.
std::string FromHex(std::string_view hex) {
  std::string out;
  for (size_t i = 0; i + 1 < hex.size(); i += 2)
    out.push_back(static_cast<char>(std::stoi(std::string(hex.substr(i, 2)), nullptr, 16)));
  return out;
}

TEST(Cipher, RoundTripsTextsOfEveryLengthClass) {
  // The lengths 15, 16 and 17 lie around the 16-byte block, where the padding changes. The others
  // bring in JSON, multi-byte characters and a text of many blocks.
  const std::string texts[] = {
      "a",
      "exactly 15 char",
      "exactly 16 chars",
      "exactly 17 chars!",
      "{\"UserName\":\"Fennick\",\"Coins\":250,\"Levels\":[1,2,3]}",
      "h\xC3\xA9llo \xE2\x9C\x93 \xF0\x9F\x8E\xB1",
      std::string(100000, 'x') + "end",
  };
  auto cipher = Shipped();
  for (const auto& text : texts) {
    auto b64 = cipher.Encrypt(text);
    auto bytes = engine::Base64Decode(b64);
    ASSERT_TRUE(bytes) << text.size();
    // A text of 15 bytes gives 16, but one of 16 gives 32, because a full block gets another block
    // of padding.
    EXPECT_EQ(bytes->size(), (text.size() / 16 + 1) * 16) << "PKCS#7 always adds padding";
    auto back = cipher.Decrypt(b64);
    ASSERT_TRUE(back) << text.size();
    EXPECT_EQ(*back, text);
  }
}

// Pins the shipped key and IV: files written by one build must be readable by the next.
TEST(Cipher, ShippedKeyKnownVectors) {
  struct Case {
    std::string plain;
    std::string b64;
  };
  const Case cases[] = {
      {"{\"UserName\":\"Fennick\",\"Coins\":250}", "IVdj6K+dmUpYHXM5GlIiLXDJ6vrnIR13OBSb6HRX/JoE6lX3D3xokUFlxiNXhkOf"},
      {"h\xC3\xA9llo \xE2\x9C\x93 \xF0\x9F\x8E\xB1", "N5Ebtxts8nshTgRPfXHCjA=="},
      {"", "gyUXCoVkyHNrSi/IIZulaA=="},
  };
  auto cipher = Shipped();
  for (const auto& c : cases) {
    // Comparing the encrypted text exactly is possible because the IV is part of the settings and
    // not drawn anew for each call.
    EXPECT_EQ(cipher.Encrypt(c.plain), c.b64);
    EXPECT_EQ(cipher.Decrypt(c.b64), c.plain);
  }
}

// NIST SP 800-38A F.2.5 (CBC-AES256.Encrypt); the extra last block is PKCS#7 padding.
TEST(Cipher, MatchesNistAes256CbcVector) {
  // These are 32 raw bytes and not readable text: the cipher takes the key as bytes and checks
  // only its length in this test.
  auto key = FromHex("603deb1015ca71be2b73aef0857d77811f352c073b6108d72d9810a30914dff4");
  Cipher::Iv iv{};
  auto ivBytes = FromHex("000102030405060708090a0b0c0d0e0f");
  std::copy(ivBytes.begin(), ivBytes.end(), iv.begin());
  auto plain = FromHex(
      "6bc1bee22e409f96e93d7e117393172aae2d8a571e03ac9c9eb76fac45af8e51"
      "30c81c46a35ce411e5fbc1191a0a52eff69f2445df4f9b17ad2b417be66c3710");
  auto expected = FromHex(
      "f58c4c04d6e5f1ba779eabfb5f7bfbd69cfc4e967edb808d679f777bc6702c7d"
      "39f23369a9d9bacfa530e26304231461b2eb05e2c39be9fcda6c19078c6a9d1b");
  Cipher cipher(key, iv);
  ASSERT_TRUE(cipher.IsValid());
  auto bytes = engine::Base64Decode(cipher.Encrypt(plain));
  ASSERT_TRUE(bytes);
  // The 64 bytes of plain text fill four blocks, and the padding adds a fifth. Only the first 64
  // bytes are compared, as the vector does not cover that last block.
  ASSERT_EQ(bytes->size(), 80u);
  EXPECT_EQ(bytes->substr(0, 64), expected);
}

TEST(Cipher, DecryptRejectsDamagedInput) {
  auto cipher = Shipped();
  const std::string good = cipher.Encrypt("twenty bytes of text");  // two blocks, 12 bytes of padding
  auto raw = *engine::Base64Decode(good);
  std::string flipped = raw;
  // In CBC a changed bit in one cipher block flips the same bit in the plain text of the next, so
  // byte 15 here alters byte 31, the last one. The padding then claims 13 bytes, but the 13th from
  // the end is the final "t" of the text.
  flipped[15] = static_cast<char>(flipped[15] ^ 0x01);  // turns the padding byte 0x0c into 0x0d
  std::string notUtf8Plain = cipher.Encrypt("\xff\xfe not text");

  // The wrong key is paired with the right IV, so the key is the only difference.
  Cipher::Iv iv = engine::CipherSettings::Shipped().iv;
  Cipher wrongKey("00000000000000000000000000000000", iv);

  // Holds a pointer so that one table can use both ciphers, which live until the end of the test.
  struct Case {
    const char* name;
    const Cipher* cipher;
    std::string input;
  };
  // Twenty bytes are not a multiple of the block size. With the last block missing, the first one
  // still decrypts, but it ends in a space, 0x20, which is more than a block of padding can be.
  const Case cases[] = {
      {"empty", &cipher, ""},
      {"not base64", &cipher, "this is not base64!"},
      {"base64 of plain text", &cipher, engine::Base64Encode("hello world, not ciphertext")},
      {"truncated by one character", &cipher, good.substr(0, good.size() - 1)},
      {"truncated to a partial block", &cipher, engine::Base64Encode(raw.substr(0, 20))},
      {"last block missing", &cipher, engine::Base64Encode(raw.substr(0, 16))},
      {"padding damaged", &cipher, engine::Base64Encode(flipped)},
      {"wrong key", &wrongKey, good},
      {"plain text not UTF-8", &cipher, notUtf8Plain},
  };
  for (const auto& c : cases) EXPECT_EQ(c.cipher->Decrypt(c.input), std::nullopt) << c.name;
}

TEST(Cipher, KeyTextMustBeThirtyTwoBytes) {
  Cipher::Iv iv{};
  // Lengths 31 and 33 lie directly on each side of the required 32. Building such a cipher does
  // not fail by itself, so callers learn of it through IsValid.
  for (std::string key : {std::string(), std::string(31, 'k'), std::string(33, 'k')}) {
    Cipher cipher(key, iv);
    EXPECT_FALSE(cipher.IsValid()) << key.size();
    EXPECT_EQ(cipher.Encrypt("x"), "");
    EXPECT_EQ(cipher.Decrypt("gyUXCoVkyHNrSi/IIZulaA=="), std::nullopt);
  }
}

TEST(Cipher, BothSlotsShipTheSameKey) {
  auto s = engine::CipherSettings::Shipped();
  EXPECT_EQ(s.fileKey, "c7d1e09a34f5c81d8a0b17d4c39f6a53");
  EXPECT_EQ(s.tournamentKey, s.fileKey);
  // Equal keys and a shared IV make the two ciphers interchangeable, so a text from one slot can
  // be read with the other.
  auto text = s.TournamentCipher().Encrypt("{\"rank\":3}");
  EXPECT_EQ(s.FileCipher().Decrypt(text), "{\"rank\":3}");
}

TEST(Utf8, ValidatesEncodings) {
  struct Case {
    std::string text;
    bool valid;
  };
  // The text with a zero byte is built with an explicit length, as it would otherwise end after
  // the "a".
  const Case cases[] = {
      {"", true},
      {"plain ascii", true},
      {"\xC3\xA9\xE2\x9C\x93\xF0\x9F\x8E\xB1", true},
      {"\xC3", false},              // cut short
      {"\xC0\xAF", false},          // overlong
      {"\xED\xA0\x80", false},      // surrogate
      {"\xF4\x90\x80\x80", false},  // above U+10FFFF
      {"\x80", false},              // stray continuation
      {std::string("a\0b", 3), true},
  };
  for (const auto& c : cases) EXPECT_EQ(engine::IsValidUtf8(c.text), c.valid) << c.text;
}

}  // namespace
