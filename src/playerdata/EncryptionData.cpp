/*
 * Checks the arguments, runs the cipher and reports a failure as no value plus a text in error.
 * Both decrypt entry points share DecryptWith and differ only in the cipher slot they take from
 * the current settings. The Encrypt without a cipher fetches the file slot's and passes it on.
 */
#include "src/playerdata/EncryptionData.h"

#include "engine/crypto/CipherSettings.h"

namespace {

// error may be null; the result alone then tells of the failure.
void SetError(std::string* error, const char* text) {
  if (error) *error = text;
}

// Empty text is tested ahead of the key, so with both unusable the message names cipherText.
std::optional<std::string> DecryptWith(const engine::Cipher& cipher, std::string_view cipherText, std::string* error) {
  if (cipherText.empty()) {
    SetError(error, "Value cannot be null or empty. (Parameter 'cipherText')");
    return std::nullopt;
  }
  if (!cipher.IsValid()) {
    SetError(error, "Value cannot be null or empty. (Parameter 'Key')");
    return std::nullopt;
  }
  auto plain = cipher.Decrypt(cipherText);
  if (!plain) SetError(error, "The input is not valid Base64 ciphertext of this key (bad length, padding or text)");
  return plain;
}

}  // namespace

engine::Cipher EncryptionData::FileCipher() { return engine::CipherSettings::Current().FileCipher(); }

std::optional<std::string> EncryptionData::Encrypt(std::string_view plainText, std::string* error) {
  return Encrypt(FileCipher(), plainText, error);
}

std::optional<std::string> EncryptionData::Encrypt(const engine::Cipher& cipher, std::string_view plainText,
                                                   std::string* error) {
  if (plainText.empty()) {
    SetError(error, "Value cannot be null or empty. (Parameter 'plainText')");
    return std::nullopt;
  }
  if (!cipher.IsValid()) {
    SetError(error, "Value cannot be null or empty. (Parameter 'Key')");
    return std::nullopt;
  }
  std::string out = cipher.Encrypt(plainText);
  // Padding gives even one character a full 16-byte block, so empty output can only mean failure.
  if (out.empty()) {
    SetError(error, "Encryption failed");
    return std::nullopt;
  }
  return out;
}

std::optional<std::string> EncryptionData::Decrypt(std::string_view cipherText, std::string* error) {
  return DecryptWith(engine::CipherSettings::Current().FileCipher(), cipherText, error);
}

std::optional<std::string> EncryptionData::DecryptDataTourament(std::string_view cipherText, std::string* error) {
  return DecryptWith(engine::CipherSettings::Current().TournamentCipher(), cipherText, error);
}
