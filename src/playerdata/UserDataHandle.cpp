/*
 * Owns the live player record and carries it to the local file and the backend. SaveData writes
 * locally first, then UpdateUserData builds a form from the record and UploadRoutine posts it
 * while UploadWatchdog counts the time-out. The two routines share one Upload, so that a single
 * one of them answers the callback. Saves that arrive during an upload are gathered and sent as
 * one further upload when it ends. Local writes wait for the game to start; OnDataReceive makes up
 * for those skipped before.
 */
#include "src/playerdata/UserDataHandle.h"

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/net/HttpClient.h"
#include "engine/storage/SettingsStore.h"
#include "src/backend/ServerDataConfig.h"
#include "src/backend/URL.h"
#include "src/common/EventCode.h"
#include "src/common/LogData.h"
#include "src/common/NetworkData.h"
#include "src/common/StaticData.h"
#include "src/common/TimeHelper.h"
#include "src/playerdata/FileHandler.h"
#include "src/playerdata/RemoteValues.h"
#include "src/playerdata/ServerDataJson.h"
#include "src/services/AnalyticsHelper.h"

namespace Tobrel {

using Demo::FileHandler;

// Shared by the upload routine and its watchdog, so it lives until both have finished. timedOut
// tells the routine that the watchdog has already answered the callback.
struct UserDataHandle::Upload {
  std::shared_ptr<engine::HttpRequest> request;
  std::function<void(bool)> callback;
  bool timedOut = false;
};

void UserDataHandle::Init() {
  SingletonBehaviour<UserDataHandle>::Init();
  // A duplicate that did not become the instance is not made persistent.
  if (Instance() == this) engine::DontDestroyOnLoad(&gameObject());
}

void UserDataHandle::OnDataReceive() {
  // Listeners run before the gate is read, so if one of them starts the game, the skipped save is
  // written within this same call.
  if (OnUserDataReceive.HasListeners()) OnUserDataReceive.Invoke();
  if (!RemoteValues::IsGameStarted()) return;
  // Saves asked for before the start (a backend copy adopted at login, a reset) are written now;
  // a first session must leave a save behind too, or the next start treats the data as lost.
  if (saveSkippedBeforeStart_ || !FileHandler::FileExits(StaticData::ServerData)) {
    saveSkippedBeforeStart_ = false;
    SaveLocalData();
  }
}

void UserDataHandle::SaveLocalData() {
  LogData::Log("Call save local data");
  if (!RemoteValues::IsGameStarted()) {
    LogData::LogWarning("Game is not starting, skipping local data save.");
    saveSkippedBeforeStart_ = true;
    return;
  }
  try {
    if (!FileHandler::FileExits(StaticData::ServerData))
      LogData::Log("ServerData file does not exist. Creating a new file.");
    // The writer thread serialises, enciphers and writes a copy; the main thread only copies.
    auto record = std::make_shared<const ServerData>(UserData);
    // The lambda shares ownership of the copied record, so changes made to UserData after this
    // line do not reach the file being written. Write errors arrive in the completion callback;
    // the catch below sees just what is thrown while copying or queueing.
    FileHandler::SaveInBackground([record] { return RecordJson::Write(*record); }, StaticData::ServerData,
                                  [](bool ok, const std::string& error) {
                                    if (ok) {
                                      LogData::Log("Server data saved.");
                                    } else {
                                      LogData::LogError("Error while saving local data: " + error);
                                    }
                                  });
  } catch (const std::exception& e) {
    LogData::LogError(std::string("Error while saving local data: ") + e.what());
  }
}

void UserDataHandle::SaveData(std::function<void(bool)> callback) {
  if (!RemoteValues::IsGameStarted()) {
    LogData::Log("Game Not Started Yet: Save Data Skipped");
    saveSkippedBeforeStart_ = true;
    if (callback) callback(false);
    return;
  }
  SaveLocalData();
  if (!URL::HasBackend() || !NetworkData::IsInternetConnection()) {
    LogData::Log("No Internet Connection, Saving Locally.");
    if (callback) callback(false);
    return;
  }
  auto& settings = engine::SettingsStore::Current();
  // Set before UpdateUserData serialises the record, so the uploaded form carries it.
  UserData.UserProfileData.InstallReference = settings.HasKey(StaticData::InstallReference)
                                                  ? settings.GetString(StaticData::InstallReference)
                                                  : std::string("No Reference");
  UpdateUserData([callback](bool result) {
    LogData::Log(std::string("Global Save Data Request: ") + (result ? "True" : "False"));
    if (callback) callback(result);
  });
}

void UserDataHandle::UpdateUserData(std::function<void(bool)> callback) {
  LogData::Log("Initiating Update User Data Request to Backend");
  auto* config = ServerDataConfig::Instance();
  std::optional<ServerDataExtension::Form> form;
  if (config) {
    // The record is serialised here, at the moment of the call. If another upload is in flight,
    // UploadRoutine drops this form and a new one is built from the later state.
    form = ServerDataExtension::CreateForm(config->UserProfile.LoginMethod, config->DeviceID, config->PlayGamesID,
                                           config->UserProfile.LoginUniqueID, true, RecordJson::Write(UserData));
  } else {
    LogData::LogError("Update User Data: no backend client");
  }
  if (!form) {
    if (callback) callback(false);
    return;
  }
  // The callback is passed as a copy, so it can still be answered here when the routine does not
  // start.
  if (!StartCoroutine(UploadRoutine(std::move(*form), callback)) && callback) callback(false);
}

engine::Routine UserDataHandle::UploadRoutine(ServerDataExtension::Form form, std::function<void(bool)> callback) {
  if (uploadsHeld_) {
    LogData::Log("Account deletion in progress: the save stays local.");
    if (callback) callback(false);
    co_return;
  }
  if (IsUpdateDataRequest) {
    // One upload at a time; the latest state goes up once when this one completes.
    LogData::LogWarning("HandleUpdateRequest Is Processing. Wait For Response First!");
    uploadPending_ = true;
    if (callback) pendingCallbacks_.push_back(std::move(callback));
    co_return;
  }
  const std::string url = URL::UPDATE_USER_DATA_API();
  auto* config = ServerDataConfig::Instance();
  if (config && config->Environment == ::Environment::Production && url.rfind("https://", 0) != 0) {
    engine::Log::Error("Refusing a backend address that is not https in Production");
    if (callback) callback(false);
    co_return;
  }
  // Set before the first co_await, so a save made while this routine is suspended takes the
  // pending branch. The paths below all reach the reset at the end; an early return added here
  // would block later uploads.
  IsUpdateDataRequest = true;
  LogData::Log("<color=yellow>Requesting User Update Data from:</color> " + url);
  auto upload = std::make_shared<Upload>();
  upload->callback = callback;
  upload->request = engine::HttpClient::Current().PostForm(url, form, {{"Content-Type", "application/json"}});
  auto watchdog = StartCoroutine(UploadWatchdog(upload));
  LogData::Log(std::string("Timeout watch started for ") + EVENT_CODE::UPDATE_USER_REQUEST_INITIATED);

  co_await upload->request;
  // Stopped as soon as the request ends, so the watchdog cannot report a time-out for an answered
  // upload.
  StopCoroutine(watchdog);
  auto& request = *upload->request;
  if (!upload->timedOut) {
    if (request.Succeeded()) {
      LogData::Log("Update Response: " + std::to_string(request.Body().size()) + " bytes");
      auto answer = RecordJson::Parse(request.Body());
      if (answer && answer->is_object()) {
        auto data = answer->find("data");
        // An object without "data" still counts as a successful upload; the stored user ids simply
        // stay as they are.
        if (data != answer->end() && data->is_object()) {
          ServerDataExtension::SetField(*data, "uniqueId", StaticData::USER_UNIQUE_ID);
          ServerDataExtension::SetField(*data, "_id", StaticData::USER_ID);
          ServerDataExtension::SetField(*data, "referCode", StaticData::USER_REFERRAL_CODE);
        }
        if (callback) callback(true);
      } else {
        const std::string error = "the answer is not a JSON object";
        LogData::LogWarning("Update Response is not a JSON object.");
        if (callback) callback(false);
        AnalyticsHelper::TriggerAnalyticsEvent(EVENT_CODE::UPDATE_SERVER_ERROR, {{"error", error}});
      }
    } else {
      const std::string error = request.Error();
      LogData::Log("Error: " + error);
      if (callback) callback(false);
      AnalyticsHelper::TriggerAnalyticsEvent(EVENT_CODE::UPDATE_SERVER_ERROR, {{"error", error}});
      request.Abort();
    }
  }
  // Must be cleared before UploadPendingState, or the follow-up upload would find the flag set and
  // queue itself again.
  IsUpdateDataRequest = false;
  UploadPendingState();
}

void UserDataHandle::UploadPendingState() {
  if (!uploadPending_) return;
  // The flag and the list are emptied before the new upload starts, so saves made during it
  // collect for the next round. Three saves during one upload lead to one more upload, whose
  // result goes to all three callbacks.
  uploadPending_ = false;
  auto callbacks = std::move(pendingCallbacks_);
  pendingCallbacks_.clear();
  auto reportAll = [callbacks](bool result) {
    for (const auto& cb : callbacks) cb(result);
  };
  if (!NetworkData::IsInternetConnection()) {
    LogData::Log("No Internet Connection, Saving Locally.");
    reportAll(false);
    return;
  }
  UpdateUserData(reportAll);
}

engine::Routine UserDataHandle::UploadWatchdog(std::shared_ptr<Upload> upload) {
  float elapsed = 0;
  while (true) {
    co_await engine::NextFrame{};
    // Checked before time is added, so a request that finished in the frame where the limit is
    // reached counts as completed.
    if (upload->request->IsDone()) {
      LogData::Log(std::string(EVENT_CODE::UPDATE_USER_REQUEST_INITIATED) + " Completed or Aborted");
      co_return;
    }
    elapsed += engine::Time::deltaTime();
    if (elapsed < kUploadTimeout) continue;
    LogData::Log(std::string(EVENT_CODE::UPDATE_USER_REQUEST_INITIATED) + " Timeout Occurred after " +
                 std::to_string(static_cast<int>(kUploadTimeout)) + "s");
    // Set before Abort, so the upload routine sees it whenever the abort wakes it, and does not
    // answer the callback a second time.
    upload->timedOut = true;
    upload->request->Abort();
    if (upload->callback) upload->callback(false);
    co_return;
  }
}

void UserDataHandle::SetDefault() {
  UserData.AddDefault();
  SaveLocalData();
}

// The total counts from the start stamp, so extending a running period lengthens what is left: 600
// seconds started 200 seconds ago plus 900 makes 1500 in total and 1300 remaining.
void UserDataHandle::AddInfinite(PowerUpType kind, int seconds) {
  auto* entry = UserData.CurrentData.FindPowerUpData(kind);
  if (!entry) {
    LogData::Log(std::string(ServerDataExtension::ToString(kind)) + " is not existed yet.");
    return;
  }
  if (kind != PowerUpType::Coins) entry->IsUnlimited = true;
  // A running period keeps its start; one without a start stamp starts now.
  if (entry->TotalDurationInSecounds == 0 || entry->ExpirationTime.empty())
    entry->ExpirationTime = TimeHelper::CurrentTime();
  entry->TotalDurationInSecounds += seconds;
  LogData::Log("Added " + std::to_string(seconds) + " seconds to " + ServerDataExtension::ToString(kind) +
               ", Total Duration: " + std::to_string(entry->TotalDurationInSecounds) + " seconds.");
  TimeHelper::WriteTime(std::string(ServerDataExtension::ToString(kind)) + TimeHelper::EXP_TIME,
                        TimeHelper::CurrentTime());
}

void UserDataHandle::StoreData() {
  auto& list = UserData.CurrentData.PowerUpData;
  if (list.empty()) {
    LogData::LogWarning("No power-up data to store.");
    return;
  }
  for (std::size_t i = 0; i < list.size(); ++i) {
    // A copy, because the write through `first` below may change this same list. If a kind occurs
    // twice, the stamp of the later entry is the one that stays.
    const auto entry = list[i];
    LogData::Log(std::string("Storing PowerUp Data: ") + ServerDataExtension::ToString(entry.PowerUpTypes) +
                 " Expiration: " + entry.ExpirationTime);
    if (auto* first = UserData.CurrentData.FindPowerUpData(entry.PowerUpTypes))
      first->ExpirationTime = entry.ExpirationTime;
    TimeHelper::WriteTime(std::string(ServerDataExtension::ToString(entry.PowerUpTypes)) + TimeHelper::EXP_TIME,
                          entry.ExpirationTime);
  }
}

void UserDataHandle::OnApplicationFocus(bool focused) {
  if (focused && RemoteValues::IsGameStarted()) StoreData();
}

}  // namespace Tobrel
