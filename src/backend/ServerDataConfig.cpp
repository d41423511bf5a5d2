/*
 * Sets up the player's identity at start and runs the login, deletion and purchase requests. Start
 * calls BuildIdentity, which fixes DeviceID and then loads the stored profile or signs in a guest.
 * StartRequest checks the address and starts RequestRoutine, which posts the form and runs a
 * Watchdog beside it. The two coroutines share a RequestState, whose timedOut flag decides which
 * of them reports to the callback. Awake keeps a single instance, and later copies destroy their
 * own object.
 */
#include "src/backend/ServerDataConfig.h"

#include "engine/crypto/Random.h"
#include "engine/net/HttpClient.h"
#include "engine/platform/DeviceInfo.h"
#include "engine/storage/SettingsStore.h"
#include "src/common/DateTime.h"
#include "src/common/EnvironmentFlag.h"
#include "src/common/ErrorCode.h"
#include "src/common/EventCode.h"
#include "src/common/LogData.h"
#include "src/common/StaticData.h"
#include "src/playerdata/ServerDataJson.h"
#include "src/playerdata/UserDataHandle.h"
#include "src/services/AnalyticsHelper.h"

namespace {

engine::Ref<ServerDataConfig> gInstance;

std::string LocalTime() { return DateTime::Now().ToString(); }

// The numbers must match the values of RequestKind, because RequestRoutine passes the kind cast to
// int. Anything other than 0 or 1 gets the purchase text.
const char* RequestName(int kind) {
  switch (kind) {
    case 0: return "<color=yellow>Requesting Login Data from:</color> ";
    case 1: return "<color=yellow>Requesting User Deletion Data from:</color> ";
    default: return "<color=yellow>Requesting User Purchase Verification Data from:</color> ";
  }
}

}  // namespace

// Held by shared_ptr in both RequestRoutine and Watchdog, so it stays valid whichever of them ends
// first.
struct ServerDataConfig::RequestState {
  std::shared_ptr<engine::HttpRequest> request;
  bool timedOut = false;
};

ServerDataConfig* ServerDataConfig::Instance() { return gInstance.IsLive() ? gInstance.get() : nullptr; }

void ServerDataConfig::Awake() {
  if (auto* current = Instance(); current && current != this) {
    engine::Destroy(&gameObject());
    return;
  }
  gInstance = this;
  engine::DontDestroyOnLoad(&gameObject());
}

void ServerDataConfig::Start() {
  // A duplicate must not go on to build an identity, since that could sign in and overwrite the
  // stored credential.
  if (Instance() != this) return;
  BuildIdentity();
}

void ServerDataConfig::OnDestroy() {
  if (gInstance == this) gInstance.reset();
}

Tobrel::UserDataHandle* ServerDataConfig::SaveOwner() const {
  // A live UserData reference takes precedence over the global instance; the result can be null if
  // neither exists.
  if (UserData.IsLive()) return UserData.get();
  return Tobrel::UserDataHandle::Instance();
}

void ServerDataConfig::BuildIdentity() {
  identityBuilt_ = true;
  // Inside this class the member Environment hides the enum of the same name, hence the leading
  // colons.
  EnvironmentFlag::local = Environment == ::Environment::Local;
  try {
    std::string identity = engine::DeviceInfo::UniqueDeviceIdentifier();
    // The suffix gives a Local build a different identity on the same device: "abc" with a
    // FakeDataID of "1" becomes "abc1". In Production UseFakeData has no effect here.
    if (Environment == ::Environment::Local && UseFakeData) identity += FakeDataID;
    if (identity.empty()) {
      // The platform keeps its identifier across wipes; this only runs when it has none at all.
      identity = engine::NewGuid();
      LogData::LogError("No DeviceID Found! Generating a new one: " + engine::Log::Redact(identity));
    }
    DeviceID = identity;
    LogData::Log("Device ID: " + engine::Log::Redact(DeviceID));
    LogData::Log("Data Download Completed.");

    auto& settings = engine::SettingsStore::Current();
    std::optional<ServerDataExtension::UserProfile> stored;
    if (settings.HasKey(StaticData::LoginCredential)) {
      stored = RecordJson::ReadUserProfile(settings.GetString(StaticData::LoginCredential));
    }
    // Stays empty both when the key is missing and when the stored text does not yield a profile,
    // so either case falls back to a guest.
    if (stored) {
      UserProfile = *stored;
      LogData::Log(std::string("Sign-In Data Loaded: ") + ServerDataExtension::ToString(UserProfile.LoginMethod) +
                   ", " + UserProfile.UserName);
      AnalyticsHelper::TriggerAnalyticsEvent(EVENT_CODE::LOGIN_DATA_FETCHED, {});
    } else {
      LogData::Log("No Login Data Found. Performing Guest Sign-In.");
      // SignIn stores the guest profile under LoginCredential, so the next start finds the key and
      // normally takes the branch above.
      SignIn(ServerDataExtension::UserProfile(LoginType::Guest, "Guest", "", "", "", false));
    }
  } catch (const std::exception& e) {
    LogData::LogError(std::string("Error while updating URLs: ") + e.what());
  }
}

void ServerDataConfig::SignIn(const ServerDataExtension::UserProfile& update) {
  LogData::Log(std::string("Sign-In Process Started. LoginMedium: ") + ServerDataExtension::ToString(update.LoginMethod) +
               ", UserName: " + update.UserName + ", LoginID: " + engine::Log::Redact(update.LoginUniqueID) +
               ", PlayGamesID: " + engine::Log::Redact(update.PlayGamesID));
  UserProfile.UpdateLoginDetails(update.LoginMethod, update.UserName, update.AvatarURL, update.LoginUniqueID,
                                 update.PlayGamesID, update.IsNewUser);
  // Writes the whole member profile, not the update, so the member has to be changed first.
  engine::SettingsStore::Current().SetString(StaticData::LoginCredential, RecordJson::Write(UserProfile));
  LogData::Log(std::string("User Sign-In Data Updated: ") + ServerDataExtension::ToString(UserProfile.LoginMethod) +
               ", " + UserProfile.UserName);
  AnalyticsHelper::TriggerAnalyticsEvent(
      StaticData::USER_SIGN_IN, {{"loginMedium", ServerDataExtension::ToString(update.LoginMethod)},
                                 {"userName", update.UserName},
                                 {"loginID", engine::Log::Redact(update.LoginUniqueID)},
                                 {"playgamesID", engine::Log::Redact(update.PlayGamesID)},
                                 {"isFirstTime", update.IsNewUser ? "True" : "False"}});
}

bool ServerDataConfig::StartRequest(RequestKind kind, std::string url, Form form, Callback callback) {
  // Production never sends account data over plain http; the HTTP client also refuses it
  // for anything but loopback hosts.
  if (Environment == ::Environment::Production && url.rfind("https://", 0) != 0) {
    engine::Log::Error("Refusing a backend address that is not https in Production");
    // The callback is not called on a refusal; the caller has to act on the false result. True
    // only means that the coroutine was started, not that the request succeeded.
    return false;
  }
  auto handle = StartCoroutine(RequestRoutine(kind, std::move(url), std::move(form), std::move(callback)));
  return static_cast<bool>(handle);
}

engine::Routine ServerDataConfig::RequestRoutine(RequestKind kind, std::string url, Form form, Callback callback) {
  LogData::Log(RequestName(static_cast<int>(kind)) + url);
  LogData::Log("<color=yellow>Request Sent At:</color> " + LocalTime());
  switch (kind) {
    case RequestKind::Login:
      AnalyticsHelper::TriggerAnalyticsEvent(EVENT_CODE::LOGIN_REQUEST_INITIATED, {{"apiEndpoint", url}});
      break;
    case RequestKind::Delete:
      AnalyticsHelper::TriggerAnalyticsEvent(EVENT_CODE::DELETE_USER_REQUEST_STARTED, {{"apiEndpoint", url}});
      break;
    case RequestKind::Purchase:
      AnalyticsHelper::TriggerAnalyticsEvent(EVENT_CODE::PURCHASE_USER_REQUEST_STARTED, {{EVENT_CODE::END_POINT, url}});
      break;
  }

  auto state = std::make_shared<RequestState>();
  state->request = engine::HttpClient::Current().PostForm(url, form, {{"Content-Type", "application/json"}});
  const char* label = kind == RequestKind::Login    ? EVENT_CODE::LOGIN_INITIATED
                      : kind == RequestKind::Delete ? EVENT_CODE::DELETE_USER_REQUEST_INITIATED
                                                    : EVENT_CODE::PURCHASE_USER_REQUEST_INITIATED;
  // The watchdog gets its own copy of the callback, because it is the one that reports a time-out.
  auto watchdog = StartCoroutine(Watchdog(state, label, kind, callback));
  LogData::Log(std::string("Timeout watch started for ") + label);

  // Resumes when the request ends, whether by an answer, an error or the watchdog's Abort;
  // timedOut tells the last case from the others.
  co_await state->request;
  // Stopped before the answer is handled, so that a finished request cannot be timed out
  // afterwards.
  StopCoroutine(watchdog);
  auto& request = *state->request;

  if (state->timedOut) {
    LogData::Log("<color=yellow>Request Aborted At:</color> " + LocalTime());
    // Purchases leave this flag alone on every path of this routine, so a purchase ending during a
    // login does not clear the login's mark.
    if (kind != RequestKind::Purchase) IsRequestInProgress = false;
    // Reporting a time-out is the watchdog's task. Going on from here would treat the aborted
    // request as a server error and call the callback a second time.
    co_return;
  }
  if (request.Succeeded()) {
    LogData::Log("<color=yellow>Request Completed At:</color> " + LocalTime());
    switch (kind) {
      case RequestKind::Login:
        LogData::Log("Login Response received (" + std::to_string(request.Body().size()) + " bytes)");
        // An answer that does not decrypt or parse is a failed login, as a transport error is.
        if (HandleLoginAnswer(request.Body())) {
          if (callback) callback(true, ERROR_CODE::SUCCESS);
          AnalyticsHelper::TriggerAnalyticsEvent(EVENT_CODE::LOGIN_SUCCESS, {});
        } else if (callback) {
          callback(false, ERROR_CODE::ERR_SERVER_ERROR);
        }
        break;
      // The callback is handed on, so for deletion and purchase the answer handler decides on the
      // result, unlike login, where it is reported here.
      case RequestKind::Delete: HandleDeleteAnswer(request.Body(), callback); break;
      case RequestKind::Purchase: HandlePurchaseAnswer(request.Body(), callback); break;
    }
  } else {
    OnRequestFailed(kind, request, callback);
  }
  // Cleared only after the callback or handler has returned, so a callback that checks the flag
  // does not yet see this routine's reset.
  if (kind != RequestKind::Purchase) IsRequestInProgress = false;
}

void ServerDataConfig::OnRequestFailed(RequestKind kind, engine::HttpRequest& request, const Callback& callback) {
  // Copied up front, so the text used for the log and analytics does not depend on what the
  // callback or Abort does to the request.
  const std::string error = request.Error();
  if (kind == RequestKind::Login) {
    LogData::Log("<color=yellow>Request Failed At:</color> " + LocalTime());
    if (callback) callback(false, ERROR_CODE::ERR_SERVER_ERROR);
    AnalyticsHelper::TriggerAnalyticsEvent(EVENT_CODE::LOGIN_SERVER_ERROR, {{"error", error}});
    request.Abort();
    return;
  }
  LogData::LogError("<color=red>Request Failed At:</color> " + LocalTime() + " with error: " + error);
  if (kind == RequestKind::Delete) {
    AnalyticsHelper::TriggerAnalyticsEvent(EVENT_CODE::DELETE_SERVER_ERROR, {{"error", error}});
  } else {
    AnalyticsHelper::TriggerAnalyticsEvent(EVENT_CODE::PURCHASE_SERVER_ERROR, {{EVENT_CODE::ERROR, error}});
  }
  if (callback) callback(false, ERROR_CODE::ERR_SERVER_ERROR);
}

engine::Routine ServerDataConfig::Watchdog(std::shared_ptr<RequestState> state, std::string label, RequestKind kind,
                                           Callback callback) {
  // Counts the scaled time of the frames after the one that sent the request.
  float elapsed = 0;
  while (true) {
    co_await engine::NextFrame{};
    // Checked before any time is added, so an answer that is present in the frame where the limit
    // would be reached still counts as an answer.
    if (state->request->IsDone()) {
      LogData::Log(label + (kind == RequestKind::Purchase ? " Request Completed or Aborted" : " Completed or Aborted"));
      co_return;
    }
    elapsed += engine::Time::deltaTime();
    if (elapsed < kRequestTimeout) continue;
    LogData::Log(label + " Timeout Occurred after " + std::to_string(static_cast<int>(kRequestTimeout)) + "s");
    // Has to be set before Abort: aborting ends the request that RequestRoutine awaits, and that
    // routine reads the flag as soon as it resumes.
    state->timedOut = true;
    state->request->Abort();
    if (callback) callback(false, ERROR_CODE::ERR_TIMEOUT);
    // Reports the time actually counted, which can exceed the limit by part of a frame: with a
    // limit of 5, a step from 4.9 by 0.3 gives about 5.2.
    const std::string seconds = AnalyticsHelper::ToText(static_cast<double>(elapsed));
    switch (kind) {
      case RequestKind::Login:
        AnalyticsHelper::TriggerAnalyticsEvent(EVENT_CODE::LOGIN_TIMEOUT, {{"elapsedTime", seconds}});
        break;
      case RequestKind::Delete:
        AnalyticsHelper::TriggerAnalyticsEvent(EVENT_CODE::DELETE_USER_REQUEST_TIMEOUT, {{"elapsedTime", seconds}});
        break;
      case RequestKind::Purchase:
        AnalyticsHelper::TriggerAnalyticsEvent(EVENT_CODE::PURCHASE_USER_REQUEST_TIMEOUT,
                                               {{EVENT_CODE::RESPONSE_TIME, seconds}});
        break;
    }
    co_return;
  }
}
