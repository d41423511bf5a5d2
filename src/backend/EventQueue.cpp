/*
 * Keeps JSON records in memory and in a game file, and posts them to the backend one by one.
 * AddRecord saves and then calls Send, which posts the head; Update polls that request each frame
 * and passes its end to Finish. On success Finish drops the head, saves and calls Send again, so
 * the queue drains itself; on failure it sets stopped_. The derived queues change the address, the
 * form, the logging and the moment of loading through virtual methods.
 */
#include "src/backend/EventQueue.h"

#include <cstdio>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/net/HttpClient.h"
#include "engine/storage/SettingsStore.h"
#include "src/backend/URL.h"
#include "src/common/EventCode.h"
#include "src/common/LogData.h"
#include "src/common/NetworkData.h"
#include "src/common/StaticData.h"
#include "src/playerdata/FileHandler.h"
#include "src/playerdata/ServerDataExtension.h"
#include "src/playerdata/UserDataHandle.h"
#include "src/services/AnalyticsHelper.h"
#include "src/services/FirebaseConfig.h"

using Tobrel::Demo::FileHandler;

namespace {

std::string Stored(const char* key) { return engine::SettingsStore::Current().GetString(key); }

// Seconds as a short decimal text ("0.5", "4.01667").
std::string SecondsText(float seconds) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%g", static_cast<double>(seconds));
  return buffer;
}

// A missing key and a value that is not a string both give an empty text, so MakeForm never throws
// on an odd record.
std::string Field(const nlohmann::ordered_json& record, const char* key) {
  auto it = record.find(key);
  return it != record.end() && it->is_string() ? it->get<std::string>() : std::string();
}

}  // namespace

void EventQueue::AddRecord(nlohmann::ordered_json record) {
  records_.push_back(std::move(record));
  // Saving comes before sending, so the record is already in the file while its request is under
  // way. If another request is running, Send returns at once and the record waits for its turn.
  Save();
  Send();
}

void EventQueue::Load() {
  if (!FileHandler::FileExits(settings_.file)) return;
  std::string error;
  auto text = FileHandler::ReadFile(settings_.file, &error);
  if (!text) {
    LogData::LogError("Error while reading local data: " + error);
    return;
  }
  // Up to here a missing or unreadable file leaves the queue as it was. From here on the file
  // replaces it, so text that is not an object, or has no such list, leaves the queue empty. List
  // items that are not objects are skipped.
  records_.clear();
  auto json = nlohmann::ordered_json::parse(*text, nullptr, false);
  if (!json.is_object()) return;
  auto list = json.find(settings_.listKey);
  if (list == json.end() || !list->is_array()) return;
  for (auto& record : *list)
    if (record.is_object()) records_.push_back(record);
}

void EventQueue::Save() const {
  if (!MaySave()) return;
  nlohmann::ordered_json file = nlohmann::ordered_json::object();
  file[settings_.listKey] = records_;
  std::string error;
  if (!FileHandler::SaveToJSON(file.dump(), settings_.file, &error)) {
    LogData::LogError("Error while saving local data: " + error);
    return;
  }
  OnSaved(file);
}

void EventQueue::Send() {
  // One request runs at a time, and stopped_ is never set back to false, so after a failure this
  // component only collects and saves records.
  if (request_ || stopped_) return;
  const std::string url = Address();
  if (url.empty()) return;  // no backend: the records wait in their file
  const std::string uniqueId = Stored(StaticData::USER_UNIQUE_ID);
  if (!NetworkData::IsInternetConnection() || uniqueId.empty()) {
    // A queue with nothing to send stays silent when offline; OnSkipped is for records that are
    // really being held back.
    if (!records_.empty()) OnSkipped();
    return;
  }
  if (records_.empty()) {
    OnEmpty();
    return;
  }
  OnPosting(url);
  Form form = MakeForm(records_.front(), uniqueId);
  request_ = engine::HttpClient::Current().PostForm(url, form, {{"Content-Type", "application/json"}});
  // The watchdog counts from zero for each post, so a long queue does not use up one shared limit.
  elapsed_ = 0;
}

void EventQueue::Update() {
  if (!request_) return;
  if (request_->IsDone()) {
    if (settings_.watchLog) LogData::Log(settings_.label + " Request Break");
    // The request is moved out before Finish runs, because Finish calls Send, which refuses to
    // post while request_ is set and otherwise stores the next request there.
    auto request = std::move(request_);
    request_.reset();
    if (request->Succeeded()) {
      Finish(true, request->Body());
    } else {
      Finish(false, request->Error() + "\n" + request->Url());
    }
    return;
  }
  // Watchdog on scaled time: whole seconds of the queue's limit.
  elapsed_ += engine::Time::deltaTime();
  if (settings_.watchLog) LogData::Log(settings_.label + " Request : " + SecondsText(elapsed_));
  // With a limit of 4 and frames of 0.5 s, the sum reaches 4.0 on the eighth counted frame and the
  // request is aborted. Since the time is scaled, a time scale of zero holds the watchdog still.
  if (elapsed_ >= settings_.limitSeconds) {
    OnTimeout();
    auto request = std::move(request_);
    request_.reset();
    request->Abort();
    // UserEventHandle::OnFailed compares against this exact text, so change both together.
    Finish(false, "Timeout");
  }
}

void EventQueue::Finish(bool ok, const std::string& text) {
  if (!ok) {
    // The head stays for the next start; nothing more is sent in this run.
    stopped_ = true;
    OnFailed(text);
    return;
  }
  OnSent(text);
  // Load may have replaced the list while the request ran, so the queue can be empty by now;
  // erasing from an empty vector would be undefined.
  if (!records_.empty()) records_.erase(records_.begin());
  Save();
  // With records A, B and C, the success of A saves B and C and posts B. After C the list is
  // empty, and Send ends in OnEmpty instead of a post.
  Send();
}

std::string EventQueue::Address() const { return URL::ANALYTICS_EVENTS_API(); }

EventQueue::Form EventQueue::MakeForm(const nlohmann::ordered_json& record, const std::string& uniqueId) const {
  return {{"gameData", record.dump()}, {"uniqueId", uniqueId}};
}

void EventQueue::OnSent(const std::string&) {}

void EventQueue::OnTimeout() { LogData::LogWarning(settings_.label + " Timeout occurred. Aborting request."); }

void EventQueue::OnFailed(const std::string& error) {
  LogData::LogError("<color=red>Event data request failed with error: " + error + "</color>");
}

// Game events.

GameEventHandle::GameEventHandle() : SessionQueue({StaticData::GameEventData, "EventStore", "CreditCoin", 5}) {}
void GameEventHandle::Start() {
  Load();
  // Sends whatever an earlier run left in the file; Load itself copes with a missing file.
  Send();
}
std::string GameEventHandle::Address() const { return URL::PURCHASE_API(); }
EventQueue::Form GameEventHandle::MakeForm(const nlohmann::ordered_json& e, const std::string& uniqueId) const {
  std::string level = Field(e, "LevelIndex");
  // A record without a level gets the level current at the time of posting, which may differ from
  // the one at which it was recorded.
  if (level.empty()) level = std::to_string(ServerDataExtension::CurrentLevelIndex());
  return {{"uniqueId", uniqueId},
          {"event_name", Field(e, "EventName")},
          {"user_id", Stored(StaticData::USER_ID)},
          {"event_id", Field(e, "EventID")},
          {"current_level", level},
          {"value", Field(e, "Value")},
          {"type", Field(e, "Type")}};
}
void GameEventHandle::OnFailed(const std::string& error) {
  AnalyticsHelper::TriggerAnalyticsEvent("CreditCoinAPI_Fail");
  LogData::LogError("Analytics event WebRequest Errors : " + error);
}

// Analytics events.

UserEventHandle::UserEventHandle()
    : SessionQueue({EVENT_CODE::GAME_EVENTDATA, "Events", "EventDataRequest", 4, /*watchLog=*/false}) {}
void UserEventHandle::OnEnable() {
  // The subscription is keyed by this and the lambda captures this, so OnDisable has to remove it
  // before the object goes away.
  Tobrel::UserDataHandle::OnUserDataReceive.Subscribe(this, [this] { OnDataReceive(); });
}
void UserEventHandle::OnDisable() { Tobrel::UserDataHandle::OnUserDataReceive.Unsubscribe(this); }
void UserEventHandle::OnDataReceive() {
  if (!FileHandler::FileExits(settings_.file)) {
    LogData::LogWarning("Event data file not found.");
    return;
  }
  Load();
  if (!Records().empty()) {
    LogData::Log("Sending event: SendEventToServer to the server.");
    Send();
  }
}
void UserEventHandle::OnPosting(const std::string&) {
  LogData::Log("Timeout coroutine started for event data request.");
}
void UserEventHandle::OnSkipped() {
  LogData::LogWarning(
      "<color=orange>No internet connection or missing user unique ID. Skipping event data transmission.</color>");
}
void UserEventHandle::OnSent(const std::string& answer) {
  LogData::Log("<color=green>Event data request successful. Response: " + answer + "</color>");
}
void UserEventHandle::OnTimeout() {
  LogData::LogWarning("<color=yellow>" + settings_.label + " request timeout after " +
                      SecondsText(settings_.limitSeconds) + "s.</color>");
}
void UserEventHandle::OnFailed(const std::string& error) {
  // A time-out has said so already.
  if (error != "Timeout") LogData::LogError("<color=red>Event data request failed with error: " + error + "</color>");
  // This line is logged for every failure. A time-out therefore gives OnTimeout's warning and this
  // error, while other failures give two errors.
  LogData::LogError("<color=red>Error sending event data: " + error + "</color>");
}
// While this is false, Save returns early and new records live only in memory; the first Save
// after the game has started writes the whole list.
bool UserEventHandle::MaySave() const { return FirebaseConfig::IsGameStarted(); }
void UserEventHandle::OnSaved(const nlohmann::ordered_json& file) const {
  // The events carry the player's unique id: the log names how many there are, not what they hold.
  LogData::Log("Event data saved: " + std::to_string(file[settings_.listKey].size()) + " events");
}

// Play records.

namespace Tobrel::Scripts::CommonData {

AnalyticsHandle::AnalyticsHandle() : SessionQueue({StaticData::AnalyticsData, "LevelDataCollection", "LevelAPI", 6}) {}
void AnalyticsHandle::Start() {
  if (FileHandler::FileExits(settings_.file)) {
    LogData::Log("Analytics Data Founded.");
    Load();
  }
  // Called even without a file, so that an empty queue still reports through OnEmpty.
  Send();
}
void AnalyticsHandle::OnSent(const std::string& answer) {
  LogData::Log(" Analytics event response success :- " + answer);
}
void AnalyticsHandle::OnFailed(const std::string& error) {
  LogData::LogError("Analytics event WebRequest Errors : " + error);
}
void AnalyticsHandle::OnPosting(const std::string& url) {
  LogData::Log("<color=red> Analytics event data request to server url : </color>" + url);
}
void AnalyticsHandle::OnEmpty() { LogData::Log("No More Data Available!"); }

}  // namespace Tobrel::Scripts::CommonData

void EnsureEventQueues() {
  // The tag carries only a type, which lets one generic lambda make all three components. A queue
  // that already has a live instance is left alone, so repeated calls create nothing new.
  auto make = [](const char* name, auto tag) {
    using T = typename decltype(tag)::type;
    if (T::Instance()) return;
    engine::GameObject::Create(name)->AddComponent<T>();
  };
  make("GameEventHandle", std::type_identity<GameEventHandle>{});
  make("UserEventHandle", std::type_identity<UserEventHandle>{});
  make("AnalyticsHandle", std::type_identity<Tobrel::Scripts::CommonData::AnalyticsHandle>{});
}
