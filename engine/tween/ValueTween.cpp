/*
 * Builds a float tween whose getter returns the fixed `from`, captured by value.
 */
#include "engine/tween/ValueTween.h"

namespace engine {

Tween Tweens::Float(const Object* owner, float from, float to, float duration, std::function<void(float)> onValue) {
  return To<float>(
      owner, [from] { return from; }, std::move(onValue), to, duration);
}

}  // namespace engine
