/*
 * Simulates a consent service: an information update turns the settings into a status, and while
 * that is Required the form step either takes the answer from the settings or builds a popup whose
 * buttons lead to AnswerForm. The status changes at once in the shared State, while the caller's
 * callback goes through Answer, directly or after the set latency. The update has to come first,
 * because with the status still Unknown the form step reports success without asking anything.
 */
#include "engine/platform/LocalConsentService.h"

#include <utility>

#include "engine/core/Core.h"
#include "engine/platform/ServiceThread.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiObjects.h"

namespace engine {

const char* ConsentStatusName(ConsentStatus status) {
  switch (status) {
    case ConsentStatus::Required:
      return "Required";
    case ConsentStatus::NotRequired:
      return "NotRequired";
    case ConsentStatus::Obtained:
      return "Obtained";
    case ConsentStatus::Unknown:
      break;
  }
  return "Unknown";
}

// Unrecognised words and values of the wrong kind keep what `s` holds. {"region": "required",
// "answer": "maybe", "latencySeconds": 2} turns the form on, leaves `agree` alone and sets a
// latency of 2.0.
LocalConsentSettings LocalConsentSettings::FromJson(const nlohmann::json& j, LocalConsentSettings s) {
  if (!j.is_object()) return s;
  if (auto it = j.find("region"); it != j.end() && it->is_string()) {
    if (*it == "required") s.formRequired = true;
    if (*it == "notRequired") s.formRequired = false;
  }
  if (auto it = j.find("answer"); it != j.end() && it->is_string()) {
    if (*it == "agree") s.agree = true;
    if (*it == "decline") s.agree = false;
  }
  if (auto it = j.find("latencySeconds"); it != j.end() && it->is_number()) s.latencySeconds = it->get<double>();
  return s;
}

struct LocalConsentService::State {
  LocalConsentSettings settings;
  std::unique_ptr<ServiceThread> thread;
  ConsentStatus status = ConsentStatus::Unknown;
  bool agreed = false;
  // This error and the one below are each used up by the next call that reaches them.
  std::optional<ConsentError> updateError;
  std::optional<ConsentError> formError;
  bool updateNever = false;
  int updates = 0;
  ConsentRequestParameters lastParameters;
  Ref<GameObject> form;
  // Belongs to the open form and waits here until AnswerForm takes it.
  Done formDone;
};

namespace {

using StatePtr = std::shared_ptr<LocalConsentService::State>;

// Callers finish their changes to the State before calling this, since `done` may run inside the
// call and read the new status.
void Answer(const StatePtr& state, ConsentService::Done done, std::optional<ConsentError> error) {
  // A local answer with no latency set is there before the call returns.
  if (state->settings.latencySeconds <= 0) {
    if (done) done(error);
    return;
  }
  // Weak, so a callback due after the service is destroyed is dropped.
  std::weak_ptr<LocalConsentService::State> weak = state;
  state->thread->Submit(state->settings.latencySeconds,
                        [weak, done = std::move(done), error]() -> ServiceThread::Answer {
                          return [weak, done, error] {
                            if (weak.lock() && done) done(error);
                          };
                        });
}

Text* Label(GameObject& parent, const char* name, std::string text, float size, Vector2 at, Vector2 box) {
  GameObject* go = CreateUiObject(name, &parent.transform());
  auto* rect = AsRect(go->transform());
  rect->SetAnchoredPosition(at);
  rect->SetSizeDelta(box);
  auto* label = go->AddComponent<Text>();
  label->text = std::move(text);
  label->fontSize = size;
  label->alignment = TextAnchor::MiddleCenter;
  label->color = Color::black();
  // Keeps the text from catching taps meant for the button it lies on.
  label->raycastTarget = false;
  return label;
}

void AddChoice(GameObject& panel, const char* name, const char* text, float x, Color color, std::function<void()> fn) {
  GameObject* go = CreateUiObject(name, &panel.transform());
  auto* rect = AsRect(go->transform());
  // The two choices sit at x -200 and 200; at a width of 340 that leaves a gap of 60 between them.
  rect->SetAnchoredPosition({x, -280});
  rect->SetSizeDelta({340, 130});
  go->AddComponent<Image>()->color = color;
  Label(*go, "Text", text, 52, {0, 0}, {340, 130});
  go->AddComponent<Button>()->onClick.AddListener(std::move(fn));
}

}  // namespace

LocalConsentService::LocalConsentService(LocalConsentSettings settings) : state_(std::make_shared<State>()) {
  ApplySettings(settings);
}

LocalConsentService::~LocalConsentService() {
  state_->thread.reset();
  // The buttons call back through a plain pointer to this service, so the form must not outlive
  // it.
  if (GameObject* form = state_->form.get())
    if (Engine::TryCurrent()) Engine::Current().Destroy(form);
}

void LocalConsentService::ApplySettings(const LocalConsentSettings& settings) {
  // Compared before the settings are overwritten. Status and answer are left alone: a new
  // `formRequired` counts from the next update request.
  const bool restart = !state_->thread || state_->settings.synchronous != settings.synchronous;
  state_->settings = settings;
  if (restart) state_->thread = std::make_unique<ServiceThread>(settings.synchronous);
}

const LocalConsentSettings& LocalConsentService::Settings() const { return state_->settings; }
void LocalConsentService::FailNextUpdate(ConsentError error) { state_->updateError = std::move(error); }
void LocalConsentService::FailNextForm(ConsentError error) { state_->formError = std::move(error); }
// Stays in force until switched off, unlike the errors above, which apply once.
void LocalConsentService::SetUpdateNeverAnswers(bool never) { state_->updateNever = never; }
bool LocalConsentService::IsFormShowing() const { return state_->form.get() != nullptr; }
int LocalConsentService::UpdateRequests() const { return state_->updates; }
const ConsentRequestParameters& LocalConsentService::LastParameters() const { return state_->lastParameters; }

void LocalConsentService::RequestConsentInfoUpdate(const ConsentRequestParameters& parameters, Done done) {
  ++state_->updates;
  state_->lastParameters = parameters;
  // The request is counted and its parameters kept, but a waiting error is not used up.
  if (state_->updateNever) return;
  // The exchange takes the error and clears it in one step. The status stays as it was, so a
  // failed first update leaves it Unknown.
  if (auto error = std::exchange(state_->updateError, std::nullopt)) {
    Answer(state_, std::move(done), error);
    return;
  }
  // An answer once given is kept, so a later update does not bring the form back.
  if (state_->status != ConsentStatus::Obtained)
    state_->status = state_->settings.formRequired ? ConsentStatus::Required : ConsentStatus::NotRequired;
  Answer(state_, std::move(done), std::nullopt);
}

void LocalConsentService::LoadAndShowConsentFormIfRequired(Done dismissed) {
  // Covers NotRequired, Obtained and Unknown alike: the callback gets no error and no form
  // appears.
  if (state_->status != ConsentStatus::Required) {
    Answer(state_, std::move(dismissed), std::nullopt);
    return;
  }
  // The status remains Required, so calling again after the failure can still show the form.
  if (auto error = std::exchange(state_->formError, std::nullopt)) {
    Answer(state_, std::move(dismissed), error);
    return;
  }
  // Without a popup the configured answer stands in for the player's, and consent counts as
  // obtained even when that answer is to decline.
  if (!state_->settings.popup) {
    state_->status = ConsentStatus::Obtained;
    state_->agreed = state_->settings.agree;
    Answer(state_, std::move(dismissed), std::nullopt);
    return;
  }
  // The callback of this second call is not stored; the open form answers only the first caller.
  if (state_->form.get()) return;  // one form at a time
  state_->formDone = std::move(dismissed);
  Canvas* canvas = CreateCanvas("ConsentForm", 32500);
  DontDestroyOnLoad(&canvas->gameObject());
  GameObject* shade = CreateUiObject("Shade", &canvas->transform());
  auto* shadeRect = AsRect(shade->transform());
  // Anchors at opposite corners with no extra size stretch the shade over the whole canvas.
  shadeRect->SetAnchorMin({0, 0});
  shadeRect->SetAnchorMax({1, 1});
  shadeRect->SetSizeDelta({0, 0});
  shade->AddComponent<Image>()->color = {0, 0, 0, 0.7f};
  GameObject* panel = CreateUiObject("Panel", &shade->transform());
  AsRect(panel->transform())->SetSizeDelta({920, 900});
  panel->AddComponent<Image>()->color = Color::white();
  Label(*panel, "Header", "Your privacy", 72, {0, 330}, {840, 110});
  Label(*panel, "Body",
        "We and our advert partners use data from this device to show adverts that suit you. You can agree or "
        "decline; the game works either way.",
        42, {0, 40}, {820, 400});
  AddChoice(*panel, "DeclineBtn", "Decline", -200, {0.85f, 0.85f, 0.88f, 1}, [this] { AnswerForm(false); });
  AddChoice(*panel, "AgreeBtn", "Agree", 200, {0.35f, 0.80f, 0.45f, 1}, [this] { AnswerForm(true); });
  state_->form = &canvas->gameObject();
}

void LocalConsentService::AnswerForm(bool agree) {
  GameObject* form = state_->form.get();
  // With no form open the call changes nothing, so a second answer cannot overwrite the first.
  if (!form) return;
  Engine::Current().Destroy(form);
  state_->form = Ref<GameObject>();
  // Status and answer are set before the callback goes out, because with no latency it runs before
  // this method returns.
  state_->status = ConsentStatus::Obtained;
  state_->agreed = agree;
  // Moves the stored callback out, so it is passed on once and none is left behind for the next
  // form.
  Answer(state_, std::exchange(state_->formDone, nullptr), std::nullopt);
}

ConsentStatus LocalConsentService::Status() const { return state_->status; }

bool LocalConsentService::CanRequestAds() const {
  // Declining also ends in Obtained, so adverts may be requested then too; UserAgreed tells the
  // two answers apart.
  return state_->status == ConsentStatus::NotRequired || state_->status == ConsentStatus::Obtained;
}

// False for NotRequired as well, since a player who was not asked has not agreed.
bool LocalConsentService::UserAgreed() const { return state_->status == ConsentStatus::Obtained && state_->agreed; }

}  // namespace engine
