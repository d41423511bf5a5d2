#pragma once
// Value tweens on any property through a getter and a setter: Tweens::To for float, int, Vector2,
// Vector3 and Color. Other modules build their tweens with it, for example:
//   Tweens::To<Vector2>(rect, [rect] { return rect->anchoredPosition(); },
//                       [rect](Vector2 v) { rect->SetAnchoredPosition(v); }, {0, 100}, 0.25f);
// The owner is the tween's target: the getter and setter run only while it lives, so they may
// capture raw pointers to it and to anything that lives as long.
#include <functional>
#include <memory>
#include <type_traits>

#include "engine/core/Math.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenCore.h"

namespace engine {

// Arithmetic for tweened values. Only these types can be tweened.
template <class T>
struct TweenMath;

template <>
struct TweenMath<float> {
  static float Add(float a, float b) { return a + b; }
  static float Sub(float a, float b) { return a - b; }
  static float Scale(float a, float k) { return a * k; }
  static float Lerp(float start, float change, float p) { return start + change * p; }
};

template <>
struct TweenMath<int> {
  static int Add(int a, int b) { return a + b; }
  static int Sub(int a, int b) { return a - b; }
  static int Scale(int a, float k) { return Mathf::RoundToInt(static_cast<float>(a) * k); }
  static int Lerp(int start, int change, float p) {
    return Mathf::RoundToInt(static_cast<float>(start) + static_cast<float>(change) * p);
  }
};

template <>
struct TweenMath<Vector2> {
  static Vector2 Add(Vector2 a, Vector2 b) { return a + b; }
  static Vector2 Sub(Vector2 a, Vector2 b) { return a - b; }
  static Vector2 Scale(Vector2 a, float k) { return a * k; }
  static Vector2 Lerp(Vector2 start, Vector2 change, float p) { return start + change * p; }
};

template <>
struct TweenMath<Vector3> {
  static Vector3 Add(Vector3 a, Vector3 b) { return a + b; }
  static Vector3 Sub(Vector3 a, Vector3 b) { return a - b; }
  static Vector3 Scale(Vector3 a, float k) { return a * k; }
  static Vector3 Lerp(Vector3 start, Vector3 change, float p) { return start + change * p; }
};

template <>
struct TweenMath<Color> {
  static Color Add(Color a, Color b) { return {a.r + b.r, a.g + b.g, a.b + b.b, a.a + b.a}; }
  static Color Sub(Color a, Color b) { return {a.r - b.r, a.g - b.g, a.b - b.b, a.a - b.a}; }
  static Color Scale(Color a, float k) { return {a.r * k, a.g * k, a.b * k, a.a * k}; }
  static Color Lerp(Color start, Color change, float p) { return Add(start, Scale(change, p)); }
};

// Tweens a value from the getter's reading at start to the end value.
template <class T>
class ValueTween : public TweenCore {
 public:
  using M = TweenMath<T>;
  ValueTween(std::function<T()> getter, std::function<void(T)> setter, T endValue)
      : getter_(std::move(getter)), setter_(std::move(setter)), end_(endValue) {}

  void Release() override {
    TweenCore::Release();
    getter_ = nullptr;
    setter_ = nullptr;
  }

 protected:
  void Startup() override {
    start_ = getter_ ? getter_() : T{};
    if (relative) end_ = M::Add(start_, end_);
    change_ = M::Sub(end_, start_);
  }
  void ApplyAt(int64_t loop, double time) override {
    if (!setter_) return;
    float p = duration > 0 ? Evaluate(ease, static_cast<float>(time / duration)) : 1.0f;
    T from = start_;
    if (loopType == LoopType::Incremental && loop > 0) from = M::Add(from, M::Scale(change_, static_cast<float>(loop)));
    setter_(M::Lerp(from, change_, p));
  }

  std::function<T()> getter_;
  std::function<void(T)> setter_;
  T start_{}, end_{}, change_{};
};

namespace Tweens {

// Tweens the value behind getter/setter to endValue over duration seconds, on owner's life.
template <class T>
Tween To(const Object* owner, std::type_identity_t<std::function<T()>> getter,
         std::type_identity_t<std::function<void(T)>> setter, T endValue, float duration) {
  return Start(std::make_shared<ValueTween<T>>(std::move(getter), std::move(setter), endValue), owner, duration);
}

// A free-standing float from `from` to `to`, reported to onValue every update (also at the start).
Tween Float(const Object* owner, float from, float to, float duration, std::function<void(float)> onValue);

}  // namespace Tweens

}  // namespace engine
