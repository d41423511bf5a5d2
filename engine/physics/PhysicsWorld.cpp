#include "engine/physics/PhysicsWorld.h"

#include <BulletCollision/CollisionDispatch/btCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCompoundCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btSphereBoxCollisionAlgorithm.h>

#include <algorithm>
#include <array>

#include "engine/core/Log.h"
#include "engine/physics/internal/BulletMemory.h"
#include "engine/physics/internal/BulletParts.h"

namespace engine {

using physics_detail::ColliderState;
using physics_detail::BodyState;

namespace {

// Before main: no Bullet block of the process comes from elsewhere.
[[maybe_unused]] const bool kBulletMemory = physics_detail::InstallBulletMemory();

// Settled when one pass changes the impulses by less than this (sum of squares, in N s).
constexpr float kSolverResidual = 1e-9f;

// Compound children are filtered one by one (layers and pair ignores are per collider).
bool ChildShapePairAllowed(const btCollisionShape* s0, const btCollisionShape* s1) {
  if (s0->getUserIndex() != physics_detail::kShapeTag || s1->getUserIndex() != physics_detail::kShapeTag) return true;
  auto* c0 = static_cast<const Collider*>(s0->getUserPointer());
  auto* c1 = static_cast<const Collider*>(s1->getUserPointer());
  if (!c0 || !c1) return true;
  return PhysicsWorld::Impl::Of(*c0).CollidersMayInteract(c0, c1);
}

// Grows the broadphase's pair cache (its array and hash tables never shrink) to `pairs` pairs
// before any filter or body is attached, so that new overlaps inside a step do not allocate.
void ReservePairs(btOverlappingPairCache& cache, btDispatcher& dispatcher, int pairs) {
  constexpr int kProxies = 64;  // 64 x 63 / 2 = 2016 pairs at most
  std::array<btBroadphaseProxy, kProxies> proxies;
  for (int i = 0; i < kProxies; ++i) {
    proxies[i].m_uniqueId = i + 1;
    proxies[i].m_collisionFilterGroup = proxies[i].m_collisionFilterMask = -1;
  }
  int added = 0;
  for (int i = 0; i < kProxies && added < pairs; ++i)
    for (int j = i + 1; j < kProxies && added < pairs; ++j, ++added) cache.addOverlappingPair(&proxies[i], &proxies[j]);
  for (int i = 0; i < kProxies; ++i) cache.removeOverlappingPairsContainingProxy(&proxies[i], &dispatcher);
}

uint64_t PairKey(uint32_t a, uint32_t b) {
  return a < b ? (uint64_t(a) << 32) | b : (uint64_t(b) << 32) | a;
}

}  // namespace

PhysicsWorld::Impl::Impl(PhysicsWorld& o) : owner(o) {
  config = std::make_unique<btDefaultCollisionConfiguration>();
  dispatcher = std::make_unique<PhysicsDispatcher>(config.get(), *this);
  // Balls meet boxes (cushions, walls) all the time: the closed-form sphere-box test instead of GJK.
  sphereBox = std::make_unique<SinglePointSphereBox::CreateFunc>();
  boxSphere = std::make_unique<SinglePointSphereBox::CreateFunc>();
  boxSphere->m_swapped = true;
  dispatcher->registerCollisionCreateFunc(SPHERE_SHAPE_PROXYTYPE, BOX_SHAPE_PROXYTYPE, sphereBox.get());
  dispatcher->registerCollisionCreateFunc(BOX_SHAPE_PROXYTYPE, SPHERE_SHAPE_PROXYTYPE, boxSphere.get());
  broadphase = std::make_unique<btDbvtBroadphase>();
  ReservePairs(*broadphase->getOverlappingPairCache(), *dispatcher, 512);
  pairFilter = std::make_unique<PairFilter>(*this);
  broadphase->getOverlappingPairCache()->setOverlapFilterCallback(pairFilter.get());
  solver = std::make_unique<DepenetrationSolver>();
  world = std::make_unique<DynamicsWorld>(dispatcher.get(), broadphase.get(), solver.get(), config.get(), *this);
  // Gravity, drag and forces are ours; Bullet only sees velocities.
  world->setGravity(btVector3(0, 0, 0));
  world->getDispatchInfo().m_useContinuous = false;
  // Only moving objects refresh their bounds each step; moved static colliders are refreshed by Sync.
  world->setForceUpdateAllAabbs(false);
  gCompoundChildShapePairCallback = &ChildShapePairAllowed;
  gCompoundCompoundChildShapePairCallback = &ChildShapePairAllowed;
  colliders.reserve(128);
  bodies.reserve(64);
  ApplySettings();
}

PhysicsWorld::Impl::~Impl() {
  // Components normally go first; any left behind lose their world instead of dangling.
  for (Collider* c : colliders) {
    RemoveFromWorld(*c);
    S(*c).registered = false;
    c->world_ = nullptr;
  }
  for (Rigidbody* b : bodies) {
    RemoveFromWorld(*b);
    S(*b).registered = false;
    b->world_ = nullptr;
  }
  for (ConstantForce* f : constantForces) f->world_ = nullptr;
  world.reset();
  gCompoundChildShapePairCallback = nullptr;
  gCompoundCompoundChildShapePairCallback = nullptr;
}

void PhysicsWorld::Impl::ApplySettings() {
  btContactSolverInfo& info = world->getSolverInfo();
  info.m_numIterations = std::max(1, settings.solverIterations);
  info.m_restitutionVelocityThreshold = std::max(0.0f, settings.bounceThreshold);
  // Every penetration is resolved by the split impulse (position only, clamped per body).
  info.m_splitImpulse = 1;
  info.m_splitImpulsePenetrationThreshold = 1e30f;
  info.m_erp2 = 0.8f;
  info.m_solverMode = SOLVER_USE_WARMSTARTING | SOLVER_SIMD;
  // The iterations are a ceiling: a step whose impulses have settled (resting contacts, warm
  // started) stops early. The threshold is on the sum of squared impulse changes of one pass.
  info.m_leastSquaresResidualThreshold = kSolverResidual;
  gContactBreakingThreshold = std::max(1e-6f, settings.contactOffset);
}

// ---- Registration ----

void PhysicsWorld::Impl::Register(Collider& c) {
  ColliderState& s = S(c);
  if (s.registered) return;
  s.registered = true;
  s.id = ++nextId;
  colliders.push_back(&c);
}

void PhysicsWorld::Impl::Unregister(Collider& c) {
  ColliderState& s = S(c);
  if (!s.registered) return;
  RemoveFromWorld(c);
  if (s.body) S(*s.body).dirty = true;
  s.body = nullptr;
  s.registered = false;
  std::erase(colliders, &c);
  std::erase_if(ignoredPairs, [id = s.id](uint64_t k) { return uint32_t(k >> 32) == id || uint32_t(k) == id; });
  contacts.Forget(&c);
  s.object.reset();
  s.shape.reset();
}

void PhysicsWorld::Impl::Register(Rigidbody& b) {
  BodyState& s = S(b);
  if (s.registered) return;
  s.registered = true;
  s.id = ++nextId;
  bodies.push_back(&b);
  attachmentsDirty = true;
}

void PhysicsWorld::Impl::Unregister(Rigidbody& b) {
  BodyState& s = S(b);
  if (!s.registered) return;
  RemoveFromWorld(b);
  s.registered = false;
  std::erase(bodies, &b);
  contacts.Forget(&b);
  for (Collider* c : colliders) {
    ColliderState& cs = S(*c);
    if (cs.body != &b) continue;
    RemoveFromWorld(*c);
    cs.body = nullptr;
  }
  attachmentsDirty = true;
}

void PhysicsWorld::Impl::RemoveFromWorld(Collider& c) {
  ColliderState& s = S(c);
  ++filterGeneration;
  if (s.object && s.object->getBroadphaseHandle()) world->removeCollisionObject(s.object.get());
  if (s.inBodyShape && s.body) RemoveFromWorld(*s.body);
  s.inBodyShape = false;
  s.inWorld = false;
  s.dirty = true;
  collidersEdited = true;
}

void PhysicsWorld::Impl::RemoveFromWorld(Rigidbody& b) {
  BodyState& s = S(b);
  ++filterGeneration;
  if (s.body->getBroadphaseHandle()) world->removeRigidBody(s.body.get());
  s.inWorld = false;
  s.dirty = true;
}

void PhysicsWorld::Impl::CleanPairs(btCollisionObject* object) {
  if (object && object->getBroadphaseHandle())
    broadphase->getOverlappingPairCache()->cleanProxyFromPairs(object->getBroadphaseHandle(), dispatcher.get());
}

void PhysicsWorld::Impl::CleanPairs(Collider& c) {
  ColliderState& s = S(c);
  ++filterGeneration;
  if (s.object) CleanPairs(s.object.get());
  if (s.inBodyShape && s.body) CleanPairs(S(*s.body).body.get());
}

// ---- PhysicsWorld ----

PhysicsWorld::PhysicsWorld() : impl_(std::make_unique<Impl>(*this)) {}
PhysicsWorld::~PhysicsWorld() = default;

PhysicsSettings& PhysicsWorld::settings() { return impl_->settings; }
int64_t PhysicsWorld::stepCount() const { return impl_->steps; }

void PhysicsWorld::FixedStep(float dt) {
  Impl& m = *impl_;
  if (!(dt > 0)) return;
  m.stepDt = dt;
  m.ApplySettings();
  m.Sync();
  m.PreStep(dt);
  m.world->stepSimulation(dt, 0, dt);
  m.PostStep(dt);
  ++m.steps;
  m.CollectContacts();
  m.DeliverEvents();
}

void PhysicsWorld::SyncTransforms() { impl_->Sync(); }

void PhysicsWorld::IgnoreLayerCollision(int a, int b, bool ignore) {
  if (a < 0 || a > 31 || b < 0 || b > 31) {
    Log::Error("Physics.IgnoreLayerCollision: layers must be 0..31");
    return;
  }
  auto& m = impl_->layerIgnore;
  if (ignore) {
    m[a] |= 1u << b;
    m[b] |= 1u << a;
  } else {
    m[a] &= ~(1u << b);
    m[b] &= ~(1u << a);
  }
  impl_->filterChanged = true;
  ++impl_->filterGeneration;
}

bool PhysicsWorld::GetIgnoreLayerCollision(int a, int b) const {
  if (a < 0 || a > 31 || b < 0 || b > 31) return false;
  return (impl_->layerIgnore[a] >> b) & 1u;
}

void PhysicsWorld::IgnoreCollision(const Collider& a, const Collider& b, bool ignore) {
  const ColliderState& sa = Impl::S(a);
  const ColliderState& sb = Impl::S(b);
  if (!sa.registered || !sb.registered || &a == &b) {
    Log::Warning("Physics.IgnoreCollision: both colliders must be awake and distinct");
    return;
  }
  uint64_t key = PairKey(sa.id, sb.id);
  auto& v = impl_->ignoredPairs;
  auto it = std::lower_bound(v.begin(), v.end(), key);
  bool present = it != v.end() && *it == key;
  if (ignore && !present) v.insert(it, key);
  if (!ignore && present) v.erase(it);
  impl_->filterChanged = true;
  ++impl_->filterGeneration;
}

bool PhysicsWorld::GetIgnoreCollision(const Collider& a, const Collider& b) const {
  const ColliderState& sa = Impl::S(a);
  const ColliderState& sb = Impl::S(b);
  return sa.registered && sb.registered && impl_->PairIgnored(sa.id, sb.id);
}

bool PhysicsWorld::Impl::PairIgnored(uint32_t a, uint32_t b) const {
  return std::binary_search(ignoredPairs.begin(), ignoredPairs.end(), PairKey(a, b));
}

}  // namespace engine
