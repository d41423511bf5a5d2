/*
 * Builds a To tween for each interface property out of a getter, which reads the present value,
 * and a setter, which writes each step. The lambdas hold a plain pointer to the component, so the
 * same pointer goes in first as the tween's target: it ties the tween to the object the lambdas
 * touch. A tween given another target could go on writing through a dead pointer.
 */
#include "engine/ui/UiTweens.h"

#include "engine/tween/ValueTween.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"

namespace engine::Tweens {

Tween DOFade(CanvasGroup& g, float to, float duration) {
  CanvasGroup* p = &g;
  return To<float>(
      p, [p] { return p->alpha; }, [p](float v) { p->alpha = v; }, to, duration);
}

Tween DOFade(Graphic& g, float to, float duration) {
  Graphic* p = &g;
  // Only the alpha channel is read and written, so red, green and blue can change from elsewhere
  // while the fade runs.
  return To<float>(
      p, [p] { return p->color.a; }, [p](float v) { p->color.a = v; }, to, duration);
}

Tween DOColor(Graphic& g, Color to, float duration) {
  Graphic* p = &g;
  // Writes all four channels, so it also overwrites the alpha that a DOFade on the same graphic
  // sets.
  return To<Color>(
      p, [p] { return p->color; }, [p](Color v) { p->color = v; }, to, duration);
}

Tween DOFillAmount(Image& img, float to, float duration) {
  Image* p = &img;
  // Steps go through SetFillAmount, not to a field, so its handling of a change applies to each
  // one.
  return To<float>(
      p, [p] { return p->fillAmount(); }, [p](float v) { p->SetFillAmount(v); }, to, duration);
}

Tween DOValue(Slider& s, float to, float duration) {
  Slider* p = &s;
  return To<float>(
      p, [p] { return p->value(); }, [p](float v) { p->SetValue(v); }, to, duration);
}

Tween DOAnchorPos(RectTransform& rect, Vector2 to, float duration) {
  RectTransform* p = &rect;
  return To<Vector2>(
      p, [p] { return p->anchoredPosition(); }, [p](Vector2 v) { p->SetAnchoredPosition(v); }, to, duration);
}

Tween DOAnchorPosX(RectTransform& rect, float to, float duration) {
  RectTransform* p = &rect;
  return To<float>(
      p, [p] { return p->anchoredPosition().x; },
      [p](float v) {
        // y is read again at each step instead of being captured at the start, so an X and a Y
        // tween can run on one rectangle together.
        p->SetAnchoredPosition({v, p->anchoredPosition().y});
      },
      to, duration);
}

Tween DOAnchorPosY(RectTransform& rect, float to, float duration) {
  RectTransform* p = &rect;
  return To<float>(
      p, [p] { return p->anchoredPosition().y; },
      [p](float v) {
        // x is read afresh here for the same reason.
        p->SetAnchoredPosition({p->anchoredPosition().x, v});
      },
      to, duration);
}

Tween DOSizeDelta(RectTransform& rect, Vector2 to, float duration) {
  RectTransform* p = &rect;
  return To<Vector2>(
      p, [p] { return p->sizeDelta(); }, [p](Vector2 v) { p->SetSizeDelta(v); }, to, duration);
}

Tween DOAnchorMin(RectTransform& rect, Vector2 to, float duration) {
  RectTransform* p = &rect;
  return To<Vector2>(
      p, [p] { return p->anchorMin(); }, [p](Vector2 v) { p->SetAnchorMin(v); }, to, duration);
}

Tween DOAnchorMax(RectTransform& rect, Vector2 to, float duration) {
  RectTransform* p = &rect;
  return To<Vector2>(
      p, [p] { return p->anchorMax(); }, [p](Vector2 v) { p->SetAnchorMax(v); }, to, duration);
}

}  // namespace engine::Tweens
