#pragma once
// Adds the same force and torque to the object's Rigidbody every step while enabled.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

class ConstantForce : public Component {
 public:
  Vector3 force;          // world, N
  Vector3 relativeForce;  // body axes, N
  Vector3 torque;         // world, N m
  Vector3 relativeTorque; // body axes, N m

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class PhysicsWorld;
  friend struct PhysicsWorld::Impl;
  PhysicsWorld* world_ = nullptr;
};

}  // namespace engine
