/*
 * Collects the children a layout group arranges, stores the group's size totals, and writes child
 * rectangles one axis at a time. A horizontal input pass refreshes the child list that later
 * passes read. Placements gather in a pending list between BeginPlacement and CommitPlacement, and
 * reach the children when they differ from the last applied list or the axis is forced.
 */
#include "engine/ui/LayoutGroup.h"

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace engine {

// Equal owners in both directions mean the same life token. Comparing tokens rather than addresses
// keeps a new child at a reused address from matching a freed one; an expired token never matches.
bool LayoutGroup::Placement::operator==(const Placement& o) const {
  bool same = !life.owner_before(o.life) && !o.life.owner_before(life) && !life.expired();
  return same && anchored == o.anchored && size == o.size;
}

RectTransform* LayoutGroup::rectTransform() const { return AsRect(transform()); }

void LayoutGroup::CalculateLayoutInputHorizontal() {
  rectChildren_.clear();
  for (Transform* c : transform().children()) {
    RectTransform* rc = AsRect(*c);
    if (!rc || !rc->gameObject().activeInHierarchy() || rc->IsDestroying()) continue;
    if (LayoutUtility::IgnoresLayout(*rc)) continue;
    rectChildren_.push_back(rc);
  }
}

void LayoutGroup::SetLayoutInputForAxis(float min, float preferred, float flexible, int axis) {
  totals_[axis][0] = min;
  totals_[axis][1] = preferred;
  totals_[axis][2] = flexible;
}

// The enum runs row by row, three per row, so column and row become 0, 0.5 or 1. MiddleRight is 5:
// 5 % 3 = 2 gives 1 across, 5 / 3 = 1 gives 0.5 down.
float LayoutGroup::GetAlignmentOnAxis(int axis) const {
  int a = static_cast<int>(childAlignment);
  return axis == 0 ? (a % 3) * 0.5f : (a / 3) * 0.5f;
}

// With width 200, padding 10 on both sides and content 100, the surplus is 80, so centred content
// starts at 10 + 40 = 50. Oversized content gives a negative surplus and, when centred, spills
// over both edges.
float LayoutGroup::GetStartOffset(int axis, float requiredSpaceWithoutPadding) const {
  float required = requiredSpaceWithoutPadding + (axis == 0 ? padding.horizontal() : padding.vertical());
  RectTransform* rt = rectTransform();
  float available = rt ? (axis == 0 ? rt->width() : rt->height()) : 0;
  float surplus = available - required;
  return (axis == 0 ? padding.left : padding.top) + surplus * GetAlignmentOnAxis(axis);
}

void LayoutGroup::BeginPlacement(int axis) {
  pending_[axis].clear();
  // One dirty mark must force both axes, so it is split here; committing one axis then leaves the
  // other still forced.
  if (force_) {
    forceAxis_[0] = forceAxis_[1] = true;
    force_ = false;
  }
}

void LayoutGroup::SetChildAlongAxis(RectTransform& child, int axis, float pos) {
  SetChildAlongAxis(child, axis, pos, axis == 0 ? child.sizeDelta().x : child.sizeDelta().y);
}

void LayoutGroup::SetChildAlongAxis(RectTransform& child, int axis, float pos, float size) {
  float pv = axis == 0 ? child.pivot().x : child.pivot().y;
  // Positions grow downwards from the top while local y grows upwards, hence the negation.
  // Position 10, size 40 and pivot 0.5 give 30 across but -30 down.
  float anchored = axis == 0 ? pos + size * pv : -pos - size * (1 - pv);
  pending_[axis].push_back({&child, child.Token(), anchored, size});
}

void LayoutGroup::CommitPlacement(int axis) {
  // The comparison is with what was last applied, not with where the children are now. Order and
  // count matter too, so adding, removing or reordering children triggers a new placement.
  if (!forceAxis_[axis] && pending_[axis] == applied_[axis]) return;
  forceAxis_[axis] = false;
  for (const Placement& p : pending_[axis]) {
    RectTransform& rt = *p.child;
    rt.SetAnchorMin({0, 1});
    rt.SetAnchorMax({0, 1});
    Vector2 sd = rt.sizeDelta();
    (axis == 0 ? sd.x : sd.y) = p.size;
    rt.SetSizeDelta(sd);
    Vector2 ap = rt.anchoredPosition();
    (axis == 0 ? ap.x : ap.y) = p.anchored;
    rt.SetAnchoredPosition(ap);
  }
  applied_[axis] = pending_[axis];
}

}  // namespace engine
