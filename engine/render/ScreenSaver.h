#pragma once
// Internal to engine/render: the display library's screen saver (backends/sdl), or nothing to
// switch (backends/none).
namespace engine {

// Keeps the display awake (or lets it sleep again) while a display is open; no effect otherwise.
void SetScreenSaverOff(bool off);

}  // namespace engine
