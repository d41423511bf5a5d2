#pragma once
// Starts the presentation layer of the app: window or off-screen target, renderer, audio, device input.
#include <string>

namespace engine {

class Engine;

enum class PresentationMode { Window, Headless, Null };

struct PresentationOptions {
  PresentationMode mode = PresentationMode::Null;
  int width = 540;
  int height = 960;
  std::string title = "Fennick";
  bool audio = true;  // try an audio device (Window mode only; otherwise null audio)
  bool vsync = true;
};

// Window: SDL window with device input and SDL audio when a device opens.
// Headless: SDL "dummy" video driver and a software off-screen target (screenshots work), null audio.
// Null: no SDL at all; null renderer and null audio.
// Never fails hard: a mode that cannot start falls back (Window -> Headless -> Null) and returns false.
bool StartPresentation(Engine& engine, const PresentationOptions& options);
bool StartPresentation(Engine& engine, PresentationMode mode, int width = 540, int height = 960);
// Releases the window, renderer textures and audio device (before the engine goes away).
void StopPresentation(Engine& engine);

}  // namespace engine
