/*
 * Builds two advert overlays from UI objects, each on its own canvas that is kept across scene
 * loads: a covering placard with a countdown, and a banner strip along one screen edge. Opening
 * the placard fills its state, builds its objects and writes the first countdown text; its
 * per-frame update then runs the countdown, reveals the close button and, if asked, closes after a
 * delay. Closing destroys the placard's object and reports back last. The strip has no timing of
 * its own: it starts hidden and is shown, hidden or recoloured by its caller.
 */
#include "engine/platform/AdvertPlacard.h"

#include <cmath>
#include <utility>

#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiObjects.h"

namespace engine {

namespace {

// Anchors on the parent's opposite corners with a zero size delta make the rect follow the
// parent's size, whatever it is.
void Stretch(RectTransform& r) {
  r.SetAnchorMin({0, 0});
  r.SetAnchorMax({1, 1});
  r.SetPivot({0.5f, 0.5f});
  r.SetAnchoredPosition({0, 0});
  r.SetSizeDelta({0, 0});
}

Image* AddImage(GameObject& go, Color color, bool raycast) {
  auto* image = go.AddComponent<Image>();
  image->color = color;
  image->raycastTarget = raycast;
  return image;
}

Text* AddLabel(GameObject& parent, std::string name, std::string text, float size, Vector2 at, Vector2 box, Color color,
               bool bold = false) {
  GameObject* go = CreateUiObject(std::move(name), &parent.transform());
  auto* rect = AsRect(go->transform());
  rect->SetAnchoredPosition(at);
  rect->SetSizeDelta(box);
  auto* label = go->AddComponent<Text>();
  label->text = std::move(text);
  label->fontSize = size;
  label->bold = bold;
  label->alignment = TextAnchor::MiddleCenter;
  label->color = color;
  // Text takes no raycasts, so a tap on a label goes to the image behind it.
  label->raycastTarget = false;
  return label;
}

constexpr Color kBackdrop{0.04f, 0.05f, 0.10f, 1};
constexpr Color kCard{0.96f, 0.55f, 0.13f, 1};
constexpr Color kInk{0.10f, 0.08f, 0.12f, 1};
constexpr Color kWhite{1, 1, 1, 1};

}  // namespace

AdvertPlacard* AdvertPlacard::Open(const std::string& title, const std::string& network,
                                   const std::string& countdownLabel, double seconds, bool autoClose, double closeDelay,
                                   Callbacks callbacks) {
  Canvas* canvas = CreateCanvas(kObjectName, kSortingOrder);
  DontDestroyOnLoad(&canvas->gameObject());
  auto* placard = canvas->gameObject().AddComponent<AdvertPlacard>();
  placard->countdownLabel_ = countdownLabel;
  // Negative times count as zero. Even then the countdown ends in the first Update, not in here.
  placard->remaining_ = std::max(0.0, seconds);
  placard->autoClose_ = autoClose;
  placard->closeDelay_ = std::max(0.0, closeDelay);
  placard->callbacks_ = std::move(callbacks);
  placard->Build(title, network);
  // Has to follow Build, which creates the label this writes to.
  placard->ShowCountdown();
  return placard;
}

void AdvertPlacard::Build(const std::string& title, const std::string& network) {
  // A tap on the backdrop or the card is a click on the advert.
  GameObject* backdrop = CreateUiObject("Backdrop", &transform());
  Stretch(*AsRect(backdrop->transform()));
  AddImage(*backdrop, kBackdrop, true);
  backdrop->AddComponent<Button>()->onClick.AddListener(this, [this] { Click(); });

  GameObject* card = CreateUiObject("Card", &backdrop->transform());
  AsRect(card->transform())->SetSizeDelta({900, 1300});
  // The card takes no raycasts, so a tap on it falls through to the backdrop's button.
  AddImage(*card, kCard, false);
  AddLabel(*card, "Badge", "ADVERT", 56, {0, 560}, {800, 90}, kInk, true);
  AddLabel(*card, "Title", title, 96, {0, 300}, {820, 240}, kWhite, true);
  AddLabel(*card, "Network", "from " + network, 48, {0, 80}, {820, 80}, kInk);
  AddLabel(*card, "Body", "Tap to learn more", 52, {0, -200}, {820, 100}, kWhite);
  countdown_ = AddLabel(*card, "Countdown", "", 60, {0, -520}, {820, 100}, kInk, true);

  // A child of the root, not of the backdrop, which keeps closing apart from the advert's click.
  GameObject* close = CreateUiObject("CloseBtn", &transform());
  auto* rect = AsRect(close->transform());
  rect->SetAnchorMin({1, 1});
  rect->SetAnchorMax({1, 1});
  rect->SetAnchoredPosition({-90, -90});
  rect->SetSizeDelta({130, 130});
  AddImage(*close, kWhite, true);
  AddLabel(*close, "X", "X", 80, {0, 0}, {130, 130}, kInk, true);
  close->AddComponent<Button>()->onClick.AddListener(this, [this] { Close(); });
  close->SetActive(false);
  closeButton_ = close;
}

void AdvertPlacard::ShowCountdown() {
  if (Text* t = countdown_.get()) {
    if (complete_)
      t->SetText("Thanks for watching");
    else
      t->SetText(countdownLabel_ + " " + std::to_string(static_cast<int>(std::ceil(remaining_))) + " s");
  }
}

void AdvertPlacard::Update() {
  if (closed_) return;
  const double dt = Time::unscaledDeltaTime();
  if (!complete_) {
    remaining_ -= dt;
    // The tolerance absorbs rounding: taking 0.1 from 1.0 ten times leaves about 1.4e-16, which
    // would otherwise cost one more frame.
    if (remaining_ <= 1e-9) {
      remaining_ = 0;
      complete_ = true;
      if (GameObject* close = closeButton_.get()) close->SetActive(true);
      // The delay starts to run in the next Update, so a zero delay closes one frame after the
      // countdown ends.
      if (autoClose_) closeIn_ = closeDelay_;
      ShowCountdown();
      if (callbacks_.countdownDone) callbacks_.countdownDone();
      return;
    }
    ShowCountdown();
    return;
  }
  // A negative closeIn_ means no automatic close is pending.
  if (closeIn_ >= 0) {
    closeIn_ -= dt;
    if (closeIn_ <= 1e-9) Close();
  }
}

void AdvertPlacard::Close() {
  if (closed_) return;
  // Set before the callback runs, so a nested or repeated Close returns at once and closed is
  // reported once.
  closed_ = true;
  // Moved to a local because the next line empties callbacks_, dropping the other callbacks too.
  auto closed = std::move(callbacks_.closed);
  callbacks_ = {};
  Engine::Current().Destroy(&gameObject());
  if (closed) closed();
}

// A click only reports: the countdown goes on and the placard stays open.
void AdvertPlacard::Click() {
  if (closed_) return;
  if (callbacks_.clicked) callbacks_.clicked();
}

AdvertBannerStrip* AdvertBannerStrip::Create(const std::string& network, bool atTop, std::function<void()> clicked) {
  Canvas* canvas = CreateCanvas(kObjectName, kSortingOrder);
  DontDestroyOnLoad(&canvas->gameObject());
  auto* banner = canvas->gameObject().AddComponent<AdvertBannerStrip>();
  banner->clicked_ = std::move(clicked);

  GameObject* strip = CreateUiObject("Strip", &canvas->transform());
  auto* rect = AsRect(strip->transform());
  // One value sets both anchor and pivot. At the top, y = 1 pins the strip's upper edge to the
  // screen's and its 170 units hang down; at the bottom, y = 0 makes them rise.
  const float y = atTop ? 1.0f : 0.0f;
  rect->SetAnchorMin({0, y});
  rect->SetAnchorMax({1, y});
  rect->SetPivot({0.5f, y});
  rect->SetAnchoredPosition({0, 0});
  rect->SetSizeDelta({0, 170});
  AddImage(*strip, {0.12f, 0.20f, 0.42f, 1}, true);
  AddLabel(*strip, "Badge", "AD", 44, {-440, 0}, {120, 90}, kCard, true);
  AddLabel(*strip, "Text", "Advert from " + network, 44, {60, 0}, {860, 120}, kWhite);
  strip->AddComponent<Button>()->onClick.AddListener(banner, [banner] {
    if (banner->clicked_) banner->clicked_();
  });
  // Only the strip is switched off, not the canvas object that holds the banner component.
  strip->SetActive(false);
  banner->strip_ = strip;
  return banner;
}

void AdvertBannerStrip::SetVisible(bool visible) {
  if (GameObject* s = strip_.get()) s->SetActive(visible);
}

// Also false once the strip object is gone.
bool AdvertBannerStrip::IsVisible() const {
  const GameObject* s = strip_.get();
  return s && s->activeSelf();
}

void AdvertBannerStrip::SetBackground(Color color) {
  // A transparent background leaves the strip's own colour; any other colour replaces it.
  if (color.a <= 0) return;
  // The colour is replaced, not blended: an alpha of 0.5 makes the strip itself half transparent,
  // while its labels keep their colours.
  if (GameObject* s = strip_.get())
    if (auto* image = s->GetComponent<Image>()) image->color = color;
}

}  // namespace engine
