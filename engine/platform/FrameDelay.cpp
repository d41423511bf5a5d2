#include "engine/platform/FrameDelay.h"

#include <memory>
#include <utility>

#include "engine/core/Engine.h"

namespace engine {

namespace {
void Schedule(int remaining, std::shared_ptr<std::function<void()>> fn) {
  Engine* e = Engine::TryCurrent();
  if (!e) {
    (*fn)();
    return;
  }
  // Each further step waits for the next frame's drain.
  e->dispatcher().EnqueueNextFrame([remaining, fn] {
    if (remaining <= 0) {
      (*fn)();
      return;
    }
    Schedule(remaining - 1, fn);
  });
}
}  // namespace

void RunAfterFrames(int frames, std::function<void()> fn) {
  auto shared = std::make_shared<std::function<void()>>(std::move(fn));
  Engine* e = Engine::TryCurrent();
  if (!e) {
    (*shared)();
    return;
  }
  // The first step runs at the next drain: this frame's when queued while it drains.
  e->dispatcher().Enqueue([frames, shared] {
    if (frames <= 0) {
      (*shared)();
      return;
    }
    Schedule(frames - 1, shared);
  });
}

}  // namespace engine
