#pragma once
// Declarative tweens that play on an element each time it is switched on: a preset per property
// (position, rotation, scale, size), played when its target is not the zero vector.
#include "engine/core/Core.h"
#include "engine/tween/Tween.h"

namespace engine {
class RectTransform;
}

namespace Tobrel::Scripts::CommonUI {

struct TweenAnimationParameters {
  engine::Vector3 startValue{};
  engine::Vector3 targetValue{};
  float duration = 1;
  float delay = 0;
  engine::Ease easeType = engine::Ease::Linear;
  bool loop = false;  // endless loops when set, else one
  engine::LoopType loopType = engine::LoopType::Restart;

  virtual ~TweenAnimationParameters() = default;
  // Puts the element at startValue.
  virtual void ApplyStart(engine::RectTransform& rect) const = 0;
  // The kind's tween with this preset's settings.
  engine::Tween Animate(engine::RectTransform& rect) const;

 protected:
  virtual engine::Tween Build(engine::RectTransform& rect) const = 0;
};

// Anchored position from startValue, local position tweened to targetValue.
struct Move : TweenAnimationParameters {
  void ApplyStart(engine::RectTransform& rect) const override;

 protected:
  engine::Tween Build(engine::RectTransform& rect) const override;
};
// World rotation angles from startValue, local rotation tweened to targetValue (degrees).
struct Rotate : TweenAnimationParameters {
  void ApplyStart(engine::RectTransform& rect) const override;

 protected:
  engine::Tween Build(engine::RectTransform& rect) const override;
};
struct Scale : TweenAnimationParameters {
  void ApplyStart(engine::RectTransform& rect) const override;

 protected:
  engine::Tween Build(engine::RectTransform& rect) const override;
};
// Size delta (x, y).
struct Size : TweenAnimationParameters {
  void ApplyStart(engine::RectTransform& rect) const override;

 protected:
  engine::Tween Build(engine::RectTransform& rect) const override;
};

class AnimateTransform : public engine::Component {
 public:
  Move position;
  Rotate rotation;
  Scale scale;
  Size sizeDelta;
  engine::Ref<engine::RectTransform> rectTransform;

  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace Tobrel::Scripts::CommonUI
