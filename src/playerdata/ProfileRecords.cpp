/*
 * Fills and updates the login profile so that a blank text never replaces a useful one.
 * Construction swaps blank texts for fallbacks, an update skips them, and a reset writes the
 * fallbacks over everything. The identifiers and the storage address come from the backend
 * configuration when it exists.
 */
#include "src/playerdata/ProfileRecords.h"

#include <algorithm>
#include <cctype>

#include "src/backend/ServerDataConfig.h"
#include "src/common/LogData.h"

namespace {
using SDE = ServerDataExtension;

std::string OrElse(std::string text, const std::string& fallback) {
  return SDE::UserProfile::IsBlank(text) ? fallback : text;
}
}  // namespace

bool SDE::UserProfile::IsBlank(const std::string& text) {
  // An empty text counts as blank because all_of is true for an empty range. The unsigned char
  // parameter keeps bytes from 0x80 up within the range isspace accepts.
  return std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isspace(c) != 0; });
}

std::string SDE::UserProfile::DefaultAvatarURL() {
  auto* config = ServerDataConfig::Instance();
  const std::string base = config ? config->API.STORAGE_URL : ServerAPI::Default().STORAGE_URL;
  std::string url = base + "/defaultavatar/profile/" + "00" + ".png";
  LogData::Log("Generated Photo URL: " + url);
  return url;
}

SDE::UserProfile::UserProfile(LoginType method, std::string userName, std::string avatarUrl,
                              std::string loginUniqueId, std::string playGamesId, bool isNewUser)
    : LoginMethod(method), IsNewUser(isNewUser) {
  UserName = OrElse(std::move(userName), "Guest");
  // The default address is built only when it is needed, since building it also writes a log line.
  AvatarURL = IsBlank(avatarUrl) ? DefaultAvatarURL() : std::move(avatarUrl);
  LoginUniqueID = OrElse(std::move(loginUniqueId), GetDeviceUniqueID());
  PlayGamesID = OrElse(std::move(playGamesId), GetPlayGamesID());
}

void SDE::UserProfile::UpdateLoginDetails(LoginType method, const std::string& userName, const std::string& avatarUrl,
                                          const std::string& loginUniqueId, const std::string& playGamesId,
                                          bool isNewUser) {
  LoginMethod = method;
  IsNewUser = isNewUser;
  // With the name "Ana" stored, an update passing " " leaves "Ana" in place.
  if (!IsBlank(userName)) UserName = userName;
  if (!IsBlank(avatarUrl)) AvatarURL = avatarUrl;
  if (!IsBlank(loginUniqueId)) LoginUniqueID = loginUniqueId;
  if (!IsBlank(playGamesId)) PlayGamesID = playGamesId;
}

void SDE::UserProfile::ResetToDefaults() {
  LoginMethod = LoginType::Guest;
  UserName = "Guest";
  AvatarURL = DefaultAvatarURL();
  LoginUniqueID = GetDeviceUniqueID();
  // This overwrites the old value even when the configuration is absent and the new text is
  // therefore empty.
  PlayGamesID = GetPlayGamesID();
  IsNewUser = true;
}
