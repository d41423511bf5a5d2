#pragma once
// The login profile, kept by the backend configuration and stored as JSON under the setting
// "user_login_credentials_data". Not part of ServerData.
//
// Compatibility rule: new fields at the end; absent keys keep their defaults.
#include <string>

#include "src/playerdata/ServerDataExtension.h"

class ServerDataExtension::UserProfile {
 public:
  LoginType LoginMethod = LoginType::Guest;
  std::string UserName = "Guest";
  std::string AvatarURL;
  std::string LoginUniqueID;
  std::string PlayGamesID;
  bool IsNewUser = false;

  UserProfile() = default;
  // Blank texts (empty or white space only) take: "Guest", the default avatar address, the
  // device identifier, the backend configuration's game-service identifier.
  UserProfile(LoginType method, std::string userName, std::string avatarUrl, std::string loginUniqueId,
              std::string playGamesId, bool isNewUser);

  // Always takes the method and new-user flag; each text only when it is not blank.
  void UpdateLoginDetails(LoginType method, const std::string& userName, const std::string& avatarUrl,
                          const std::string& loginUniqueId, const std::string& playGamesId, bool isNewUser);
  void ResetToDefaults();

  // The storage base address followed by "/defaultavatar/profile/00.png" (logged).
  static std::string DefaultAvatarURL();
  static bool IsBlank(const std::string& text);
};

using UserProfile = ServerDataExtension::UserProfile;
