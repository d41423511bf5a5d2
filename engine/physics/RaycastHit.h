#pragma once
// Result of a ray or sphere cast.
#include "engine/core/Math.h"

namespace engine {

class Collider;
class Rigidbody;
class Transform;

enum class QueryTriggerInteraction { UseGlobal, Ignore, Collide };

// Layer masks: bit n selects layer n.
constexpr int kAllLayers = -1;

struct RaycastHit {
  Vector3 point;                 // world point on the hit surface
  Vector3 normal;                // surface normal at point, unit length
  float distance = 0;            // along the cast; for sphere casts, how far the centre travelled
  Collider* collider = nullptr;  // valid until the collider is destroyed
  Rigidbody* rigidbody = nullptr;
  Transform* transform = nullptr;  // the rigidbody's transform, else the collider's
};

}  // namespace engine
