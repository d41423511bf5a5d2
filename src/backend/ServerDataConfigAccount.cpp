// Account deletion and purchase verification.
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/core/JsonText.h"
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
#include "src/services/AnalyticsHelper.h"

namespace {

void Report(const ServerDataConfig::Callback& callback, bool ok, const char* code) {
  if (callback) callback(ok, code);
}

// Reads the id that a login answer stored through StoreField. Deletion and purchase verification
// name the account by it, so both refuse to run while it is empty.
std::string StoredUniqueId() { return engine::SettingsStore::Current().GetString(StaticData::USER_UNIQUE_ID); }

// The decrypted answer as a JSON object; nothing when it does not decrypt or parse.
std::optional<nlohmann::json> ReadAnswer(const std::string& body, std::string& plain, std::string& error) {
  auto decrypted = EncryptionData::Decrypt(body, &error);
  if (!decrypted) return std::nullopt;
  plain = *decrypted;
  auto json = engine::ParseJson(plain);
  // Well-formed JSON such as [] or 42 is refused as well, because the callers look fields up by
  // name.
  if (json.is_discarded() || !json.is_object()) {
    error = "the answer is not a JSON object";
    return std::nullopt;
  }
  return json;
}

}  // namespace

// Shares IsRequestInProgress with login, so a deletion cannot start while a login is still
// running, and the other way round. The flag is tested before the other conditions.
void ServerDataConfig::DeleteUserData(Callback callback) {
  if (IsRequestInProgress) {
    LogData::LogError("Request already in progress");
    Report(callback, false, ERROR_CODE::ERR_REQUEST_IN_PROGRESS);
    return;
  }
  const std::string uniqueId = StoredUniqueId();
  // All three conditions report ERR_NO_INTERNET, so a caller cannot tell a missing id from a
  // missing connection by the code.
  if (!URL::HasBackend() || !NetworkData::IsInternetConnection() || uniqueId.empty()) {
    LogData::LogError("No Internet or Missing Unique ID");
    Report(callback, false, ERROR_CODE::ERR_NO_INTERNET);
    return;
  }
  LogData::Log("Delete Form Created for uniqueId: " + engine::Log::Redact(uniqueId));
  // The flag goes up before the request starts. If the start is refused it must come down again
  // here, or later logins and deletions would be turned away with ERR_REQUEST_IN_PROGRESS.
  IsRequestInProgress = true;
  if (!StartRequest(RequestKind::Delete, URL::REMOVE_USER_API(), {{"uniqueId", uniqueId}}, callback)) {
    IsRequestInProgress = false;
    Report(callback, false, ERROR_CODE::ERR_SERVER_ERROR);
  }
}

void ServerDataConfig::HandleDeleteAnswer(const std::string& body, const Callback& callback) {
  std::string plain, error;
  auto answer = ReadAnswer(body, plain, error);
  // An unreadable answer and one without a status both become an empty text, which fails the
  // exact, case-sensitive comparison below.
  const std::string status = answer ? Veskato::Extends::GetJsonData(*answer, "status").value_or("") : "";
  LogData::Log("Delete Response: status " + (answer ? status : std::string("unreadable")));
  // Local data may only go when the backend says the account is gone.
  if (status == "Success") {
    AnalyticsHelper::TriggerAnalyticsEvent(EVENT_CODE::DELETE_SUCCESS, {{"response", body}});
    Report(callback, true, ERROR_CODE::SUCCESS);
    return;
  }
  // Keeps ReadAnswer's reason when nothing could be read; otherwise a status "Failed" with the
  // message "busy" becomes "status Failed: busy".
  if (answer) error = "status " + status + ": " + Veskato::Extends::GetJsonData(*answer, "errorMessage").value_or("");
  AnalyticsHelper::TriggerAnalyticsEvent(EVENT_CODE::DELETE_SERVER_ERROR, {{"error", error}});
  Report(callback, false, ERROR_CODE::ERR_SERVER_ERROR);
}

// Neither tests nor sets IsRequestInProgress, so a purchase can be verified while a login or
// deletion is running.
void ServerDataConfig::VerifyPurchase(std::string receiptJson, Callback callback) {
  const std::string uniqueId = StoredUniqueId();
  if (!URL::HasBackend() || !NetworkData::IsInternetConnection() || uniqueId.empty()) {
    LogData::LogError("No Internet or Missing Unique ID");
    Report(callback, false, ERROR_CODE::ERR_NO_INTERNET);
    return;
  }
  LogData::Log("Initiating Verify Purchase Request...");
  const std::string url = URL::PURCHASE_API();
  AnalyticsHelper::TriggerAnalyticsEvent(EVENT_CODE::PURCHASE_USER_REQUEST_INITIATED,
                                         {{EVENT_CODE::ERROR, url}, {"USER_ID", engine::Log::Redact(uniqueId)}});
  Form form{{"gameData", std::move(receiptJson)}, {"uniqueId", uniqueId}, {"isverify", "True"}};
  // The callback is passed as a copy, not moved, because the failure branch still has to call it.
  if (!StartRequest(RequestKind::Purchase, url, std::move(form), callback)) {
    Report(callback, false, ERROR_CODE::ERR_SERVER_ERROR);
  }
}

void ServerDataConfig::HandlePurchaseAnswer(const std::string& body, const Callback& callback) {
  LogData::Log("Purchase Verification Response: " + std::to_string(body.size()) + " bytes");
  std::string plain, error;
  auto answer = ReadAnswer(body, plain, error);
  if (!answer) {
    AnalyticsHelper::TriggerAnalyticsEvent(EVENT_CODE::PURCHASE_SERVER_ERROR, {{EVENT_CODE::ERROR, error}});
    Report(callback, false, ERROR_CODE::ERR_SERVER_ERROR);
    return;
  }
  const std::string status = Veskato::Extends::GetJsonData(*answer, "status").value_or("");
  // Holds three states: true, false, or empty when "data" is no object or "success" is missing or
  // not a boolean. A text "true" or the number 1 leaves it empty.
  std::optional<bool> genuine;
  if (auto data = answer->find("data"); data != answer->end() && data->is_object()) {
    auto success = data->find("success");
    if (success != data->end() && success->is_boolean()) genuine = success->get<bool>();
  }
  // The answer may echo the purchase (and its receipt): analytics get the verdict only.
  if (status == "Success" && genuine.value_or(false)) {
    AnalyticsHelper::TriggerAnalyticsEvent(EVENT_CODE::PURCHASE_SUCCESS, {{EVENT_CODE::RESPONSE, "status " + status}});
    Report(callback, true, ERROR_CODE::SUCCESS);
    return;
  }
  AnalyticsHelper::TriggerAnalyticsEvent(EVENT_CODE::PURCHASE_SERVER_ERROR, {{EVENT_CODE::ERROR, "status " + status}});
  // Only a "Success" answer that says the purchase is not genuine is a verdict; anything else
  // is a server fault and the purchase can be verified again.
  const bool verdict = status == "Success" && genuine.has_value();
  // A genuine purchase has returned above, so a verdict here means false. Status "Success" with
  // success false gives ERR_NOT_GENUINE; "Success" without data, or "Failed" with success false,
  // gives ERR_SERVER_ERROR.
  Report(callback, false, verdict ? ERROR_CODE::ERR_NOT_GENUINE : ERROR_CODE::ERR_SERVER_ERROR);
}
