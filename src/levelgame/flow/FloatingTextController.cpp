/*
 * Shows a notice by resizing a panel to its text, putting it back at its remembered place and
 * tweening it upwards until it is hidden. The resting place and width are recorded once, before
 * the first move, and each notice starts from them. Build makes the panel and a separate object
 * for the controller, so hiding the panel leaves the controller active.
 */
#include "src/levelgame/flow/FloatingTextController.h"

#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiObjects.h"
#include "engine/ui/UiTweens.h"

// A second controller destroys its own object and leaves the first as the instance.
void FloatingTextController::Awake() {
  if (instance_ && instance_.get() != this) {
    engine::Destroy(&gameObject());
    return;
  }
  instance_ = this;
}

void FloatingTextController::OnDestroy() {
  if (instance_.get() == this) instance_.reset();
}

void FloatingTextController::Start() { RememberDefaults(); }

// Runs once only: a later reading could catch the panel in mid-flight and move its resting place.
void FloatingTextController::RememberDefaults() {
  if (remembered_ || !panel) return;
  defaultFloatingTextWidth = panel->sizeDelta().x;
  defaultFloatingTextPosition = panel->anchoredPosition();
  remembered_ = true;
}

void FloatingTextController::SpawnFloatingText(const std::string& text) {
  if (!panel) return;
  RememberDefaults();
  // The old tween goes first, or it would keep moving the panel and its completion could hide the
  // new notice.
  floatingTextTweenCase.Kill();
  panel->gameObject().SetActive(true);
  float height = panel->sizeDelta().y;
  if (floatingText) {
    floatingText->SetText(text);
    floatingText->ForceMeshUpdate();
    // Read after the new text is set and its mesh updated, so the panel fits this text and not the
    // last one.
    height = floatingText->preferredHeight();
  }
  panel->SetSizeDelta({defaultFloatingTextWidth, height});
  panel->SetAnchoredPosition(defaultFloatingTextPosition);
  // The callback holds a reference to the panel instead of this controller, and checks it before
  // hiding the panel.
  engine::Ref<engine::RectTransform> target = panel;
  // The end height is worked out from the resting place, not the current one: a panel resting at y
  // 40 rises to 140 every time.
  floatingTextTweenCase = engine::Tweens::DOAnchorPosY(*panel, defaultFloatingTextPosition.y + kRise, floatingTextDelay)
                              .SetEase(floatingTextEasing)
                              .SetUpdate(true)
                              .OnComplete([target] {
                                if (target) target->gameObject().SetActive(false);
                              });
}

FloatingTextController* FloatingTextController::Build(engine::Transform* parent) {
  engine::GameObject* go = engine::CreateUiObject("FloatingText", parent);
  auto& rect = static_cast<engine::RectTransform&>(go->transform());
  rect.SetSizeDelta({900, 90});
  go->AddComponent<engine::Image>()->color = engine::Color{0, 0, 0, 0.55f};
  engine::GameObject* label = engine::CreateUiObject("Text", &go->transform());
  static_cast<engine::RectTransform&>(label->transform()).SetSizeDelta({880, 90});
  auto* text = label->AddComponent<engine::Text>();
  text->fontSize = 48;
  text->alignment = engine::TextAnchor::MiddleCenter;
  engine::GameObject* holder = engine::CreateUiObject("FloatingTextController", parent);
  auto* self = holder->AddComponent<FloatingTextController>();
  self->panel = &rect;
  self->floatingText = text;
  // Called here because the panel is assigned only after the component was added.
  self->RememberDefaults();
  go->SetActive(false);
  return self;
}
