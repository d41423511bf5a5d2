/*
 * Draws random bytes from OpenSSL and shapes 16 of them into a GUID. A generator failure yields an
 * empty result in both functions, so callers must check for it.
 */
#include "engine/crypto/Random.h"

#include <openssl/rand.h>

#include <climits>

#include "engine/core/Log.h"

namespace engine {

std::vector<std::uint8_t> RandomBytes(std::size_t count) {
  std::vector<std::uint8_t> out(count);
  size_t done = 0;
  while (done < count) {
    // RAND_bytes takes an int count, so larger requests are filled in several rounds.
    int n = static_cast<int>(std::min<size_t>(count - done, INT_MAX));
    if (RAND_bytes(out.data() + done, n) != 1) {
      Log::Error("Random generator failed");
      return {};
    }
    done += static_cast<size_t>(n);
  }
  return out;
}

std::string NewGuid() {
  auto bytes = RandomBytes(16);
  if (bytes.size() != 16) return {};
  // Keeps the low half and sets the high one to 4: 0xa7 becomes 0x47.
  bytes[6] = static_cast<std::uint8_t>((bytes[6] & 0x0f) | 0x40);  // version 4
  bytes[8] = static_cast<std::uint8_t>((bytes[8] & 0x3f) | 0x80);  // RFC 4122 variant
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out;
  out.reserve(36);
  for (size_t i = 0; i < 16; ++i) {
    // Dashes go before these bytes, which gives groups of 4, 2, 2, 2 and 6 bytes.
    if (i == 4 || i == 6 || i == 8 || i == 10) out.push_back('-');
    out.push_back(kHex[bytes[i] >> 4]);
    out.push_back(kHex[bytes[i] & 0x0f]);
  }
  return out;
}

}  // namespace engine
