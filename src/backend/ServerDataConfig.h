#pragma once
// The backend client: device identity, login profile and the account requests (login with data
// merge, account deletion, purchase verification). One per run; it survives scene loads.
//
// Every account request reports once through its callback with a success flag and an
// ERROR_CODE text. Requests are form posts with the Content-Type header "application/json"
// over a URL-encoded body; a watchdog on scaled frame time aborts them after 4 s (the HTTP
// client's transport time-out is the backstop while the time scale is 0). Answers of login,
// deletion and purchase are decrypted with EncryptionData before they are read.
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Core.h"
#include "engine/net/HttpRequest.h"
#include "src/backend/ServerAPI.h"
#include "src/playerdata/PlayerRecords.h"
#include "src/playerdata/ProfileRecords.h"

namespace Tobrel {
class UserDataHandle;
}

class ServerDataConfig : public engine::Component {
 public:
  using Callback = std::function<void(bool success, const std::string& code)>;
  static constexpr float kRequestTimeout = 4.0f;  // seconds of scaled frame time

  static ServerDataConfig* Instance();

  ::Environment Environment = ::Environment::Production;
  ServerAPI API = ServerAPI::Default();
  std::string DeviceID;     // sent as "deviceId"
  std::string PlayGamesID;  // platform game-service player id, set by the platform sign-in
  bool UseFakeData = false;  // Local only: FakeDataID is appended to the device identity
  std::string FakeDataID;
  engine::Ref<Tobrel::UserDataHandle> UserData;  // the save owner; its Instance when empty
  ServerDataExtension::UserProfile UserProfile;
  bool IsRequestInProgress = false;  // shared by login and deletion

  // Builds the device identity and loads (or creates) the login profile. Run at the first frame.
  void BuildIdentity();
  // Merges `update` into the stored profile, stores it and records the sign-in.
  void SignIn(const ServerDataExtension::UserProfile& update);

  // Logs in with the local record; without a connection continues from the local save. An
  // answer that is not Base64, is enciphered with another key or is not JSON reports
  // (false, ERR_SERVER_ERROR), like a transport error.
  void RequestLoginUserData(Callback callback);
  // Installs a record as the current one with the coin rules (level 1 or less: initial coins).
  void RestoreData(const ServerData* record);
  // Offline login from the local "ServerData" file. Reports (false, ERR_SERVER_ERROR) then
  // (true, ERR_NO_INTERNET) when the save was restored; the callback may be empty.
  void ContinueWithLocalData(Callback callback);

  // Verifies a purchase record (its JSON text) with the backend.
  void VerifyPurchase(std::string receiptJson, Callback callback);
  // Deletes the backend account. Success only when the backend answers "status":"Success".
  void DeleteUserData(Callback callback);

  Tobrel::UserDataHandle* SaveOwner() const;

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  enum class RequestKind { Login, Delete, Purchase };
  struct RequestState;
  using Form = ServerDataExtension::Form;

  bool StartRequest(RequestKind kind, std::string url, Form form, Callback callback);
  engine::Routine RequestRoutine(RequestKind kind, std::string url, Form form, Callback callback);
  engine::Routine Watchdog(std::shared_ptr<RequestState> state, std::string label, RequestKind kind, Callback callback);
  void OnRequestFailed(RequestKind kind, engine::HttpRequest& request, const Callback& callback);

  // Login answer (ServerDataConfigLogin.cpp). False when it does not decrypt or is not a JSON
  // object (nothing of it is used).
  bool HandleLoginAnswer(const std::string& body);
  void MergeGameData(const std::string& gameDataText);
  // Deletion and purchase answers (ServerDataConfigAccount.cpp).
  void HandleDeleteAnswer(const std::string& body, const Callback& callback);
  void HandlePurchaseAnswer(const std::string& body, const Callback& callback);

  bool identityBuilt_ = false;
};
