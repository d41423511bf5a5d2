/*
 * Derives a rectangle and local position from anchors, pivot, offset and size delta relative to
 * the parent's rectangle. Setters store their value and call Apply, which writes the local
 * position and, when the rectangle may have changed, repeats this for the children. In the other
 * direction, Changed turns outside writes to the local position back into an anchored position.
 * The two are told apart by the syncing flag and the last synced position and parent.
 */
#include "engine/ui/RectTransform.h"

#include "engine/core/ComponentCast.h"

namespace engine {

RectTransform* AsRect(Transform& t) { return ComponentCast<RectTransform>(&t); }
const RectTransform* AsRect(const Transform& t) { return ComponentCast<RectTransform>(&t); }

Rect RectTransform::parentRect() const {
  if (const Transform* p = parent())
    if (const RectTransform* pr = AsRect(*p)) return pr->rect();
  return {};
}

Vector2 RectTransform::size() const {
  const Rect r = rect();
  return {r.width, r.height};
}

Rect RectTransform::rect() const {
  // The stamp starts at 1 and the found mark at 0, so the first read always computes.
  if (rectFoundAt_ == rectStamp_) return rect_;
  Rect pr = parentRect();
  // In a parent 400 wide, anchors 0.25 and 0.75 with a size delta of 20 give 200 + 20 = 220; with
  // pivot 0.5 the left edge is at -110.
  Vector2 s{pr.width * (anchorMax_.x - anchorMin_.x) + sizeDelta_.x,
            pr.height * (anchorMax_.y - anchorMin_.y) + sizeDelta_.y};
  rect_ = {-pivot_.x * s.x, -pivot_.y * s.y, s.x, s.y};
  rectFoundAt_ = rectStamp_;
  return rect_;
}

// The point that an anchored position of zero refers to: the pivot's fraction of the way between
// the anchors, in the parent's local space. For a parent spanning -200 to 200 and anchors 0.25 and
// 0.75, pivot 0.5 gives 0 and pivot 0 gives -100.
Vector2 RectTransform::AnchorReference() const {
  Rect pr = parentRect();
  float ax = anchorMin_.x + (anchorMax_.x - anchorMin_.x) * pivot_.x;
  float ay = anchorMin_.y + (anchorMax_.y - anchorMin_.y) * pivot_.y;
  return {pr.x + pr.width * ax, pr.y + pr.height * ay};
}

std::array<Vector3, 4> RectTransform::GetLocalCorners() const {
  Rect r = rect();
  return {Vector3{r.x, r.y, 0}, Vector3{r.x, r.yMax(), 0}, Vector3{r.xMax(), r.yMax(), 0}, Vector3{r.xMax(), r.y, 0}};
}

std::array<Vector3, 4> RectTransform::GetWorldCorners() const {
  auto c = GetLocalCorners();
  for (auto& v : c) v = TransformPoint(v);
  return c;
}

void RectTransform::GetWorldCorners(Vector3 (&out)[4]) const {
  auto c = GetWorldCorners();
  for (int i = 0; i < 4; ++i) out[i] = c[static_cast<size_t>(i)];
}

void RectTransform::SetAnchorMin(Vector2 v) {
  if (v == anchorMin_) return;
  anchorMin_ = v;
  Apply(true);
}

void RectTransform::SetAnchorMax(Vector2 v) {
  if (v == anchorMax_) return;
  anchorMax_ = v;
  Apply(true);
}

void RectTransform::SetPivot(Vector2 v) {
  if (v == pivot_) return;
  pivot_ = v;
  Apply(true);
}

void RectTransform::SetAnchoredPosition(Vector2 v) {
  if (v == anchoredPosition_) return;
  anchoredPosition_ = v;
  Apply(false);
}

void RectTransform::SetAnchoredPosition3D(Vector3 v) {
  anchoredPosition_ = {v.x, v.y};
  // Without the flag, Changed would see this z write as an outside move and overwrite the new
  // anchored position from the old x and y.
  syncing_ = true;
  Vector3 lp = localPosition();
  SetLocalPosition({lp.x, lp.y, v.z});
  syncing_ = false;
  Apply(false);
}

void RectTransform::SetSizeDelta(Vector2 v) {
  if (v == sizeDelta_) return;
  sizeDelta_ = v;
  Apply(true);
}

// Moves the lower-left corner and keeps the upper-right one fixed. With size 100, pivot 0.5 and
// position 0, going from -50 to -30 gives size 80 and position 10, so the upper offset stays 10 +
// 40 = 50.
void RectTransform::SetOffsetMin(Vector2 v) {
  Vector2 d = v - offsetMin();
  sizeDelta_ -= d;
  anchoredPosition_ += Vector2{d.x * (1 - pivot_.x), d.y * (1 - pivot_.y)};
  Apply(true);
}

void RectTransform::SetOffsetMax(Vector2 v) {
  Vector2 d = v - offsetMax();
  sizeDelta_ += d;
  anchoredPosition_ += Vector2{d.x * pivot_.x, d.y * pivot_.y};
  Apply(true);
}

// Solves the size formula for the delta: a width of 300 under a 400 wide parent with anchors 0 and
// 1 needs -100.
void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float s) {
  Rect pr = parentRect();
  Vector2 sd = sizeDelta_;
  if (axis == Axis::Horizontal)
    sd.x = s - pr.width * (anchorMax_.x - anchorMin_.x);
  else
    sd.y = s - pr.height * (anchorMax_.y - anchorMin_.y);
  SetSizeDelta(sd);
}

void RectTransform::SetInsetAndSizeFromParentEdge(Edge edge, float inset, float s) {
  bool vertical = edge == Edge::Top || edge == Edge::Bottom;
  bool end = edge == Edge::Top || edge == Edge::Right;
  float a = end ? 1.0f : 0.0f;
  if (vertical) {
    // Joined anchors span nothing, so the size delta equals the size. The other axis is untouched.
    anchorMin_.y = anchorMax_.y = a;
    sizeDelta_.y = s;
    anchoredPosition_.y = end ? -inset - s * (1 - pivot_.y) : inset + s * pivot_.y;
  } else {
    anchorMin_.x = anchorMax_.x = a;
    sizeDelta_.x = s;
    // For the right edge, inset 10, size 50 and pivot 0.5 give -10 - 25 = -35.
    anchoredPosition_.x = end ? -inset - s * (1 - pivot_.x) : inset + s * pivot_.x;
  }
  Apply(true);
}

void RectTransform::Relayout() { Apply(true); }

void RectTransform::Apply(bool sizeMayChange) {
  ++rectStamp_;  // every setter of the rectangle's values ends here
  Vector2 ref = AnchorReference();
  Vector3 lp = localPosition();
  Vector3 want{ref.x + anchoredPosition_.x, ref.y + anchoredPosition_.y, lp.z};
  // Recorded before the position write, so that a later change of parent can be recognised.
  syncedParent_ = parent();
  if (want != lp) {
    syncing_ = true;
    SetLocalPosition(want);
    syncing_ = false;
  } else {
    // The rectangle may have changed although the position did not, so the base notification still
    // has to run; the qualified call bypasses the override below.
    Transform::Changed();
  }
  syncedLocal_ = want;
  // Children are placed relative to this rectangle in local space, so a pure move leaves their
  // values valid.
  if (sizeMayChange) PropagateToChildren();
}

void RectTransform::PropagateToChildren() {
  for (Transform* c : children())
    if (RectTransform* rc = AsRect(*c)) rc->Apply(true);
}

void RectTransform::Changed() {
  ++rectStamp_;  // a new parent, or a write through the plain transform
  Transform::Changed();
  // Apply and SetAnchoredPosition3D update the synced state themselves.
  if (syncing_) return;
  Vector3 lp = localPosition();
  bool reparented = parent() != syncedParent_;
  if (reparented) {
    // Re-parented: keep the anchored layout unless the position was also written (world position kept).
    syncedParent_ = parent();
    // An untouched local position after a parent change means the anchored values still rule, so
    // the position is derived anew from them.
    if (lp == syncedLocal_) {
      Apply(true);
      return;
    }
  }
  if (lp != syncedLocal_) {
    // The inverse of Apply: local x 70 with the reference at 50 becomes an anchored x of 20.
    Vector2 ref = AnchorReference();
    anchoredPosition_ = {lp.x - ref.x, lp.y - ref.y};
    syncedLocal_ = lp;
  }
  // The new parent can alter the size of a stretched rectangle even when the position was kept, so
  // the children need placing again.
  if (reparented) PropagateToChildren();
}

}  // namespace engine
