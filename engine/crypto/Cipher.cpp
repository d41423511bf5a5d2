/*
 * Encrypts text to Base64 and back with OpenSSL, and checks UTF-8. Encrypt and Decrypt share Run,
 * which does a whole message in one call with a context of its own, so no cipher state lives on
 * between messages. A Cipher whose key text had the wrong length stays invalid, and both methods
 * then return their empty result without reaching OpenSSL.
 */
#include "engine/crypto/Cipher.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>

#include <climits>
#include <cstring>
#include <memory>

#include "engine/core/Log.h"
#include "engine/crypto/Base64.h"

namespace engine {
namespace {
struct CtxFree {
  void operator()(EVP_CIPHER_CTX* ctx) const { EVP_CIPHER_CTX_free(ctx); }
};
using CtxPtr = std::unique_ptr<EVP_CIPHER_CTX, CtxFree>;

// Runs one whole encryption or decryption; false on any OpenSSL failure (bad padding included).
bool Run(bool encrypt, const std::uint8_t* key, const std::uint8_t* iv, std::string_view in, std::string& out) {
  // OpenSSL takes the length as an int, and the margin keeps the padded output length within an
  // int too.
  if (in.size() > static_cast<size_t>(INT_MAX) - 2 * EVP_MAX_BLOCK_LENGTH) return false;
  CtxPtr ctx(EVP_CIPHER_CTX_new());
  if (!ctx) return false;
  if (EVP_CipherInit_ex(ctx.get(), EVP_aes_256_cbc(), nullptr, key, iv, encrypt ? 1 : 0) != 1) return false;
  // Padding can add up to one block to the input, so the buffer is sized for that and cut to the
  // real length below.
  out.resize(in.size() + EVP_MAX_BLOCK_LENGTH);
  int len = 0;
  auto* dst = reinterpret_cast<unsigned char*>(out.data());
  if (EVP_CipherUpdate(ctx.get(), dst, &len, reinterpret_cast<const unsigned char*>(in.data()),
                       static_cast<int>(in.size())) != 1) {
    return false;
  }
  int tail = 0;
  // When encrypting, this writes the padded last block; when decrypting, it checks and removes the
  // padding. For 5 bytes of plain text, the update yields 0 bytes and this call 16.
  if (EVP_CipherFinal_ex(ctx.get(), dst + len, &tail) != 1) return false;
  out.resize(static_cast<size_t>(len) + static_cast<size_t>(tail));
  return true;
}
}  // namespace

Cipher::Cipher(std::string_view keyText, const Iv& iv) : iv_(iv) {
  if (keyText.size() != kKeySize) {
    Log::Error("Cipher key text must be " + std::to_string(kKeySize) + " bytes; got " + std::to_string(keyText.size()));
    return;
  }
  std::memcpy(key_.data(), keyText.data(), kKeySize);
  valid_ = true;
}

void Cipher::Prepare() {
  // A context set to the cipher without a key: the library starts and finds its implementation.
  CtxPtr ctx(EVP_CIPHER_CTX_new());
  if (ctx) EVP_CipherInit_ex(ctx.get(), EVP_aes_256_cbc(), nullptr, nullptr, nullptr, 1);
}

// OPENSSL_cleanse is used because a plain memset on a dying object may be optimised away. Each
// copy holds its own key array and wipes it itself.
Cipher::~Cipher() { OPENSSL_cleanse(key_.data(), key_.size()); }
Cipher::Cipher(const Cipher&) = default;
Cipher& Cipher::operator=(const Cipher&) = default;

std::string Cipher::Encrypt(std::string_view plain) const {
  if (!valid_) return {};
  std::string bytes;
  if (!Run(true, key_.data(), iv_.data(), plain, bytes)) {
    Log::Error("Encryption failed");
    return {};
  }
  return Base64Encode(bytes);
}

std::optional<std::string> Cipher::Decrypt(std::string_view base64) const {
  if (!valid_) return std::nullopt;
  auto bytes = Base64Decode(base64);
  // Padding makes even an empty text one block long, so zero bytes cannot be a ciphertext.
  if (!bytes || bytes->empty() || bytes->size() % kIvSize != 0) return std::nullopt;
  std::string plain;
  if (!Run(false, key_.data(), iv_.data(), *bytes, plain)) return std::nullopt;
  // A wrong key can yield valid padding by chance; this catches results that are not text.
  if (!IsValidUtf8(plain)) return std::nullopt;
  return plain;
}

bool IsValidUtf8(std::string_view text) {
  const auto* s = reinterpret_cast<const unsigned char*>(text.data());
  size_t n = text.size();
  size_t i = 0;
  while (i < n) {
    unsigned char c = s[i];
    if (c < 0x80) {
      ++i;
      continue;
    }
    size_t extra;
    std::uint32_t cp;
    // The lead byte gives the number of continuation bytes and the top bits of the code point.
    if ((c & 0xe0) == 0xc0) {
      extra = 1;
      cp = c & 0x1f;
    } else if ((c & 0xf0) == 0xe0) {
      extra = 2;
      cp = c & 0x0f;
    } else if ((c & 0xf8) == 0xf0) {
      extra = 3;
      cp = c & 0x07;
    } else {
      return false;
    }
    // The sequence must fit in what is left: with n - i = 2, one continuation byte fits and two do
    // not.
    if (extra >= n - i) return false;
    for (size_t k = 1; k <= extra; ++k) {
      unsigned char cc = s[i + k];
      if ((cc & 0xc0) != 0x80) return false;
      // Each continuation byte adds 6 bits: e2 82 ac goes from 0x2 to 0x82 to 0x20ac.
      cp = (cp << 6) | (cc & 0x3f);
    }
    // Smallest code point for each count of continuation bytes; a lower one is an overlong form,
    // such as c0 80 for 0.
    static constexpr std::uint32_t kMin[] = {0, 0x80, 0x800, 0x10000};
    if (cp < kMin[extra] || cp > 0x10ffff || (cp >= 0xd800 && cp <= 0xdfff)) return false;
    i += extra + 1;
  }
  return true;
}

}  // namespace engine
