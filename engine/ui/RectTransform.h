#pragma once
// A transform with a rectangle laid out in its parent's rectangle by anchors, pivot and offsets.
// Units are canvas units (reference pixels on a screen-space canvas). The local position follows
// the anchored position; writing the local or world position moves the anchored position.
#include <array>
#include <cstdint>

#include "engine/core/Math.h"
#include "engine/core/Transform.h"

namespace engine {

class RectTransform : public Transform {
 public:
  enum class Axis { Horizontal = 0, Vertical = 1 };
  enum class Edge { Left, Right, Top, Bottom };

  // 0..1 of the parent's rectangle, origin bottom-left.
  Vector2 anchorMin() const { return anchorMin_; }
  Vector2 anchorMax() const { return anchorMax_; }
  void SetAnchorMin(Vector2 v);
  void SetAnchorMax(Vector2 v);
  // 0..1 of the own rectangle; the point the anchored position places and scale/rotation turn about.
  Vector2 pivot() const { return pivot_; }
  void SetPivot(Vector2 v);
  // Pivot position relative to the anchor reference point.
  Vector2 anchoredPosition() const { return anchoredPosition_; }
  void SetAnchoredPosition(Vector2 v);
  Vector3 anchoredPosition3D() const { return {anchoredPosition_.x, anchoredPosition_.y, localPosition().z}; }
  void SetAnchoredPosition3D(Vector3 v);
  // Size minus the anchors' span in the parent.
  Vector2 sizeDelta() const { return sizeDelta_; }
  void SetSizeDelta(Vector2 v);
  // Lower-left and upper-right corners relative to the lower-left and upper-right anchors.
  Vector2 offsetMin() const { return anchoredPosition_ - Vector2{sizeDelta_.x * pivot_.x, sizeDelta_.y * pivot_.y}; }
  Vector2 offsetMax() const {
    return anchoredPosition_ + Vector2{sizeDelta_.x * (1 - pivot_.x), sizeDelta_.y * (1 - pivot_.y)};
  }
  void SetOffsetMin(Vector2 v);
  void SetOffsetMax(Vector2 v);

  // The rectangle in its own local space (the pivot is the origin).
  Rect rect() const;
  Vector2 size() const;
  float width() const { return size().x; }
  float height() const { return size().y; }
  // Corners in local or world space: bottom-left, top-left, top-right, bottom-right.
  std::array<Vector3, 4> GetLocalCorners() const;
  std::array<Vector3, 4> GetWorldCorners() const;
  void GetWorldCorners(Vector3 (&out)[4]) const;

  void SetSizeWithCurrentAnchors(Axis axis, float size);
  // Anchors to one parent edge, then places the rectangle `inset` from it with `size` along that axis.
  void SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size);

  // The parent's rectangle in the parent's local space (zero at the origin without a parent rectangle).
  Rect parentRect() const;

  // Re-derives the local position from the anchored position (after a parent rectangle change).
  void Relayout();

 protected:
  void Changed() override;

 private:
  void Apply(bool sizeMayChange);
  Vector2 AnchorReference() const;
  void PropagateToChildren();
  // Grows with every write to any rectangle transform (before any rectangle is read again): a
  // rectangle found while it is unchanged still holds, whatever its parents are.
  static inline std::uint64_t rectStamp_ = 1;
  mutable std::uint64_t rectFoundAt_ = 0;
  mutable Rect rect_{};

  Vector2 anchorMin_{0.5f, 0.5f};
  Vector2 anchorMax_{0.5f, 0.5f};
  Vector2 pivot_{0.5f, 0.5f};
  Vector2 anchoredPosition_{};
  Vector2 sizeDelta_{100, 100};
  // What this class last wrote into the local position, to tell its own writes from others'.
  Vector3 syncedLocal_{};
  const Transform* syncedParent_ = nullptr;
  bool syncing_ = false;
};

// The rectangle transform of a component's object, or nullptr when it has a plain transform.
RectTransform* AsRect(Transform& t);
const RectTransform* AsRect(const Transform& t);

}  // namespace engine
