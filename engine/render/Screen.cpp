/*
 * Reads the output size from the current render system on each call, and remembers the never-sleep
 * choice while passing it to the screen saver.
 */
#include "engine/render/Screen.h"

#include "engine/render/RenderSystem.h"
#include "engine/render/ScreenSaver.h"

namespace engine::Screen {

namespace {
bool gNeverSleep = false;
}

int width() { return RenderSystem::Get().screenWidth(); }
int height() { return RenderSystem::Get().screenHeight(); }

void SetNeverSleep(bool neverSleep) {
  gNeverSleep = neverSleep;
  SetScreenSaverOff(neverSleep);
}

bool neverSleep() { return gNeverSleep; }

}  // namespace engine::Screen
