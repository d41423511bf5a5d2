/*
 * Runs a popup from set-up to destruction, with animator events as the clock. Init binds the clip
 * events to methods here; PlayState starts a clip, and its end event moves the popup on. Close
 * starts the hide clip and FinishClose does the teardown, with closing_ and closed_ keeping each
 * from running twice. Hide and Show() are a separate path: they fade the canvas group through
 * groupFade_ while the animator is stopped.
 */
#include "src/ui/Popup.h"

#include "engine/anim/Animator.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "src/common/LogData.h"
#include "src/common/TryAddComponent.h"
#include "src/startup/ProcessConfig.h"
#include "src/ui/Loading.h"
#include "src/ui/MenuManager.h"
#include "src/ui/PopupHooks.h"

namespace Tobrel::Scripts::CommonUI::Popups {

namespace {
constexpr float kHideFade = 0.1f;
constexpr float kShowFade = 0.05f;
// Seconds after the close. Must stay below kDestroyDelay: at 0.75 the call lands 0.25 s before the
// object goes at 1.0.
constexpr float kInteractableAgain = 0.75f;
constexpr float kDestroyDelay = 1.0f;
constexpr float kStaticDestroyDelay = 0.1f;

// Stops every tween on the objects, transforms and components of the tree under go.
void KillTweensOfTree(engine::GameObject& go) {
  engine::Tweens::Kill(&go);
  for (auto& c : go.components()) engine::Tweens::Kill(c.get());
  for (engine::Transform* child : go.transform().children()) KillTweensOfTree(child->gameObject());
}

bool TopIsLoading() {
  MenuManager* menu = MenuManager::Instance();
  return menu && dynamic_cast<Loading*>(menu->TopPopup()) != nullptr;
}
}  // namespace

void Popup::Awake() {
  // A template adds its popup component after building its tree, so the tree is here.
  Init();
}

void Popup::Init() {
  // Awake calls Init, and overrides call it from their own Init; a second run would register the
  // animator events and the close listener twice.
  if (initDone_) return;
  initDone_ = true;
  if (!animator) animator = GetComponent<engine::Animator>();
  if (!closeButton) closeButton = FindCloseButton();
  canvasGroup = TryAddComponent::AddComponentIfNotExists<engine::CanvasGroup>(gameObject());
  Log(gameObject().name());
  if (engine::Animator* a = animator.get()) {
    // The end events clear the busy flag and finish the close, so the clips must advance even
    // while scaled time stands still.
    a->updateMode = engine::AnimatorUpdateMode::UnscaledTime;
    a->keepStateOnDisable = true;
    // These names must match the events written into the clips by PopupTemplate's ShowClip and
    // HideClip; a renamed event would not reach its method.
    a->RegisterEvent(
        "ShowAnimationSound", [this] { ShowAnimationSound(); }, this);
    a->RegisterEvent(
        "AfterShowAnimation", [this] { AfterShowAnimation(); }, this);
    a->RegisterEvent(
        "CloseAnimationSound", [this] { CloseAnimationSound(); }, this);
    a->RegisterEvent(
        "AfterHideAnimation", [this] { AfterHideAnimation(); }, this);
    a->RegisterEvent(
        "AfterHideStaticAnimation", [this] { AfterHideStaticAnimation(); }, this);
  }
  if (engine::Button* button = closeButton.get()) {
    button->onClick.AddListener(this, [this] {
      Log("close call");
      Close();
      // Plays even when Close() was dropped. It reads a static hook and not the popup, which a
      // close callback may have destroyed by now.
      if (PopupHooks::PlaySound) PopupHooks::PlaySound("ButtonClick");
    });
  }
}

engine::Button* Popup::FindCloseButton() const {
  if (engine::Transform* t = transform().Find(kCloseButtonPath)) return t->gameObject().GetComponent<engine::Button>();
  for (engine::Button* b : gameObject().GetComponentsInChildren<engine::Button>(true))
    if (b->gameObject().name() == kCloseButtonName) return b;
  return nullptr;
}

void Popup::ShowAnimationSound() { Log("ShowAnimationSound"); }

void Popup::AfterShowAnimation() {
  ProcessConfig::IsPopupProcessing = false;
  if (OnShowAction) {
    // A copy is called because the callback may assign OnShowAction, which would destroy the
    // function while it runs.
    auto fn = OnShowAction;
    fn();
  }
}

void Popup::CloseAnimationSound() { Log("SoundBase.instance.swish[1]"); }

void Popup::Close(std::function<void()> action) {
  if (closing_ || closed_) {
    Log("close ignored: the popup is already closing");
    return;
  }
  // closing_ is still false here, so a dropped call can be repeated; PopupClose's retry loop
  // relies on that.
  if (ProcessConfig::InProcess(false) && !TopIsLoading() && !ClosesWhileBusy()) {
    engine::Log::Info(std::string("Print : ") + (ProcessConfig::IsAdDisplaying ? "True" : "False"));
    return;
  }
  // Stored after the checks, so a dropped or repeated close leaves the earlier callback in place.
  if (action) OnCloseAction = [action = std::move(action)](EPopupResult) { action(); };
  closing_ = true;
  if (AnimatorHasState("popup_hide")) {
    SetInteractable(false);
    PlayState("popup_hide");
  } else {
    // No hide animation to finish the close: finish it now.
    AfterHideStaticAnimation();
  }
}

void Popup::AfterHideAnimation() { FinishClose(kDestroyDelay, true); }

void Popup::AfterHideStaticAnimation() { FinishClose(kStaticDestroyDelay, false); }

// Reached from a clip event or straight from Close. closed_ is set before the callbacks run, so a
// listener that closes the popup again gets nowhere.
void Popup::FinishClose(float destroyDelay, bool restoreInteractable) {
  if (closed_) return;
  closed_ = true;
  closing_ = true;
  // Listeners may destroy the popup; this reference is tested after each callback step, before
  // members are used again.
  engine::Ref<Popup> self(this);
  OnClosePopup.Invoke(this);
  if (self && OnCloseAction) {
    auto fn = OnCloseAction;
    fn(result);
  }
  if (!self || IsDestroying()) return;
  // Off the stack: it no longer keeps taps from what is below while it waits to be destroyed.
  if (engine::CanvasGroup* group = canvasGroup.get()) group->blocksRaycasts = false;
  if (restoreInteractable) InvokeRealtime("PopupInteractable", kInteractableAgain, [this] { SetInteractable(true); });
  engine::Engine::Current().Destroy(&gameObject(), destroyDelay, true);
}

void Popup::Hide() {
  StopAnimator();
  SetInteractable(false);
  // A fade still running in the other direction would fight this one over alpha.
  groupFade_.Kill();
  engine::CanvasGroup* group = canvasGroup.get();
  if (!group) return;
  groupFade_ = Own(engine::Tweens::To<float>(
                       group, [group] { return group->alpha; }, [group](float v) { group->alpha = v; }, 0.0f, kHideFade)
                       .SetUpdate(true)
                       .OnComplete([this] {
                         SetInteractable(false);
                         StartAnimator();
                       }));
}

void Popup::Show() {
  StopAnimator();
  CheckBannerAd();
  SetInteractable(false);
  groupFade_.Kill();
  engine::CanvasGroup* group = canvasGroup.get();
  if (!group) return;
  // Begins at whatever alpha the getter reads: a fade-out cut off at 0.4 is followed by 0.4 to 1
  // in 0.05 s. Input returns in OnComplete, once the popup is fully visible.
  groupFade_ = Own(engine::Tweens::To<float>(
                       group, [group] { return group->alpha; }, [group](float v) { group->alpha = v; }, 1.0f, kShowFade)
                       .SetUpdate(true)
                       .OnComplete([this] {
                         SetInteractable(true);
                         StartAnimator();
                       }));
}

void Popup::Show(std::function<void()> onShow, std::function<void(EPopupResult)> onClose,
                 std::function<void()> closeAction) {
  if (onShow) OnShowAction = std::move(onShow);
  if (onClose) OnCloseAction = std::move(onClose);
  if (closeAction) CloseAction = std::move(closeAction);
  OnOpenPopup.Invoke(this);
  PlayShowAnimation();
  CheckBannerAd();
}

void Popup::PlayShowAnimation() {
  if (AnimatorHasState("popup_show")) PlayState("popup_show");
}

void Popup::PlayOpenAnimation() {
  if (AnimatorHasState("popup_open")) PlayState("popup_open");
}

void Popup::CheckBannerAd() {
  // Acts on a mismatch alone: a banner wanted but absent is shown, one unwanted but present is
  // hidden. With no IsBannerAllowed hook nothing changes.
  if (!PopupHooks::IsBannerAllowed || !PopupHooks::IsBannerAllowed()) return;
  bool showing = PopupHooks::IsBannerShowing && PopupHooks::IsBannerShowing();
  if (IsBannerAdEnable && !showing) {
    if (PopupHooks::ShowBanner) PopupHooks::ShowBanner();
  } else if (!IsBannerAdEnable && showing) {
    if (PopupHooks::HideBanner) PopupHooks::HideBanner();
  }
}

void Popup::Log(std::string_view text) const { LogData::Log("[LifeShop] " + std::string(text)); }
void Popup::LogWarning(std::string_view text) const { LogData::LogWarning("[LifeShop] " + std::string(text)); }
void Popup::LogError(std::string_view text) const { LogData::LogError("[LifeShop] " + std::string(text)); }

void Popup::SetInteractable(bool on) {
  if (engine::CanvasGroup* group = canvasGroup.get()) group->interactable = on;
}

// Overrides must call this base version, or the tweens in the tree are not stopped and
// OnAfterCloseAction does not run.
void Popup::OnDisable() {
  if (OnAfterCloseAction) {
    auto fn = OnAfterCloseAction;
    fn();
  }
  // Everything the popup animates stops with it: nothing runs against a closed popup.
  KillTweensOfTree(gameObject());
}

engine::Tween Popup::Own(engine::Tween t) { return t.SetLink(this); }

bool Popup::AnimatorHasState(std::string_view state) const {
  engine::Animator* a = animator.get();
  return a && a->HasState(state);
}

void Popup::PlayState(std::string_view state) {
  if (engine::Animator* a = animator.get()) {
    // Hide or Show() may have left the animator stopped, so playback is turned on before the state
    // is chosen.
    a->StartPlayback();
    a->Play(state, 0.0f);
  }
}

void Popup::StopAnimator() {
  if (engine::Animator* a = animator.get()) a->Stop();
}

void Popup::StartAnimator() {
  if (engine::Animator* a = animator.get()) a->StartPlayback();
}

}  // namespace Tobrel::Scripts::CommonUI::Popups
