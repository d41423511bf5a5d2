/*
 * Converts between local and world space by walking the parent links, and edits the tree itself.
 * World values are recomputed from the local ones on each read, so nothing below a moved transform
 * needs refreshing. World setters turn their argument into the parent's space and hand it to the
 * local setters, which reach Changed() and its counters.
 */
#include "engine/core/Transform.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace engine {

namespace {
// A zero scale flattens an axis and cannot be undone, so the result is 0 instead of infinity or
// NaN.
float SafeDiv(float a, float b) { return b == 0 ? 0 : a / b; }
}  // namespace

Vector3 Transform::TransformPoint(Vector3 p) const {
  // Each pass takes p from t's space into its parent's: with scale 2, no rotation and position
  // (1,0,0), the point (3,0,0) becomes (7,0,0).
  for (const Transform* t = this; t; t = t->parent_)
    p = t->localRotation_ * Vector3::Scale(t->localScale_, p) + t->localPosition_;
  return p;
}

// From the root down, without a list of the chain: moving a child must not allocate.
Vector3 Transform::InverseTransformPoint(Vector3 p) const {
  if (parent_) p = parent_->InverseTransformPoint(p);
  Vector3 q = localRotation_.Inverse() * (p - localPosition_);
  return {SafeDiv(q.x, localScale_.x), SafeDiv(q.y, localScale_.y), SafeDiv(q.z, localScale_.z)};
}

Vector3 Transform::position() const { return parent_ ? parent_->TransformPoint(localPosition_) : localPosition_; }

void Transform::SetPosition(Vector3 p) { SetLocalPosition(parent_ ? parent_->InverseTransformPoint(p) : p); }

Quaternion Transform::rotation() const { return parent_ ? parent_->rotation() * localRotation_ : localRotation_; }

void Transform::SetRotation(Quaternion q) { SetLocalRotation(parent_ ? parent_->rotation().Inverse() * q : q); }

Vector3 Transform::lossyScale() const {
  Vector3 s = localScale_;
  for (const Transform* t = parent_; t; t = t->parent_) s = Vector3::Scale(s, t->localScale_);
  return s;
}

// A transform counts as its own child, so SetParent also refuses to make it its own parent.
bool Transform::IsChildOf(const Transform* t) const {
  for (const Transform* p = this; p; p = p->parent_)
    if (p == t) return true;
  return false;
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
  if (parent == parent_) return;
  if (parent && parent->IsChildOf(this)) {
    Log::Error("Transform::SetParent: would make a cycle on " + gameObject().name());
    return;
  }
  // Activity and world pose depend on the parent chain, so they are read before parent_ changes.
  bool wasActive = gameObject().activeInHierarchy();
  Vector3 wp = position();
  Quaternion wr = rotation();
  Vector3 ws = lossyScale();
  if (parent_) std::erase(parent_->children_, this);
  parent_ = parent;
  GameObject::NoteHierarchyChange();
  if (parent_) {
    parent_->children_.push_back(this);
    SetSceneOf(gameObject(), parent_->gameObject().sceneHandle());
  }
  if (worldPositionStays) {
    // Runs after the relinking, because the conversion to local values must go through the new
    // parent.
    SetPosition(wp);
    SetRotation(wr);
    Vector3 ps = parent_ ? parent_->lossyScale() : Vector3::one();
    SetLocalScale({SafeDiv(ws.x, ps.x), SafeDiv(ws.y, ps.y), SafeDiv(ws.z, ps.z)});
  } else {
    // The local values stay, but the world pose may not, so the counters must still move.
    Changed();
  }
  gameObject().PropagateActive(wasActive);
}

int Transform::GetSiblingIndex() const {
  if (!parent_) return 0;
  auto& c = parent_->children_;
  return static_cast<int>(std::find(c.begin(), c.end(), this) - c.begin());
}

void Transform::SetSiblingIndex(int i) {
  if (!parent_) return;
  auto& c = parent_->children_;
  std::erase(c, this);
  // Clamped after the removal: in [A,B,C], moving A to 9 is limited to 2 and gives [B,C,A].
  i = std::clamp(i, 0, static_cast<int>(c.size()));
  c.insert(c.begin() + i, this);
}

void Transform::SetAsLastSibling() {
  if (parent_) SetSiblingIndex(static_cast<int>(parent_->children_.size()));
}
void Transform::SetAsFirstSibling() { SetSiblingIndex(0); }

// The first of several children with the same name wins. An empty path returns this transform, and
// a part without a match ends the loop with null.
Transform* Transform::Find(std::string_view path) const {
  const Transform* cur = this;
  while (!path.empty() && cur) {
    size_t slash = path.find('/');
    std::string_view part = path.substr(0, slash);
    const Transform* next = nullptr;
    for (Transform* c : cur->children_)
      if (c->gameObject().name() == part) {
        next = c;
        break;
      }
    cur = next;
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
  }
  return const_cast<Transform*>(cur);
}

Transform* Transform::root() {
  Transform* t = this;
  while (t->parent_) t = t->parent_;
  return t;
}

void Transform::SetSceneOf(GameObject& go, int scene) {
  go.scene_ = scene;
  for (Transform* c : go.transform().children_) SetSceneOf(c->gameObject(), scene);
}

}  // namespace engine
