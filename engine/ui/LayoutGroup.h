#pragma once
// Base of the layout groups: padding, child alignment, the list of laid-out children, and the
// placement of children inside the group's rectangle (top-left anchored, like the toolkit's groups).
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/ui/LayoutElement.h"

namespace engine {

class RectTransform;

struct RectOffset {
  float left = 0, right = 0, top = 0, bottom = 0;
  float horizontal() const { return left + right; }
  float vertical() const { return top + bottom; }
};

// Nine anchor points of a box, used by text alignment and child alignment.
enum class TextAnchor {
  UpperLeft,
  UpperCenter,
  UpperRight,
  MiddleLeft,
  MiddleCenter,
  MiddleRight,
  LowerLeft,
  LowerCenter,
  LowerRight
};

class LayoutGroup : public Component, public ILayoutElement, public ILayoutController {
 public:
  RectOffset padding;
  TextAnchor childAlignment = TextAnchor::UpperLeft;

  RectTransform* rectTransform() const;
  // Active children taking part (not ignoring layout), in sibling order; valid after an input pass.
  const std::vector<RectTransform*>& rectChildren() const { return rectChildren_; }

  void CalculateLayoutInputHorizontal() override;
  void CalculateLayoutInputVertical() override {}
  float minWidth() const override { return totals_[0][0]; }
  float preferredWidth() const override { return totals_[0][1]; }
  float flexibleWidth() const override { return totals_[0][2]; }
  float minHeight() const override { return totals_[1][0]; }
  float preferredHeight() const override { return totals_[1][1]; }
  float flexibleHeight() const override { return totals_[1][2]; }

  // Places the children again at the next layout even when nothing they depend on changed.
  void SetDirty() { force_ = true; }

 protected:
  float GetTotalMinSize(int axis) const { return totals_[axis][0]; }
  float GetTotalPreferredSize(int axis) const { return totals_[axis][1]; }
  float GetTotalFlexibleSize(int axis) const { return totals_[axis][2]; }
  void SetLayoutInputForAxis(float min, float preferred, float flexible, int axis);
  float GetAlignmentOnAxis(int axis) const;
  // Offset from the group's left (axis 0) or top (axis 1) edge where content of this size starts.
  float GetStartOffset(int axis, float requiredSpaceWithoutPadding) const;

  // Placement of one axis: Begin, then SetChildAlongAxis per child, then Commit. The placements are
  // applied only when they differ from the last applied ones (or the group is dirty).
  void BeginPlacement(int axis);
  void SetChildAlongAxis(RectTransform& child, int axis, float pos);              // keeps the size
  void SetChildAlongAxis(RectTransform& child, int axis, float pos, float size);  // sets the size
  void CommitPlacement(int axis);

 private:
  // The child's resulting anchored position and size along the axis (anchors top-left).
  struct Placement {
    RectTransform* child;
    std::weak_ptr<LifeToken> life;  // identity that survives the child being freed
    float anchored;
    float size;
    bool operator==(const Placement& o) const;
  };
  std::vector<RectTransform*> rectChildren_;
  float totals_[2][3] = {{0, 0, 0}, {0, 0, 0}};
  std::vector<Placement> pending_[2];
  std::vector<Placement> applied_[2];
  bool force_ = true;
  bool forceAxis_[2] = {true, true};
};

}  // namespace engine
