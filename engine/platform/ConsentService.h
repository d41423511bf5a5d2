#pragma once
// User consent for adverts: an information update, a consent form where the region needs one,
// and what the user chose. Answers are raised on the main thread (through the dispatcher).
#include <functional>
#include <optional>
#include <string>

namespace engine {

enum class ConsentStatus { Unknown, Required, NotRequired, Obtained };
const char* ConsentStatusName(ConsentStatus status);  // "Unknown", "Required", ...

struct ConsentRequestParameters {
  bool tagForUnderAgeOfConsent = false;
};

struct ConsentError {
  int code = 0;
  std::string message;
};

class ConsentService {
 public:
  using Done = std::function<void(const std::optional<ConsentError>&)>;
  virtual ~ConsentService() = default;

  virtual void RequestConsentInfoUpdate(const ConsentRequestParameters& parameters, Done done) = 0;
  // Shows the form when the status is Required; `dismissed` gets an error when it could not show.
  virtual void LoadAndShowConsentFormIfRequired(Done dismissed) = 0;
  virtual ConsentStatus Status() const = 0;
  // Adverts may be requested (consent not needed, or the form was answered either way).
  virtual bool CanRequestAds() const = 0;
  // The user agreed in the form (false before the form and after a refusal).
  virtual bool UserAgreed() const = 0;
};

}  // namespace engine
