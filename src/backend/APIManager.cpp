/*
 * Posts a form from a coroutine, waits for the answer or a real-time deadline, and reports the
 * result to two callbacks. Post goes through the static hook OnMakePostRequest, which OnEnable
 * points at MakePostRequest of the current instance, and that starts PostRequest. ReadAnswer or
 * ReadTimeout then reduces the request to an Outcome. Awake has to run before OnEnable, because
 * only the object held in instance_ installs the hook.
 */
#include "src/backend/APIManager.h"

#include <nlohmann/json.hpp>

#include "engine/net/HttpClient.h"
#include "engine/net/HttpRequest.h"
#include "src/common/LogData.h"
#include "src/playerdata/EncryptionData.h"

APIManager* APIManager::Instance() { return instance_.get(); }

APIManager* APIManager::Ensure() {
  if (instance_) return instance_.get();
  return engine::GameObject::Create("APIManager")->AddComponent<APIManager>();
}

void APIManager::Awake() {
  if (instance_ && instance_.get() != this) {
    engine::Destroy(&gameObject());
    return;
  }
  instance_ = this;
  engine::DontDestroyOnLoad(&gameObject());
}

void APIManager::OnEnable() {
  if (instance_.get() != this) return;
  // The hook is static and can outlive the component, so it looks the instance up at each call
  // instead of capturing this.
  OnMakePostRequest = [](const Form& form, const std::string& url, RequestData answer, Completion completion) {
    if (APIManager* door = Instance()) door->MakePostRequest(form, url, std::move(answer), std::move(completion));
  };
}

void APIManager::OnDestroy() {
  if (instance_.get() == this) instance_.reset();
}

void APIManager::Post(const Form& form, const std::string& url, RequestData answer, Completion completion) {
  if (OnMakePostRequest && Instance()) {
    OnMakePostRequest(form, url, std::move(answer), std::move(completion));
    return;
  }
  if (completion) completion(false);
  if (answer) answer(false, "No request door");
}

void APIManager::MakePostRequest(const Form& form, const std::string& url, RequestData answer, Completion completion) {
  StartCoroutine(PostRequest(form, url, std::move(answer), std::move(completion)));
}

APIManager::Outcome APIManager::ReadTimeout() {
  const std::string error = "Request timed out";
  LogData::Log(std::string("<b><color=orange>[Error]</color></b>- response: ") + error + " || ");
  return {false, error};
}

APIManager::Outcome APIManager::ReadAnswer(const engine::HttpRequest& request, bool logged) {
  if (!request.Succeeded()) {
    const std::string error = request.Error().empty() ? std::string("Request failed") : request.Error();
    if (logged) LogData::Log("<b><color=orange>[Error]</color></b>- response: " + error + " || " + request.Body());
    // A failed request hands back the server's body when there is one, and the transport error
    // text only when the body is empty.
    return {false, request.Body().empty() ? error : request.Body()};
  }
  std::string error;
  std::optional<std::string> plain = EncryptionData::DecryptDataTourament(request.Body(), &error);
  if (!plain) {
    LogData::Log("Exception ex: " + error);
    return {false, error};
  }
  if (logged) LogData::Log("<b><color=green>[Success]</color></b>- response: " + *plain);
  // With exceptions turned off, malformed text gives a discarded value, which the next check turns
  // into a failed Outcome.
  auto j = nlohmann::json::parse(*plain, nullptr, false);
  if (j.is_discarded() || !j.is_object()) {
    LogData::Log("Exception ex: the answer is not a JSON object");
    return {false, "the answer is not a JSON object"};
  }
  auto it = j.find("status");
  if (it == j.end() || !it->is_string()) {
    LogData::Log("Exception ex: the answer has no status");
    return {false, "the answer has no status"};
  }
  const std::string status = it->get<std::string>();
  if (status == "Success") return {true, *plain};
  // "error" is the backend's ordinary refusal and is not logged as unknown. Either way the caller
  // gets the whole decrypted answer, not just the status.
  if (status != "error") LogData::Log("Exception ex: unknown status \"" + status + "\"");
  return {false, *plain};
}

// Form, url and callbacks are taken by value because the coroutine runs on after the caller's
// arguments are gone.
engine::Routine APIManager::PostRequest(Form form, std::string url, RequestData answer, Completion completion) {
  std::shared_ptr<engine::HttpRequest> request = engine::HttpClient::Current().PostForm(url, form);
  const double deadline = engine::Time::realtimeSinceStartup() + kTimeoutSeconds;
  co_await engine::WaitUntil{
      [&request, deadline] { return request->IsDone() || engine::Time::realtimeSinceStartup() >= deadline; }};
  Outcome outcome;
  // IsDone is tested before the clock counts, so an answer that is there when the deadline passes
  // is still read.
  if (!request->IsDone()) {
    request->Abort();
    outcome = ReadTimeout();
  } else {
    outcome = ReadAnswer(*request);
  }
  request.reset();
  if (completion) completion(outcome.success);
  if (answer) answer(outcome.success, outcome.text);
}
