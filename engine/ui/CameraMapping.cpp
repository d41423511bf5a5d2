/*
 * Converts between screen pixels and world units with one scale, placing the camera position at
 * the screen centre.
 */
#include "engine/ui/CameraMapping.h"

#include "engine/core/Transform.h"
#include "engine/render/Camera.h"

namespace engine {

CameraMapping::CameraMapping(const Camera& camera, Vector2 s) : screen(s), center(camera.transform().position()) {
  float size = camera.orthographicSize > 1e-6f ? camera.orthographicSize : 1e-6f;
  // The orthographic size is half the view height: size 5 on a screen 1000 pixels high gives 1000
  // / 10 = 100.
  pixelsPerUnit = s.y / (2 * size);
  // ScreenToWorld divides by this, so a zero-height screen must not leave it at 0.
  if (pixelsPerUnit <= 0) pixelsPerUnit = 1;
}

Vector2 CameraMapping::WorldToScreen(Vector3 w) const {
  return {(w.x - center.x) * pixelsPerUnit + screen.x / 2, (w.y - center.y) * pixelsPerUnit + screen.y / 2};
}

Vector3 CameraMapping::ScreenToWorld(Vector2 p) const {
  return {center.x + (p.x - screen.x / 2) / pixelsPerUnit, center.y + (p.y - screen.y / 2) / pixelsPerUnit, center.z};
}

}  // namespace engine
