// What a window does whatever the display library: its owner, the headless size and closing.
#include "engine/render/Window.h"

#include "engine/core/Engine.h"

namespace engine {

Window::Window() : engine_(&Engine::Current()), device_(Engine::Current().input()) {}

Window::~Window() { Close(); }

void Window::OpenHeadless(int width, int height) {
  Close();
  headless_ = true;
  headlessW_ = width;
  headlessH_ = height;
  device_.SetSurface(width, height, width, height);
}

void Window::Close() {
  window_.reset();
  headless_ = false;
}

}  // namespace engine
