#include "engine/render/ScreenSaver.h"

namespace engine {

void SetScreenSaverOff(bool) {}  // no display

}  // namespace engine
