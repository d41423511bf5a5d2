#pragma once
// Size of the output in pixels (the window or the off-screen target), and whether the display may
// blank while the game runs.
namespace engine::Screen {
int width();
int height();
// True: the screen saver is held off (the display never sleeps). Off by default.
void SetNeverSleep(bool neverSleep);
bool neverSleep();
}  // namespace engine::Screen
