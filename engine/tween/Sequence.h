#pragma once
// Sequence: a tween made of tweens and callbacks placed on a timeline. Build it before it first
// updates; tweens added to it leave the scheduler and run only as part of it (their delays shift
// their place, endless loops become one loop). Nested tweens read their start values when the
// timeline first reaches them. A nested tween whose target dies just stops; the sequence goes on.
// Complete() runs the timeline to its end, firing the callbacks it passes.
#include <functional>

#include "engine/tween/Tween.h"

namespace engine {

class Sequence : public Tween {
 public:
  Sequence() = default;

  Sequence& Append(const Tween& t);            // at the current end
  Sequence& Join(const Tween& t);              // with the last added tween
  Sequence& Insert(float at, const Tween& t);  // at `at` seconds
  Sequence& Prepend(const Tween& t);           // at 0, moving the rest later
  Sequence& AppendInterval(float seconds);
  Sequence& PrependInterval(float seconds);
  Sequence& AppendCallback(std::function<void()> fn);
  Sequence& InsertCallback(float at, std::function<void()> fn);

 private:
  friend Sequence NewSequenceFor(std::shared_ptr<TweenCore> core);
  explicit Sequence(std::shared_ptr<TweenCore> core) : Tween(std::move(core)) {}
};

namespace Tweens {
// An empty sequence on owner's life (ease Linear, one loop).
Sequence NewSequence(const Object* owner);
}  // namespace Tweens

}  // namespace engine
