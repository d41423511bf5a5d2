// Login, the merge of the backend's record with the local one, and the offline login.
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/platform/DeviceInfo.h"
#include "engine/storage/SettingsStore.h"
#include "src/backend/ServerDataConfig.h"
#include "src/backend/URL.h"
#include "src/common/ErrorCode.h"
#include "src/common/EventCode.h"
#include "src/common/Extends.h"
#include "src/common/LogData.h"
#include "src/common/NetworkData.h"
#include "src/common/StaticData.h"
#include "src/playerdata/EncryptionData.h"
#include "src/playerdata/FileHandler.h"
#include "src/playerdata/RemoteValues.h"
#include "src/playerdata/ServerDataJson.h"
#include "src/playerdata/UserDataHandle.h"
#include "src/services/AnalyticsHelper.h"

namespace {

using Tobrel::Demo::FileHandler;

void Report(const ServerDataConfig::Callback& callback, bool ok, const char* code) {
  if (callback) callback(ok, code);
}

// Copies data[field] to the stored setting when present and not empty.
void StoreField(const nlohmann::json& data, const char* field, const char* key) {
  auto it = data.find(field);
  // A missing, null or empty field leaves the setting alone, so the value from an earlier login
  // stays in use.
  if (it == data.end()) {
    LogData::LogWarning(std::string("Field '") + field + "' not found in the received JSON data.");
    return;
  }
  std::string value = it->is_string() ? it->get<std::string>() : Veskato::Extends::RemoveCharacters(it->dump()).value_or("");
  // The null test is needed beside the empty one: a JSON null dumps as the text "null", which is
  // not empty and would otherwise pass for a value.
  if (value.empty() || it->is_null()) {
    LogData::LogWarning(std::string("Field '") + field + "' is empty and was not stored.");
    return;
  }
  engine::SettingsStore::Current().SetString(key, value);
}

// "data"."gameData" as JSON text (an object, or a text holding one); nothing for "{}" or none.
std::optional<std::string> GameDataText(const nlohmann::json& answer) {
  if (!answer.is_object() || !answer.contains("data")) {
    LogData::LogError("NullException : Provided Keys : data Not Found in JsonObject ");
    return std::nullopt;
  }
  const auto& data = answer["data"];
  if (!data.is_object()) return std::nullopt;
  auto it = data.find("gameData");
  if (it == data.end() || it->is_null()) return std::nullopt;
  std::string text = it->is_string() ? it->get<std::string>() : it->dump();
  if (text.empty() || text == "{}") return std::nullopt;
  return text;
}

}  // namespace

// Takes one of three ways: with a connection it posts the local record and the answer is handled
// later by HandleLoginAnswer; without one it loads the saved file when IsGameData says so;
// otherwise it fails with ERR_NO_INTERNET. The offline way runs to its end inside this call.
void ServerDataConfig::RequestLoginUserData(Callback callback) {
  if (NetworkData::IsInternetConnection()) {
    LogData::Log("Initiating Login Request to Backend");
    AnalyticsHelper::TriggerAnalyticsEvent(EVENT_CODE::LOGIN_INITIATED, {});
    if (IsRequestInProgress) {
      Report(callback, false, ERROR_CODE::ERR_REQUEST_IN_PROGRESS);
      AnalyticsHelper::TriggerAnalyticsEvent(EVENT_CODE::LOGIN_ALREADY_IN_PROGRESS, {});
      return;
    }
    auto* owner = SaveOwner();
    // Without a save owner an empty object is sent, so the login still goes ahead.
    const std::string gameData = owner ? RecordJson::Write(owner->UserData) : std::string("{}");
    // The form is checked before the flag is set, so a refused medium never blocks later logins.
    auto form = ServerDataExtension::CreateForm(UserProfile.LoginMethod, DeviceID, PlayGamesID,
                                                UserProfile.LoginUniqueID, true, gameData);
    if (!form) {
      Report(callback, false, ERROR_CODE::ERR_SERVER_ERROR);
      AnalyticsHelper::TriggerAnalyticsEvent(EVENT_CODE::LOGIN_REQUEST_FAILED, {{"error", "Unsupported login medium"}});
      return;
    }
    IsRequestInProgress = true;
    // The form is moved but the callback copied, since a refused start still has to report through
    // it after lowering the flag.
    if (!StartRequest(RequestKind::Login, URL::LOGIN_API(), std::move(*form), callback)) {
      IsRequestInProgress = false;
      Report(callback, false, ERROR_CODE::ERR_SERVER_ERROR);
    }
    return;
  }
  if (Veskato::Extends::IsGameData()) {
    if (IsRequestInProgress) return;
    IsRequestInProgress = true;
    ContinueWithLocalData(std::move(callback));
    AnalyticsHelper::TriggerAnalyticsEvent(EVENT_CODE::LOGIN_OFFLINE_LOCAL_DATA, {});
    return;
  }
  Report(callback, false, ERROR_CODE::ERR_NO_INTERNET);
  AnalyticsHelper::TriggerAnalyticsEvent(EVENT_CODE::LOGIN_NO_DATA_NO_INTERNET, {});
}

// Returns whether the answer could be read, not whether the login succeeded: a status other than
// "Success" and an exception during the merge both return true. Each return lowers
// IsRequestInProgress first.
bool ServerDataConfig::HandleLoginAnswer(const std::string& body) {
  std::string error;
  auto plain = EncryptionData::Decrypt(body, &error);
  // Parsing with exceptions off gives a discarded value for bad text, so the check below covers
  // failed decryption, bad JSON and non-object JSON together.
  nlohmann::json answer = plain ? nlohmann::json::parse(*plain, nullptr, false) : nlohmann::json();
  if (!plain || answer.is_discarded() || !answer.is_object()) {
    if (plain) error = "the answer is not a JSON object";
    LogData::LogError("Error in TestResponse: " + error);
    AnalyticsHelper::TriggerAnalyticsEvent(EVENT_CODE::LOGIN_REQUEST_FAILED, {{"error", error}});
    IsRequestInProgress = false;
    return false;
  }
  const std::string status = Veskato::Extends::GetJsonData(answer, "status").value_or("");
  if (status != "Success") {
    const std::string message = Veskato::Extends::GetJsonData(answer, "errorMessage").value_or("");
    LogData::Log("Error response received: " + message);
    // A refused login still lets the player go on from the local file. The empty callback swallows
    // the reports made there, including the false-then-true pair.
    ContinueWithLocalData({});
    AnalyticsHelper::TriggerAnalyticsEvent(EVENT_CODE::LOGIN_REQUEST_FAILED, {{"error", message}});
    IsRequestInProgress = false;
    return true;
  }
  try {
    auto& settings = engine::SettingsStore::Current();
    // Anything but an object is treated as an empty one: each StoreField then logs a warning and
    // the stored ids and names stay.
    const nlohmann::json data = answer.contains("data") && answer["data"].is_object() ? answer["data"] : nlohmann::json::object();
    StoreField(data, "uniqueId", StaticData::USER_UNIQUE_ID);
    StoreField(data, "_id", StaticData::USER_ID);
    StoreField(data, "referCode", StaticData::USER_REFERRAL_CODE);
    StoreField(data, "userName", StaticData::USER_NAME);
    if (UserProfile.LoginMethod == LoginType::Guest) {
      // Must follow the StoreField calls, because the name is read back from the setting they have
      // just written. If the answer had no name, the earlier one is used.
      SignIn(ServerDataExtension::UserProfile(LoginType::Guest, settings.GetString(StaticData::USER_NAME),
                                              UserProfile.AvatarURL, UserProfile.LoginUniqueID,
                                              UserProfile.PlayGamesID, false));
    }
    if (Veskato::Extends::IsNewUser(answer)) {
      LogData::Log("<color=red>NEW USER FOUND.</color>");
      AnalyticsHelper::TriggerAnalyticsEvent(EVENT_CODE::LOGIN_NEW_USER,
                                             {{"userName", settings.GetString(StaticData::USER_NAME)}});
    } else {
      LogData::Log("Existing User Found.");
      AnalyticsHelper::TriggerAnalyticsEvent(EVENT_CODE::LOGIN_EXISTING_USER,
                                             {{"userID", settings.GetString(StaticData::USER_ID)}});
    }
    if (auto text = GameDataText(answer)) {
      MergeGameData(*text);
    } else {
      LogData::Log("Error processing receivedata : ");
      AnalyticsHelper::TriggerAnalyticsEvent(EVENT_CODE::LOGIN_REQUEST_FAILED, {{"error", "NullResponse"}});
    }
  } catch (const std::exception& e) {
    // An exception skips the remaining steps, but settings stored before it stay. Control then
    // goes on to lower the flag.
    LogData::LogError(std::string("Error processing received data: ") + e.what());
    AnalyticsHelper::TriggerAnalyticsEvent(EVENT_CODE::LOGIN_REQUEST_FAILED, {{"error", e.what()}});
  }
  IsRequestInProgress = false;
  return true;
}

// Picks one whole record by level and does not mix fields of the two: the backend's record goes in
// first and gives way if the local file has reached the same level or a higher one.
void ServerDataConfig::MergeGameData(const std::string& gameDataText) {
  auto* owner = SaveOwner();
  std::string error;
  auto received = RecordJson::ReadServerData(gameDataText, &error);
  // Nothing has been changed yet, so a failure here leaves the owner's record as it was.
  if (!owner || !received) {
    if (!owner) error = "no save owner";
    LogData::LogError("Error processing game data: " + error);
    AnalyticsHelper::TriggerAnalyticsEvent(EVENT_CODE::LOGIN_REQUEST_FAILED, {{"error", error}});
    return;
  }
  owner->UserData = std::move(*received);

  // The local copy stays when it has reached at least the backend's level.
  if (FileHandler::FileExits(StaticData::ServerData)) {
    auto localText = FileHandler::ReadFile(StaticData::ServerData, &error);
    // An empty or unreadable file gives no local record, and the backend's record installed above
    // stays.
    auto local = localText && !localText->empty() ? RecordJson::ReadServerData(*localText, &error) : std::nullopt;
    if (!local) {
      LogData::LogError("Error processing game data: " + error);
      AnalyticsHelper::TriggerAnalyticsEvent(EVENT_CODE::LOGIN_REQUEST_FAILED, {{"error", error}});
    } else if (local->CurrentData.CurrentLevelIndex < owner->UserData.CurrentData.CurrentLevelIndex) {
      // Local level 8 against 10 from the backend lands here and keeps the backend's record.
      LogData::Log("ServerData Is Updated. Need To Restart Game !");
      AnalyticsHelper::TriggerAnalyticsEvent(EVENT_CODE::LOGIN_SERVER_DATA_UPDATED, {});
    } else {
      // A tie counts for the local copy: 10 against 10, or 12 against 10, replaces the backend's
      // record, coins included.
      owner->UserData = std::move(*local);
      LogData::Log("LocalData Is Updated.");
    }
  }
  engine::SettingsStore::Current().SetInt(StaticData::IsDataAvailable, 0);
  ServerDataExtension::SaveData();
  const ServerData current = owner->UserData;
  RestoreData(&current);
  // Set after RestoreData, which installs the copy taken above and would undo a change made in
  // between.
  owner->UserData.UserProfileData.AppVersion = engine::DeviceInfo::AppVersion();
}

void ServerDataConfig::RestoreData(const ServerData* record) {
  if (!record) {
    LogData::LogError("Server restore data is null. Data restoration aborted.");
    return;
  }
  auto* owner = SaveOwner();
  if (!owner) {
    LogData::LogError("Error during data restoration: no save owner");
    AnalyticsHelper::TriggerAnalyticsEvent(EVENT_CODE::DATA_RESTORE_ERROR, {{"error", "no save owner"}});
    return;
  }
  auto& settings = engine::SettingsStore::Current();
  int coins = record->CurrentData.TotalCoins;
  if (coins < 0) {
    LogData::LogWarning("Invalid total coins value detected. Resetting to default.");
    coins = RemoteValues::InitialCoins();
  }
  // Writes only on a difference. The fallback of coins + 1 cannot equal coins: with 250 coins, a
  // read that falls back gives 251 and so forces the write.
  if (!settings.HasKey(StaticData::USER_COINS) || settings.GetInt(StaticData::USER_COINS, coins + 1) != coins) {
    settings.SetInt(StaticData::USER_COINS, coins);
    LogData::Log("User coins set to " + std::to_string(coins));
  }
  // The caller may pass the owner's own record; the copy is then skipped.
  if (&owner->UserData != record) owner->UserData = *record;
  auto& current = owner->UserData.CurrentData;
  // Overrides the amount written above, in both the record and the setting: level 1 with 900 coins
  // ends at InitialCoins, while level 2 keeps its 900.
  if (current.CurrentLevelIndex <= 1) {
    current.TotalCoins = RemoteValues::InitialCoins();
    settings.SetInt(StaticData::USER_COINS, current.TotalCoins);
    LogData::Log("Coins reset to the initial value because the level index is 1 or less.");
  }
  AnalyticsHelper::TriggerAnalyticsEvent(EVENT_CODE::DATA_RESTORE_SUCCESS,
                                         {{"TotalCoins", std::to_string(current.TotalCoins)},
                                          {"CurrentLevelIndex", std::to_string(current.CurrentLevelIndex)}});
}

// Finishes within the call. A missing, empty or unparsable file, or a missing owner, gives one
// failure report; a restored save gives two reports, failure first.
void ServerDataConfig::ContinueWithLocalData(Callback callback) {
  LogData::Log("No Internet Found. Please Continue With LocalData Instead For now.");
  try {
    auto* owner = SaveOwner();
    if (!FileHandler::FileExits(StaticData::ServerData)) {
      // Only a missing file puts the record back to defaults; an empty or unparsable one leaves
      // the record in memory alone.
      if (owner) owner->SetDefault();
      LogData::LogError("Server data file does not exist.");
      Report(callback, false, ERROR_CODE::ERR_NO_INTERNET);
      AnalyticsHelper::TriggerAnalyticsEvent(EVENT_CODE::LOCAL_DATA_NOT_FOUND,
                                             {{"error", "Server data file does not exist"}});
      IsRequestInProgress = false;
      return;
    }
    std::string error;
    auto text = FileHandler::ReadFile(StaticData::ServerData, &error);
    if (!text || text->empty()) {
      LogData::LogError("Server data file is empty or corrupted.");
      Report(callback, false, ERROR_CODE::ERR_NO_INTERNET);
      AnalyticsHelper::TriggerAnalyticsEvent(EVENT_CODE::LOCAL_DATA_CORRPOUTED,
                                             {{"error", "Server data file is empty or corrupted"}});
      IsRequestInProgress = false;
      return;
    }
    LogData::Log("Decrypted/Raw server data: " + std::to_string(text->size()) + " bytes");
    Veskato::Extends::SetGameData();
    auto record = RecordJson::ReadServerData(*text, &error);
    if (!record || !owner) {
      LogData::LogError("Failed to parse server data from the file.");
      Report(callback, false, ERROR_CODE::ERR_NO_INTERNET);
      AnalyticsHelper::TriggerAnalyticsEvent(EVENT_CODE::LOCAL_DATA_PARSE_FAILED,
                                             {{"error", "Failed to parse server data"}});
      IsRequestInProgress = false;
      return;
    }
    owner->UserData = std::move(*record);
    // The callback runs twice and has to cope with that. At this first call UserData already holds
    // the loaded record, but RestoreData has not yet applied the coin rules.
    Report(callback, false, ERROR_CODE::ERR_SERVER_ERROR);
    const ServerData current = owner->UserData;
    RestoreData(&current);
    Report(callback, true, ERROR_CODE::ERR_NO_INTERNET);
  } catch (const std::exception& e) {
    LogData::LogError(std::string("Unexpected error in ContinueWithLocalData: ") + e.what());
    AnalyticsHelper::TriggerAnalyticsEvent("ContinueWithLocalDataError", {{"error", e.what()}});
  }
  // Reached after a restore or a caught exception; the early returns above lower the flag
  // themselves.
  IsRequestInProgress = false;
}
