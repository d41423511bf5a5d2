#pragma once
// Key texts and initialisation vector of the game's two cipher slots.
//
// Each value is taken from the first source that has a valid one:
//   1. the environment: FENNICK_CIPHER_KEY (file slot), FENNICK_CIPHER_TOURNAMENT_KEY,
//      FENNICK_CIPHER_IV;
//   2. the JSON file "fennick-cipher.json" in the user's configuration folder
//      ($XDG_CONFIG_HOME/fennick/, else ~/.config/fennick/):
//      {"key": "...", "tournamentKey": "...", "iv": "..."}; a file or folder that another user
//      could change is ignored (warned);
//   3. the values the game ships with.
// A key is a text of exactly 32 bytes (used byte for byte as the AES-256 key). The IV is
// written as 32 hex digits (16 bytes). Invalid values are skipped with a warning that never
// shows the value. Keys and IV are never logged.
#include <filesystem>
#include <string>

#include "engine/crypto/Cipher.h"

namespace engine {

struct CipherSettings {
  static constexpr const char* kConfigFileName = "fennick-cipher.json";
  static constexpr const char* kConfigFolderName = "fennick";
  static constexpr const char* kKeyEnv = "FENNICK_CIPHER_KEY";
  static constexpr const char* kTournamentKeyEnv = "FENNICK_CIPHER_TOURNAMENT_KEY";
  static constexpr const char* kIvEnv = "FENNICK_CIPHER_IV";

  std::string fileKey;        // data files and backend answers
  std::string tournamentKey;  // tournament answers
  Cipher::Iv iv{};            // shared by both slots

  // The values the game ships with; both slots hold the same key text.
  static CipherSettings Shipped();
  // Resolves every value as described above.
  static CipherSettings Load();
  // The config file's path; empty when there is no home folder.
  static std::filesystem::path ConfigPath();

  // Writes the config file atomically with mode 0600. False (logged) on failure.
  bool WriteConfig(const std::filesystem::path& path) const;

  Cipher FileCipher() const { return Cipher(fileKey, iv); }
  Cipher TournamentCipher() const { return Cipher(tournamentKey, iv); }

  // Process-wide settings used by the game's cipher; the shipped values until SetCurrent.
  // Main thread only.
  static const CipherSettings& Current();
  static void SetCurrent(const CipherSettings& settings);
};

// "00ff.." (32 hex digits, either case) to bytes; false when malformed.
bool ParseIvHex(std::string_view hex, Cipher::Iv& out);
std::string IvToHex(const Cipher::Iv& iv);

}  // namespace engine
