/*
 * Turns SDL window, mouse and keyboard events into input for device_ and state changes on engine_,
 * and keeps device_ informed of the surface size. Open creates the window and takes a first
 * measurement through UpdateSurface. After that PumpEvents drains the SDL queue, passing one event
 * at a time to HandleEvent, which calls UpdateSurface again when the size changes.
 */
#include "engine/render/Window.h"

#include <SDL.h>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SdlRenderer.h"

namespace engine {

namespace {

// Characters are looked up first, then the named keys. The k < 128 test keeps SDL's non-character
// codes out of the character path: SDLK_LEFT is 0x40000050, so it always goes to the switch, while
// Tab (9) gets there only if KeyFromChar has no key for it.
Key MapKey(SDL_Keycode k) {
  if (Key c = DeviceInput::KeyFromChar(static_cast<int>(k)); c != Key::None && k < 128) return c;
  switch (k) {
    case SDLK_ESCAPE: return Key::Escape;
    case SDLK_AC_BACK: return Key::Escape;
    case SDLK_TAB: return Key::Tab;
    case SDLK_SPACE: return Key::Space;
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return Key::Return;
    case SDLK_BACKSPACE: return Key::Backspace;
    case SDLK_LEFT: return Key::LeftArrow;
    case SDLK_RIGHT: return Key::RightArrow;
    case SDLK_UP: return Key::UpArrow;
    case SDLK_DOWN: return Key::DownArrow;
    case SDLK_LSHIFT: return Key::LeftShift;
    default: return Key::None;
  }
}

}  // namespace

bool Window::Open(int width, int height, const std::string& title) {
  Close();
  SDL_Window* w = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                                   SDL_WINDOW_RESIZABLE | SDL_WINDOW_SHOWN);
  if (!w) {
    Log::Warning(std::string("Window: cannot open a window: ") + SDL_GetError());
    return false;
  }
  // The deleter restores the real type, so the member can stay a void pointer and the last owner
  // still destroys the window.
  window_ = std::shared_ptr<void>(w, [](void* p) { SDL_DestroyWindow(static_cast<SDL_Window*>(p)); });
  headless_ = false;
  UpdateSurface();
  return true;
}

void Window::SetTitle(const std::string& title) {
  if (window_) SDL_SetWindowTitle(static_cast<SDL_Window*>(window_.get()), title.c_str());
}

void Window::UpdateSurface() {
  if (!window_) {
    device_.SetSurface(headlessW_, headlessH_, headlessW_, headlessH_);
    return;
  }
  int ww = 0, wh = 0;
  SDL_GetWindowSize(static_cast<SDL_Window*>(window_.get()), &ww, &wh);
  int pw = ww, ph = wh;
  // The renderer hears of the resize before its screen size is read, so the pixel size is not
  // taken ahead of OnResize. Without a RenderSystem both sizes are equal: an 800x600 window
  // reports 800x600 twice.
  if (RenderSystem* rs = engine_->FindSystem<RenderSystem>()) {
    if (auto* sdl = dynamic_cast<SdlRenderer*>(&rs->renderer())) sdl->OnResize();
    pw = rs->screenWidth();
    ph = rs->screenHeight();
  }
  device_.SetSurface(ww, wh, pw, ph);
}

void Window::PumpEvents() {
  if (!window_ && !headless_) return;
  // A handler that ends up pumping again returns here, and the outer loop picks up whatever is
  // still queued.
  if (pumping_) return;
  pumping_ = true;
  SDL_Event e;
  while (SDL_PollEvent(&e)) HandleEvent(&e);
  pumping_ = false;
}

void Window::HandleEvent(const void* ev) {
  const SDL_Event& e = *static_cast<const SDL_Event*>(ev);
  switch (e.type) {
    case SDL_QUIT:
      engine_->Quit();
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      if (e.button.which == SDL_TOUCH_MOUSEID) break;  // touches arrive as finger events too; keep one pointer
      device_.MouseButton(e.button.button == SDL_BUTTON_LEFT ? 1 : 0, e.type == SDL_MOUSEBUTTONDOWN,
                          static_cast<float>(e.button.x), static_cast<float>(e.button.y));
      break;
    case SDL_MOUSEMOTION:
      if (e.motion.which == SDL_TOUCH_MOUSEID) break;
      device_.MouseMove(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y));
      break;
    case SDL_MOUSEWHEEL:
      device_.Wheel(e.wheel.preciseY);
      break;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      device_.KeyEvent(MapKey(e.key.keysym.sym), e.type == SDL_KEYDOWN, e.key.repeat != 0);
      break;
    case SDL_WINDOWEVENT:
      switch (e.window.event) {
        case SDL_WINDOWEVENT_FOCUS_GAINED:
          engine_->SetFocus(true);
          break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
          // Once focus is gone, the key-up events go to another window, so held input is released
          // here or it would stay down.
          device_.ReleaseAll();
          engine_->SetFocus(false);
          break;
        case SDL_WINDOWEVENT_MINIMIZED:
          // The flag makes pause and resume run once per minimize. SHOWN also arrives for a window
          // that was never minimized, and must not resume an engine paused for another reason.
          if (!minimized_) {
            minimized_ = true;
            engine_->SetPaused(true);
          }
          break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED:
        case SDL_WINDOWEVENT_SHOWN:
          if (minimized_) {
            minimized_ = false;
            engine_->SetPaused(false);
          }
          break;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        // SDL can send both events for one resize. The second only measures again.
        case SDL_WINDOWEVENT_RESIZED:
          UpdateSurface();
          break;
        default:
          break;
      }
      break;
    default:
      break;
  }
}

}  // namespace engine
