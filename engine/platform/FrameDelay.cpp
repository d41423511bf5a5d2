#include "engine/platform/FrameDelay.h"

#include <memory>
#include <utility>

#include "engine/core/Engine.h"

namespace engine {

namespace {
// One step of the countdown: the first runs at the next drain (this frame's when queued while it
// drains), each further one waits for the next frame's drain.
void Schedule(int remaining, bool first, std::shared_ptr<std::function<void()>> fn) {
  Engine* e = Engine::TryCurrent();
  if (!e) {
    (*fn)();
    return;
  }
  auto step = [remaining, fn] {
    if (remaining <= 0) {
      (*fn)();
      return;
    }
    Schedule(remaining - 1, false, fn);
  };
  if (first)
    e->dispatcher().Enqueue(std::move(step));
  else
    e->dispatcher().EnqueueNextFrame(std::move(step));
}
}  // namespace

void RunAfterFrames(int frames, std::function<void()> fn) {
  Schedule(frames, true, std::make_shared<std::function<void()>>(std::move(fn)));
}

}  // namespace engine
