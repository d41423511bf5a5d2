#pragma once
// A simulated body. Colliders on its object and on children without their own Rigidbody form its shape.
// Forces accumulate and apply at the next simulation step; velocity writes are immediate.
#include <cstdint>
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

namespace physics_detail {
struct BodyState;
}

enum class ForceMode {
  Force,           // N, applied over the step: dv = F/m * dt
  Acceleration,    // units/s^2, ignores mass: dv = a * dt
  Impulse,         // N s: dv = J/m
  VelocityChange,  // units/s, ignores mass: dv = v
};

// World-axis freezes.
enum class RigidbodyConstraints : uint32_t {
  None = 0,
  FreezePositionX = 1u << 1,
  FreezePositionY = 1u << 2,
  FreezePositionZ = 1u << 3,
  FreezeRotationX = 1u << 4,
  FreezeRotationY = 1u << 5,
  FreezeRotationZ = 1u << 6,
  FreezePosition = (1u << 1) | (1u << 2) | (1u << 3),
  FreezeRotation = (1u << 4) | (1u << 5) | (1u << 6),
  FreezeAll = FreezePosition | FreezeRotation,
};
constexpr RigidbodyConstraints operator|(RigidbodyConstraints a, RigidbodyConstraints b) {
  return static_cast<RigidbodyConstraints>(static_cast<uint32_t>(a) | static_cast<uint32_t>(b));
}
constexpr RigidbodyConstraints operator&(RigidbodyConstraints a, RigidbodyConstraints b) {
  return static_cast<RigidbodyConstraints>(static_cast<uint32_t>(a) & static_cast<uint32_t>(b));
}
constexpr RigidbodyConstraints operator~(RigidbodyConstraints a) {
  return static_cast<RigidbodyConstraints>(~static_cast<uint32_t>(a) & static_cast<uint32_t>(RigidbodyConstraints::FreezeAll));
}
constexpr bool HasAny(RigidbodyConstraints set, RigidbodyConstraints flags) {
  return (static_cast<uint32_t>(set) & static_cast<uint32_t>(flags)) != 0;
}

class Rigidbody : public Component {
 public:
  Rigidbody();
  ~Rigidbody() override;

  // Drag: each step, after forces and gravity, v *= max(0, 1 - drag * dt); any real value (negative grows speed).
  float drag = 0;
  float angularDrag = 0.05f;
  bool useGravity = true;
  // Limits, in rad/s and units/s; both start from the global defaults.
  float maxAngularVelocity;        // angular speed is clamped to this after every step
  float maxDepenetrationVelocity;  // fastest this body is pushed out of an overlap
  // Mass-normalised kinetic energy below which the body falls asleep after a short while. 0: never.
  float sleepThreshold;

  float mass() const;
  void SetMass(float kg);  // > 0
  bool isKinematic() const;
  // A switch either way zeroes both velocities and drops pending forces; setting the same value does nothing.
  void SetIsKinematic(bool on);
  RigidbodyConstraints constraints() const;
  void SetConstraints(RigidbodyConstraints c);

  Vector3 velocity() const;
  void SetVelocity(Vector3 v);  // frozen axes stay zero; ignored on kinematic bodies
  Vector3 angularVelocity() const;  // rad/s, world axes
  void SetAngularVelocity(Vector3 w);
  Vector3 GetPointVelocity(Vector3 worldPoint) const;

  // The body's pose; writes teleport it (and its transform) at once.
  Vector3 position() const;
  void SetPosition(Vector3 p);
  Quaternion rotation() const;
  void SetRotation(Quaternion q);
  // Kinematic: moves there during the next step, pushing dynamic bodies. Dynamic: a teleport at the next step.
  void MovePosition(Vector3 p);
  void MoveRotation(Quaternion q);

  void AddForce(Vector3 force, ForceMode mode = ForceMode::Force);
  void AddRelativeForce(Vector3 localForce, ForceMode mode = ForceMode::Force);
  void AddForceAtPosition(Vector3 force, Vector3 worldPoint, ForceMode mode = ForceMode::Force);
  void AddTorque(Vector3 torque, ForceMode mode = ForceMode::Force);
  void AddRelativeTorque(Vector3 localTorque, ForceMode mode = ForceMode::Force);

  // Sleep zeroes the velocities; contacts with moving bodies, forces and velocity writes wake the body.
  void Sleep();
  void WakeUp();
  bool IsSleeping() const;

  Vector3 worldCenterOfMass() const { return position(); }
  Vector3 inertiaTensor() const;  // principal moments, kg units^2

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  friend class PhysicsWorld;
  friend struct PhysicsWorld::Impl;
  void Accumulate(Vector3 linear, Vector3 angular, ForceMode mode);
  PhysicsWorld* world_ = nullptr;
  std::unique_ptr<physics_detail::BodyState> state_;
};

}  // namespace engine
