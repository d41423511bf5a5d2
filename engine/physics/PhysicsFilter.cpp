// Which colliders may meet: layers, pair ignores and the static/kinematic/trigger rules.
#include "engine/core/Hash.h"
#include "engine/physics/internal/PhysicsImpl.h"

namespace engine {

namespace physics_detail {

// Finds the Collider behind a Bullet object. Callers without a child index pass -1, which gives
// the collider of a simple shape and nullptr for a compound.
Collider* ColliderOf(const btCollisionObject* object, int childIndex) {
  const btCollisionShape* shape = object ? object->getCollisionShape() : nullptr;
  if (!shape) return nullptr;
  if (shape->isCompound()) {
    auto* compound = static_cast<const btCompoundShape*>(shape);
    if (childIndex < 0 || childIndex >= compound->getNumChildShapes()) return nullptr;
    shape = compound->getChildShape(childIndex);
  }
  // The tag has to match before the cast, since the user pointer of an untagged shape need not be
  // a Collider.
  if (shape->getUserIndex() != kShapeTag) return nullptr;
  return static_cast<Collider*>(shape->getUserPointer());
}

uint64_t PoseKey(const Transform& t) {
  uint64_t k = 0;
  // Adding up the whole chain lets a change on a parent show in the child's key: versions 3, 5 and
  // 1 give 9, and a parent going from 5 to 6 gives 10. Different chains can share a sum;
  // ChainSignature is the one that looks at which transforms make up the chain.
  for (const Transform* p = &t; p; p = p->parent()) k += p->version();
  return k;
}

uint64_t ChainSignature(const Transform& t) {
  uint64_t h = 0x84222325cbf29ce4ull;
  // Mixes in addresses only, so moving an object leaves the value alone while a new parent feeds
  // in different input.
  for (const Transform* p = &t; p; p = p->parent()) h = HashMix(h, reinterpret_cast<uintptr_t>(p));
  return h;
}

}  // namespace physics_detail

using physics_detail::ColliderOf;

namespace {

// The body an object belongs to: its own Rigidbody, or the one a trigger follows.
Rigidbody* ObjectBody(const btCollisionObject* o) {
  if (o->getUserIndex() == physics_detail::kBodyObject) return static_cast<Rigidbody*>(o->getUserPointer());
  Collider* c = ColliderOf(o, -1);
  return c ? PhysicsWorld::Impl::S(*c).body : nullptr;
}

}  // namespace

// The full rule for two colliders, used both when Bullet filters simple shapes and when contacts
// are collected.
bool PhysicsWorld::Impl::CollidersMayInteract(const Collider* a, const Collider* b) const {
  if (!a || !b || a == b) return false;
  const auto& sa = S(*a);
  const auto& sb = S(*b);
  Rigidbody* ba = sa.body;
  Rigidbody* bb = sb.body;
  // Applies to triggers too: a trigger without a body does not notice static colliders or other
  // triggers without one.
  if (!ba && !bb) return false;
  if (ba && ba == bb) return false;
  // Solid pairs need at least one dynamic body, so kinematic against static or kinematic is
  // dropped. If either side is a trigger, a kinematic body is enough.
  if (!a->isTrigger() && !b->isTrigger()) {
    bool dynamicA = ba && !S(*ba).kinematic;
    bool dynamicB = bb && !S(*bb).kinematic;
    if (!dynamicA && !dynamicB) return false;
  }
  // Only the row of a's layer is read, so an ignore has to be set in both rows for the order of
  // arguments not to matter.
  if ((layerIgnore[sa.layer] >> sb.layer) & 1u) return false;
  if (!ignoredPairs.empty() && PairIgnored(sa.id, sb.id)) return false;
  return true;
}

bool PhysicsWorld::Impl::ObjectsMayPair(const btCollisionObject* a, const btCollisionObject* b) const {
  // An empty shape has nothing to touch.
  if (a->getCollisionShape()->getShapeType() == EMPTY_SHAPE_PROXYTYPE ||
      b->getCollisionShape()->getShapeType() == EMPTY_SHAPE_PROXYTYPE)
    return false;
  // A coarse test that looks only at which bodies are involved. Layers, ignored pairs and
  // kinematic state are left to the later checks.
  Rigidbody* ra =
      a->getUserIndex() == physics_detail::kBodyObject ? static_cast<Rigidbody*>(a->getUserPointer()) : nullptr;
  Rigidbody* rb =
      b->getUserIndex() == physics_detail::kBodyObject ? static_cast<Rigidbody*>(b->getUserPointer()) : nullptr;
  if (!ra) {
    Collider* c = ColliderOf(a, -1);
    ra = c ? S(*c).body : nullptr;
  }
  if (!rb) {
    Collider* c = ColliderOf(b, -1);
    rb = c ? S(*c).body : nullptr;
  }
  if (!ra && !rb) return false;
  // True as well when just one side has a body, as with a crate on static ground.
  return ra != rb;
}

bool PhysicsWorld::Impl::ObjectsMayCollide(const btCollisionObject* a, const btCollisionObject* b) const {
  bool compound = a->getCollisionShape()->isCompound() || b->getCollisionShape()->isCompound();
  if (!compound) return CollidersMayInteract(ColliderOf(a, -1), ColliderOf(b, -1));
  // Compound bodies: only the object-level rule here; each child pair is filtered by Bullet's child callback.
  auto dynamicOrTrigger = [](const btCollisionObject* o) {
    // Objects without contact response are let through, so triggers also meet kinematic bodies.
    if (!o->hasContactResponse()) return true;
    return o->getUserIndex() == physics_detail::kBodyObject && !o->isStaticOrKinematicObject();
  };
  if (!dynamicOrTrigger(a) && !dynamicOrTrigger(b)) return false;
  Rigidbody* ra = ObjectBody(a);
  // Two objects of the same body never collide, which covers a trigger that follows the body it
  // would touch. A null body on one side is fine.
  return ra == nullptr || ra != ObjectBody(b);
}

// The filter for queries, where no second collider is involved and pair rules play no part.
bool PhysicsWorld::Impl::Accepts(const Collider* c, int layerMask, bool hitTriggers) const {
  if (!c) return false;
  const auto& s = S(*c);
  if (!s.inWorld) return false;
  // Bit n of the mask stands for layer n, so mask 5 accepts layers 0 and 2. The unsigned cast
  // keeps a negative mask from shifting in sign bits.
  if (!((static_cast<uint32_t>(layerMask) >> s.layer) & 1u)) return false;
  return hitTriggers || !c->isTrigger();
}

}  // namespace engine
