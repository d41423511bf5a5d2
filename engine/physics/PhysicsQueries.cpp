// Ray casts, sphere casts and sphere overlaps into caller buffers, nearest first.
#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include <cmath>

#include "engine/physics/internal/BulletParts.h"

namespace engine {

using physics_detail::ColliderOf;
using physics_detail::ToBt;
using physics_detail::ToVec;

namespace {

// Keeps the nearest hits, one per collider, sorted by distance (ties by registration id).
class HitList {
 public:
  // The caller's span is the storage itself, so the buffer must outlive the list. Only the first
  // count_ entries mean anything.
  explicit HitList(std::span<RaycastHit> out) : out_(out) {}
  int count() const { return count_; }
  bool full() const { return count_ == static_cast<int>(out_.size()); }
  float farthest() const { return count_ ? out_[count_ - 1].distance : 0; }

  // One insertion sort step into a buffer of fixed size. With two slots holding distances 1 and 4,
  // a hit at 2 gets pos 1, overwrites the 4 and leaves count_ at 2; a hit at 0.5 instead moves the
  // 1 up and the 4 falls off the end.
  void Add(const RaycastHit& h) {
    for (int i = 0; i < count_; ++i) {
      if (out_[i].collider != h.collider) continue;
      // A collider can report several hits, such as triangles of one mesh. Only a nearer one
      // replaces the stored entry, which is taken out first so that the collider never fills two
      // slots.
      if (!Before(h, out_[i])) return;
      Remove(i);
      break;
    }
    int pos = count_;
    while (pos > 0 && Before(h, out_[pos - 1])) --pos;
    if (pos == static_cast<int>(out_.size())) return;
    int last = std::min(count_, static_cast<int>(out_.size()) - 1);
    for (int i = last; i > pos; --i) out_[i] = out_[i - 1];
    out_[pos] = h;
    if (count_ < static_cast<int>(out_.size())) ++count_;
  }

 private:
  static bool Before(const RaycastHit& a, const RaycastHit& b) {
    if (a.distance != b.distance) return a.distance < b.distance;
    return PhysicsWorld::Impl::S(*a.collider).id < PhysicsWorld::Impl::S(*b.collider).id;
  }
  void Remove(int i) {
    for (int k = i; k + 1 < count_; ++k) out_[k] = out_[k + 1];
    --count_;
  }
  std::span<RaycastHit> out_;
  int count_ = 0;
};

RaycastHit MakeHit(Collider* c, Vector3 point, Vector3 normal, float distance) {
  RaycastHit h;
  h.point = point;
  h.normal = normal.normalized();
  h.distance = distance;
  h.collider = c;
  h.rigidbody = PhysicsWorld::Impl::S(*c).body;
  h.transform = h.rigidbody ? &h.rigidbody->transform() : &c->transform();
  return h;
}

// Relies on ClosestPoint returning p itself when p lies inside the shape. Rays use this to leave
// out colliders they start in.
bool Contains(const Collider& c, Vector3 p) {
  if (c.shapeType() == ColliderShape::Mesh) return false;  // a surface contains nothing
  Vector3 q = c.ClosestPoint(p);
  return q == p;
}

// Strict comparison: a sphere that only touches does not overlap. With radius 0.5 and a closest
// point 0.5 away, 0.25 < 0.25 is false, so a sweep can still report that collider.
bool Overlaps(const Collider& c, Vector3 center, float radius) {
  return (c.ClosestPoint(center) - center).sqrMagnitude() < radius * radius;
}

// Bullet passes the index of a compound's convex child in m_triangleIndex. Without shape info the
// result is -1, the value the collectors also give ColliderOf for an object that is not a
// compound.
int ChildOf(const btCollisionWorld::LocalShapeInfo* info) { return info ? info->m_triangleIndex : -1; }

struct RayCollector : btCollisionWorld::RayResultCallback {
  RayCollector(PhysicsWorld::Impl& impl, HitList& hits, Vector3 origin, Vector3 dir, float length, int mask,
               bool triggers, bool closestOnly)
      : impl_(impl), hits_(hits), origin_(origin), dir_(dir), length_(length), mask_(mask), triggers_(triggers),
        closestOnly_(closestOnly) {
    // Mesh triangles facing away from the ray are skipped, so a ray passes through a mesh surface
    // from behind.
    m_flags = btTriangleRaycastCallback::kF_FilterBackfaces;
  }

  bool Wanted(const Collider* c) const { return impl_.Accepts(c, mask_, triggers_) && !Contains(*c, origin_); }

  bool needsCollision(btBroadphaseProxy* proxy) const override {
    auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    if (o->getCollisionShape()->isCompound()) return true;  // children are checked per hit
    return Wanted(ColliderOf(o, -1));
  }

  btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
    Collider* c = ColliderOf(r.m_collisionObject, ChildOf(r.m_localShapeInfo));
    // Wanted runs again here because needsCollision lets compounds through unchecked. Returning
    // the fraction unchanged keeps a rejected hit from shortening the ray and hiding colliders
    // behind it.
    if (!c || !Wanted(c)) return m_closestHitFraction;
    btVector3 n = normalInWorldSpace ? r.m_hitNormalLocal
                                     : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
    // The fraction runs over the clamped length, not the caller's maxDistance: 0.25 of a 40 unit
    // ray is a hit at 10.
    float d = r.m_hitFraction * length_;
    hits_.Add(MakeHit(c, origin_ + dir_ * d, ToVec(n), d));
    m_collisionObject = r.m_collisionObject;
    // Lowering the fraction lets Bullet skip whatever lies farther away. With more than one slot
    // it stays at 1, since farther hits are wanted too.
    if (closestOnly_) m_closestHitFraction = r.m_hitFraction;
    return m_closestHitFraction;
  }

  PhysicsWorld::Impl& impl_;
  HitList& hits_;
  Vector3 origin_, dir_;
  float length_;
  int mask_;
  bool triggers_, closestOnly_;
};

struct SweepCollector : btCollisionWorld::ConvexResultCallback {
  SweepCollector(PhysicsWorld::Impl& impl, HitList& hits, Vector3 origin, float radius, float length, int mask,
                 bool triggers, bool closestOnly)
      : impl_(impl), hits_(hits), origin_(origin), radius_(radius), length_(length), mask_(mask),
        triggers_(triggers), closestOnly_(closestOnly) {}

  bool Wanted(const Collider* c) const {
    return impl_.Accepts(c, mask_, triggers_) && !Overlaps(*c, origin_, radius_);
  }

  bool needsCollision(btBroadphaseProxy* proxy) const override {
    auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    if (o->getCollisionShape()->isCompound()) return true;
    return Wanted(ColliderOf(o, -1));
  }

  btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
    Collider* c = ColliderOf(r.m_hitCollisionObject, ChildOf(r.m_localShapeInfo));
    if (!c || !Wanted(c)) return m_closestHitFraction;
    btVector3 n = normalInWorldSpace ? r.m_hitNormalLocal
                                     : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
    float d = r.m_hitFraction * length_;
    // The point is where the surfaces meet, while d is how far the sphere's centre has travelled,
    // so the two do not describe the same spot.
    hits_.Add(MakeHit(c, ToVec(r.m_hitPointLocal), ToVec(n), d));
    if (closestOnly_) m_closestHitFraction = r.m_hitFraction;
    return m_closestHitFraction;
  }

  PhysicsWorld::Impl& impl_;
  HitList& hits_;
  Vector3 origin_;
  float radius_, length_;
  int mask_;
  bool triggers_, closestOnly_;
};

// The broadphase hands over objects whose bounds meet the query box, and Consider measures the
// real distance. distance_ runs parallel to the caller's span, which holds only pointers.
struct OverlapCollector : btBroadphaseAabbCallback {
  OverlapCollector(PhysicsWorld::Impl& impl, std::span<Collider*> out, Vector3 center, float radius, int mask,
                   bool triggers)
      : impl_(impl), out_(out), center_(center), radius_(radius), mask_(mask), triggers_(triggers) {}

  bool process(const btBroadphaseProxy* proxy) override {
    auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    const btCollisionShape* shape = o->getCollisionShape();
    int n = shape->isCompound() ? static_cast<const btCompoundShape*>(shape)->getNumChildShapes() : 1;
    for (int i = 0; i < n; ++i) Consider(ColliderOf(o, shape->isCompound() ? i : -1));
    return true;
  }

  void Consider(Collider* c) {
    if (!c || !impl_.Accepts(c, mask_, triggers_)) return;
    float d = (c->ClosestPoint(center_) - center_).magnitude();
    // A collider at exactly radius_ counts, unlike in Overlaps, so a query of radius 0 still finds
    // the colliders that hold the centre.
    if (d > radius_) return;
    uint32_t id = PhysicsWorld::Impl::S(*c).id;
    auto before = [&](int k) {
      return d < distance_[k] || (d == distance_[k] && id < PhysicsWorld::Impl::S(*out_[k]).id);
    };
    int pos = count_;
    while (pos > 0 && before(pos - 1)) --pos;
    // Two limits apply: the caller's span and kMax. A span of 300 gets at most the nearest 256.
    if (pos >= static_cast<int>(out_.size()) || pos >= kMax) return;
    int last = std::min({count_, static_cast<int>(out_.size()) - 1, kMax - 1});
    for (int k = last; k > pos; --k) {
      out_[k] = out_[k - 1];
      distance_[k] = distance_[k - 1];
    }
    out_[pos] = c;
    distance_[pos] = d;
    if (count_ < static_cast<int>(out_.size()) && count_ < kMax) ++count_;
  }

  static constexpr int kMax = 256;
  PhysicsWorld::Impl& impl_;
  std::span<Collider*> out_;
  Vector3 center_;
  float radius_;
  int mask_;
  bool triggers_;
  int count_ = 0;
  float distance_[kMax];
};

}  // namespace

float PhysicsWorld::Impl::QueryLength(Vector3 origin, float maxDistance, float radius) const {
  // Written as a negation so that NaN is refused along with zero and negative distances.
  if (!(maxDistance > 0)) return 0;
  // An unbounded cast only needs to leave the world's bounds; keeping it short keeps fractions precise.
  btVector3 lo, hi;
  broadphase->getBroadphaseAabb(lo, hi);
  float far = 0;
  // The low bits of i choose low or high per axis: i = 5 gives hi.x, lo.y, hi.z. A box's farthest
  // point from any origin is a corner.
  for (int i = 0; i < 8; ++i) {
    Vector3 corner{(i & 1) ? hi.x() : lo.x(), (i & 2) ? hi.y() : lo.y(), (i & 4) ? hi.z() : lo.z()};
    far = std::max(far, (corner - origin).magnitude());
  }
  // With bounds of -10 to 10 on each axis, an origin at the centre and radius 0.5, an infinite
  // maxDistance becomes 17.32 + 0.5 + 1 = 18.82, while a maxDistance of 5 stays 5.
  return std::min(maxDistance, far + radius + 1.0f);
}

bool PhysicsWorld::Raycast(const Ray& ray, float maxDistance, RaycastHit* hit, int layerMask,
                           QueryTriggerInteraction q) {
  // Stands in for the output when the caller passes null and only wants the yes or no. On a miss
  // *hit keeps its old contents.
  RaycastHit local;
  RaycastHit& out = hit ? *hit : local;
  return RaycastAll(ray, maxDistance, std::span<RaycastHit>(&out, 1), layerMask, q) > 0;
}

int PhysicsWorld::RaycastAll(const Ray& ray, float maxDistance, std::span<RaycastHit> hits, int layerMask,
                             QueryTriggerInteraction q) {
  Impl& m = *impl_;
  // Comes before QueryLength so that the broadphase bounds read there and the cast itself see the
  // same state.
  m.Sync();
  Vector3 dir = ray.direction.normalized();
  if (hits.empty() || dir == Vector3{}) return 0;
  float length = m.QueryLength(ray.origin, maxDistance, 0);
  if (length <= 0) return 0;
  HitList list(hits);
  RayCollector cb(m, list, ray.origin, dir, length, layerMask, m.HitTriggers(q), hits.size() == 1);
  m.world->rayTest(ToBt(ray.origin), ToBt(ray.origin + dir * length), cb);
  return list.count();
}

bool PhysicsWorld::SphereCast(Vector3 origin, float radius, Vector3 direction, float maxDistance, RaycastHit* hit,
                              int layerMask, QueryTriggerInteraction q) {
  RaycastHit local;
  RaycastHit& out = hit ? *hit : local;
  return SphereCastAll(origin, radius, direction, maxDistance, std::span<RaycastHit>(&out, 1), layerMask, q) > 0;
}

int PhysicsWorld::SphereCastAll(Vector3 origin, float radius, Vector3 direction, float maxDistance,
                                std::span<RaycastHit> hits, int layerMask, QueryTriggerInteraction q) {
  // A zero, negative or NaN radius turns into a plain ray, so such a cast follows the ray's rules
  // for back faces and for starting inside a collider.
  if (!(radius > 0)) return RaycastAll(Ray{origin, direction}, maxDistance, hits, layerMask, q);
  Impl& m = *impl_;
  m.Sync();
  Vector3 dir = direction.normalized();
  if (hits.empty() || dir == Vector3{}) return 0;
  float length = m.QueryLength(origin, maxDistance, radius);
  if (length <= 0) return 0;
  HitList list(hits);
  SweepCollector cb(m, list, origin, radius, length, layerMask, m.HitTriggers(q), hits.size() == 1);
  btSphereShape sphere(radius);
  btTransform from(btQuaternion::getIdentity(), ToBt(origin));
  btTransform to(btQuaternion::getIdentity(), ToBt(origin + dir * length));
  m.world->convexSweepTest(&sphere, from, to, cb, 0);
  return list.count();
}

int PhysicsWorld::OverlapSphere(Vector3 center, float radius, std::span<Collider*> results, int layerMask,
                                QueryTriggerInteraction q) {
  Impl& m = *impl_;
  m.Sync();
  // Radius 0 is allowed and acts as a point test; negative and NaN radii find nothing.
  if (results.empty() || !(radius >= 0)) return 0;
  OverlapCollector cb(m, results, center, radius, layerMask, m.HitTriggers(q));
  btVector3 r(radius, radius, radius);
  m.broadphase->aabbTest(ToBt(center) - r, ToBt(center) + r, cb);
  return cb.count_;
}

}  // namespace engine
