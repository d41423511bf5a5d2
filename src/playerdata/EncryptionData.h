#pragma once
// Text to enciphered Base64 text and back with the game's cipher (AES-256-CBC, PKCS#7, UTF-8).
// The file slot protects data files and backend answers; the tournament slot tournament answers.
// Keys and IV come from engine::CipherSettings::Current() and are never logged.
#include <optional>
#include <string>
#include <string_view>

#include "engine/crypto/Cipher.h"

struct EncryptionData {
  // The file slot's cipher as the settings hold it now (a copy, usable on any thread).
  static engine::Cipher FileCipher();
  // Base64 of the encrypted text; nothing for an empty text (argument "plainText") or an
  // unusable key ("Key"), with `error` set.
  static std::optional<std::string> Encrypt(std::string_view plainText, std::string* error = nullptr);
  // The same with a given cipher; safe off the main thread.
  static std::optional<std::string> Encrypt(const engine::Cipher& cipher, std::string_view plainText,
                                            std::string* error = nullptr);
  // The plain text; nothing for an empty input ("cipherText"), an unusable key ("Key"),
  // malformed Base64, bad padding or a wrong key, with `error` set.
  static std::optional<std::string> Decrypt(std::string_view cipherText, std::string* error = nullptr);
  static std::optional<std::string> DecryptDataTourament(std::string_view cipherText, std::string* error = nullptr);
};
