/*
 * Computes SHA-256 and HMAC-SHA-256 through OpenSSL and passes the raw digest to HexText. Failure
 * is an empty string, which no real digest produces, so callers can test for it.
 */
#include "engine/crypto/Digest.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>

#include "engine/core/Log.h"

namespace engine {

std::string HexText(std::span<const std::uint8_t> bytes) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string out;
  out.reserve(bytes.size() * 2);
  for (std::uint8_t b : bytes) {
    // High half first: 0xaf becomes "af".
    out.push_back(kDigits[b >> 4]);
    out.push_back(kDigits[b & 0xF]);
  }
  return out;
}

std::string Sha256Hex(std::string_view data) {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  if (EVP_Digest(data.data(), data.size(), digest, &length, EVP_sha256(), nullptr) != 1) {
    Log::Error("SHA-256 digest failed");
    return {};
  }
  return HexText({digest, length});
}

std::string HmacSha256Hex(std::string_view key, std::string_view data) {
  // Returns before OpenSSL is called and without logging; IsSignedReceipt treats the empty result
  // as a refusal.
  if (key.empty()) return {};
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  if (!HMAC(EVP_sha256(), key.data(), static_cast<int>(key.size()), reinterpret_cast<const unsigned char*>(data.data()),
            data.size(), digest, &length)) {
    Log::Error("HMAC-SHA-256 failed");
    return {};
  }
  return HexText({digest, length});
}

bool ConstantTimeEquals(std::string_view a, std::string_view b) {
  // The lengths are compared first because CRYPTO_memcmp reads a.size() bytes from both. Only the
  // content comparison is independent of the data.
  return a.size() == b.size() && CRYPTO_memcmp(a.data(), b.data(), a.size()) == 0;
}

}  // namespace engine
