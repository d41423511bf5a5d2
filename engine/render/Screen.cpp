#include "engine/render/Screen.h"

#include <SDL.h>

#include "engine/render/RenderSystem.h"

namespace engine::Screen {

namespace {
bool gNeverSleep = false;
}

int width() { return RenderSystem::Get().screenWidth(); }
int height() { return RenderSystem::Get().screenHeight(); }

void SetNeverSleep(bool neverSleep) {
  gNeverSleep = neverSleep;
  // Without SDL video (tests, null presentation) only the flag is kept.
  if (SDL_WasInit(SDL_INIT_VIDEO) == 0) return;
  if (neverSleep)
    SDL_DisableScreenSaver();
  else
    SDL_EnableScreenSaver();
}

bool neverSleep() { return gNeverSleep; }

}  // namespace engine::Screen
