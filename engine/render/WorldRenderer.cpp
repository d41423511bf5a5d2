/*
 * Registers each renderer with the current engine's RenderSystem for its lifetime and tells
 * whether it is visible.
 */
#include "engine/render/WorldRenderer.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/RenderSystem.h"

namespace engine {

WorldRenderer::WorldRenderer() {
  if (Engine* e = Engine::TryCurrent()) e->GetSystem<RenderSystem>().Register(this);
}

WorldRenderer::~WorldRenderer() {
  // At teardown the engine or its RenderSystem may already be gone; then unregistering is skipped.
  if (Engine* e = Engine::TryCurrent())
    if (RenderSystem* rs = e->FindSystem<RenderSystem>()) rs->Unregister(this);
}

bool WorldRenderer::isVisible() const { return enabled() && !IsDestroying() && gameObject().activeInHierarchy(); }

}  // namespace engine
