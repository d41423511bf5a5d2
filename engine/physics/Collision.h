#pragma once
// What a collision callback receives. Valid only during the callback.
#include "engine/core/Math.h"

namespace engine {

class Collider;
class GameObject;
class Rigidbody;

struct ContactPoint {
  Vector3 point;                     // world point on the other collider's surface
  Vector3 normal;                    // unit, pointing from the other collider towards this one
  float separation = 0;              // negative while penetrating
  Collider* thisCollider = nullptr;
  Collider* otherCollider = nullptr;
};

struct Collision {
  static constexpr int kMaxContacts = 4;

  Collider* collider = nullptr;      // the other collider
  GameObject* gameObject = nullptr;  // the other collider's object
  Rigidbody* rigidbody = nullptr;    // the other collider's rigidbody, if any
  // Impulse the step's contacts applied to this side (N s); zero for an exit or a resting touch.
  Vector3 impulse;
  // The other side's velocity minus this side's, at the start of the step.
  Vector3 relativeVelocity;
  int contactCount = 0;
  ContactPoint contacts[kMaxContacts];

  const ContactPoint& GetContact(int i) const { return contacts[i]; }
};

}  // namespace engine
