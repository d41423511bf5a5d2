#pragma once
// The root of an interface tree: how it maps to the screen, how it scales, and where it sorts.
// A nested canvas with overrideSorting draws (and is hit) as its own layer with its own order.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine {

class Camera;
class RectTransform;

enum class RenderMode { ScreenSpaceOverlay, ScreenSpaceCamera, WorldSpace };
enum class CanvasScaleMode { ConstantPixelSize, ScaleWithScreenSize };

class Canvas : public Component {
 public:
  RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
  // Camera of a camera-space or world-space canvas; the main camera when empty.
  Ref<Camera> worldCamera;
  float planeDistance = 100;  // world units in front of the camera (camera space)

  std::string sortingLayerName = "Default";
  int sortingOrder = 0;
  bool overrideSorting = false;  // nested canvases only

  // Scaling of a root screen-space canvas (the canvas scaler).
  CanvasScaleMode uiScaleMode = CanvasScaleMode::ScaleWithScreenSize;
  Vector2 referenceResolution{1080, 1920};
  float matchWidthOrHeight = 0.5f;  // 0 = match width, 1 = match height (log-interpolated)
  float constantScaleFactor = 1;    // ConstantPixelSize

  // True for an enabled canvas with no enabled canvas above it.
  bool isRootCanvas() const;
  // The enabled root canvas above (or this).
  Canvas* rootCanvas();
  const Canvas* rootCanvas() const;
  // Screen pixels per canvas unit at the last layout (root value for nested canvases).
  float scaleFactor() const;
  // Sorting as drawn: own values with overrideSorting or at the root, else the parent canvas's.
  const Canvas& sortingCanvas() const;
  RectTransform* rectTransform() const;

  // The camera events and conversions use: nullptr for overlay canvases (and camera space without a camera).
  const Camera* eventCamera() const;
  // World point on this canvas tree to screen pixels (origin bottom-left) and back onto the canvas plane.
  Vector2 WorldToScreen(Vector3 world) const;
  Vector3 ScreenToWorld(Vector2 screen) const;

  // Scale a screen of this size gives (the scaler's formula).
  float ComputeScaleFactor(Vector2 screen) const;

  void OnEnable() override;

 private:
  friend class UiSystem;
  // Places, sizes and scales a root canvas for the screen (UiSystem, each layout).
  void FitToScreen(Vector2 screen);
  float scaleFactor_ = 1;
};

// The nearest enabled canvas at or above t; nullptr when none.
Canvas* FindCanvasOf(const Transform& t);

}  // namespace engine
