/*
 * Runs a timed offer in which exactly one outcome can win. Open shows the popup and calls
 * InitWatchAd, which starts the ring tween, wires both buttons and schedules the late appearance
 * of the skip button. Every path then leads to EndOffer or Reward, and whichever arrives first
 * sets outcome_, so the other returns without effect. While an advert is requested or on screen,
 * pauses_ is above zero, which both holds the ring still and blocks a second request. Callbacks
 * that may arrive late hold a Ref to the popup and test it before use.
 */
#include "src/ui/ExtraTurnOffer.h"

#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "src/common/EventCode.h"
#include "src/common/Extends.h"
#include "src/common/InterfaceData.h"
#include "src/levelgame/flow/Kelvra_UIHandler.h"
#include "src/services/AnalyticsHelper.h"
#include "src/services/FirebaseData.h"
#include "src/services/ads/AdvertFrontDoor.h"
#include "src/startup/ProcessConfig.h"
#include "src/ui/EndGame.h"
#include "src/ui/MenuFlow.h"
#include "src/ui/MenuManager.h"
#include "src/ui/MenuPopups.h"
#include "src/ui/NoInternet.h"
#include "src/ui/PopupClose.h"
#include "src/ui/UiBuild.h"

namespace Tobrel::Scripts::CommonUI::Popups {

namespace {
constexpr const char* kPlacement = "REWARDED_EXTRA_FREE_BOOSTER";
}

// InitWatchAd runs only when the manager really returned a popup, so false means that no countdown
// was started and the caller must carry on by itself.
bool ExtraTurnOffer::Open() {
  MenuManager* menu = MenuFlow::Menu();
  ExtraTurnOffer* popup = menu ? menu->ShowPopup<ExtraTurnOffer>() : nullptr;
  if (!popup) return false;
  popup->InitWatchAd();
  return true;
}

void ExtraTurnOffer::Init() {
  Popup::Init();
  engine::Transform& root = transform();
  // References that are already set are kept. The others are looked up by path, so the node names
  // in RegisterTemplate and these strings have to change together.
  if (!WatchAD)
    if (engine::Transform* t = root.Find("Panel/WatchAD")) WatchAD = &t->gameObject();
  if (!WatchADButton) WatchADButton = UiBuild::Find<engine::Button>(root, "Panel/WatchAD/WatchADButton");
  if (!SkipButton) SkipButton = UiBuild::Find<engine::Button>(root, "Panel/SkipButton");
  if (!Loading) Loading = UiBuild::Find<engine::Image>(root, "Panel/Ring/Loading");
  if (!ShotText) ShotText = UiBuild::Find<engine::Text>(root, "Panel/WatchAD/ShotText");
}

void ExtraTurnOffer::InitWatchAd() {
  engine::Log::Info("Init Menufailssd eta");
  // The number shown comes from the same setting that Reward passes to AddExtraMove, so a value of
  // 3 reads "+3 Shots" and adds 3 moves.
  InterfaceData::SetTexts(ShotText.get(), "+" + std::to_string(FirebaseData::ExtraShotCountAd()) + " Shots");
  if (engine::GameObject* watch = WatchAD.get()) watch->SetActive(true);
  // Skip starts hidden on each start of the offer, and the delayed ShowSkip call further down
  // brings it back.
  if (engine::GameObject* skip = SkipButton ? &SkipButton->gameObject() : nullptr) skip->SetActive(false);

  engine::Image* ring = Loading.get();
  if (ring) ring->SetFillAmount(1);
  LoadingTween.Kill();
  // The fill runs linearly from 1 to 0, so after 3 of the 10 seconds the ring stands at 0.7. The
  // tween is also the timer of the offer: its completion calls EndOffer. If the ring image is
  // missing, the getter yields 0 and the setter does nothing, but the completion is still
  // attached.
  LoadingTween = Own(engine::Tweens::To<float>(
                         this, [ring] { return ring ? ring->fillAmount() : 0.0f; },
                         [ring](float v) {
                           if (ring) ring->SetFillAmount(v);
                         },
                         0.0f, kCountdownSeconds)
                         .SetUpdate(true)
                         .SetEase(engine::Ease::Linear)
                         .OnComplete([this] { EndOffer(); }));

  InterfaceData::SetEvents(SkipButton.get(), [this] {
    EndOffer();
    MenuFlow::Sound("ButtonClick");
  });
  InterfaceData::SetEvents(WatchADButton.get(), [this] {
    WatchAdEvent();
    MenuFlow::Sound("ButtonClick");
  });
  // This delay is separate from LoadingTween, so pausing the countdown for an advert does not hold
  // back the skip button.
  InvokeRealtime("ShowSkip", kSkipRevealSeconds, [this] {
    engine::Button* skip = SkipButton.get();
    if (!skip) return;
    skip->gameObject().SetActive(true);
    auto children = skip->transform().children();
    // The click effect goes to the first child of the button, or to the button's own transform
    // when there are no children, because front() on an empty list is undefined.
    Veskato::Extends::OnClick(children.empty() ? static_cast<engine::Component*>(&skip->transform()) : children.front(),
                              -0.2f);
  });
}

void ExtraTurnOffer::OnAnimationComeplete() { EndOffer(); }

// Reached from the skip button, from the tween's completion and from OnAnimationComeplete. Setting
// outcome_ before anything else makes later calls return at the first line, so EndGame is
// requested once.
void ExtraTurnOffer::EndOffer() {
  if (outcome_ != Outcome::None) return;
  outcome_ = Outcome::Ended;
  LoadingTween.Kill();
  if (engine::Image* ring = Loading.get()) ring->SetFillAmount(0);
  PopupClose::CloseWhenFree(*this, [] { EndGame::Open(); });
  MenuFlow::Sound("ButtonClick");
}

// Unlike EndOffer, this closes without a follow-up callback, so a rewarded player returns to the
// level and does not see EndGame.
void ExtraTurnOffer::Reward() {
  if (outcome_ != Outcome::None) return;
  outcome_ = Outcome::Rewarded;
  engine::Log::Info("Add moves");
  MenuFlow::Sound("ButtonClick");
  LoadingTween.Kill();
  if (engine::Image* ring = Loading.get()) ring->SetFillAmount(0);
  PopupClose::CloseWhenFree(*this);
  MenuFlow::Sound("ButtonClick");
  if (Kelvra_UIHandler* level = Kelvra_UIHandler::Instance()) level->AddExtraMove(FirebaseData::ExtraShotCountAd());
}

void ExtraTurnOffer::PauseCountdown() {
  // Pauses are counted, so only the step from 0 to 1 stops the tween and only the step back from 1
  // to 0 restarts it.
  if (pauses_++ == 0) LoadingTween.Pause();
}

void ExtraTurnOffer::ResumeCountdown() {
  // The outcome test keeps a finished offer from starting again, for example when the advert's
  // close callback arrives after its reward. The first test keeps the count from going below zero.
  if (pauses_ > 0 && --pauses_ == 0 && outcome_ == Outcome::None) LoadingTween.Play();
}

void ExtraTurnOffer::WatchAdEvent() {
  // One advert at a time: a second tap while one is asked for or showing does nothing.
  if (outcome_ != Outcome::None || pauses_ > 0) return;
  AdvertFrontDoor& ads = AdvertFrontDoor::Current();
  engine::Ref<ExtraTurnOffer> self(this);
  if (ads.IsRewardedAdFound()) {
    PauseCountdown();
    ads.ShowRewarded(
        kPlacement,
        [self] {
          if (self) self->Reward();
        },
        [self] {
          if (!self) return;
          engine::Log::Info("Rewarded Ads Close By User!");
          self->ResumeCountdown();
        });
    return;
  }
  LogWarning("Rewarded ad not available - Requesting new ads");
  AnalyticsHelper::TriggerAnalyticsEvent("AD_NOT_AVAILABLE", {{EVENT_CODE::PLACEMENT, kPlacement}});
  Log("Requesting new rewarded ads");
  PauseCountdown();
  ads.LoadRewarded([self](bool ready) {
    // The player may have skipped while the request was running; the answer is then ignored and no
    // advert starts over the popups that follow.
    if (!self || self->outcome_ != Outcome::None) return;
    if (ready) {
      // The pause has to be released before WatchAdEvent is called again, since that method
      // returns at once while pauses_ is above zero. The count goes from 1 to 0 here and back to 1
      // when the advert is shown.
      self->ResumeCountdown();
      self->Log("New rewarded ad available");
      self->WatchAdEvent();
      return;
    }
    self->LogError("Failed to load rewarded ads - Handling error");
    // The pause taken before the request is still held here, so the ring stays still until the
    // callback given to OpenNoAds runs.
    NoInternet::OpenNoAds([self] {
      if (self) self->ResumeCountdown();
    });
  });
}

void ExtraTurnOffer::RegisterTemplate() {
  PopupLayout layout;
  layout.panelSize = {900, 1100};
  layout.header = "Out of Shots!";
  layout.closeButton = false;  // the offer ends only through its buttons or the countdown
  MenuPopupTemplate::Register<ExtraTurnOffer>(layout, [](engine::Transform& panel) {
    const engine::Color ink = engine::Color::FromBytes(40, 40, 60);
    engine::GameObject* ringGo = UiBuild::Node(panel, "Ring", {0, 220}, {300, 300});
    UiBuild::Icon(ringGo->transform(), "Track", "Ring", {0, 0}, {300, 300}, engine::Color::FromBytes(220, 224, 232));
    engine::Image* loading = UiBuild::Icon(ringGo->transform(), "Loading", "Ring", {0, 0}, {300, 300},
                                           engine::Color::FromBytes(255, 170, 40));
    // The image is set to a radial fill so that the fill amount written by the tween sweeps around
    // the ring.
    loading->type = engine::Image::Type::Filled;
    loading->fillMethod = engine::Image::FillMethod::Radial360;
    engine::GameObject* watch = UiBuild::Node(panel, "WatchAD", {0, -120}, {800, 300});
    UiBuild::Label(watch->transform(), "ShotText", "+3 Shots", 64, {0, 90}, {800, 100}, ink);
    engine::Button* button = UiBuild::TextButton(watch->transform(), "WatchADButton", "", {0, -60}, {560, 160},
                                                 engine::Color::FromBytes(46, 139, 87));
    UiBuild::Icon(button->transform(), "AdIcon", "Play", {-190, 0}, {90, 90});
    UiBuild::Label(button->transform(), "Label", "Watch Ad", 60, {40, 0}, {400, 160});
    engine::Button* skip =
        UiBuild::TextButton(panel, "SkipButton", "", {0, -400}, {360, 120}, engine::Color::FromBytes(150, 150, 160));
    UiBuild::Label(skip->transform(), "Label", "No, thanks", 48, {0, 0}, {360, 120});
    skip->gameObject().SetActive(false);
  });
}

}  // namespace Tobrel::Scripts::CommonUI::Popups
