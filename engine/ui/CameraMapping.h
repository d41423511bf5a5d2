#pragma once
// Screen <-> world for an orthographic camera looking along +z, for a given screen size.
// The interface uses its own screen size (settable in tests), so it maps points itself.
#include "engine/core/Math.h"

namespace engine {

class Camera;

struct CameraMapping {
  CameraMapping(const Camera& camera, Vector2 screen);
  Vector2 WorldToScreen(Vector3 world) const;
  Vector3 ScreenToWorld(Vector2 screen) const;  // z = the camera's z

  Vector2 screen;
  Vector3 center;             // camera position
  float pixelsPerUnit = 100;  // screen pixels per world unit
};

}  // namespace engine
