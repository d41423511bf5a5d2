#pragma once
// Static triangle mesh (local units, scaled by the lossy scale). Rays ignore back faces.
// A mesh belongs to static or kinematic objects; under a dynamic Rigidbody it stays out of the world.
#include <span>
#include <vector>

#include "engine/physics/Collider.h"

namespace engine {

class MeshCollider : public Collider {
 public:
  MeshCollider() : Collider(ColliderShape::Mesh) {}

  // Copies the mesh: three indices per triangle, counter-clockwise seen from the front.
  void SetMesh(std::span<const Vector3> vertices, std::span<const int> indices);
  const std::vector<Vector3>& vertices() const { return vertices_; }
  const std::vector<int>& indices() const { return indices_; }
  int triangleCount() const { return static_cast<int>(indices_.size() / 3); }

  Bounds bounds() const override;
  Vector3 ClosestPoint(Vector3 p) const override;

 private:
  std::vector<Vector3> vertices_;
  std::vector<int> indices_;
};

}  // namespace engine
