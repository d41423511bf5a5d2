/*
 * Ties a collider component's life cycle to the physics world. Awake and OnEnable register it,
 * OnDisable takes it out of the world but leaves it registered, and OnDestroy and the destructor
 * unregister it. Changes are mostly recorded as flags in the shared ColliderState, and the epoch
 * there tells contact tracking that older pairs no longer count.
 */
#include "engine/physics/Collider.h"

#include "engine/core/Engine.h"
#include "engine/physics/internal/PhysicsImpl.h"

namespace engine {

Collider::Collider(ColliderShape type)
    : shapeType_(type),
      world_(&Engine::Current().GetSystem<PhysicsWorld>()),
      state_(std::make_unique<physics_detail::ColliderState>()) {}

Collider::~Collider() {
  // Can follow an Unregister from OnDestroy, so that call has to accept a collider already gone.
  // The subclass part is destroyed by now, so bounds() and other overrides must not be reached
  // from here.
  if (world_) world_->impl().Unregister(*this);
}

void Collider::Awake() {
  if (world_) world_->impl().Register(*this);
}

void Collider::OnEnable() {
  if (!world_) return;
  auto& impl = world_->impl();
  impl.Register(*this);
  state_->enabled = true;
  // CollectContacts compares this number with the one saved in each pair, so switching off and on
  // between two steps still breaks the old contact.
  ++state_->epoch;
  state_->dirty = true;
  state_->parentSignature = 0;  // look for the rigidbody again
  impl.collidersEdited = true;
}

void Collider::OnDisable() {
  if (!world_) return;
  state_->enabled = false;
  ++state_->epoch;
  world_->impl().RemoveFromWorld(*this);
}

void Collider::OnDestroy() {
  if (world_) world_->impl().Unregister(*this);
}

void Collider::SetIsTrigger(bool on) {
  if (isTrigger_ == on) return;
  isTrigger_ = on;
  // Before registration the flag alone is enough.
  if (!world_ || !state_->registered) return;
  // A trigger leaves its body's shape (and the reverse): pairs start afresh.
  ++state_->epoch;
  world_->impl().RemoveFromWorld(*this);
}

void Collider::ShapeChanged() {
  // Only marks the change, so SetSize followed by SetCenter costs no more than one of them.
  state_->resized = true;
  if (world_) world_->impl().collidersEdited = true;
}

Rigidbody* Collider::attachedRigidbody() const {
  if (!world_) return nullptr;
  return world_->impl().FindBody(*this);
}

bool Collider::isSimulated() const { return state_->inWorld; }

void Collider::WorldFrame(Vector3& position, Quaternion& rotation, Vector3& scale) const {
  const Transform& t = transform();
  position = t.position();
  rotation = t.rotation();
  scale = t.lossyScale();
}

}  // namespace engine
