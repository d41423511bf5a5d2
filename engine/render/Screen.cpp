#include "engine/render/Screen.h"

#include "engine/render/RenderSystem.h"

namespace engine::Screen {

int width() { return RenderSystem::Get().screenWidth(); }
int height() { return RenderSystem::Get().screenHeight(); }

}  // namespace engine::Screen
