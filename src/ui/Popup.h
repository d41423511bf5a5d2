#pragma once
// Base of every popup: a window shown over a scene, opened and stacked by the MenuManager, animated
// open ("popup_show") and closed ("popup_hide"), then destroyed.
//
// A popup's life: created and pushed (IsPopupProcessing set) -> opening -> open (flag cleared,
// OnShowAction) -> maybe hidden under a later popup and shown again -> closing -> closed (off the
// stack, OnClosePopup, OnCloseAction(result)) -> destroyed 1.0 s (or 0.1 s) of real time later.
// A template without an animator shows and hides at once. Closing is idempotent: the close callback
// runs once and the object is destroyed once. Tweens on the popup's tree and its delayed calls die
// with it.
#include <functional>
#include <string>
#include <string_view>

#include "engine/core/Core.h"
#include "engine/tween/Tween.h"

namespace engine {
class Animator;
class Button;
class CanvasGroup;
}  // namespace engine

namespace Tobrel::Scripts::CommonUI::Popups {

enum class EPopupResult { Yes = 0, No = 1, Continue = 2, Cancel = 3 };

class Popup : public engine::Component {
 public:
  using PopupEvents = engine::Event<Popup*>;

  // Template settings.
  bool fade = true;
  bool IsBackBtnEnabled = true;
  bool IsBannerAdEnable = false;
  bool IsOverlapPopup = false;

  engine::Ref<engine::Animator> animator;
  engine::Ref<engine::Button> closeButton;
  engine::Ref<engine::CanvasGroup> canvasGroup;

  std::function<void()> OnShowAction;
  std::function<void()> CloseAction;  // kept; the framework never calls it
  std::function<void(EPopupResult)> OnCloseAction;
  std::function<void()> OnAfterCloseAction;
  EPopupResult result = EPopupResult::Yes;

  static inline PopupEvents OnOpenPopup;
  static inline PopupEvents OnClosePopup;

  // Where set-up looks for the close button when none was given.
  static constexpr const char* kCloseButtonPath = "Panel/CloseBtn";
  static constexpr const char* kCloseButtonName = "CloseBtn";

  // Set-up at creation (before OnEnable, as the template's tree is complete): finds the animator,
  // the canvas group and the close button, and wires the close button to Close().
  virtual void Init();
  bool IsInitDone() const { return initDone_; }
  virtual void ShowAnimationSound();
  // End of the show animation: clears IsPopupProcessing and runs OnShowAction.
  virtual void AfterShowAnimation();
  virtual void CloseAnimationSound();
  // The one way to close a popup. Dropped while the game is busy unless a Loading popup is on top.
  // A given action replaces OnCloseAction (and is called without the result).
  virtual void Close(std::function<void()> action = {});
  // Ends of the hide animation: off the stack, callbacks, destruction 1.0 s / 0.1 s later.
  virtual void AfterHideAnimation();
  virtual void AfterHideStaticAnimation();
  // Under a new popup: fades out (0.1 s) and stops taking input.
  virtual void Hide();

  // Shown again once the popup above it has closed: fades in (0.05 s).
  void Show();
  // Opening by the manager: each given callback replaces the stored one.
  void Show(std::function<void()> onShow, std::function<void(EPopupResult)> onClose, std::function<void()> closeAction);
  void PlayShowAnimation();
  void PlayOpenAnimation();
  void CheckBannerAd();

  void Log(std::string_view text) const;
  void LogWarning(std::string_view text) const;
  void LogError(std::string_view text) const;

  bool IsClosing() const { return closing_; }
  bool IsClosed() const { return closed_; }
  void SetInteractable(bool on);

  void Awake() override;
  void OnDisable() override;

 protected:
  // Runs a tween bound to this popup: it dies with the popup's object.
  engine::Tween Own(engine::Tween t);

 private:
  void FinishClose(float destroyDelay, bool restoreInteractable);
  engine::Button* FindCloseButton() const;
  bool AnimatorHasState(std::string_view state) const;
  void PlayState(std::string_view state);
  void StopAnimator();
  void StartAnimator();

  bool initDone_ = false;
  bool closing_ = false;
  bool closed_ = false;
  engine::Tween groupFade_;
};

}  // namespace Tobrel::Scripts::CommonUI::Popups
