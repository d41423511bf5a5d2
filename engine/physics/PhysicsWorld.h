#pragma once
// The engine's physics system: one Bullet world, stepped once per engine fixed step.
//
// Each fixed step (after every component's FixedUpdate), in this order:
//   1. settings applied; transforms, enable flags, layers and shapes synced into Bullet;
//   2. pending forces, constant forces and gravity added to velocities, then our drag;
//   3. one Bullet step (collision, materials, solver with per-body depenetration clamp); a body that
//      would move more than half its smallest extent is swept and stopped at its first impact;
//   4. angular speed clamps, sleep bookkeeping, dynamic poses written back to transforms;
//   5. collision and trigger callbacks, by pair (lower registration id first), to both parties.
// Nothing changes Bullet from inside a callback: changes are picked up at the next sync.
#include <cstdint>
#include <memory>
#include <span>

#include "engine/core/Math.h"
#include "engine/core/System.h"
#include "engine/physics/PhysicsSettings.h"
#include "engine/physics/RaycastHit.h"

namespace engine {

class Collider;
class ConstantForce;
class Rigidbody;

class PhysicsWorld : public System {
 public:
  PhysicsWorld();
  ~PhysicsWorld() override;

  void FixedStep(float dt) override;

  PhysicsSettings& settings();

  // Layer matrix (layers 0..31), symmetric; takes effect at the next step.
  void IgnoreLayerCollision(int a, int b, bool ignore);
  bool GetIgnoreLayerCollision(int a, int b) const;
  // Per-collider-pair ignore; takes effect at the next step. Forgotten when either collider is destroyed.
  void IgnoreCollision(const Collider& a, const Collider& b, bool ignore);
  bool GetIgnoreCollision(const Collider& a, const Collider& b) const;

  // Pushes transform, enable and shape changes into Bullet now (queries do this themselves).
  void SyncTransforms();

  // Queries. Hits are ordered by distance; buffers belong to the caller; nothing is allocated.
  bool Raycast(const Ray& ray, float maxDistance, RaycastHit* hit, int layerMask, QueryTriggerInteraction q);
  int RaycastAll(const Ray& ray, float maxDistance, std::span<RaycastHit> hits, int layerMask,
                 QueryTriggerInteraction q);
  bool SphereCast(Vector3 origin, float radius, Vector3 direction, float maxDistance, RaycastHit* hit, int layerMask,
                  QueryTriggerInteraction q);
  int SphereCastAll(Vector3 origin, float radius, Vector3 direction, float maxDistance, std::span<RaycastHit> hits,
                    int layerMask, QueryTriggerInteraction q);
  int OverlapSphere(Vector3 center, float radius, std::span<Collider*> results, int layerMask,
                    QueryTriggerInteraction q);

  // Steps simulated so far.
  int64_t stepCount() const;

  struct Impl;

 private:
  friend class Collider;
  friend class Rigidbody;
  friend class ConstantForce;
  Impl& impl() { return *impl_; }
  std::unique_ptr<Impl> impl_;
};

}  // namespace engine
