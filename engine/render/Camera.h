#pragma once
// Orthographic camera looking along +z at the x-y plane. Screen points are pixels, origin bottom-left.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class Engine;

class Camera : public Component {
 public:
  // The enabled camera tagged "MainCamera", else the first enabled camera; nullptr when none.
  static Camera* main();

  Camera();
  ~Camera() override;

  float orthographicSize = 5;  // half the view height in world units
  Color backgroundColor{0.09f, 0.11f, 0.16f, 1};
  bool orthographic = true;    // only orthographic projection is drawn
  float depth = 0;
  float nearClipPlane = 0.3f;

  // Output size in pixels (the render system's screen).
  int pixelWidth() const;
  int pixelHeight() const;
  float aspect() const;
  // Screen pixels per world unit.
  float pixelsPerUnit() const;

  // screen.z is the distance along +z from the camera.
  Vector3 ScreenToWorldPoint(Vector3 screen) const;
  Vector3 WorldToScreenPoint(Vector3 world) const;
  // Viewport: 0..1 across the screen, origin bottom-left.
  Vector3 WorldToViewportPoint(Vector3 world) const;
  Vector3 ViewportToWorldPoint(Vector3 viewport) const;
  Vector3 ScreenToViewportPoint(Vector3 screen) const;
  // A ray from the near side of the view through the screen point, along the camera's forward.
  Ray ScreenPointToRay(Vector2 screen) const;
  // The world rectangle the camera sees at z (orthographic: independent of z).
  Rect WorldViewRect() const;

 private:
  Engine* engine_;  // the engine it was made in
};

}  // namespace engine
