#pragma once
// Tweens of interface properties. Each tween's target is the component (or rectangle) it changes,
// so it dies with it and Tweens kill-by-target on that object stops it.
#include "engine/core/Math.h"
#include "engine/tween/Tween.h"

namespace engine {

class CanvasGroup;
class Graphic;
class Image;
class RectTransform;
class Slider;

namespace Tweens {

Tween DOFade(CanvasGroup& group, float to, float duration);
Tween DOFade(Graphic& graphic, float to, float duration);  // colour alpha
Tween DOColor(Graphic& graphic, Color to, float duration);
Tween DOFillAmount(Image& image, float to, float duration);
Tween DOValue(Slider& slider, float to, float duration);
// Canvas units.
Tween DOAnchorPos(RectTransform& rect, Vector2 to, float duration);
Tween DOAnchorPosX(RectTransform& rect, float to, float duration);
Tween DOAnchorPosY(RectTransform& rect, float to, float duration);
Tween DOSizeDelta(RectTransform& rect, Vector2 to, float duration);
Tween DOAnchorMin(RectTransform& rect, Vector2 to, float duration);
Tween DOAnchorMax(RectTransform& rect, Vector2 to, float duration);

}  // namespace Tweens

}  // namespace engine
