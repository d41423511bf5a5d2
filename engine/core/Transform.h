#pragma once
// Position, rotation and scale in a parent hierarchy. World values are computed from the parents.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class Transform : public Component {
 public:
  Vector3 localPosition() const { return localPosition_; }
  Quaternion localRotation() const { return localRotation_; }
  Vector3 localScale() const { return localScale_; }
  void SetLocalPosition(Vector3 p) { localPosition_ = p; Changed(); }
  void SetLocalRotation(Quaternion q) { localRotation_ = q.normalized(); Changed(); }
  void SetLocalScale(Vector3 s) { localScale_ = s; Changed(); }
  Vector3 localEulerAngles() const { return localRotation_.eulerAngles(); }
  void SetLocalEulerAngles(Vector3 e) { SetLocalRotation(Quaternion::Euler(e)); }

  Vector3 position() const;
  void SetPosition(Vector3 p);
  Quaternion rotation() const;
  void SetRotation(Quaternion q);
  Vector3 eulerAngles() const { return rotation().eulerAngles(); }
  void SetEulerAngles(Vector3 e) { SetRotation(Quaternion::Euler(e)); }
  Vector3 lossyScale() const;

  Vector3 right() const { return rotation() * Vector3::right(); }
  Vector3 up() const { return rotation() * Vector3::up(); }
  Vector3 forward() const { return rotation() * Vector3::forward(); }

  void Translate(Vector3 d) { SetPosition(position() + d); }
  void Rotate(Vector3 eulerDeg) { SetLocalRotation(localRotation_ * Quaternion::Euler(eulerDeg)); }
  Vector3 TransformPoint(Vector3 p) const;
  Vector3 InverseTransformPoint(Vector3 p) const;
  Vector3 TransformDirection(Vector3 d) const { return rotation() * d; }
  Vector3 InverseTransformDirection(Vector3 d) const { return rotation().Inverse() * d; }

  Transform* parent() const { return parent_; }
  // Keeps the world pose when worldPositionStays.
  void SetParent(Transform* parent, bool worldPositionStays = true);
  int childCount() const { return static_cast<int>(children_.size()); }
  Transform* GetChild(int i) const { return children_.at(static_cast<size_t>(i)); }
  const std::vector<Transform*>& children() const { return children_; }
  int GetSiblingIndex() const;
  void SetSiblingIndex(int i);
  void SetAsLastSibling();
  void SetAsFirstSibling();
  Transform* Find(std::string_view path) const;  // "a/b/c" below this transform
  Transform* root();
  bool IsChildOf(const Transform* t) const;

  // Bumped on every write of this transform's own local values (not when an ancestor moves).
  uint64_t version() const { return version_; }
  // Bumped on every write of any transform's local values: world poses read while it stays the
  // same still hold (a parent change also writes the transform it moves).
  static uint64_t changeCount() { return changeCount_; }

 protected:
  virtual void Changed() { ++version_; ++changeCount_; }

 private:
  friend class GameObject;
  friend class Engine;
  static void SetSceneOf(GameObject& go, int scene);
  Vector3 localPosition_{};
  Quaternion localRotation_{};
  Vector3 localScale_{1, 1, 1};
  Transform* parent_ = nullptr;
  std::vector<Transform*> children_;
  uint64_t version_ = 0;
  static inline uint64_t changeCount_ = 0;
};

}  // namespace engine
