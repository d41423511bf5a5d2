#pragma once
// Size of the output in pixels (the window or the off-screen target).
namespace engine::Screen {
int width();
int height();
}  // namespace engine::Screen
