/*
 * Packs mode and size into options; title, audio and vsync keep their defaults.
 */
#include "engine/render/Presentation.h"

namespace engine {

bool StartPresentation(Engine& engine, PresentationMode mode, int width, int height) {
  PresentationOptions o;
  o.mode = mode;
  o.width = width;
  o.height = height;
  return StartPresentation(engine, o);
}

}  // namespace engine
