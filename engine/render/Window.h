#pragma once
// The app window on SDL and its event pump: mouse as the single pointer, keys, focus, minimise, quit.
// Headless runs have no window but still pump SDL events (dummy video driver).
#include <memory>
#include <string>

#include "engine/core/System.h"
#include "engine/input/DeviceInput.h"

namespace engine {

class Engine;

class Window : public System {
 public:
  Window();
  ~Window() override;

  // Events are pumped at the end of each frame, so they are folded into the very next frame.
  int Order() const override { return -1000; }
  void EndFrame() override { PumpEvents(); }

  // Opens a resizable window (SDL video must be initialised). False when it cannot.
  bool Open(int width, int height, const std::string& title);
  // No window: events only; positions map onto the off-screen target of width x height.
  void OpenHeadless(int width, int height);
  void Close();
  bool isOpen() const { return window_ != nullptr; }
  bool headless() const { return headless_; }
  // The SDL_Window (shared with its renderer); empty when headless.
  std::shared_ptr<void> sdlWindow() const { return window_; }

  void PumpEvents();
  void SetTitle(const std::string& title);
  DeviceInput& device() { return device_; }
  // The window or its renderer changed size: pointer mapping and the frame target follow.
  void UpdateSurface();
  bool minimized() const { return minimized_; }

 private:
  void HandleEvent(const void* sdlEvent);
  Engine* engine_;
  DeviceInput device_;
  std::shared_ptr<void> window_;
  bool headless_ = false;
  bool pumping_ = false;
  bool minimized_ = false;
  int headlessW_ = 540, headlessH_ = 960;
};

}  // namespace engine
