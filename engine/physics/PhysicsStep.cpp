// Our side of a simulation step: forces, gravity and drag before Bullet; clamps, sleep and
// write-back after; materials and swept motion inside.
#include <cmath>

#include "engine/physics/internal/BulletParts.h"

namespace engine {

using physics_detail::BodyState;
using physics_detail::ColliderOf;
using physics_detail::PoseKey;
using physics_detail::ToBt;
using physics_detail::ToQuat;
using physics_detail::ToVec;

namespace {

// A body sleeps after its energy stays below its threshold this long.
constexpr float kSleepDelay = 0.4f;
// Contact points sliding slower than this (units/s) use static friction.
constexpr float kStaticFrictionSpeed = 0.01f;

void ClearPending(BodyState& s) {
  if (!s.pending) return;
  s.pending = false;
  s.force = s.acceleration = s.impulse = s.velocityChange = {};
  s.torque = s.angularAcceleration = s.angularImpulse = s.angularVelocityChange = {};
}

bool HasPending(const BodyState& s) {
  if (!s.pending) return false;
  return !(s.force == Vector3{} && s.acceleration == Vector3{} && s.impulse == Vector3{} &&
           s.velocityChange == Vector3{} && s.torque == Vector3{} && s.angularAcceleration == Vector3{} &&
           s.angularImpulse == Vector3{} && s.angularVelocityChange == Vector3{});
}

float DragFactor(float drag, float dt) { return std::max(0.0f, 1.0f - drag * dt); }

// Sweep of the body's CCD sphere: the first non-trigger it may collide with, approached head-on.
struct CcdCallback : btCollisionWorld::ClosestConvexResultCallback {
  CcdCallback(PhysicsWorld::Impl& impl, btRigidBody* self, const btVector3& from, const btVector3& to)
      : ClosestConvexResultCallback(from, to), impl_(impl), self_(self), motion_(to - from) {}

  bool needsCollision(btBroadphaseProxy* proxy) const override {
    auto* other = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    if (other == self_ || !other->hasContactResponse()) return false;
    return impl_.ObjectsMayCollide(self_, other);
  }

  btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
    if (r.m_hitCollisionObject == self_ || r.m_hitFraction <= 0) return m_closestHitFraction;
    btVector3 n = normalInWorldSpace ? r.m_hitNormalLocal
                                     : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
    // Grazing or separating motion is left to the discrete contacts.
    const btScalar allowed = 0.04f;
    if (n.dot(motion_) >= -allowed) return m_closestHitFraction;
    return ClosestConvexResultCallback::addSingleResult(r, normalInWorldSpace);
  }

  PhysicsWorld::Impl& impl_;
  btRigidBody* self_;
  btVector3 motion_;
};

btQuaternion RotationOf(BodyState& bs, const btMatrix3x3& basis) {
  if (!(basis == bs.knownBasis)) {
    bs.knownBasis = basis;
    basis.getRotation(bs.knownRotation);
  }
  return bs.knownRotation;
}

// The pose after h seconds of the current velocities (exact rotation of the angular velocity).
void Integrate(const btRigidBody& rb, BodyState& bs, btScalar h, btTransform& out) {
  const btTransform& cur = rb.getWorldTransform();
  out.setOrigin(cur.getOrigin() + rb.getLinearVelocity() * h);
  const btVector3& w = rb.getAngularVelocity();
  if (w.isZero()) {
    out.setBasis(cur.getBasis());
    return;
  }
  btScalar angle = w.length();
  btScalar half = btScalar(0.5) * angle * h;
  // sin(half)/angle and cos(half); the series is exact to float precision below half = 0.5.
  btScalar sinOverAngle, cosHalf;
  if (half < btScalar(0.5)) {
    btScalar x2 = half * half;
    sinOverAngle = btScalar(0.5) * h * (1 - x2 / 6 * (1 - x2 / 20 * (1 - x2 / 42)));
    cosHalf = 1 - x2 / 2 * (1 - x2 / 12 * (1 - x2 / 30 * (1 - x2 / 56)));
  } else {
    sinOverAngle = btSin(half) / angle;
    cosHalf = btCos(half);
  }
  btVector3 axis = w * sinOverAngle;
  btQuaternion q = btQuaternion(axis.x(), axis.y(), axis.z(), cosHalf) * RotationOf(bs, cur.getBasis());
  q.normalize();
  out.setRotation(q);
  bs.knownRotation = q;
  bs.knownBasis = out.getBasis();
}

}  // namespace

void PhysicsWorld::Impl::PreStep(float dt) {
  for (ConstantForce* cf : constantForces) {
    if (!cf->isActiveAndEnabled() || cf->IsDestroying()) continue;  // Destroy() stops it at once
    Rigidbody* rb = cf->GetComponent<Rigidbody>();
    if (!rb) continue;
    rb->AddForce(cf->force);
    rb->AddRelativeForce(cf->relativeForce);
    rb->AddTorque(cf->torque);
    rb->AddRelativeTorque(cf->relativeTorque);
  }
  const Vector3 gravity = settings.gravity;
  for (Rigidbody* b : bodies) {
    BodyState& bs = S(*b);
    btRigidBody& rb = *bs.body;
    if (!bs.inWorld) {
      ClearPending(bs);
      continue;
    }
    btTransform current = rb.getWorldTransform();
    if (bs.kinematic) {
      // Bullet derives a kinematic body's velocity from its interpolation pose to its world pose.
      btTransform target = current;
      if (bs.hasMovePosition) target.setOrigin(ToBt(bs.movePosition));
      if (bs.hasMoveRotation) target.setRotation(ToBt(bs.moveRotation));
      rb.setInterpolationWorldTransform(current);
      rb.setWorldTransform(target);
      bs.stepVelocity = ToVec((target.getOrigin() - current.getOrigin()) / dt);
      ClearPending(bs);
      continue;
    }
    if (bs.hasMovePosition || bs.hasMoveRotation) {
      if (bs.hasMovePosition) current.setOrigin(ToBt(bs.movePosition));
      if (bs.hasMoveRotation) current.setRotation(ToBt(bs.moveRotation));
      rb.setWorldTransform(current);
      rb.setInterpolationWorldTransform(current);
      bs.hasMovePosition = bs.hasMoveRotation = false;
      if (bs.sleeping) b->WakeUp();
    }
    if (bs.sleeping) {
      ClearPending(bs);
      // The step's gravity as an awake body at rest gets it: Bullet ignores it while the body
      // sleeps, and a body woken inside the step (a ball touching it) starts as if it had been awake.
      btVector3 v(0, 0, 0);
      if (b->useGravity) v = ToBt(gravity * dt) * bs.linearFactor * DragFactor(b->drag, dt);
      rb.setLinearVelocity(v);
      bs.stepVelocity = ToVec(v);
      // Bullet skips sleeping bodies' bounds; touching them keeps the proxy among the broadphase's
      // moving ones, so waking up costs no tree re-insertion (and no allocation).
      if (btBroadphaseProxy* proxy = rb.getBroadphaseHandle())
        SetProxyBounds(*broadphase, proxy, proxy->m_aabbMin, proxy->m_aabbMax, dispatcher.get());
      continue;
    }
    bs.stepStart = rb.getWorldTransform();
    btVector3 v = rb.getLinearVelocity();
    btVector3 w = rb.getAngularVelocity();
    // Without pending forces the sum below is exactly zero (the inverse mass is finite).
    Vector3 dv;
    if (bs.pending) {
      float invMass = rb.getInvMass();
      dv = (bs.force * invMass + bs.acceleration) * dt + bs.impulse * invMass + bs.velocityChange;
    }
    if (b->useGravity) dv += gravity * dt;
    v += ToBt(dv) * bs.linearFactor;
    if (HasPending(bs)) {
      rb.updateInertiaTensor();
      btVector3 angularImpulse = ToBt(bs.torque * dt + bs.angularImpulse);
      btVector3 dw = rb.getInvInertiaTensorWorld() * angularImpulse +
                     ToBt(bs.angularAcceleration * dt + bs.angularVelocityChange);
      w += dw * bs.angularFactor;
    }
    v *= DragFactor(b->drag, dt);
    w *= DragFactor(b->angularDrag, dt);
    v *= bs.linearFactor;
    w *= bs.angularFactor;
    rb.setLinearVelocity(v);
    rb.setAngularVelocity(w);
    bs.stepVelocity = ToVec(v);
    ClearPending(bs);
  }
}

void PhysicsWorld::Impl::PostStep(float dt) {
  // Nothing moved since the sync but what this write-back writes (and keeps the keys of): the
  // next sync need not look at the colliders again for it.
  bool onlyOwnWrites = writeBackCoversPoses && Transform::changeCount() == seenMoves;
  for (Rigidbody* b : bodies) {
    BodyState& bs = S(*b);
    if (!bs.inWorld) continue;
    btRigidBody& rb = *bs.body;
    Transform& t = b->transform();
    if (bs.kinematic) {
      if (bs.hasMovePosition || bs.hasMoveRotation) {
        const btTransform& pose = rb.getWorldTransform();
        t.SetPosition(ToVec(pose.getOrigin()));
        t.SetRotation(ToQuat(pose.getRotation()));
        bs.poseSignature = PoseKey(t);
        bs.hasMovePosition = bs.hasMoveRotation = false;
        onlyOwnWrites = false;
      }
      continue;
    }
    if (bs.sleeping) {
      if (rb.getActivationState() == ISLAND_SLEEPING) {
        rb.setLinearVelocity(btVector3(0, 0, 0));
        continue;
      }
      // A moving body touched it.
      bs.sleeping = false;
      bs.sleepTimer = 0;
      rb.forceActivationState(DISABLE_DEACTIVATION);
    }
    btVector3 v = rb.getLinearVelocity() * bs.linearFactor;
    btVector3 w = rb.getAngularVelocity() * bs.angularFactor;
    float maxW = std::max(0.0f, b->maxAngularVelocity);
    btScalar w2 = w.length2();
    if (w2 > maxW * maxW) w *= maxW / btSqrt(w2);
    rb.setLinearVelocity(v);
    rb.setAngularVelocity(w);

    const btTransform& pose = rb.getWorldTransform();
    bool rotated = !(pose.getBasis() == bs.stepStart.getBasis());
    if (rotated || pose.getOrigin() != bs.stepStart.getOrigin()) {
      t.SetPosition(ToVec(pose.getOrigin()));
      if (rotated) t.SetRotation(ToQuat(RotationOf(bs, pose.getBasis())));
      bs.poseSignature = PoseKey(t);
      // Colliders on the body's own transform saw this write too: nothing for Sync to do.
      for (Collider* c : bs.colliders)
        if (&c->transform() == &t) S(*c).poseSignature = bs.poseSignature;
    }

    if (b->sleepThreshold > 0) {
      btVector3 wl = w * pose.getBasis();  // body axes
      btVector3 inv = rb.getInvInertiaDiagLocal();
      float rot = 0;
      for (int i = 0; i < 3; ++i)
        if (inv[i] > 0) rot += wl[i] * wl[i] / inv[i];
      float energy = 0.5f * (v.length2() + rot * rb.getInvMass());
      if (energy < b->sleepThreshold) {
        bs.sleepTimer += dt;
        if (bs.sleepTimer >= kSleepDelay) b->Sleep();
      } else {
        bs.sleepTimer = 0;
      }
    } else {
      bs.sleepTimer = 0;
    }
  }
  if (onlyOwnWrites) seenMoves = Transform::changeCount();
}

void PhysicsWorld::Impl::PrepareContacts() {
  const float offset = std::max(1e-6f, settings.contactOffset);
  int n = dispatcher->getNumManifolds();
  for (int i = 0; i < n; ++i) {
    btPersistentManifold* m = dispatcher->getManifoldByIndexInternal(i);
    m->setContactBreakingThreshold(offset);
    int points = m->getNumContacts();
    if (points == 0) continue;
    const btCollisionObject* o0 = m->getBody0();
    const btCollisionObject* o1 = m->getBody1();
    if (!o0->hasContactResponse() || !o1->hasContactResponse()) continue;
    const Collider* c0 = ColliderOf(o0, m->getContactPoint(0).m_index0);
    const Collider* c1 = ColliderOf(o1, m->getContactPoint(0).m_index1);
    if (!c0 || !c1) continue;
    const PhysicMaterial& a = c0->material();
    const PhysicMaterial& b = c1->material();
    float bounce = PhysicMaterial::Combine(a.bounciness, a.bounceCombine, b.bounciness, b.bounceCombine);
    bounce = std::clamp(bounce, 0.0f, 1.0f);
    float dynamicFriction =
        std::max(0.0f, PhysicMaterial::Combine(a.dynamicFriction, a.frictionCombine, b.dynamicFriction, b.frictionCombine));
    float staticFriction =
        std::max(0.0f, PhysicMaterial::Combine(a.staticFriction, a.frictionCombine, b.staticFriction, b.frictionCombine));
    const btRigidBody* r0 = btRigidBody::upcast(o0);
    const btRigidBody* r1 = btRigidBody::upcast(o1);
    for (int p = 0; p < points; ++p) {
      btManifoldPoint& pt = m->getContactPoint(p);
      pt.m_combinedRestitution = bounce;
      btVector3 v0 = r0 ? r0->getVelocityInLocalPoint(pt.getPositionWorldOnA() - r0->getCenterOfMassPosition())
                        : btVector3(0, 0, 0);
      btVector3 v1 = r1 ? r1->getVelocityInLocalPoint(pt.getPositionWorldOnB() - r1->getCenterOfMassPosition())
                        : btVector3(0, 0, 0);
      btVector3 rel = v0 - v1;
      btVector3 tangential = rel - pt.m_normalWorldOnB * pt.m_normalWorldOnB.dot(rel);
      bool sticking = tangential.length2() < kStaticFrictionSpeed * kStaticFrictionSpeed;
      pt.m_combinedFriction = sticking ? staticFriction : dynamicFriction;
    }
  }
}

void PhysicsWorld::Impl::IntegrateWithCcd(btScalar dt) {
  auto& list = world->nonStaticBodies();
  btTransform predicted;
  for (int i = 0; i < list.size(); ++i) {
    btRigidBody* rb = list[i];
    rb->setHitFraction(1);
    if (!rb->isActive() || rb->isStaticOrKinematicObject()) continue;
    auto* body = static_cast<Rigidbody*>(rb->getUserPointer());
    if (!body) {
      rb->predictIntegratedTransform(dt, predicted);
      rb->proceedToTransform(predicted);
      continue;
    }
    BodyState& bs = S(*body);
    Integrate(*rb, bs, dt, predicted);
    const btTransform& from = rb->getWorldTransform();
    btScalar motion2 = (predicted.getOrigin() - from.getOrigin()).length2();
    if (bs.ccdThreshold > 0 && motion2 > bs.ccdThreshold * bs.ccdThreshold) {
      btTransform to(from.getBasis(), predicted.getOrigin());
      CcdCallback cb(*this, rb, from.getOrigin(), to.getOrigin());
      btSphereShape sphere(bs.sweptRadius);
      world->convexSweepTest(&sphere, from, to, cb, 0);
      if (cb.hasHit()) {
        // Stop at the first impact; the contact there answers with the full velocity next step.
        rb->setHitFraction(cb.m_closestHitFraction);
        Integrate(*rb, bs, dt * cb.m_closestHitFraction, predicted);
      }
    }
    rb->setWorldTransform(predicted);
    rb->setInterpolationWorldTransform(predicted);
    if (!bs.isotropic) rb->updateInertiaTensor();
  }
}

}  // namespace engine
