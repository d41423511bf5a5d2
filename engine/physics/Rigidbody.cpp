/*
 * Wraps one Bullet body per component and splits its changes into immediate and deferred ones.
 * Velocities, constraints, mass and direct pose writes reach Bullet at once, while forces, torques
 * and move targets only pile up in the shared BodyState until a step uses them. Enabling,
 * disabling and kinematic switches leave flags there, which PhysicsWorld::Impl::Sync turns into
 * rebuilds or in-place updates. Sleep is tracked by the state's own flag, and Bullet's activation
 * state is forced to match it.
 */
#include "engine/physics/Rigidbody.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/physics/internal/PhysicsImpl.h"

namespace engine {

using physics_detail::PoseKey;
using physics_detail::ToBt;
using physics_detail::ToQuat;
using physics_detail::ToVec;

namespace {

// Multiplied into velocities axis by axis, 0 locks and 1 leaves free: FreezePositionY gives (1, 0,
// 1), which turns (3, 4, 5) into (3, 0, 5).
btVector3 LinearFactor(RigidbodyConstraints c) {
  return btVector3(HasAny(c, RigidbodyConstraints::FreezePositionX) ? 0 : 1,
                   HasAny(c, RigidbodyConstraints::FreezePositionY) ? 0 : 1,
                   HasAny(c, RigidbodyConstraints::FreezePositionZ) ? 0 : 1);
}

btVector3 AngularFactor(RigidbodyConstraints c) {
  return btVector3(HasAny(c, RigidbodyConstraints::FreezeRotationX) ? 0 : 1,
                   HasAny(c, RigidbodyConstraints::FreezeRotationY) ? 0 : 1,
                   HasAny(c, RigidbodyConstraints::FreezeRotationZ) ? 0 : 1);
}

}  // namespace

Rigidbody::Rigidbody()
    : world_(&Engine::Current().GetSystem<PhysicsWorld>()), state_(std::make_unique<physics_detail::BodyState>()) {
  const PhysicsSettings& s = world_->settings();
  maxAngularVelocity = s.defaultMaxAngularVelocity;
  maxDepenetrationVelocity = s.defaultMaxDepenetrationVelocity;
  sleepThreshold = s.defaultSleepThreshold;
  auto& bs = *state_;
  bs.empty = std::make_unique<btEmptyShape>();
  // No motion state is passed: poses are exchanged through the world transform instead. The empty
  // shape gives the body something valid to point at until RebuildBody finds colliders.
  btRigidBody::btRigidBodyConstructionInfo info(bs.mass, nullptr, bs.empty.get(), btVector3(1, 1, 1));
  info.m_linearDamping = 0;   // our drag instead
  info.m_angularDamping = 0;
  info.m_linearSleepingThreshold = 0;
  info.m_angularSleepingThreshold = 0;
  bs.body = std::make_unique<btRigidBody>(info);
  bs.body->setUserPointer(this);
  bs.body->setUserIndex(physics_detail::kBodyObject);
  bs.body->setFlags(0);  // no gyroscopic term, world gravity unused
}

Rigidbody::~Rigidbody() {
  // world_ is null if the physics world was destroyed first. After OnDestroy this call does
  // nothing, because Unregister returns early for a body no longer registered.
  if (world_) world_->impl().Unregister(*this);
}

void Rigidbody::Awake() {
  if (world_) world_->impl().Register(*this);
}

void Rigidbody::OnEnable() {
  if (!world_) return;
  world_->impl().Register(*this);
  state_->enabled = true;
  state_->dirty = true;
  // Makes the next Sync search the owner of each enabled collider again, so those below this
  // object can move over to it.
  world_->impl().attachmentsDirty = true;
}

// The body leaves Bullet at once, but its colliders find their new owner, or become static, only
// at the next Sync.
void Rigidbody::OnDisable() {
  if (!world_) return;
  state_->enabled = false;
  world_->impl().RemoveFromWorld(*this);
  world_->impl().attachmentsDirty = true;
}

void Rigidbody::OnDestroy() {
  if (world_) world_->impl().Unregister(*this);
}

float Rigidbody::mass() const { return state_->mass; }

void Rigidbody::SetMass(float kg) {
  // Written as a negation so that NaN is caught as well as zero and negative values.
  if (!(kg > 0)) {
    Log::Warning("Rigidbody.SetMass: mass must be positive on " + gameObject().name());
    kg = 1e-7f;
  }
  auto& bs = *state_;
  bs.mass = kg;
  // A kinematic body has zero mass in Bullet. The stored value is used by ApplyMassAndKind once
  // the body turns dynamic.
  if (bs.kinematic) return;
  btCollisionShape* shape = bs.body->getCollisionShape();
  btVector3 inertia(kg, kg, kg);
  if (shape && shape->getShapeType() != EMPTY_SHAPE_PROXYTYPE) shape->calculateLocalInertia(kg, inertia);
  bs.body->setMassProps(kg, inertia);
  bs.body->updateInertiaTensor();
}

bool Rigidbody::isKinematic() const { return state_->kinematic; }

void Rigidbody::SetIsKinematic(bool on) {
  auto& bs = *state_;
  if (bs.kinematic == on) return;
  // Motion, gathered forces and move targets are all dropped, so nothing from the old kind carries
  // over into the new one.
  bs.body->setLinearVelocity(btVector3(0, 0, 0));
  bs.body->setAngularVelocity(btVector3(0, 0, 0));
  bs.force = bs.acceleration = bs.impulse = bs.velocityChange = {};
  bs.torque = bs.angularAcceleration = bs.angularImpulse = bs.angularVelocityChange = {};
  bs.kinematic = on;
  bs.hasMovePosition = bs.hasMoveRotation = false;
  if (world_) ++world_->impl().filterGeneration;  // which pairs collide depends on the kind
  // Applied in place at the next sync.
}

RigidbodyConstraints Rigidbody::constraints() const { return state_->constraints; }

void Rigidbody::SetConstraints(RigidbodyConstraints c) {
  auto& bs = *state_;
  bs.constraints = c;
  bs.linearFactor = LinearFactor(c);
  bs.angularFactor = AngularFactor(c);
  bs.body->setLinearFactor(bs.linearFactor);
  bs.body->setAngularFactor(bs.angularFactor);
  // A newly frozen axis also loses the speed it already has; the factors alone would not remove
  // it.
  bs.body->setLinearVelocity(bs.body->getLinearVelocity() * bs.linearFactor);
  bs.body->setAngularVelocity(bs.body->getAngularVelocity() * bs.angularFactor);
}

Vector3 Rigidbody::velocity() const { return ToVec(state_->body->getLinearVelocity()); }

void Rigidbody::SetVelocity(Vector3 v) {
  auto& bs = *state_;
  if (bs.kinematic) return;
  bs.body->setLinearVelocity(ToBt(v) * bs.linearFactor);
  // Writing zero to a sleeping body does not wake it.
  if (bs.sleeping && !(v == Vector3{})) WakeUp();
}

Vector3 Rigidbody::angularVelocity() const { return ToVec(state_->body->getAngularVelocity()); }

void Rigidbody::SetAngularVelocity(Vector3 w) {
  auto& bs = *state_;
  if (bs.kinematic) return;
  bs.body->setAngularVelocity(ToBt(w) * bs.angularFactor);
  if (bs.sleeping && !(w == Vector3{})) WakeUp();
}

// Linear velocity plus spin times arm: at rest, spin (0, 0, 2) and a point 1 unit along x give (0,
// 2, 0).
Vector3 Rigidbody::GetPointVelocity(Vector3 worldPoint) const {
  return velocity() + Vector3::Cross(angularVelocity(), worldPoint - position());
}

Vector3 Rigidbody::position() const {
  // Outside the world the Bullet pose is not kept in step, so the transform is the one to trust.
  if (!state_->inWorld) return transform().position();
  return ToVec(state_->body->getWorldTransform().getOrigin());
}

Quaternion Rigidbody::rotation() const {
  if (!state_->inWorld) return transform().rotation();
  return ToQuat(state_->body->getWorldTransform().getRotation());
}

void Rigidbody::SetPosition(Vector3 p) {
  transform().SetPosition(p);
  auto& bs = *state_;
  btTransform pose = bs.body->getWorldTransform();
  pose.setOrigin(ToBt(p));
  bs.body->setWorldTransform(pose);
  bs.body->setInterpolationWorldTransform(pose);
  // Storing the key marks this move as already known to Bullet; otherwise the next Sync would see
  // a foreign change and teleport the body again.
  bs.poseSignature = PoseKey(transform());
  if (bs.sleeping) WakeUp();
}

void Rigidbody::SetRotation(Quaternion q) {
  transform().SetRotation(q);
  auto& bs = *state_;
  btTransform pose = bs.body->getWorldTransform();
  // Read back from the transform, so that Bullet gets the rotation the transform really holds.
  pose.setRotation(ToBt(transform().rotation()));
  bs.body->setWorldTransform(pose);
  bs.body->setInterpolationWorldTransform(pose);
  bs.body->updateInertiaTensor();
  bs.poseSignature = PoseKey(transform());
  if (bs.sleeping) WakeUp();
}

// Only records the target; a second call before the step replaces the first.
void Rigidbody::MovePosition(Vector3 p) {
  state_->hasMovePosition = true;
  state_->movePosition = p;
}

void Rigidbody::MoveRotation(Quaternion q) {
  state_->hasMoveRotation = true;
  state_->moveRotation = q.normalized();
}

void Rigidbody::Accumulate(Vector3 linear, Vector3 angular, ForceMode mode) {
  auto& bs = *state_;
  if (bs.kinematic) return;
  // angular is the torque of a force applied off centre, or a plain torque when linear is zero.
  bs.pending = true;
  // For the two modes that ignore mass, angular is an arm crossed with an acceleration or velocity
  // change, so mass turns it into a real torque or impulse: mass 2, acceleration 3 and arm 1 give
  // 6.
  switch (mode) {
    case ForceMode::Force: bs.force += linear; bs.torque += angular; break;
    case ForceMode::Acceleration: bs.acceleration += linear; bs.torque += angular * bs.mass; break;
    case ForceMode::Impulse: bs.impulse += linear; bs.angularImpulse += angular; break;
    case ForceMode::VelocityChange: bs.velocityChange += linear; bs.angularImpulse += angular * bs.mass; break;
  }
  if (bs.sleeping && !(linear == Vector3{} && angular == Vector3{})) WakeUp();
}

void Rigidbody::AddForce(Vector3 force, ForceMode mode) { Accumulate(force, {}, mode); }

void Rigidbody::AddRelativeForce(Vector3 localForce, ForceMode mode) { Accumulate(rotation() * localForce, {}, mode); }

void Rigidbody::AddForceAtPosition(Vector3 force, Vector3 worldPoint, ForceMode mode) {
  Accumulate(force, Vector3::Cross(worldPoint - position(), force), mode);
}

void Rigidbody::AddTorque(Vector3 torque, ForceMode mode) {
  auto& bs = *state_;
  if (bs.kinematic) return;
  bs.pending = true;
  // Unlike in Accumulate, the mass-free modes keep sums of their own: here the caller gives the
  // angular change itself, with no force and arm behind it.
  switch (mode) {
    case ForceMode::Force: bs.torque += torque; break;
    case ForceMode::Acceleration: bs.angularAcceleration += torque; break;
    case ForceMode::Impulse: bs.angularImpulse += torque; break;
    case ForceMode::VelocityChange: bs.angularVelocityChange += torque; break;
  }
  if (bs.sleeping && !(torque == Vector3{})) WakeUp();
}

void Rigidbody::AddRelativeTorque(Vector3 localTorque, ForceMode mode) { AddTorque(rotation() * localTorque, mode); }

void Rigidbody::Sleep() {
  auto& bs = *state_;
  bs.sleeping = true;
  bs.sleepTimer = 0;
  bs.body->setLinearVelocity(btVector3(0, 0, 0));
  bs.body->setAngularVelocity(btVector3(0, 0, 0));
  bs.force = bs.acceleration = bs.impulse = bs.velocityChange = {};
  bs.torque = bs.angularAcceleration = bs.angularImpulse = bs.angularVelocityChange = {};
  // Outside the world only the flag is set, and RebuildBody applies it when the body is added.
  if (bs.inWorld && !bs.kinematic) bs.body->forceActivationState(ISLAND_SLEEPING);
}

void Rigidbody::WakeUp() {
  auto& bs = *state_;
  bs.sleeping = false;
  bs.sleepTimer = 0;
  // This state keeps Bullet from putting the body to sleep by its own rules.
  if (bs.inWorld) bs.body->forceActivationState(DISABLE_DEACTIVATION);
}

bool Rigidbody::IsSleeping() const { return state_->sleeping; }

Vector3 Rigidbody::inertiaTensor() const {
  btVector3 inv = state_->body->getInvInertiaDiagLocal();
  // A zero inverse stands for infinite inertia and is reported as 0, so a kinematic body gives (0,
  // 0, 0); an inverse of 0.5 gives 2.
  return {inv.x() > 0 ? 1 / inv.x() : 0, inv.y() > 0 ? 1 / inv.y() : 0, inv.z() > 0 ? 1 / inv.z() : 0};
}

}  // namespace engine
