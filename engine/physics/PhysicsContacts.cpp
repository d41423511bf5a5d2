// Touching pairs after the step, and their callbacks.
#include "engine/core/GameObject.h"
#include "engine/physics/Collision.h"
#include "engine/physics/internal/BulletParts.h"

namespace engine {

using physics_detail::ColliderOf;
using physics_detail::ContactEvent;
using physics_detail::PairRecord;
using physics_detail::ToVec;

// Turns Bullet's manifolds into PairRecords that no longer depend on Bullet's data, then has the
// tracker compare them with the previous step. DeliverEvents later works from those records alone.
void PhysicsWorld::Impl::CollectContacts() {
  contacts.Begin();
  int n = dispatcher->getNumManifolds();
  for (int i = 0; i < n; ++i) {
    btPersistentManifold* m = dispatcher->getManifoldByIndexInternal(i);
    int points = m->getNumContacts();
    // Bullet keeps a manifold while two objects are merely near each other, so an empty one is no
    // touch.
    if (points == 0) continue;
    // In a compound body the child index leads to the collider. The first point's index stands for
    // the whole manifold.
    Collider* c0 = ColliderOf(m->getBody0(), m->getContactPoint(0).m_index0);
    Collider* c1 = ColliderOf(m->getBody1(), m->getContactPoint(0).m_index1);
    if (!c0 || !c1 || !S(*c0).inWorld || !S(*c1).inWorld) continue;
    // Checked again here because compound objects pass ObjectsMayCollide on a coarser rule, and
    // because an ignore may have been set after the manifold arose.
    if (!CollidersMayInteract(c0, c1)) continue;
    // Bullet may list a pair in either order. Sorting by id gives the pair the same key every
    // step: ids 7 and 3 make a = 3 and b = 7, with 3 in the upper half of the key. The widening
    // cast must come before the shift.
    bool swapped = S(*c0).id > S(*c1).id;
    Collider* a = swapped ? c1 : c0;
    Collider* b = swapped ? c0 : c1;
    const auto& sa = S(*a);
    const auto& sb = S(*b);
    PairRecord& r = contacts.Add();
    r.key = (uint64_t(sa.id) << 32) | sb.id;
    r.epochA = sa.epoch;
    r.epochB = sb.epoch;
    r.a = a;
    r.b = b;
    r.bodyA = sa.body;
    r.bodyB = sb.body;
    r.trigger = a->isTrigger() || b->isTrigger();
    // A collider without a body counts as standing still.
    r.velocityA = sa.body ? S(*sa.body).stepVelocity : Vector3{};
    r.velocityB = sb.body ? S(*sb.body).stepVelocity : Vector3{};
    r.impulseOnA = {};
    r.count = 0;
    for (int p = 0; p < points && r.count < Collision::kMaxContacts; ++p) {
      const btManifoldPoint& pt = m->getContactPoint(p);
      // Bullet's normal points from body1 to body0.
      Vector3 normal = ToVec(pt.m_normalWorldOnB);
      // After a swap a is Bullet's body1, so the normal is turned round to keep pointing from b to
      // a. The two surface points below are exchanged for the same reason.
      if (swapped) normal = -normal;
      r.pointOnA[r.count] = ToVec(swapped ? pt.getPositionWorldOnB() : pt.getPositionWorldOnA());
      r.pointOnB[r.count] = ToVec(swapped ? pt.getPositionWorldOnA() : pt.getPositionWorldOnB());
      r.normal[r.count] = normal;
      r.separation[r.count] = pt.getDistance();
      // The normal points towards a, so the sum is the push on a; FillCollision negates it for b.
      r.impulseOnA += normal * pt.getAppliedImpulse();
      ++r.count;
    }
  }
  // Tells the tracker whether an old pair is still valid. A collider that left the world, or whose
  // epoch moved on through a toggle or a trigger change, makes it invalid.
  contacts.Diff([](const PairRecord& old) {
    const auto& sa = S(*old.a);
    const auto& sb = S(*old.b);
    return sa.inWorld && sb.inWorld && sa.epoch == old.epochA && sb.epoch == old.epochB;
  });
}

namespace {

// Presents one stored pair from either side. Records are kept from a's point of view, so for b the
// normals, the impulse and the relative velocity change sign.
void FillCollision(Collision& c, const PairRecord& p, bool sideA, ContactEvent kind) {
  Collider* self = sideA ? p.a : p.b;
  Collider* other = sideA ? p.b : p.a;
  c.collider = other;
  c.gameObject = &other->gameObject();
  c.rigidbody = sideA ? p.bodyB : p.bodyA;
  // With a moving at 2 and b at -1 along x, a is told -3 and b is told 3.
  c.relativeVelocity = sideA ? p.velocityB - p.velocityA : p.velocityA - p.velocityB;
  if (kind == ContactEvent::Exit) {
    c.impulse = {};
    c.contactCount = 0;
    return;
  }
  c.impulse = sideA ? p.impulseOnA : -p.impulseOnA;
  c.contactCount = p.count;
  for (int i = 0; i < p.count; ++i) {
    ContactPoint& cp = c.contacts[i];
    cp.point = sideA ? p.pointOnB[i] : p.pointOnA[i];
    cp.normal = sideA ? p.normal[i] : -p.normal[i];
    cp.separation = p.separation[i];
    cp.thisCollider = self;
    cp.otherCollider = other;
  }
}

// Stops as soon as a callback destroys either collider of the pair (the tracker forgets it).
template <class Call>
void SendTo(GameObject& go, const PairRecord& p, Call call) {
  Ref<GameObject> guard(&go);
  // Callbacks may add or remove components, so the size is read again on each pass and no iterator
  // is held. The guard ends the loop if the object itself goes away.
  for (size_t i = 0; guard && p.a && p.b && i < go.components().size(); ++i) {
    Component* comp = go.components()[i].get();
    // Also tested each time, since an earlier callback may have deactivated the object or begun
    // destroying this component.
    if (comp->IsDestroying() || !go.activeInHierarchy()) continue;
    call(*comp);
  }
}

// A collider's callbacks go to its own object and, when that differs, to its rigidbody's object.
template <class Call>
void SendToSide(Collider& self, Rigidbody* body, const PairRecord& p, Call call) {
  GameObject& own = self.gameObject();
  GameObject* bodyObject = body ? &body->gameObject() : nullptr;
  // Taken before the first send, because a callback on the collider's own object may destroy the
  // body's object.
  Ref<GameObject> bodyGuard(bodyObject);
  SendTo(own, p, call);
  if (bodyObject && bodyObject != &own && bodyGuard && p.a && p.b) SendTo(*bodyObject, p, call);
}

// Whether any component of the side's objects has a Stay callback of its own.
bool SideWantsStay(Collider& self, Rigidbody* body, bool trigger) {
  auto wants = [trigger](GameObject& go) {
    for (const auto& comp : go.components())
      if (comp->WantsStay(trigger)) return true;
    return false;
  };
  GameObject& own = self.gameObject();
  // Looks at the same objects that SendToSide would reach, so a skipped Stay has no listener.
  return wants(own) || (body && &body->gameObject() != &own && wants(body->gameObject()));
}

}  // namespace

void PhysicsWorld::Impl::DeliverEvents() {
  for (const physics_detail::EventRecord& e : contacts.events()) {
    // Held by reference on purpose: when a callback destroys a collider, the tracker clears the
    // pointer in this record and the checks below see it. A copy would keep the stale pointer.
    const PairRecord& p = *e.pair;
    // Both colliders hear of each event, a first.
    for (int side = 0; side < 2; ++side) {
      if (!p.a || !p.b) break;  // a collider was destroyed by an earlier callback
      Collider& self = side == 0 ? *p.a : *p.b;
      Collider& other = side == 0 ? *p.b : *p.a;
      Rigidbody* body = side == 0 ? p.bodyA : p.bodyB;
      // Resting contacts stay every step: most objects have no use for them.
      if (e.kind == ContactEvent::Stay && !SideWantsStay(self, body, p.trigger)) continue;
      if (p.trigger) {
        SendToSide(self, body, p, [&](Component& c) {
          switch (e.kind) {
            case ContactEvent::Enter: c.OnTriggerEnter(other); break;
            case ContactEvent::Stay: c.OnTriggerStay(other); break;
            case ContactEvent::Exit: c.OnTriggerExit(other); break;
          }
        });
      } else {
        Collision col;
        // Built anew for each side; all components on that side receive the same object.
        FillCollision(col, p, side == 0, e.kind);
        SendToSide(self, body, p, [&](Component& c) {
          switch (e.kind) {
            case ContactEvent::Enter: c.OnCollisionEnter(col); break;
            case ContactEvent::Stay: c.OnCollisionStay(col); break;
            case ContactEvent::Exit: c.OnCollisionExit(col); break;
          }
        });
      }
    }
  }
  contacts.Finish();
}

}  // namespace engine
