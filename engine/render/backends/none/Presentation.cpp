// The presentation layer of programs built without a display library: every mode runs on the
// null renderer with null audio (a window or an off-screen target falls back to it).
#include "engine/render/Presentation.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/render/NullRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Window.h"

namespace engine {

bool StartPresentation(Engine& engine, const PresentationOptions& o) {
  int w = o.width > 0 ? o.width : 540, h = o.height > 0 ? o.height : 960;
  engine.GetSystem<AudioSystem>();  // null audio
  engine.GetSystem<RenderSystem>().SetRenderer(std::make_unique<NullRenderer>(w, h));
  if (o.mode == PresentationMode::Null) return true;
  Log::Warning("Presentation: no display library in this program; running on the null renderer");
  return false;
}

void StopPresentation(Engine& engine) {
  if (RenderSystem* rs = engine.FindSystem<RenderSystem>())
    rs->SetRenderer(std::make_unique<NullRenderer>(rs->screenWidth(), rs->screenHeight()));
  if (Window* w = engine.FindSystem<Window>()) w->Close();
  if (AudioSystem* a = engine.FindSystem<AudioSystem>()) a->CloseDevice();
}

}  // namespace engine
