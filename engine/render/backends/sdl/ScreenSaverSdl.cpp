#include <SDL.h>

#include "engine/render/ScreenSaver.h"

namespace engine {

void SetScreenSaverOff(bool off) {
  // Without SDL video (tests, null presentation) there is no display to keep awake.
  if (SDL_WasInit(SDL_INIT_VIDEO) == 0) return;
  if (off)
    SDL_DisableScreenSaver();
  else
    SDL_EnableScreenSaver();
}

}  // namespace engine
