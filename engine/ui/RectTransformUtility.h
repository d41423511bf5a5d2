#pragma once
// Conversions between screen pixels (origin bottom-left) and rectangles. `camera` is the canvas's
// event camera: nullptr for a screen-overlay canvas, whose world units are screen pixels.
#include "engine/core/Math.h"

namespace engine {

class Camera;
class RectTransform;

namespace RectTransformUtility {
// The screen point on the rectangle's plane, in the rectangle's local space. False when it cannot be mapped.
bool ScreenPointToLocalPointInRectangle(const RectTransform& rect, Vector2 screen, const Camera* camera,
                                        Vector2& localPoint);
bool ScreenPointToWorldPointInRectangle(const RectTransform& rect, Vector2 screen, const Camera* camera,
                                        Vector3& worldPoint);
bool RectangleContainsScreenPoint(const RectTransform& rect, Vector2 screen, const Camera* camera = nullptr);
// World point to screen pixels through a camera (nullptr: the point's x, y).
Vector2 WorldToScreenPoint(const Camera* camera, Vector3 world);
// Screen pixels of the rectangle's pivot / centre as its canvas shows it.
Vector2 ScreenPointOf(const RectTransform& rect);
}  // namespace RectTransformUtility

}  // namespace engine
