/*
 * Converts between world, screen and viewport points for an orthographic view, and finds the
 * camera to draw with. The conversions rest on the screen size from the render system and on
 * pixelsPerUnit, and the viewport ones go through the screen ones. Cameras enter a shared list on
 * construction and leave it on destruction, which main() walks.
 */
#include "engine/render/Camera.h"

#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/RenderSystem.h"

namespace engine {

namespace {
// Every live camera in the order made (the order of the engine's components), so that main()
// need not search every component.
std::vector<Camera*>& Cameras() {
  static std::vector<Camera*> all;
  return all;
}
}  // namespace

// The current engine is kept so that main() can pass over cameras made in another one.
Camera::Camera() : engine_(Engine::TryCurrent()) { Cameras().push_back(this); }
Camera::~Camera() { std::erase(Cameras(), this); }

Camera* Camera::main() {
  Engine* e = Engine::TryCurrent();
  if (!e) return nullptr;
  Camera* first = nullptr;
  for (Camera* c : Cameras()) {
    if (c->engine_ != e || c->IsDestroying() || !c->gameObject().activeInHierarchy()) continue;
    if (!c->enabled()) continue;
    if (c->CompareTag("MainCamera")) return c;
    // Only a fallback: the search goes on, since a tagged camera may come later in the list.
    if (!first) first = c;
  }
  return first;
}

int Camera::pixelWidth() const { return RenderSystem::Get().screenWidth(); }
int Camera::pixelHeight() const { return RenderSystem::Get().screenHeight(); }

float Camera::aspect() const {
  int h = pixelHeight();
  return h > 0 ? static_cast<float>(pixelWidth()) / static_cast<float>(h) : 1.0f;
}

float Camera::pixelsPerUnit() const {
  // The floor keeps the division finite for a zero or negative size. A 720 pixel high screen at
  // size 5 gives 72 pixels per unit.
  float size = orthographicSize > 1e-6f ? orthographicSize : 1e-6f;
  return static_cast<float>(pixelHeight()) / (2 * size);
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const {
  const Transform& t = transform();
  // Undoing the camera's position and rotation leaves an offset from the view's centre. On a 1280
  // x 720 screen at 72 pixels per unit, an offset of (1, 2) lands at (712, 504).
  Vector3 local = t.rotation().Inverse() * (world - t.position());
  float ppu = pixelsPerUnit();
  return {pixelWidth() * 0.5f + local.x * ppu, pixelHeight() * 0.5f + local.y * ppu, local.z};
}

Vector3 Camera::ScreenToWorldPoint(Vector3 screen) const {
  const Transform& t = transform();
  float ppu = pixelsPerUnit();
  Vector3 local{(screen.x - pixelWidth() * 0.5f) / ppu, (screen.y - pixelHeight() * 0.5f) / ppu, screen.z};
  return t.position() + t.rotation() * local;
}

Vector3 Camera::WorldToViewportPoint(Vector3 world) const {
  Vector3 s = WorldToScreenPoint(world);
  return ScreenToViewportPoint(s);
}

Vector3 Camera::ScreenToViewportPoint(Vector3 s) const {
  float w = static_cast<float>(pixelWidth()), h = static_cast<float>(pixelHeight());
  return {w > 0 ? s.x / w : 0, h > 0 ? s.y / h : 0, s.z};
}

Vector3 Camera::ViewportToWorldPoint(Vector3 v) const {
  return ScreenToWorldPoint({v.x * pixelWidth(), v.y * pixelHeight(), v.z});
}

Ray Camera::ScreenPointToRay(Vector2 screen) const {
  return {ScreenToWorldPoint({screen.x, screen.y, nearClipPlane}), transform().forward().normalized()};
}

Rect Camera::WorldViewRect() const {
  Vector3 a = ScreenToWorldPoint({0, 0, 0});
  Vector3 b = ScreenToWorldPoint({static_cast<float>(pixelWidth()), static_cast<float>(pixelHeight()), 0});
  // A camera turned half round about z swaps the two corners, so the minimum is taken per axis to
  // keep the size from going negative.
  float x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
  return {x0, y0, std::max(a.x, b.x) - x0, std::max(a.y, b.y) - y0};
}

}  // namespace engine
