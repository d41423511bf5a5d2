// Bullet shapes for our colliders, with the lossy scale baked in.
#include <cmath>

#include "engine/core/Log.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/SphereCollider.h"
#include "engine/physics/internal/PhysicsImpl.h"

namespace engine::physics_detail {

namespace {
constexpr float kMinSize = 1e-5f;

float MaxAbs(float a, float b) { return std::max(std::fabs(a), std::fabs(b)); }
}  // namespace

// Returns nullptr when the collider has no usable shape (degenerate size or an empty mesh).
std::unique_ptr<btCollisionShape> BuildShape(const Collider& c, Vector3 scale, ColliderState& s) {
  switch (c.shapeType()) {
    case ColliderShape::Sphere: {
      auto& sc = static_cast<const SphereCollider&>(c);
      // A sphere stays round under uneven scale by taking the largest axis: radius 0.5 with scale
      // (1, -3, 2) gives 1.5.
      float r = sc.radius() * std::max(MaxAbs(scale.x, scale.y), std::fabs(scale.z));
      // The negated test also refuses a NaN radius.
      if (!(r > kMinSize)) return nullptr;
      s.minExtent = r;
      return std::make_unique<btSphereShape>(r);
    }
    case ColliderShape::Box: {
      auto& bc = static_cast<const BoxCollider&>(c);
      Vector3 h{std::fabs(bc.size().x * scale.x) * 0.5f, std::fabs(bc.size().y * scale.y) * 0.5f,
                std::fabs(bc.size().z * scale.z) * 0.5f};
      if (!(h.x > kMinSize && h.y > kMinSize && h.z > kMinSize)) return nullptr;
      s.minExtent = std::min(h.x, std::min(h.y, h.z));
      return std::make_unique<btBoxShape>(ToBt(h));
    }
    case ColliderShape::Capsule: {
      auto& cc = static_cast<const CapsuleCollider&>(c);
      float sa[3] = {scale.x, scale.y, scale.z};
      int axis = cc.direction();
      // The remainders pick the two axes across the capsule: for axis 1 they are 2 and 0.
      float r = cc.radius() * MaxAbs(sa[(axis + 1) % 3], sa[(axis + 2) % 3]);
      float h = cc.height() * std::fabs(sa[axis]);
      if (!(r > kMinSize)) return nullptr;
      // The collider's height includes both caps, while Bullet wants just the part between them.
      // Radius 0.5 and height 2 give 1; height 0.8 gives 0, which leaves a sphere.
      float cylinder = std::max(0.0f, h - 2 * r);
      s.minExtent = r;
      if (axis == CapsuleCollider::kX) return std::make_unique<btCapsuleShapeX>(r, cylinder);
      if (axis == CapsuleCollider::kZ) return std::make_unique<btCapsuleShapeZ>(r, cylinder);
      return std::make_unique<btCapsuleShape>(r, cylinder);
    }
    case ColliderShape::Mesh: {
      auto& mc = static_cast<const MeshCollider&>(c);
      const auto& v = mc.vertices();
      const auto& idx = mc.indices();
      if (idx.size() < 3 || v.empty()) return nullptr;
      // Bullet reads the arrays through raw pointers without checking, so one bad index rejects
      // the whole mesh.
      for (int i : idx) {
        if (i < 0 || static_cast<size_t>(i) >= v.size()) {
          Log::Error("MeshCollider: index out of range on " + c.gameObject().name());
          return nullptr;
        }
      }
      s.meshVertices.resize(v.size() * 3);
      for (size_t i = 0; i < v.size(); ++i) {
        s.meshVertices[i * 3 + 0] = v[i].x * scale.x;
        s.meshVertices[i * 3 + 1] = v[i].y * scale.y;
        s.meshVertices[i * 3 + 2] = v[i].z * scale.z;
      }
      // An incomplete last triangle is cut off: 8 indices become 6.
      s.meshIndices.assign(idx.begin(), idx.begin() + static_cast<long>(idx.size() / 3 * 3));
      // The interface keeps pointers into meshVertices and meshIndices and copies neither, and the
      // shape below points at the interface. All three have to stay in s, unresized, as long as
      // the shape is in use; building again with the same s invalidates the earlier mesh shape.
      s.meshInterface = std::make_unique<btTriangleIndexVertexArray>(
          static_cast<int>(s.meshIndices.size() / 3), s.meshIndices.data(), static_cast<int>(3 * sizeof(int)),
          static_cast<int>(v.size()), s.meshVertices.data(), static_cast<int>(3 * sizeof(btScalar)));
      // A surface has no thickness, hence 0, where the solid shapes store their smallest half
      // extent.
      s.minExtent = 0;
      return std::make_unique<btBvhTriangleMeshShape>(s.meshInterface.get(), true);
    }
  }
  return nullptr;
}

}  // namespace engine::physics_detail
