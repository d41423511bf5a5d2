#pragma once
// AES-256-CBC with PKCS#7 padding over UTF-8 text; ciphertext carried as Base64.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

class Cipher {
 public:
  static constexpr std::size_t kKeySize = 32;
  static constexpr std::size_t kIvSize = 16;
  using Iv = std::array<std::uint8_t, kIvSize>;

  // The AES key is the key text's bytes as they are, so the text must be exactly 32 bytes;
  // any other length gives an invalid cipher (logged once, without the key).
  Cipher(std::string_view keyText, const Iv& iv);
  ~Cipher();
  Cipher(const Cipher&);
  Cipher& operator=(const Cipher&);

  bool IsValid() const { return valid_; }

  // Starts the cipher library and looks up AES-256-CBC now: the one-time cost (about a
  // millisecond, reading the library's configuration) the first encryption would otherwise pay.
  static void Prepare();

  // Base64 of the encrypted bytes of `plain` (an empty text gives one block of padding).
  // Empty on an invalid cipher or an OpenSSL failure.
  std::string Encrypt(std::string_view plain) const;
  // The plain text, or nullopt for bad Base64, a length that is not a whole number of blocks,
  // bad padding (usually a wrong key) or bytes that are not valid UTF-8.
  std::optional<std::string> Decrypt(std::string_view base64) const;

 private:
  std::array<std::uint8_t, kKeySize> key_{};
  Iv iv_{};
  bool valid_ = false;
};

// Whether `text` is well-formed UTF-8 (no overlong forms, no surrogates, at most U+10FFFF).
bool IsValidUtf8(std::string_view text);

}  // namespace engine
