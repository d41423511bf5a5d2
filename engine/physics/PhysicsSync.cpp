// Keeps Bullet in step with the scene: enable flags, attachments, layers, shapes and poses.
#include <cmath>

#include "engine/core/Log.h"
#include "engine/physics/SphereCollider.h"
#include "engine/physics/internal/BulletParts.h"

namespace engine {

namespace physics_detail {
// A null result is allowed: RebuildCollider then leaves the collider out of the world.
std::unique_ptr<btCollisionShape> BuildShape(const Collider& c, Vector3 scale, ColliderState& s);
}

using physics_detail::BodyState;
using physics_detail::ChainSignature;
using physics_detail::ColliderState;
using physics_detail::PoseKey;
using physics_detail::ToBt;
using physics_detail::ToVec;

namespace {

// Exact test: (1, 0, 1) is caught, while (1, 1e-9, 1) and negative scales pass.
bool HasZeroAxis(Vector3 s) { return s.x == 0 || s.y == 0 || s.z == 0; }

btTransform TransformPose(const Transform& t) { return btTransform(ToBt(t.rotation()), ToBt(t.position())); }

// Allows 1e-6 of drift in the origin and in each basis row, compared as squares to avoid a root.
// The tolerance absorbs the rounding of inverse times world, so compound children that did not
// move are left alone.
bool NearlyEqual(const btTransform& a, const btTransform& b) {
  const float eps = 1e-6f;
  if ((a.getOrigin() - b.getOrigin()).length2() > eps * eps) return false;
  for (int r = 0; r < 3; ++r)
    if ((a.getBasis()[r] - b.getBasis()[r]).length2() > eps * eps) return false;
  return true;
}

}  // namespace

// The nearest body wins, starting at the collider's own object. A disabled body is passed over and
// the search goes on upward, so its colliders can attach to a body higher up.
Rigidbody* PhysicsWorld::Impl::FindBody(const Collider& c) const {
  for (const Transform* t = &c.transform(); t; t = t->parent()) {
    Rigidbody* rb = t->gameObject().GetComponent<Rigidbody>();
    if (rb && S(*rb).registered && S(*rb).enabled) return rb;
  }
  return nullptr;
}

// The returned transform carries no scale, since BuildShape takes the scale into the shape. Only
// the centre offset is scaled here, before rotation: centre (1, 0, 0) with scale (2, 1, 1) lands 2
// units along the rotated x axis.
btTransform PhysicsWorld::Impl::ShapeWorld(const Collider& c) const {
  Vector3 pos, scale;
  Quaternion rot;
  c.WorldFrame(pos, rot, scale);
  Vector3 offset = rot * Vector3::Scale(c.shapeCenter(), scale);
  return btTransform(ToBt(rot), ToBt(pos + offset));
}

// Colliders go first, because rebuilding one marks its body dirty; bodies follow, so each is
// rebuilt at most once per call with its final set of shapes; poses come last, when the compounds
// and their child frames exist.
void PhysicsWorld::Impl::Sync() {
  if (filterChanged) {
    // Compound children are filtered when their pair is created: rebuild those pairs.
    for (Rigidbody* b : bodies)
      if (S(*b).inWorld && S(*b).isCompound) CleanPairs(S(*b).body.get());
    filterChanged = false;
  }
  for (Rigidbody* b : bodies) {
    // A mesh joins only static or kinematic bodies: a kinematic switch re-decides its membership.
    if (S(*b).kinematic == S(*b).kinematicApplied) continue;
    for (Collider* c : colliders)
      if (S(*c).body == b && c->shapeType() == ColliderShape::Mesh) {
        // Both flags are needed: dirty makes the loop below rebuild this collider, and
        // collidersEdited makes that loop run at all.
        S(*c).dirty = true;
        collidersEdited = true;
      }
  }
  // Nothing written, reparented, relayered or edited since the last sync: every collider is as
  // Bullet has it. Otherwise only what the counters allow is looked at.
  const uint64_t moves = Transform::changeCount();
  // These stamps are read before the work and stored at the end, so a change that lands while Sync
  // runs still counts as new at the next call.
  const uint64_t hierarchy = GameObject::hierarchyStamp();
  const uint64_t layers = GameObject::layerStamp();
  const bool chainsMayDiffer = attachmentsDirty || hierarchy != seenHierarchy;
  const bool posesMayDiffer = moves != seenMoves;
  bool structureMayDiffer = chainsMayDiffer || layers != seenLayers || collidersEdited;
  if (structureMayDiffer || posesMayDiffer) {
    for (Collider* c : colliders) {
      ColliderState& s = S(*c);
      if (!s.enabled) continue;
      const Transform& t = c->transform();
      bool chainMoved = false;
      if (chainsMayDiffer || s.dirty) {
        uint64_t parents = ChainSignature(t);
        chainMoved = parents != s.parentSignature;
        // With attachmentsDirty the owner is searched again even if the signature is the same:
        // enabling or disabling a body changes the owner without changing any parent.
        if (chainMoved || attachmentsDirty) {
          s.parentSignature = parents;
          Rigidbody* b = FindBody(*c);
          if (b != s.body) {
            // Must run before s.body is replaced, as it finds the old body through that pointer.
            // It also sets s.dirty, which leads to the rebuild below. Both bodies are then marked,
            // one to drop the shape and the other to take it.
            RemoveFromWorld(*c);
            if (s.body) S(*s.body).dirty = true;
            s.body = b;
            if (b) S(*b).dirty = true;
          }
        }
      }
      int layerVersion = c->gameObject().layerVersion();
      if (layerVersion != s.layerVersion) {
        s.layerVersion = layerVersion;
        s.layer = c->gameObject().layer();
        // Cached pairs were accepted or refused under the old layer; dropping them makes the
        // filter decide again.
        CleanPairs(*c);
      }
      if (posesMayDiffer || chainMoved || s.dirty) {
        uint64_t pose = PoseKey(t);
        if (pose != s.poseSignature || chainMoved) {
          s.poseSignature = pose;
          // Only a scale change asks for a new shape; a plain move just needs its pose sent by
          // SyncPoses.
          if (!(t.lossyScale() == s.builtScale)) s.resized = true;
          s.poseChanged = true;
        }
      }
      // The cheap path is tried first, and its refusal turns into a full rebuild on the next line.
      if (s.resized && !s.dirty && !ResizeInPlace(*c)) s.dirty = true;
      if (s.dirty) RebuildCollider(*c);
    }
  }
  attachmentsDirty = false;
  // Cleared only after the loop, because RebuildCollider goes through RemoveFromWorld, which sets
  // this flag again. Cleared earlier, it would force a scan of the colliders at the next Sync.
  collidersEdited = false;
  for (Rigidbody* b : bodies) {
    BodyState& bs = S(*b);
    // An enabled body that is still outside the world is tried again at each Sync.
    if (bs.enabled && (bs.dirty || !bs.inWorld)) {
      RebuildBody(*b);
      structureMayDiffer = true;
    }
    // RebuildBody already applies the kind, so this catches bodies whose kind changed without any
    // need for a rebuild.
    if (bs.inWorld && bs.kinematic != bs.kinematicApplied) ApplyMassAndKind(*b);
  }
  SyncPoses(chainsMayDiffer, posesMayDiffer);
  if (structureMayDiffer) {
    ++filterGeneration;
    writeBackCoversPoses = WriteBackCoversPoses();
  }
  seenMoves = moves;
  seenHierarchy = hierarchy;
  seenLayers = layers;
}

// Builds the shape from nothing, then either leaves it for RebuildBody to collect (solid collider
// with a body) or gives it a collision object of its own (trigger, or no body).
void PhysicsWorld::Impl::RebuildCollider(Collider& c) {
  ColliderState& s = S(c);
  RemoveFromWorld(c);
  // The collider has left the world by now, so the shape can be freed. It goes before the mesh
  // interface, which a Bullet mesh shape refers to by raw pointer.
  s.shape.reset();
  s.meshInterface.reset();
  Vector3 scale = c.transform().lossyScale();
  s.builtScale = scale;
  bool want = s.enabled && !HasZeroAxis(scale);
  Rigidbody* b = s.body;
  bool inBody = b && !c.isTrigger();
  // A mesh trigger passes this test, since it never becomes part of the body. The warning is given
  // once per collider, not at each rebuild.
  if (want && inBody && c.shapeType() == ColliderShape::Mesh && !S(*b).kinematic) {
    if (!s.warnedMesh)
      Log::Warning("MeshCollider under a dynamic Rigidbody is not simulated: " + c.gameObject().name());
    s.warnedMesh = true;
    want = false;
  }
  if (want) {
    s.shape = physics_detail::BuildShape(c, scale, s);
    want = s.shape != nullptr;
  }
  if (want) {
    // The pointer and tag let ChildShapePairAllowed get from a Bullet child shape back to its
    // collider.
    s.shape->setUserPointer(&c);
    s.shape->setUserIndex(physics_detail::kShapeTag);
    if (inBody) {
      s.inBodyShape = true;
      S(*b).dirty = true;
    } else {
      if (!s.object) s.object = std::make_unique<btCollisionObject>();
      btCollisionObject& o = *s.object;
      int flags = btCollisionObject::CF_STATIC_OBJECT;
      if (c.isTrigger()) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
      o.setCollisionFlags(flags);
      o.setCollisionShape(s.shape.get());
      o.setWorldTransform(ShapeWorld(c));
      o.setInterpolationWorldTransform(o.getWorldTransform());
      o.setUserIndex(physics_detail::kStandaloneObject);
      o.setUserPointer(nullptr);
      world->addCollisionObject(&o, 1, -1);
      // Static colliders never move by themselves: Bullet skips them until a moving body comes near.
      // A trigger that follows a body stays awake with it.
      o.forceActivationState(b ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
    }
    // s.wanted still holds the previous result here, so the epoch grows only when a collider comes
    // in from outside, not when it is merely rebuilt.
    if (!s.wanted) ++s.epoch;
  }
  s.wanted = want;
  s.inWorld = want;
  s.poseChanged = false;
  // RemoveFromWorld set dirty at the top, so it is cleared last. This also holds when nothing was
  // built: a collider with a zero scale axis waits for its next change instead of being retried.
  s.dirty = s.resized = false;
}

// A sphere whose radius or scale changed keeps its Bullet shape, object and contacts: strikes and
// placements change ball radii at run time, and this keeps those steps free of allocations.
bool PhysicsWorld::Impl::ResizeInPlace(Collider& c) {
  ColliderState& s = S(c);
  s.resized = false;
  if (c.shapeType() != ColliderShape::Sphere || !s.inWorld || !s.shape) return false;
  Vector3 scale = c.transform().lossyScale();
  if (HasZeroAxis(scale)) return false;
  Rigidbody* b = s.inBodyShape ? s.body : nullptr;
  auto& sphere = static_cast<const SphereCollider&>(c);
  // Inside a body only a lone, centred sphere qualifies. An offset centre or a compound also has
  // child frames and bounds that depend on the scale.
  if (b && (S(*b).isCompound || !(sphere.center() == Vector3{}))) return false;
  // The largest absolute axis counts: radius 0.5 with scale (1, -3, 2) gives 1.5.
  float r = sphere.radius() * std::max({std::fabs(scale.x), std::fabs(scale.y), std::fabs(scale.z)});
  if (!(r > 1e-5f)) return false;
  static_cast<btSphereShape*>(s.shape.get())->setUnscaledRadius(r);
  s.builtScale = scale;
  s.minExtent = r;
  if (b) {
    BodyState& bs = S(*b);
    // The inertia of a sphere depends on its radius, so the mass properties are computed again.
    // The two sweep values below use the same factors as RebuildBody.
    ApplyMassAndKind(*b);
    bs.ccdThreshold = r * 0.5f;
    bs.sweptRadius = r * 0.9f;
    world->updateSingleAabb(bs.body.get());
  } else if (s.object) {
    s.object->setWorldTransform(ShapeWorld(c));
    world->updateSingleAabb(s.object.get());
  }
  return true;
}

// Relies on RebuildCollider having run for the dirty colliders, as it gathers those with
// inBodyShape and a shape. The body gets the empty shape, one collider's shape directly, or a
// compound.
void PhysicsWorld::Impl::RebuildBody(Rigidbody& b) {
  BodyState& bs = S(b);
  btRigidBody& rb = *bs.body;
  RemoveFromWorld(b);
  bs.colliders.clear();
  for (Collider* c : colliders)
    if (S(*c).body == &b && S(*c).inBodyShape && S(*c).shape) bs.colliders.push_back(c);

  btTransform pose = TransformPose(b.transform());
  btCollisionShape* shape = bs.empty.get();
  bs.isCompound = false;
  // The Bullet body may still point at this compound until setCollisionShape below, so nothing in
  // between may use its shape.
  bs.compound.reset();
  bs.childFrames.clear();
  float minExtent = 0;
  // A shape can be used directly only if its frame is the body's own. A single collider on a child
  // object, or with an offset centre, still needs a compound.
  if (bs.colliders.size() == 1 && &bs.colliders[0]->gameObject() == &b.gameObject() &&
      bs.colliders[0]->shapeCenter() == Vector3{}) {
    shape = S(*bs.colliders[0]).shape.get();
    minExtent = S(*bs.colliders[0]).minExtent;
  } else if (!bs.colliders.empty()) {
    bs.compound = std::make_unique<btCompoundShape>(true, static_cast<int>(bs.colliders.size()));
    btTransform inv = pose.inverse();
    // Index i means the same collider in bs.colliders, bs.childFrames and the compound's children;
    // SyncPoses depends on that order.
    for (Collider* c : bs.colliders) {
      btTransform frame = inv * ShapeWorld(*c);
      bs.childFrames.push_back(frame);
      bs.compound->addChildShape(frame, S(*c).shape.get());
      float e = S(*c).minExtent;
      // Smallest positive extent, with zero meaning none: 0.5, 0 and 0.2 give 0.2.
      if (e > 0 && (minExtent == 0 || e < minExtent)) minExtent = e;
    }
    shape = bs.compound.get();
    bs.isCompound = true;
  }
  rb.setCollisionShape(shape);
  // Must follow setCollisionShape, because the inertia is computed from the body's current shape.
  ApplyMassAndKind(b);
  rb.setLinearFactor(bs.linearFactor);
  rb.setAngularFactor(bs.angularFactor);
  rb.setWorldTransform(pose);
  rb.setInterpolationWorldTransform(pose);
  // ApplyMassAndKind updated the world inertia for the old pose; the new rotation needs it again.
  rb.updateInertiaTensor();
  // Swept when a step moves the body more than half its smallest extent.
  bs.ccdThreshold = minExtent * 0.5f;
  bs.sweptRadius = minExtent * 0.9f;

  if (bs.enabled && b.gameObject().activeInHierarchy()) {
    world->addRigidBody(&rb, 1, -1);
    rb.setGravity(btVector3(0, 0, 0));
    rb.forceActivationState(bs.sleeping && !bs.kinematic ? ISLAND_SLEEPING : DISABLE_DEACTIVATION);
    bs.inWorld = true;
  }
  // Recording the pose now keeps SyncPoses, later in the same Sync, from taking it for an outside
  // move and waking a sleeping body.
  bs.poseSignature = PoseKey(b.transform());
  bs.chainSignature = ChainSignature(b.transform());
  bs.dirty = false;
}

// Switches between dynamic and kinematic in place: the body keeps its proxy, pairs and contacts.
// A kinematic body has zero inverse mass but is not flagged static, so Bullet keeps it in its list
// of moving bodies and it can turn dynamic again without being re-added.
void PhysicsWorld::Impl::ApplyMassAndKind(Rigidbody& b) {
  BodyState& bs = S(b);
  ++filterGeneration;
  btRigidBody& rb = *bs.body;
  // Flags are read before setMassProps and written after it, because Bullet marks a body of zero
  // mass as static and that mark must not survive on a kinematic body.
  int flags = rb.getCollisionFlags() & ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT);
  if (bs.kinematic) {
    rb.setMassProps(0, btVector3(0, 0, 0));
    flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
  } else {
    btCollisionShape* shape = rb.getCollisionShape();
    btVector3 inertia(bs.mass, bs.mass, bs.mass);
    // An empty shape has no inertia to compute, so a body without colliders keeps its mass on each
    // axis: mass 2 gives (2, 2, 2).
    if (shape->getShapeType() != EMPTY_SHAPE_PROXYTYPE) shape->calculateLocalInertia(bs.mass, inertia);
    rb.setMassProps(bs.mass, inertia);
  }
  rb.setCollisionFlags(flags);
  rb.updateInertiaTensor();
  btVector3 inv = rb.getInvInertiaDiagLocal();
  // Exact comparison; a kinematic body, with zero on each axis, counts as isotropic too.
  bs.isotropic = inv.x() == inv.y() && inv.y() == inv.z();
  rb.setInterpolationWorldTransform(rb.getWorldTransform());
  // Skipped when called from RebuildBody, which has taken the body out and sets the activation
  // state itself after adding it.
  if (bs.inWorld) rb.forceActivationState(bs.sleeping && !bs.kinematic ? ISLAND_SLEEPING : DISABLE_DEACTIVATION);
  bs.kinematicApplied = bs.kinematic;
}

// True when writing a body's pose to its transform leaves no other physics pose to refresh: each
// enabled attached collider is its body's lone shape on the same transform, and no body has a
// registered body above it.
bool PhysicsWorld::Impl::WriteBackCoversPoses() const {
  for (const Collider* c : colliders) {
    const ColliderState& s = S(*c);
    if (!s.enabled || !s.body) continue;
    if (&c->transform() != &s.body->transform() || !s.inBodyShape || S(*s.body).isCompound) return false;
  }
  for (const Rigidbody* b : bodies)
    for (const Transform* p = b->transform().parent(); p; p = p->parent()) {
      const Rigidbody* above = p->gameObject().GetComponent<Rigidbody>();
      if (above && S(*above).registered) return false;
    }
  return true;
}

void PhysicsWorld::Impl::SyncPoses(bool chainsMayDiffer, bool posesMayDiffer) {
  if (posesMayDiffer || chainsMayDiffer)
    for (Collider* c : colliders) {
      ColliderState& s = S(*c);
      if (!s.poseChanged) continue;
      // Consumed even without an object of its own: shapes inside a body are handled through the
      // body below.
      s.poseChanged = false;
      if (s.inWorld && s.object) {
        s.object->setWorldTransform(ShapeWorld(*c));
        s.object->setInterpolationWorldTransform(s.object->getWorldTransform());
        // The world does not refresh the bounds of static objects in a step, so a moved one must
        // be updated here.
        world->updateSingleAabb(s.object.get());
      }
    }
  if (!posesMayDiffer && !chainsMayDiffer) return;
  for (Rigidbody* b : bodies) {
    BodyState& bs = S(*b);
    if (!bs.inWorld) continue;
    btRigidBody& rb = *bs.body;
    bool chainMoved = false;
    if (chainsMayDiffer) {
      uint64_t chain = ChainSignature(b->transform());
      chainMoved = chain != bs.chainSignature;
      bs.chainSignature = chain;
    }
    uint64_t key = PoseKey(b->transform());
    if (key != bs.poseSignature || chainMoved) {
      // Someone moved the transform: the body is teleported there and woken.
      bs.poseSignature = key;
      btTransform pose = TransformPose(b->transform());
      rb.setWorldTransform(pose);
      rb.setInterpolationWorldTransform(pose);
      rb.updateInertiaTensor();
      if (bs.sleeping && !bs.kinematic) b->WakeUp();
      world->updateSingleAabb(&rb);
    }
    if (bs.isCompound) {
      // When body and children move together the relative frames stay equal within rounding and
      // nothing is updated. Body at (10, 0, 0) and child at (12, 0, 0), unrotated, give the frame
      // (2, 0, 0) wherever the pair goes.
      btTransform inv = rb.getWorldTransform().inverse();
      for (size_t i = 0; i < bs.colliders.size(); ++i) {
        btTransform frame = inv * ShapeWorld(*bs.colliders[i]);
        if (!NearlyEqual(frame, bs.childFrames[i])) {
          bs.childFrames[i] = frame;
          bs.compound->updateChildTransform(static_cast<int>(i), frame, true);
          world->updateSingleAabb(&rb);
        }
      }
    }
  }
}

}  // namespace engine
