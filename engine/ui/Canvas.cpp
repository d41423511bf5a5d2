/*
 * Finds the canvas that governs an element by walking up its parents, converts points between
 * screen and world, and fits screen-space canvases to the screen. Camera and scale factor are read
 * from the root canvas, so nested canvases share them. FitToScreen stores the scale that
 * scaleFactor() returns, which is 1 until the first fit.
 */
#include "engine/ui/Canvas.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/ui/CameraMapping.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"

namespace engine {

namespace {

// The first (or last) enabled canvas on an object, without gathering a list.
Canvas* EnabledCanvasOn(const GameObject& go, bool last) {
  Canvas* found = nullptr;
  for (const auto& owned : go.components())
    if (Canvas* c = ComponentCast<Canvas>(owned.get()); c && !c->IsDestroying() && c->isActiveAndEnabled()) {
      if (!last) return c;
      found = c;
    }
  return found;
}

}  // namespace

Canvas* FindCanvasOf(const Transform& t) {
  for (const Transform* p = &t; p; p = p->parent())
    if (Canvas* c = EnabledCanvasOn(p->gameObject(), false)) return c;
  return nullptr;
}

void Canvas::OnEnable() {
  UiSystem::Get();  // make sure the interface is laid out and drawn
  if (!rectTransform()) Log::Error("Canvas: object has no RectTransform (create it with CreateUiObject): " + name());
}

RectTransform* Canvas::rectTransform() const { return AsRect(transform()); }

bool Canvas::isRootCanvas() const {
  if (!isActiveAndEnabled()) return false;
  // The search starts at the parent; from its own transform an enabled canvas would find itself.
  const Transform* p = transform().parent();
  return !p || !FindCanvasOf(*p);
}

Canvas* Canvas::rootCanvas() {
  Canvas* root = this;
  // The walk does not stop at a hit: each higher enabled canvas replaces the last, so the topmost
  // one remains.
  for (const Transform* p = transform().parent(); p; p = p->parent())
    if (Canvas* c = EnabledCanvasOn(p->gameObject(), true)) root = c;
  return root;
}

const Canvas* Canvas::rootCanvas() const { return const_cast<Canvas*>(this)->rootCanvas(); }

float Canvas::scaleFactor() const { return rootCanvas()->scaleFactor_; }

const Canvas& Canvas::sortingCanvas() const {
  const Canvas* c = this;
  // Climbs to the nearest canvas that overrides sorting, or to the top. With A above B above C
  // above D and only C overriding, D sorts by C and B sorts by A.
  while (!c->overrideSorting) {
    const Transform* p = c->transform().parent();
    const Canvas* up = p ? FindCanvasOf(*p) : nullptr;
    if (!up) break;
    c = up;
  }
  return *c;
}

const Camera* Canvas::eventCamera() const {
  const Canvas* root = rootCanvas();
  if (root->renderMode == RenderMode::ScreenSpaceOverlay) return nullptr;
  if (const Camera* cam = root->worldCamera.get()) return cam;
  // May be null too; the conversions and FitToScreen then treat the canvas like an overlay.
  return Camera::main();
}

Vector2 Canvas::WorldToScreen(Vector3 world) const {
  const Camera* cam = eventCamera();
  // Without a camera, world units are screen pixels, which is how FitToScreen places such a
  // canvas.
  if (!cam) return {world.x, world.y};
  return CameraMapping(*cam, UiSystem::Get().screenSize()).WorldToScreen(world);
}

Vector3 Canvas::ScreenToWorld(Vector2 screen) const {
  const Camera* cam = eventCamera();
  float z = transform().position().z;
  if (!cam) return {screen.x, screen.y, z};
  Vector3 w = CameraMapping(*cam, UiSystem::Get().screenSize()).ScreenToWorld(screen);
  // The mapping returns the camera's z, so the canvas's own z replaces it.
  return {w.x, w.y, z};
}

float Canvas::ComputeScaleFactor(Vector2 screen) const {
  if (uiScaleMode == CanvasScaleMode::ConstantPixelSize) return constantScaleFactor > 0 ? constantScaleFactor : 1;
  // The logarithms below need positive ratios.
  if (referenceResolution.x <= 0 || referenceResolution.y <= 0 || screen.x <= 0 || screen.y <= 0) return 1;
  float logW = std::log2(screen.x / referenceResolution.x);
  float logH = std::log2(screen.y / referenceResolution.y);
  float m = Mathf::Clamp01(matchWidthOrHeight);
  // Blending logarithms gives a weighted geometric mean: for reference 1080x1920, a 2160x1920
  // screen and match 0.5, the logs 1 and 0 give 2^0.5, about 1.41.
  return std::exp2(logW + (logH - logW) * m);
}

void Canvas::FitToScreen(Vector2 screen) {
  RectTransform* rt = rectTransform();
  if (!rt) return;
  // A world-space canvas keeps the transform it was given.
  if (renderMode == RenderMode::WorldSpace) {
    scaleFactor_ = 1;
    return;
  }
  float s = ComputeScaleFactor(screen);
  scaleFactor_ = s;
  const Camera* cam = eventCamera();
  // Every frame: values it already has are not written again, so that a still screen leaves the
  // interface's transforms (and what is found from them) untouched.
  rt->SetPivot({0.5f, 0.5f});
  // Size times scale covers the screen: 2160 pixels at scale 2 make 1080 canvas units.
  rt->SetSizeDelta({screen.x / s, screen.y / s});
  if (!(rt->localRotation() == Quaternion::identity())) rt->SetLocalRotation(Quaternion::identity());
  auto place = [rt](Vector3 scale, Vector3 position) {
    if (!(rt->localScale() == scale)) rt->SetLocalScale(scale);
    // Local and world position are comparable only without a parent, so under one the position is
    // written each time.
    if (rt->parent() || !(rt->localPosition() == position)) rt->SetPosition(position);
  };
  if (!cam) {
    place({s, s, s}, {screen.x / 2, screen.y / 2, 0});
    return;
  }
  CameraMapping map(*cam, screen);
  // For example, scale 2 at 100 pixels per unit gives 0.02.
  float k = s / map.pixelsPerUnit;  // world units per canvas unit
  Vector3 c = map.ScreenToWorld({screen.x / 2, screen.y / 2});
  place({k, k, k}, {c.x, c.y, cam->transform().position().z + planeDistance});
}

}  // namespace engine
