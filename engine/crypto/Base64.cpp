/*
 * Converts between bytes and Base64 text with OpenSSL's block functions. Both directions allocate
 * for the largest result, advance `written` by what each call reports and shrink the string at the
 * end. Decoding first strips whitespace, then checks length, alphabet and padding, before it
 * builds output.
 */
#include "engine/crypto/Base64.h"

#include <openssl/evp.h>

#include <climits>

namespace engine {
namespace {
bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v'; }
bool IsAlphabet(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' || c == '/';
}
}  // namespace

std::string Base64Encode(std::string_view bytes) {
  if (bytes.empty()) return {};
  std::string out;
  // Room for 4 characters per started group of 3 bytes, plus the NUL that EVP_EncodeBlock appends:
  // 5 bytes need 4 * 2 + 1 = 9.
  out.resize(4 * ((bytes.size() + 2) / 3) + 1);
  // EVP_EncodeBlock takes an int length; chunk by multiples of 3 bytes.
  constexpr size_t kChunk = 3 * (1u << 20);
  size_t written = 0;
  for (size_t pos = 0; pos < bytes.size(); pos += kChunk) {
    // A full chunk divides by 3, so only the last one can end in '='.
    size_t n = std::min(kChunk, bytes.size() - pos);
    int len = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data() + written),
                              reinterpret_cast<const unsigned char*>(bytes.data() + pos), static_cast<int>(n));
    written += static_cast<size_t>(len);
  }
  out.resize(written);
  return out;
}

std::optional<std::string> Base64Decode(std::string_view text) {
  std::string clean;
  clean.reserve(text.size());
  for (char c : text) {
    if (!IsSpace(c)) clean.push_back(c);
  }
  if (clean.empty()) return std::string{};
  if (clean.size() % 4 != 0) return std::nullopt;
  size_t padding = 0;
  // At least 4 characters remain here, so reading the second to last is in range.
  if (clean.back() == '=') padding = clean[clean.size() - 2] == '=' ? 2 : 1;
  for (size_t i = 0; i < clean.size() - padding; ++i) {
    if (!IsAlphabet(clean[i])) return std::nullopt;
  }
  std::string out;
  out.resize(clean.size() / 4 * 3 + 1);
  // Chunks of 4 characters map to 3 bytes; padding can only sit in the last chunk.
  constexpr size_t kChunk = 4 * (1u << 20);
  size_t written = 0;
  for (size_t pos = 0; pos < clean.size(); pos += kChunk) {
    size_t n = std::min(kChunk, clean.size() - pos);
    int len = EVP_DecodeBlock(reinterpret_cast<unsigned char*>(out.data() + written),
                              reinterpret_cast<const unsigned char*>(clean.data() + pos), static_cast<int>(n));
    if (len < 0) return std::nullopt;
    written += static_cast<size_t>(len);
  }
  // EVP_DecodeBlock counts the padding as zero bytes.
  written -= padding;
  // For "TQ==" the decoder reports 3 bytes, and taking off 2 for the padding leaves 1.
  out.resize(written);
  return out;
}

}  // namespace engine
