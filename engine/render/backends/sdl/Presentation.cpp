/*
 * Starts and stops the engine's output by choosing which renderer the RenderSystem gets. A window
 * request falls back to headless, and headless falls back to a null renderer, so a renderer is set
 * on each of these paths. SDL video runs with either the real or the dummy driver, and InitVideo
 * switches between them before a window or off-screen renderer is made. Stopping puts a null
 * renderer in place before closing the window, the audio device and SDL video.
 */
#include "engine/render/Presentation.h"

#include <SDL.h>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/render/NullRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SdlRenderer.h"
#include "engine/render/Window.h"

namespace engine {

namespace {

bool InitVideo(bool dummy) {
  if (SDL_WasInit(SDL_INIT_VIDEO)) {
    const char* driver = SDL_GetCurrentVideoDriver();
    bool isDummy = driver && std::string(driver) == "dummy";
    if (isDummy == dummy) return true;
    // SDL picks its driver when video starts, so changing it takes a shutdown and a new start with
    // the hint set first.
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
  }
  if (dummy) SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
  else SDL_ResetHint(SDL_HINT_VIDEODRIVER);
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    Log::Warning(std::string("Presentation: SDL video did not start (") + SDL_GetError() + ")");
    return false;
  }
  return true;
}

void StartNull(Engine& engine, int width, int height) {
  engine.GetSystem<RenderSystem>().SetRenderer(std::make_unique<NullRenderer>(width, height));
}

bool StartHeadless(Engine& engine, int width, int height) {
  RenderSystem& rs = engine.GetSystem<RenderSystem>();
  if (!InitVideo(true)) {
    StartNull(engine, width, height);
    return false;
  }
  auto r = SdlRenderer::CreateOffscreen(width, height);
  if (!r) {
    StartNull(engine, width, height);
    return false;
  }
  rs.SetRenderer(std::move(r));
  engine.GetSystem<Window>().OpenHeadless(width, height);
  Log::Info("Presentation: headless, off-screen " + std::to_string(width) + "x" + std::to_string(height));
  return true;
}

}  // namespace

// Returns true only when the requested mode itself started; after false the engine still has a
// fallback renderer. A width or height of zero or less becomes 540 or 960.
bool StartPresentation(Engine& engine, const PresentationOptions& o) {
  int w = o.width > 0 ? o.width : 540, h = o.height > 0 ? o.height : 960;
  engine.GetSystem<AudioSystem>();  // null audio until a device opens
  switch (o.mode) {
    case PresentationMode::Null:
      StartNull(engine, w, h);
      return true;
    case PresentationMode::Headless:
      return StartHeadless(engine, w, h);
    case PresentationMode::Window:
      break;
  }
  Window& window = engine.GetSystem<Window>();
  if (!InitVideo(false) || !window.Open(w, h, o.title)) {
    Log::Warning("Presentation: no window; running headless");
    StartHeadless(engine, w, h);
    return false;
  }
  auto r = SdlRenderer::CreateForWindow(window.sdlWindow(), o.vsync);
  if (!r) {
    // The headless fallback restarts SDL video with the dummy driver, so the window is closed
    // first.
    window.Close();
    Log::Warning("Presentation: no window renderer; running headless");
    StartHeadless(engine, w, h);
    return false;
  }
  engine.GetSystem<RenderSystem>().SetRenderer(std::move(r));
  window.UpdateSurface();
  if (o.audio) engine.GetSystem<AudioSystem>().OpenDevice();
  return true;
}

void StopPresentation(Engine& engine) {
  if (RenderSystem* rs = engine.FindSystem<RenderSystem>())
    rs->SetRenderer(std::make_unique<NullRenderer>(rs->screenWidth(), rs->screenHeight()));
  if (Window* w = engine.FindSystem<Window>()) w->Close();
  if (AudioSystem* a = engine.FindSystem<AudioSystem>()) a->CloseDevice();
  if (SDL_WasInit(SDL_INIT_VIDEO)) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
  // SDL_WasInit(0) reports all running subsystems; SDL shuts down fully only when none is left,
  // for example no audio.
  if (SDL_WasInit(0) == 0) SDL_Quit();
}

}  // namespace engine
