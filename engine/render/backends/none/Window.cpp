// The window of programs built without a display library: none opens; a headless one only maps
// pointer positions onto its off-screen size.
#include "engine/render/Window.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace engine {

bool Window::Open(int, int, const std::string&) {
  Close();
  Log::Warning("Window: no display library in this program");
  return false;
}

void Window::SetTitle(const std::string&) {}

void Window::UpdateSurface() { device_.SetSurface(headlessW_, headlessH_, headlessW_, headlessH_); }

void Window::PumpEvents() {}

void Window::HandleEvent(const void*) {}

}  // namespace engine
