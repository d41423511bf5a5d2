#pragma once
// Runs an action on the main thread after a number of frames, through the engine's dispatcher.
#include <functional>

namespace engine {

// frames <= 0: at the next dispatcher drain (the start of the next frame, or the drain running now
// when called from an action it runs); each further frame waits for one more drain. Without an
// engine the action runs at once. Main thread only.
void RunAfterFrames(int frames, std::function<void()> fn);

}  // namespace engine
