/*
 * Brings the configuration and the player's save into memory at start and decides when local data
 * is reset. ReadDefaults compares versions, calls DefaultData and then writes the configuration
 * file; DefaultData loads the stored configuration and goes on to GameData. GameData picks between
 * the existing save, through AccessLocalData, and a first-run reset. The steps share two flags in
 * the settings store: FC_REMOTECONFIG_DATA_STATUS says whether the stored configuration is to be
 * read, GameDataStore whether the first run is over. DeleteAll wipes both, so a reset has to set
 * again what it needs.
 */
#include "src/playerdata/GameDataHandle.h"

#include <charconv>

#include "engine/platform/DeviceInfo.h"
#include "engine/storage/DataFolder.h"
#include "engine/storage/Files.h"
#include "engine/storage/SettingsStore.h"
#include "src/common/EventCode.h"
#include "src/common/LogData.h"
#include "src/common/StaticData.h"
#include "src/common/VersionCompare.h"
#include "src/playerdata/FileHandler.h"
#include "src/playerdata/RemoteValues.h"
#include "src/playerdata/ServerDataJson.h"
#include "src/playerdata/UserDataHandle.h"
#include "src/services/AnalyticsHelper.h"

namespace {

using Tobrel::Demo::FileHandler;

// Failures inside a step; caught by the step's owner and answered with defaults.
struct StepError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

void Event(const char* name) { AnalyticsHelper::TriggerAnalyticsEvent(name, {}); }
void Event(const char* name, const std::string& error) {
  AnalyticsHelper::TriggerAnalyticsEvent(name, {{"error", error}});
}

// The stored application version. Older builds stored it as a float; a text is kept now so
// that "1.10" compares above "1.9".
std::string StoredAppVersion(engine::SettingsStore& settings) {
  std::string text = settings.GetString(StaticData::USER_APPVERSION);
  // An empty text with the key present is taken as the old float: 1.9 becomes "1.9". With no key
  // the answer is "0", so version 1.0 counts as an update.
  if (!text.empty() || !settings.HasKey(StaticData::USER_APPVERSION)) return text.empty() ? "0" : text;
  char buf[32];
  auto end = std::to_chars(buf, buf + sizeof buf, settings.GetFloat(StaticData::USER_APPVERSION, 0)).ptr;
  return std::string(buf, end);
}

}  // namespace

const ConstantSettings& GameDataHandle::ConstantData() {
  // Built once, on the first call, and kept for calls made while there is no engine or no
  // instance.
  static const ConstantSettings fallback = ConstantSettings::Load();
  if (engine::Engine::TryCurrent())
    if (auto* holder = Instance()) return holder->GameConstantData;
  return fallback;
}

void GameDataHandle::ReadDefaults(std::function<void(bool)> onComplete) {
  Event(EVENT_CODE::FIREBASE_READ_DEFAULTS_STARTED);
  engine::Files::RemoveStaleTemporaryFiles(engine::DataFolder::Path());
  readingDefaults_ = true;
  // Clears the flag on every way out, exceptions included; ResetLocalData reads it to tell a start
  // from a later reset.
  struct Done {
    bool& flag;
    ~Done() { flag = false; }
  } done{readingDefaults_};
  bool reported = false;
  // Notes the call before making it, so an exception from onComplete itself does not lead the
  // catch below to call it again.
  auto report = [&](bool ok) {
    reported = true;
    if (onComplete) onComplete(ok);
  };
  try {
    auto& settings = engine::SettingsStore::Current();
    const std::string version = engine::DeviceInfo::AppVersion();
    const float dataVersion = RemoteValues::DataVersion();
    const bool appUpdated = VersionCompare::CompareVersions(version, StoredAppVersion(settings)) > 0;
    const bool dataUpdated = dataVersion > settings.GetFloat(StaticData::FC_REMOTECONFIG_VERSION, 0);
    if (appUpdated || dataUpdated) {
      LogData::Log("Upgrade v" + version + " Data Found.");
      settings.SetString(StaticData::USER_APPVERSION, version);
      settings.SetFloat(StaticData::FC_REMOTECONFIG_VERSION, dataVersion);
      // Status 0 makes DefaultData skip the stored file, so the values RemoteValues holds now win
      // and are saved below. Going from "1.9" to "1.10" takes this path.
      settings.SetInt(StaticData::FC_REMOTECONFIG_DATA_STATUS, 0);
    }
    // Must run ahead of the save: it loads the stored file into RemoteValues, and saving first
    // would overwrite that file with the values held now. onComplete therefore hears the result
    // before the file is written.
    DefaultData(report);
    std::string error;
    if (!FileHandler::SaveToJSON(RemoteValues::ConfigJson(), StaticData::DefaultData, &error)) {
      LogData::LogError("Exception during file save: " + error);
      Event(EVENT_CODE::FIREBASE_SAVE_FAILED, error);
    }
    Event(EVENT_CODE::FIREBASE_READ_DEFAULTS_COMPLETED);
  } catch (const std::exception& e) {
    Event(EVENT_CODE::FIREBASE_READ_DEFAULTS_FAILED, e.what());
    LogData::LogError(std::string("Error during Firebase default data reading: ") + e.what());
    if (!reported) report(false);
  }
}

void GameDataHandle::DefaultData(const std::function<void(bool)>& onComplete) {
  Event(EVENT_CODE::FIREBASE_DEFAULT_DATA_HANDLING_STARTED);
  bool ok = true;
  try {
    auto& settings = engine::SettingsStore::Current();
    if (settings.GetInt(StaticData::FC_REMOTECONFIG_DATA_STATUS, 0) != 0) {
      std::string error;
      auto text = FileHandler::ReadFile(StaticData::DefaultData, &error);
      if (!text) throw StepError("DefaultData does not decrypt: " + error);
      // An empty file is accepted: the values already held stay in use.
      if (text->empty()) {
        settings.SetInt(StaticData::FC_REMOTECONFIG_DATA_STATUS, 1);
        LogData::Log("Encrypted data comes with empty values.");
      } else if (!RemoteValues::LoadConfigJson(*text, &error)) {
        throw StepError("DefaultData does not parse: " + error);
      }
    } else {
      settings.SetInt(StaticData::FC_REMOTECONFIG_DATA_STATUS, 1);
    }
  } catch (const std::exception& e) {
    ok = false;
    Event(EVENT_CODE::FIREBASE_DEFAULT_DATA_HANDLING_FAILED, e.what());
    LogData::LogError(std::string("Exception during default data handling: ") + e.what());
  }
  // A damaged configuration file must not keep the player's save from loading.
  try {
    GameData();
  } catch (const std::exception& e) {
    ok = false;
    Event(EVENT_CODE::FIREBASE_DEFAULT_DATA_HANDLING_FAILED, e.what());
    LogData::LogError(std::string("Exception during default data handling: ") + e.what());
  }
  if (ok) Event(EVENT_CODE::FIREBASE_DEFAULT_DATA_HANDLING_COMPLETED);
  onComplete(ok);
}

// Four cases, tried in order: the flag is set, the settings are only in memory, a readable save
// exists without the flag, and last a first run. Only the last one wipes settings and folder here,
// so a new check belongs above it.
void GameDataHandle::GameData() {
  auto& settings = engine::SettingsStore::Current();
  if (settings.GetInt(StaticData::GameDataStore, 0) == 1) {
    AccessLocalData();
    return;
  }
  // The first-run flag lives in the settings store; a store that could not be opened, or one
  // that was lost, must not make an existing save look like a first run.
  if (settings.FellBackToMemory()) {
    LogData::LogError("Settings store unavailable: playing on memory settings, the local data is kept.");
    AccessLocalData();
    return;
  }
  if (HasReadableSave()) {
    LogData::LogWarning("First-run flag missing but a readable save exists: not a first run.");
    settings.SetInt(StaticData::GameDataStore, 1);
    AccessLocalData();
    return;
  }
  MoveAsideUnreadableSave();
  // Must come before DeleteDataFolder, which sets GameDataStore to 1; the other way round the flag
  // would be wiped and the next start would not know the first run is over.
  settings.DeleteAll();
  Event(EVENT_CODE::GAME_DATA_RESET_STARTED);
  DeleteDataFolder();
  if (auto* owner = Tobrel::UserDataHandle::Instance()) owner->SetDefault();
  // DeleteAll removed the status DefaultData had set, so it is put back.
  engine::SettingsStore::Current().SetInt(StaticData::FC_REMOTECONFIG_DATA_STATUS, 1);
  Event(EVENT_CODE::GAME_DATA_RESET_COMPLETED);
}

void GameDataHandle::DeleteDataFolder() {
  Event(EVENT_CODE::DIRECTORY_DELETION_STARTED);
  // Set whether or not the deletion below succeeds, so a folder that cannot be emptied does not by
  // itself bring back the first-run path.
  engine::SettingsStore::Current().SetInt(StaticData::GameDataStore, 1);
  const auto folder = engine::DataFolder::Path();
  if (engine::Files::Exists(folder)) {
    // Empties the app's own data folder; the settings store, the device identity and the
    // moved-aside copies of damaged files stay.
    std::string error;
    const auto result = engine::Files::RemoveAllInsideDataFolder(folder, &error);
    if (result == engine::RemoveResult::AccessError) {
      LogData::LogError("UnauthorizedAccessException while deleting directory: " + error);
      Event(EVENT_CODE::DIRECTORY_DELETION_FAILED, error);
    } else if (result == engine::RemoveResult::IoError || result == engine::RemoveResult::Refused) {
      LogData::LogError("IOException while deleting directory: " + error);
      Event(EVENT_CODE::DIRECTORY_DELETION_FAILED, error);
    }
  }
  Event(EVENT_CODE::DIRECTORY_DELETION_COMPLETED);
}

void GameDataHandle::AccessLocalData() {
  LogData::Log("Starting AccessLocalData method.");
  try {
    if (FileHandler::FileExits(StaticData::ServerData)) {
      LogData::Log(std::string("Server data file exists: ") + StaticData::ServerData);
      Event(EVENT_CODE::SERVER_DATA_FOUND);
      ProcessServerData();
    } else {
      LogData::LogError("Server data file does not exist, checking local data.");
      Event(EVENT_CODE::SERVER_DATA_NOT_FOUND);
      ResetLocalData();
    }
  } catch (const std::exception& e) {
    LogData::LogError(std::string("General exception in AccessLocalData: ") + e.what());
    Event(EVENT_CODE::SERVER_DATA_ACCESS_FAILED, e.what());
    ResetLocalData();
  }
  LogData::Log("Finished AccessLocalData method.");
}

// Decrypts and parses the whole save and throws the record away; AccessLocalData reads it again.
// An empty file counts as unreadable here, while ProcessServerData accepts one.
bool GameDataHandle::HasReadableSave() {
  if (!FileHandler::FileExits(StaticData::ServerData)) return false;
  auto text = FileHandler::ReadFile(StaticData::ServerData);
  return text && !text->empty() && RecordJson::ReadServerData(*text).has_value();
}

void GameDataHandle::MoveAsideUnreadableSave() {
  // Kept for recovery (another key, a damaged disk): the reset that follows would delete it.
  const auto file = engine::DataFolder::Path() / StaticData::ServerData / StaticData::ServerData;
  if (!engine::Files::Exists(file)) return;
  if (auto copy = engine::Files::MoveAside(file, engine::DataFolder::Path()))
    LogData::LogWarning("Unreadable ServerData moved to " + copy->string());
}

void GameDataHandle::ProcessServerData() {
  std::string error;
  auto text = FileHandler::ReadFile(StaticData::ServerData, &error);
  std::optional<ServerData> record;
  if (text && !text->empty()) record = RecordJson::ReadServerData(*text, &error);
  // Text that does not decrypt or parse leads to a reset. An empty text does not: it leaves
  // UserData as it was.
  if (!text || (!text->empty() && !record)) {
    LogData::LogError("Exception reading or processing ServerData: " + error);
    Event(EVENT_CODE::SERVER_DATA_PROCESSING_FAILED, error);
    MoveAsideUnreadableSave();
    ResetLocalData();
    return;
  }
  LogData::Log("Successfully read server data file. " + std::to_string(text->size()) + " bytes");
  if (record) {
    if (auto* owner = Tobrel::UserDataHandle::Instance()) owner->UserData = std::move(*record);
    LogData::Log("Successfully parsed server data.");
  }
}

void GameDataHandle::ResetLocalData() {
  LogData::Log("Local data not found, resetting.");
  engine::SettingsStore::Current().DeleteAll();
  // With the settings store out of reach at start the folder's state is unknown: nothing on
  // disk goes.
  if (!(readingDefaults_ && engine::SettingsStore::Current().FellBackToMemory())) DeleteDataFolder();
  if (auto* owner = Tobrel::UserDataHandle::Instance()) owner->SetDefault();
  LogData::Log("Local data cache cleared.");
  LogData::Log("LocalData reset completed.");
}
