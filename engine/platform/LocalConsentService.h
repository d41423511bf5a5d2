#pragma once
// The consent service the desktop game runs with. The region either needs the consent form or
// not; the form is a popup with Agree and Decline (the window build) or answers at once with the
// set choice (headless runs, tests). Answers reach the game through the dispatcher after the
// set latency (without one, within the call); a script can make the update or the form fail.
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "engine/platform/ConsentService.h"

namespace engine {

struct LocalConsentSettings {
  bool formRequired = false;  // the region needs the consent form
  bool agree = true;          // the headless form's answer
  bool popup = false;         // show the form as a popup and wait for the user
  double latencySeconds = 0;  // real time before each answer (0: within the call)
  bool synchronous = false;   // answers without the worker thread

  // Keys: "region" ("required" or "notRequired"), "answer" ("agree" or "decline"),
  // "latencySeconds". Absent or unknown values keep the value given.
  static LocalConsentSettings FromJson(const nlohmann::json& json, LocalConsentSettings base);
};

class LocalConsentService : public ConsentService {
 public:
  explicit LocalConsentService(LocalConsentSettings settings = {});
  ~LocalConsentService() override;

  void ApplySettings(const LocalConsentSettings& settings);
  const LocalConsentSettings& Settings() const;
  // The next update / form answers with this error instead.
  void FailNextUpdate(ConsentError error);
  void FailNextForm(ConsentError error);
  // The update never answers.
  void SetUpdateNeverAnswers(bool never);

  bool IsFormShowing() const;
  // The user's answer to a form popup.
  void AnswerForm(bool agree);
  int UpdateRequests() const;
  const ConsentRequestParameters& LastParameters() const;

  void RequestConsentInfoUpdate(const ConsentRequestParameters& parameters, Done done) override;
  void LoadAndShowConsentFormIfRequired(Done dismissed) override;
  ConsentStatus Status() const override;
  bool CanRequestAds() const override;
  bool UserAgreed() const override;

  struct State;

 private:
  std::shared_ptr<State> state_;
};

}  // namespace engine
