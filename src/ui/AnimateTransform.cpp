/*
 * Plays up to four property tweens on the element's rect when the component is enabled and kills
 * them when it is disabled. Each preset supplies its start value and its bare tween, and the
 * shared Animate adds easing, delay and loops.
 */
#include "src/ui/AnimateTransform.h"

#include "engine/tween/Tweens.h"
#include "engine/ui/RectTransform.h"

namespace Tobrel::Scripts::CommonUI {

using engine::RectTransform;
using engine::Tween;
using engine::Vector2;
using engine::Vector3;

Tween TweenAnimationParameters::Animate(RectTransform& rect) const {
  // A loop count of -1 repeats without end.
  return Build(rect).SetEase(easeType).SetDelay(delay).SetLoops(loop ? -1 : 1, loopType);
}

void Move::ApplyStart(RectTransform& rect) const { rect.SetAnchoredPosition3D(startValue); }
Tween Move::Build(RectTransform& rect) const { return engine::Tweens::DOLocalMove(rect, targetValue, duration); }

void Rotate::ApplyStart(RectTransform& rect) const { rect.SetEulerAngles(startValue); }
Tween Rotate::Build(RectTransform& rect) const { return engine::Tweens::DOLocalRotate(rect, targetValue, duration); }

void Scale::ApplyStart(RectTransform& rect) const { rect.SetLocalScale(startValue); }
Tween Scale::Build(RectTransform& rect) const { return engine::Tweens::DOScale(rect, targetValue, duration); }

void Size::ApplyStart(RectTransform& rect) const { rect.SetSizeDelta({startValue.x, startValue.y}); }
Tween Size::Build(RectTransform& rect) const {
  RectTransform* r = &rect;
  // Size has no ready-made tween here, so a getter and a setter drive it; z is ignored.
  return engine::Tweens::To<Vector2>(
      r, [r] { return r->sizeDelta(); }, [r](Vector2 v) { r->SetSizeDelta(v); }, {targetValue.x, targetValue.y},
      duration);
}

void AnimateTransform::OnEnable() {
  rectTransform = engine::AsRect(transform());
  RectTransform* rect = rectTransform.get();
  if (!rect) return;
  const TweenAnimationParameters* presets[] = {&position, &rotation, &scale, &sizeDelta};
  for (const TweenAnimationParameters* p : presets) {
    // A zero target switches the preset off, start value included, so a tween to scale zero or to
    // the origin can't be expressed.
    if (p->targetValue == Vector3::zero()) continue;
    // Applied before the tween is made, so the element already shows its start value during the
    // delay.
    p->ApplyStart(*rect);
    p->Animate(*rect);
  }
}

void AnimateTransform::OnDisable() {
  if (RectTransform* rect = rectTransform.get()) engine::Tweens::Kill(rect);
}

}  // namespace Tobrel::Scripts::CommonUI
