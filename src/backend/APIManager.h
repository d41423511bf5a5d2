#pragma once
// The door of the tournament requests: posts a form, decrypts the answer with the tournament
// cipher, checks its "status" and ends every request with exactly one completion, then exactly
// one answer. Lives across scene loads; one instance.
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Core.h"

namespace engine {
class HttpRequest;
}

// Answer callback: success and the plain answer (or the error text).
using RequestData = std::function<void(bool success, const std::string& text)>;

class APIManager : public engine::Component {
 public:
  using Form = std::vector<std::pair<std::string, std::string>>;
  using Completion = std::function<void(bool success)>;
  using PostEntry = std::function<void(const Form&, const std::string& url, RequestData, Completion)>;

  // A request still unanswered after this long (real time) ends as a transport failure.
  static constexpr double kTimeoutSeconds = 10.0;

  static inline PostEntry OnMakePostRequest;
  static APIManager* Instance();
  static inline bool isLevelPlayed = false;

  // The outcome of a finished request: transport, decryption and "status" checked.
  struct Outcome {
    bool success = false;
    std::string text;
  };
  // Reads a finished request (also from callers that post on their own); logs as the door does.
  static Outcome ReadAnswer(const engine::HttpRequest& request, bool logged = true);
  static Outcome ReadTimeout();

  // Creates the instance when none exists.
  static APIManager* Ensure();
  // Posts through OnMakePostRequest; without one both callbacks report failure at once.
  static void Post(const Form& form, const std::string& url, RequestData answer, Completion completion);

  void MakePostRequest(const Form& form, const std::string& url, RequestData answer, Completion completion);

  void Awake() override;
  void OnEnable() override;
  void OnDestroy() override;

 private:
  static inline engine::Ref<APIManager> instance_;
  engine::Routine PostRequest(Form form, std::string url, RequestData answer, Completion completion);
};
