#pragma once
// Collider base. Without a Rigidbody above it a collider is static (moving its transform moves it).
// Shapes scale with the transform's lossy scale; a zero scale on any axis takes the collider out of
// the world until the scale is restored. Switching a collider off (or destroying it) ends its
// contacts without exit callbacks; switching it on again gives fresh enters. The same holds for a
// change of the trigger flag.
#include <cstdint>
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/physics/Bounds.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/PhysicMaterial.h"

namespace engine {

class PhysicsWorld;
class Rigidbody;
namespace physics_detail {
struct ColliderState;
}

enum class ColliderShape { Sphere, Box, Capsule, Mesh };

class Collider : public Component {
 public:
  ~Collider() override;

  ColliderShape shapeType() const { return shapeType_; }

  bool isTrigger() const { return isTrigger_; }
  void SetIsTrigger(bool on);

  // One material per collider, read by every step; sharedMaterial and material are the same value.
  PhysicMaterial& sharedMaterial() { return material_; }
  const PhysicMaterial& sharedMaterial() const { return material_; }
  void SetSharedMaterial(const PhysicMaterial& m) { material_ = m; }
  PhysicMaterial& material() { return material_; }
  const PhysicMaterial& material() const { return material_; }
  void SetMaterial(const PhysicMaterial& m) { material_ = m; }

  // The nearest Rigidbody on this object or above it, or nullptr.
  Rigidbody* attachedRigidbody() const;
  // World axis-aligned bounds of the scaled shape.
  virtual Bounds bounds() const = 0;
  // Nearest point of the shape (surface or inside) to p; p itself when p is inside.
  virtual Vector3 ClosestPoint(Vector3 p) const = 0;
  // True while the collider takes part in the simulation and in queries.
  bool isSimulated() const;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 protected:
  explicit Collider(ColliderShape type);
  // Subclasses call this when their size or centre changes.
  void ShapeChanged();
  // The collider's frame in world space (position, rotation) and its lossy scale.
  void WorldFrame(Vector3& position, Quaternion& rotation, Vector3& scale) const;
  // Local offset of the shape's centre (before scaling).
  virtual Vector3 shapeCenter() const { return {}; }

 private:
  friend class PhysicsWorld;
  friend struct PhysicsWorld::Impl;
  ColliderShape shapeType_;
  bool isTrigger_ = false;
  PhysicMaterial material_;
  PhysicsWorld* world_ = nullptr;
  std::unique_ptr<physics_detail::ColliderState> state_;
};

}  // namespace engine
