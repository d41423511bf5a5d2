#pragma once
// Internal state of the physics layer, shared by engine/physics .cpp files only (it includes Bullet).
#include <btBulletDynamicsCommon.h>

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/ConstantForce.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/internal/ContactTracker.h"

namespace engine::physics_detail {

inline btVector3 ToBt(Vector3 v) { return btVector3(v.x, v.y, v.z); }
inline Vector3 ToVec(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline btQuaternion ToBt(Quaternion q) { return btQuaternion(q.x, q.y, q.z, q.w); }
inline Quaternion ToQuat(const btQuaternion& q) { return {q.x(), q.y(), q.z(), q.w()}; }

// btCollisionObject::getUserIndex() tells what an object is.
enum ObjectKind : int { kStandaloneObject = 1, kBodyObject = 2 };
// btCollisionShape::getUserIndex() of our shapes (other worlds' shapes are left alone).
constexpr int kShapeTag = 0x46454e4b;

// Sum of the versions of a transform chain: grows whenever any transform of the chain is written.
// Two keys compare only while the chain is made of the same transforms (see ChainSignature).
uint64_t PoseKey(const Transform& t);
// Hash of the chain's transform pointers: changes when the hierarchy above t changes.
uint64_t ChainSignature(const Transform& t);

struct ColliderState {
  uint32_t id = 0;
  uint32_t epoch = 0;        // changes each time the collider re-enters the world: pairs restart
  bool registered = false;
  bool enabled = false;      // between OnEnable and OnDisable
  bool dirty = true;         // shape or membership must be rebuilt at the next sync
  bool resized = false;      // only the size or scale changed (a sphere is resized in place)
  bool inWorld = false;      // its shape is in the Bullet world (own object or a body's shape)
  bool warnedMesh = false;
  std::unique_ptr<btCollisionShape> shape;     // scale baked in; user pointer = the Collider
  std::unique_ptr<btCollisionObject> object;   // own object when static or a trigger
  std::unique_ptr<btTriangleIndexVertexArray> meshInterface;
  std::vector<btScalar> meshVertices;
  std::vector<int> meshIndices;
  Rigidbody* body = nullptr;  // the simulating body above it (its shape, or followed by a trigger)
  bool inBodyShape = false;
  bool wanted = false;       // in the world after the last rebuild
  bool poseChanged = false;
  int layer = 0;
  int layerVersion = -1;
  uint64_t poseSignature = 0;    // PoseKey of its transform when last looked at
  uint64_t parentSignature = 0;  // ChainSignature of its transform
  Vector3 builtScale{0, 0, 0};
  float minExtent = 0;        // smallest half size, world units (CCD)
};

struct BodyState {
  uint32_t id = 0;
  bool registered = false;
  bool enabled = false;
  bool dirty = true;
  bool inWorld = false;
  bool sleeping = false;
  bool kinematic = false;
  bool kinematicApplied = false;  // what the Bullet body is set up as
  float mass = 1;
  RigidbodyConstraints constraints = RigidbodyConstraints::None;
  btVector3 linearFactor{1, 1, 1};
  btVector3 angularFactor{1, 1, 1};
  std::unique_ptr<btRigidBody> body;  // user pointer = the Rigidbody
  std::unique_ptr<btCompoundShape> compound;
  std::unique_ptr<btEmptyShape> empty;
  std::vector<Collider*> colliders;   // child index order when compound
  bool isCompound = false;
  std::vector<btTransform> childFrames;
  uint64_t poseSignature = 0;   // PoseKey of its transform when last synced or written back
  uint64_t chainSignature = 0;  // ChainSignature of its transform
  float sleepTimer = 0;
  float ccdThreshold = 0;   // motion per step (units) above which the step is swept
  float sweptRadius = 0;
  // Pending until the next step. `pending` is set by every addition, so that a body nobody pushed
  // skips the sums (all its pending values are then exactly zero).
  bool pending = false;
  Vector3 force, acceleration, impulse, velocityChange;
  Vector3 torque, angularAcceleration, angularImpulse, angularVelocityChange;
  bool hasMovePosition = false, hasMoveRotation = false;
  Vector3 movePosition;
  Quaternion moveRotation;
  Vector3 stepVelocity;  // linear velocity entering the step (relative velocities of contacts)
  btTransform stepStart = btTransform::getIdentity();  // pose entering the step
  // Last rotation we integrated, with the basis it produced (saves matrix-to-quaternion conversions).
  btQuaternion knownRotation = btQuaternion::getIdentity();
  btMatrix3x3 knownBasis = btMatrix3x3::getIdentity();
  bool isotropic = false;  // equal principal moments: the world inertia never changes
};

// Collider of a Bullet object (through the shape's user pointer); childIndex selects a compound child.
Collider* ColliderOf(const btCollisionObject* object, int childIndex);

}  // namespace engine::physics_detail

namespace engine {

class DynamicsWorld;
class DepenetrationSolver;
class PhysicsDispatcher;
class PairFilter;

struct PhysicsWorld::Impl {
  explicit Impl(PhysicsWorld& owner);
  ~Impl();

  static physics_detail::ColliderState& S(const Collider& c) { return *c.state_; }
  static physics_detail::BodyState& S(const Rigidbody& b) { return *b.state_; }
  static Impl& Of(const Collider& c) { return *c.world_->impl_; }

  PhysicsWorld& owner;
  PhysicsSettings settings;
  std::array<uint32_t, 32> layerIgnore{};  // bit b of layerIgnore[a]: layers a and b do not meet
  std::vector<uint64_t> ignoredPairs;      // sorted collider id pairs (low << 32 | high)
  bool filterChanged = false;
  // Grows whenever what CollidersMayInteract or ObjectsMayCollide answer may have changed (layers,
  // ignores, attachments, shapes, triggers, kinds): a pair's cached answer is good while it matches.
  // Bumped by the ignore setters, a body's kind, every removal from the world (so every rebuild and
  // re-attachment) and a sync that saw the structure change.
  uintptr_t filterGeneration = 1;

  std::unique_ptr<btDefaultCollisionConfiguration> config;
  std::unique_ptr<btCollisionAlgorithmCreateFunc> sphereBox, boxSphere;
  std::unique_ptr<PhysicsDispatcher> dispatcher;
  std::unique_ptr<btDbvtBroadphase> broadphase;
  std::unique_ptr<PairFilter> pairFilter;
  std::unique_ptr<DepenetrationSolver> solver;
  std::unique_ptr<DynamicsWorld> world;

  std::vector<Collider*> colliders;  // registration order
  std::vector<Rigidbody*> bodies;
  std::vector<ConstantForce*> constantForces;
  uint32_t nextId = 0;
  bool attachmentsDirty = true;
  // What Sync has seen: the transform, hierarchy and layer counters, and whether a collider's
  // flags (enable, shape, trigger, membership) changed since. Unchanged, a sync has nothing to do.
  uint64_t seenMoves = 0, seenHierarchy = 0, seenLayers = 0;
  bool collidersEdited = true;
  // Every collider under a body sits on the body's own transform, in its shape, and no body sits
  // under another: the pose write-back after a step is then all a sync would find moved.
  bool writeBackCoversPoses = false;
  int64_t steps = 0;
  float stepDt = 0.02f;
  physics_detail::ContactTracker contacts;

  // Registration (PhysicsWorld.cpp).
  void Register(Collider& c);
  void Unregister(Collider& c);
  void Register(Rigidbody& b);
  void Unregister(Rigidbody& b);
  void RemoveFromWorld(Collider& c);
  void RemoveFromWorld(Rigidbody& b);
  void CleanPairs(Collider& c);
  void CleanPairs(btCollisionObject* object);

  // Filtering (PhysicsFilter.cpp).
  bool CollidersMayInteract(const Collider* a, const Collider* b) const;
  bool ObjectsMayPair(const btCollisionObject* a, const btCollisionObject* b) const;
  bool ObjectsMayCollide(const btCollisionObject* a, const btCollisionObject* b) const;
  bool PairIgnored(uint32_t a, uint32_t b) const;
  bool Accepts(const Collider* c, int layerMask, bool hitTriggers) const;

  // Sync (PhysicsSync.cpp).
  void ApplySettings();
  void Sync();
  void ResolveAttachments();
  void RebuildCollider(Collider& c);
  bool ResizeInPlace(Collider& c);
  void RebuildBody(Rigidbody& b);
  void ApplyMassAndKind(Rigidbody& b);
  void SyncPoses(bool chainsMayDiffer, bool posesMayDiffer);
  bool WriteBackCoversPoses() const;
  btTransform ShapeWorld(const Collider& c) const;
  Rigidbody* FindBody(const Collider& c) const;

  // Step (PhysicsStep.cpp).
  void PreStep(float dt);
  void PostStep(float dt);
  void PrepareContacts();            // materials, before the solver
  void IntegrateWithCcd(btScalar dt);  // replaces Bullet's transform integration

  // Contacts (PhysicsContacts.cpp).
  void CollectContacts();
  void DeliverEvents();

  // Queries (PhysicsQueries.cpp).
  float QueryLength(Vector3 origin, float maxDistance, float radius) const;
  bool HitTriggers(QueryTriggerInteraction q) const {
    return q == QueryTriggerInteraction::Collide || (q == QueryTriggerInteraction::UseGlobal && settings.queriesHitTriggers);
  }
};

}  // namespace engine
