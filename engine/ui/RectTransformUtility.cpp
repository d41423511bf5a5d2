/*
 * Converts points between screen pixels, world space and a rectangle's local space. Screen input
 * is first turned into a world point and then taken through the rectangle's inverse transform, and
 * the containment test builds on that local point. Without a camera, x and y pass through
 * unchanged in both directions.
 */
#include "engine/ui/RectTransformUtility.h"

#include "engine/ui/CameraMapping.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"

namespace engine::RectTransformUtility {

bool ScreenPointToWorldPointInRectangle(const RectTransform& rect, Vector2 screen, const Camera* camera,
                                        Vector3& worldPoint) {
  float z = rect.position().z;
  if (!camera) {
    worldPoint = {screen.x, screen.y, z};
    return true;
  }
  // The camera supplies x and y only. Depth is replaced by the z of the rectangle's position, so
  // the result has the same z with or without a camera.
  Vector3 w = CameraMapping(*camera, UiSystem::Get().screenSize()).ScreenToWorld(screen);
  worldPoint = {w.x, w.y, z};
  return true;
}

bool ScreenPointToLocalPointInRectangle(const RectTransform& rect, Vector2 screen, const Camera* camera,
                                        Vector2& localPoint) {
  Vector3 w;
  if (!ScreenPointToWorldPointInRectangle(rect, screen, camera, w)) return false;
  Vector3 l = rect.InverseTransformPoint(w);
  localPoint = {l.x, l.y};
  return true;
}

bool RectangleContainsScreenPoint(const RectTransform& rect, Vector2 screen, const Camera* camera) {
  Vector2 local;
  return ScreenPointToLocalPointInRectangle(rect, screen, camera, local) && rect.rect().Contains(local);
}

Vector2 WorldToScreenPoint(const Camera* camera, Vector3 world) {
  if (!camera) return {world.x, world.y};
  return CameraMapping(*camera, UiSystem::Get().screenSize()).WorldToScreen(world);
}

Vector2 ScreenPointOf(const RectTransform& rect) {
  Rect r = rect.rect();
  Vector3 w = rect.TransformPoint({r.center().x, r.center().y, 0});
  if (Canvas* c = FindCanvasOf(rect)) return c->WorldToScreen(w);
  return {w.x, w.y};
}

}  // namespace engine::RectTransformUtility
