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
  // Each drain swaps the queue first, so a re-queued step waits for the next frame.
  e->dispatcher().Enqueue([remaining, fn] {
    if (remaining <= 0) {
      (*fn)();
      return;
    }
    Schedule(remaining - 1, fn);
  });
}
}  // namespace

void RunAfterFrames(int frames, std::function<void()> fn) {
  Schedule(frames, std::make_shared<std::function<void()>>(std::move(fn)));
}

}  // namespace engine
