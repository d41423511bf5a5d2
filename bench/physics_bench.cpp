// Break benchmark: a 16-ball rack on a pool-sized table with six pocket triggers, broken at full
// power and stepped at 0.01 s until every ball rests or is potted. Prints `name: value` lines,
// medians over kBreaks breaks of one warm world (the rack is re-set between breaks).
//
// break_cpu_ms and realtime_ratio count whole engine frames (thread CPU time); break_physics_ms and
// physics_realtime_ratio only the physics system's step. layer_overhead_ratio compares the time spent in
// PhysicsWorld::FixedStep with raw Bullet stepping the same bodies and shapes for the same number of steps (Bullet
// damping and sleeping in place of our drag and rest rule), measured in the same run. Allocations are counted through
// the global operator new: Bullet's memory comes from the physics layer's pool, which takes fresh blocks from it.
#include <BulletCollision/CollisionDispatch/btSphereBoxCollisionAlgorithm.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <new>
#include <optional>
#include <vector>

#include "engine/core/Core.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/physics/internal/BulletParts.h"
#include "src/levelgame/flow/Kelvra_StaticData.h"
#include "src/ui/MenuManager.h"
#include "tools/shotprobe/ShotWorld.h"

namespace {
long gAllocs = 0;
void* CountedAlloc(size_t n) {
  ++gAllocs;
  return std::malloc(n ? n : 1);
}
}  // namespace

void* operator new(std::size_t n) {
  if (void* p = CountedAlloc(n)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t n) { return operator new(n); }
void* operator new(std::size_t n, std::align_val_t a) {
  ++gAllocs;
  size_t align = static_cast<size_t>(a);
  if (void* p = std::aligned_alloc(align, (n + align - 1) / align * align)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t n, std::align_val_t a) { return operator new(n, a); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }

namespace {

using namespace engine;
using Clock = std::chrono::steady_clock;

constexpr int kBreaks = 25;
constexpr int kRealBreaks = 9;
constexpr int kMaxSteps = 4000;
constexpr float kDt = 0.01f;
constexpr float kRadius = 0.19f;
constexpr float kHalfLength = 5.2f, kHalfWidth = 2.6f;
constexpr float kBreakImpulse = 3.1f;
constexpr float kMass = 0.08f;

double ThreadSeconds() {
  timespec ts;
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
  return double(ts.tv_sec) + double(ts.tv_nsec) * 1e-9;
}

// Time and allocations inside the physics system's FixedStep, bracketed by two probe systems.
struct StepProbe {
  Clock::time_point start;
  long allocsAtStart = 0;
  double seconds = 0;
  long allocs = 0;
  long steps = 0;
} gProbe;

class ProbeBegin : public System {
 public:
  int Order() const override { return -1000; }
  void FixedStep(float) override {
    gProbe.allocsAtStart = gAllocs;
    gProbe.start = Clock::now();
  }
};

class ProbeEnd : public System {
 public:
  int Order() const override { return 1000; }
  void FixedStep(float) override {
    gProbe.seconds += std::chrono::duration<double>(Clock::now() - gProbe.start).count();
    gProbe.allocs += gAllocs - gProbe.allocsAtStart;
    ++gProbe.steps;
  }
};

int gPotted = 0;

class Pocket : public Component {
 public:
  void OnTriggerEnter(Collider& other) override {
    if (!other.gameObject().CompareTag("Ball")) return;
    other.gameObject().SetActive(false);
    ++gPotted;
  }
};

// The pool table's rest rule, every frame.
class RestRule : public Component {
 public:
  void Awake() override { rb = GetComponent<Rigidbody>(); }
  void Update() override {
    if (rb->IsSleeping()) return;
    if (rb->velocity().sqrMagnitude() < 0.005f && rb->angularVelocity().magnitude() < 0.25f) {
      rb->SetIsKinematic(true);
      rb->SetIsKinematic(false);
      rb->Sleep();
    }
  }
  Rigidbody* rb = nullptr;
};

const Vector3 kPockets[] = {{-5.0f, -2.4f, 0}, {0, -2.45f, 0}, {5.0f, -2.4f, 0},
                            {-5.0f, 2.4f, 0},  {0, 2.45f, 0},  {5.0f, 2.4f, 0}};

struct WallSpec {
  Vector3 pos, size;
};
const WallSpec kWalls[] = {{{-kHalfLength - 0.25f, 0, 0}, {0.5f, 2 * kHalfWidth + 1, 1}},
                           {{kHalfLength + 0.25f, 0, 0}, {0.5f, 2 * kHalfWidth + 1, 1}},
                           {{0, -kHalfWidth - 0.25f, 0}, {2 * kHalfLength + 1, 0.5f, 1}},
                           {{0, kHalfWidth + 0.25f, 0}, {2 * kHalfLength + 1, 0.5f, 1}}};

std::vector<Vector3> RackPositions() {
  std::vector<Vector3> p{{-2.9f, 0, -0.24f}};
  for (int row = 0; row < 5; ++row)
    for (int col = 0; col <= row; ++col)
      p.push_back({2.6f + 1.8f * kRadius * row, kRadius * row - 2 * kRadius * col, -0.24f});
  return p;
}

Vector3 BreakVelocity() { return Vector3{1, 0.012f, 0}.normalized() * (kBreakImpulse / kMass); }

// ---- Our layer ----

struct LayerTable {
  std::unique_ptr<Engine> engine;
  std::vector<GameObject*> balls;
  std::vector<Rigidbody*> bodies;

  LayerTable() : engine(std::make_unique<Engine>(EngineConfig{.seed = 3, .headless = true, .fixedDeltaTime = kDt})) {
    engine->GetSystem<ProbeBegin>();
    PhysicsSettings& s = Physics::settings();
    engine->GetSystem<ProbeEnd>();
    s.gravity = {0, 0, 9.81f};
    s.bounceThreshold = 0;
    s.defaultSleepThreshold = 0.000001f;
    s.contactOffset = 0.0001f;
    s.solverIterations = 50;
    s.velocityIterations = 1;
    s.defaultMaxDepenetrationVelocity = 100;
    PhysicMaterial cushion;
    cushion.bounciness = 0.75f;
    cushion.dynamicFriction = cushion.staticFriction = 0.1f;
    for (const WallSpec& w : kWalls) {
      GameObject* go = GameObject::Create("bumper");
      go->SetTag("bumper");
      go->transform().SetPosition(w.pos);
      auto* b = go->AddComponent<BoxCollider>();
      b->SetSize(w.size);
      b->SetMaterial(cushion);
    }
    for (const Vector3& p : kPockets) {
      GameObject* go = GameObject::Create("Pot");
      go->SetTag("Pot");
      go->transform().SetPosition(p);
      auto* t = go->AddComponent<SphereCollider>();
      t->SetRadius(0.35f);
      t->SetIsTrigger(true);
      go->AddComponent<Pocket>();
    }
    PhysicMaterial ball;
    ball.bounciness = 0.92f;
    ball.dynamicFriction = ball.staticFriction = 0.05f;
    auto rack = RackPositions();
    for (size_t i = 0; i < rack.size(); ++i) {
      GameObject* go = GameObject::Create(i == 0 ? "WhiteBall" : "Ball" + std::to_string(i));
      go->SetTag(i == 0 ? "WhiteBall" : "Ball");
      go->transform().SetLocalScale({0.38f, 0.38f, 0.38f});
      go->AddComponent<SphereCollider>()->SetMaterial(ball);
      auto* rb = go->AddComponent<Rigidbody>();
      rb->SetMass(kMass);
      rb->drag = 0.5f;
      rb->angularDrag = 0.6f;
      rb->maxAngularVelocity = 150;
      rb->SetConstraints(RigidbodyConstraints::FreezePositionZ);
      go->AddComponent<RestRule>();
      balls.push_back(go);
      bodies.push_back(rb);
    }
  }

  void Rack() {
    auto rack = RackPositions();
    for (size_t i = 0; i < balls.size(); ++i) {
      balls[i]->SetActive(true);
      Rigidbody* rb = balls[i]->GetComponent<Rigidbody>();
      rb->SetPosition(rack[i]);
      rb->SetRotation(Quaternion::identity());
      rb->SetVelocity({});
      rb->SetAngularVelocity({});
      rb->WakeUp();
    }
    Physics::SyncTransforms();  // re-insertions happen here, not inside a measured step
  }

  bool AllAtRest() const {
    for (size_t i = 0; i < balls.size(); ++i)
      if (balls[i]->activeSelf() && !bodies[i]->IsSleeping()) return false;
    return true;
  }
};

// ---- Raw Bullet, same bodies ----

struct RawTable {
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher{&config};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
  btSphereShape ballShape{kRadius};
  btSphereShape pocketShape{0.35f};
  std::vector<std::unique_ptr<btBoxShape>> wallShapes;
  std::vector<std::unique_ptr<btCollisionObject>> statics;
  std::vector<std::unique_ptr<btRigidBody>> balls;

  RawTable() {
    world.setGravity(btVector3(0, 0, 9.81f));
    btContactSolverInfo& info = world.getSolverInfo();
    info.m_numIterations = 50;
    info.m_restitutionVelocityThreshold = 0;
    info.m_splitImpulse = 1;
    dispatcher.setDispatcherFlags(0);
    for (const WallSpec& w : kWalls) {
      wallShapes.push_back(std::make_unique<btBoxShape>(btVector3(w.size.x, w.size.y, w.size.z) * 0.5f));
      auto o = std::make_unique<btCollisionObject>();
      o->setCollisionShape(wallShapes.back().get());
      o->setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(w.pos.x, w.pos.y, w.pos.z)));
      o->setRestitution(0.75f);
      o->setFriction(0.1f);
      world.addCollisionObject(o.get());
      statics.push_back(std::move(o));
    }
    for (const Vector3& p : kPockets) {
      auto o = std::make_unique<btCollisionObject>();
      o->setCollisionShape(&pocketShape);
      o->setCollisionFlags(btCollisionObject::CF_NO_CONTACT_RESPONSE);
      o->setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(p.x, p.y, p.z)));
      world.addCollisionObject(o.get());
      statics.push_back(std::move(o));
    }
    btVector3 inertia;
    ballShape.calculateLocalInertia(kMass, inertia);
    for (size_t i = 0; i < RackPositions().size(); ++i) {
      btRigidBody::btRigidBodyConstructionInfo ci(kMass, nullptr, &ballShape, inertia);
      ci.m_restitution = 0.92f;
      ci.m_friction = 0.05f;
      // Bullet's damping, (1 - d)^dt, chosen to match our drag of 0.5 and 0.6 per second.
      ci.m_linearDamping = 0.394f;
      ci.m_angularDamping = 0.452f;
      ci.m_linearSleepingThreshold = 0.0707f;
      ci.m_angularSleepingThreshold = 0.25f;
      auto b = std::make_unique<btRigidBody>(ci);
      b->setLinearFactor(btVector3(1, 1, 0));
      world.addRigidBody(b.get());
      balls.push_back(std::move(b));
    }
  }

  void Rack() {
    auto rack = RackPositions();
    for (size_t i = 0; i < balls.size(); ++i) {
      btRigidBody& b = *balls[i];
      btTransform t(btQuaternion::getIdentity(), btVector3(rack[i].x, rack[i].y, rack[i].z));
      b.setWorldTransform(t);
      b.setInterpolationWorldTransform(t);
      b.setLinearVelocity(btVector3(0, 0, 0));
      b.setAngularVelocity(btVector3(0, 0, 0));
      b.activate(true);
    }
    Vector3 v = BreakVelocity();
    balls[0]->setLinearVelocity(btVector3(v.x, v.y, v.z));
  }
};

// ---- Raw Bullet, configured as our layer configures it ----
//
// The same collision algorithms (closed-form sphere-box, one point), solver settings (iterations, split
// impulse, warm starting, early stop), contact breaking distance, material combine (averaged
// friction and bounce written into each contact before the solve), CCD (a swept sphere for fast
// bodies), rest rule (the pool table's, put to sleep by hand) and potted balls taken out of the
// world, so that the ratio measures our layer's own work.

struct FairWorld : btDiscreteDynamicsWorld {
  using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;
  void solveConstraints(btContactSolverInfo& info) override {
    int n = getDispatcher()->getNumManifolds();
    for (int i = 0; i < n; ++i) {
      btPersistentManifold* m = getDispatcher()->getManifoldByIndexInternal(i);
      const btCollisionObject* a = m->getBody0();
      const btCollisionObject* b = m->getBody1();
      btScalar bounce = (a->getRestitution() + b->getRestitution()) * 0.5f;
      btScalar friction = (a->getFriction() + b->getFriction()) * 0.5f;
      for (int p = 0; p < m->getNumContacts(); ++p) {
        m->getContactPoint(p).m_combinedRestitution = bounce;
        m->getContactPoint(p).m_combinedFriction = friction;
      }
    }
    btDiscreteDynamicsWorld::solveConstraints(info);
  }
};

struct FairTable {
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher{&config};
  engine::SinglePointSphereBox::CreateFunc sphereBox, boxSphere;
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  FairWorld world{&dispatcher, &broadphase, &solver, &config};
  btSphereShape ballShape{kRadius};
  std::vector<std::unique_ptr<btBoxShape>> wallShapes;
  std::vector<std::unique_ptr<btCollisionObject>> statics;
  std::vector<std::unique_ptr<btRigidBody>> balls;
  std::vector<bool> inWorld;

  FairTable() {
    boxSphere.m_swapped = true;
    dispatcher.registerCollisionCreateFunc(SPHERE_SHAPE_PROXYTYPE, BOX_SHAPE_PROXYTYPE, &sphereBox);
    dispatcher.registerCollisionCreateFunc(BOX_SHAPE_PROXYTYPE, SPHERE_SHAPE_PROXYTYPE, &boxSphere);
    dispatcher.setDispatcherFlags(0);
    gContactBreakingThreshold = 0.0001f;
    world.setGravity(btVector3(0, 0, 9.81f));
    world.setForceUpdateAllAabbs(false);
    btContactSolverInfo& info = world.getSolverInfo();
    info.m_numIterations = 50;
    info.m_restitutionVelocityThreshold = 0;
    info.m_splitImpulse = 1;
    info.m_splitImpulsePenetrationThreshold = 1e30f;
    info.m_erp2 = 0.8f;
    info.m_solverMode = SOLVER_USE_WARMSTARTING | SOLVER_SIMD;
    info.m_leastSquaresResidualThreshold = 1e-9f;
    for (const WallSpec& w : kWalls) {
      wallShapes.push_back(std::make_unique<btBoxShape>(btVector3(w.size.x, w.size.y, w.size.z) * 0.5f));
      auto o = std::make_unique<btCollisionObject>();
      o->setCollisionShape(wallShapes.back().get());
      o->setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(w.pos.x, w.pos.y, w.pos.z)));
      o->setRestitution(0.75f);
      o->setFriction(0.1f);
      world.addCollisionObject(o.get());
      statics.push_back(std::move(o));
    }
    btVector3 inertia;
    ballShape.calculateLocalInertia(kMass, inertia);
    for (size_t i = 0; i < RackPositions().size(); ++i) {
      btRigidBody::btRigidBodyConstructionInfo ci(kMass, nullptr, &ballShape, inertia);
      ci.m_restitution = 0.92f;
      ci.m_friction = 0.05f;
      ci.m_linearDamping = 0.394f;
      ci.m_angularDamping = 0.452f;
      auto b = std::make_unique<btRigidBody>(ci);
      b->setLinearFactor(btVector3(1, 1, 0));
      b->setCcdMotionThreshold(kRadius * 0.5f);
      b->setCcdSweptSphereRadius(kRadius);
      world.addRigidBody(b.get());
      balls.push_back(std::move(b));
      inWorld.push_back(true);
    }
  }

  void Rack() {
    auto rack = RackPositions();
    for (size_t i = 0; i < balls.size(); ++i) {
      btRigidBody& b = *balls[i];
      if (!inWorld[i]) world.addRigidBody(&b);
      inWorld[i] = true;
      btTransform t(btQuaternion::getIdentity(), btVector3(rack[i].x, rack[i].y, rack[i].z));
      b.setWorldTransform(t);
      b.setInterpolationWorldTransform(t);
      b.setLinearVelocity(btVector3(0, 0, 0));
      b.setAngularVelocity(btVector3(0, 0, 0));
      b.forceActivationState(DISABLE_DEACTIVATION);
    }
    Vector3 v = BreakVelocity();
    balls[0]->setLinearVelocity(btVector3(v.x, v.y, v.z));
  }

  // One step, then the pockets and the rest rule.
  void Step() {
    world.stepSimulation(kDt, 0, kDt);
    for (size_t i = 0; i < balls.size(); ++i) {
      if (!inWorld[i]) continue;
      btRigidBody& b = *balls[i];
      const btVector3& p = b.getWorldTransform().getOrigin();
      for (const Vector3& q : kPockets)
        if (p.distance2(btVector3(q.x, q.y, p.z())) < (0.35f + kRadius) * (0.35f + kRadius)) {
          world.removeRigidBody(&b);
          inWorld[i] = false;
          break;
        }
      if (!inWorld[i] || b.getActivationState() == ISLAND_SLEEPING) continue;
      if (b.getLinearVelocity().length2() < 0.005f && b.getAngularVelocity().length() < 0.25f) {
        b.setLinearVelocity(btVector3(0, 0, 0));
        b.setAngularVelocity(btVector3(0, 0, 0));
        b.forceActivationState(ISLAND_SLEEPING);
      }
    }
  }
};

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  size_t n = v.size();
  return n % 2 ? v[n / 2] : 0.5 * (v[n / 2 - 1] + v[n / 2]);
}

// ---- The game's real table ----

struct RealBreak {
  double cpuMs = 0, frameCpuMs = 0, physicsMs = 0, simulated = 0, stepUs = 0, allocsPerStep = 0, gameAllocsPerStep = 0,
         frameAllocsPerStep = 0;
  long steps = 0;
};

// The game's fixed steps of each frame: from the first component's FixedUpdate in the frame's
// first step (this component is created before the scene) to the end of its last step, events
// included, read once a frame (its Update is the frame's first) so that the clock's own cost
// stays out of the figure.
struct GameStepProbe {
  bool open = false;
  double start = 0;  // thread CPU seconds
  long allocsAtStart = 0;
  double seconds = 0;
  long allocs = 0;
} gGameStep;

class StepStart : public Component {
 public:
  void FixedUpdate() override {
    if (gGameStep.open) return;
    gGameStep.open = true;
    gGameStep.allocsAtStart = gAllocs;
    gGameStep.start = ThreadSeconds();
  }
  void Update() override {
    if (!gGameStep.open) return;
    gGameStep.seconds += ThreadSeconds() - gGameStep.start;
    gGameStep.allocs += gAllocs - gGameStep.allocsAtStart;
    gGameStep.open = false;
  }
};

// Frames until every ball rests; the allocations they made. Not inlined: profilers can single it out.
[[gnu::noinline]] long RunToRest(shotprobe::LevelTable& table) {
  long frameAllocs = 0;
  for (int frame = 0; frame < kMaxSteps; ++frame) {
    long a0 = gAllocs;
    table.Frame();
    frameAllocs += gAllocs - a0;
    if (frame > 3 && table.AllAtRest()) break;
  }
  return frameAllocs;
}

// Level 20 laid out by the game (portrait table, object balls resting on the cloth, the table's
// static boxes, time scale 3) with the session's menu holder as the game has it, broken at full
// power through the real strike, run to rest in frames of 8 physics steps.
RealBreak RunRealBreak() {
  RealBreak r;
  shotprobe::LevelTable table(20, Kelvra_StaticData::TimeDeltaTime * 8 / Kelvra_StaticData::TimeScale, [] {
    Tobrel::Scripts::CommonUI::MenuManager::Create();
    GameObject* probe = GameObject::Create("StepStart");
    DontDestroyOnLoad(probe);
    probe->AddComponent<StepStart>();
  });
  if (!table.ready()) return r;
  table.engine().GetSystem<ProbeBegin>();
  table.engine().GetSystem<ProbeEnd>();
  table.Frame();
  gProbe = {};
  gGameStep = {};
  table.Strike(table.FirstTarget(), std::trunc(Kelvra_StaticData::StickCuePower));
  double cpu0 = ThreadSeconds();
  long frameAllocs = RunToRest(table);
  r.frameCpuMs = (ThreadSeconds() - cpu0) * 1e3;
  r.cpuMs = gGameStep.seconds * 1e3;
  r.gameAllocsPerStep = gProbe.steps ? double(gGameStep.allocs) / double(gProbe.steps) : 0;
  r.steps = gProbe.steps;
  r.simulated = double(gProbe.steps) * Kelvra_StaticData::TimeDeltaTime;
  r.physicsMs = gProbe.seconds * 1e3;
  r.stepUs = gProbe.steps ? gProbe.seconds / double(gProbe.steps) * 1e6 : 0;
  r.allocsPerStep = gProbe.steps ? double(gProbe.allocs) / double(gProbe.steps) : 0;
  r.frameAllocsPerStep = gProbe.steps ? double(frameAllocs) / double(gProbe.steps) : 0;
  return r;
}

}  // namespace

int main() {
  Log::SetStderrLevel(LogLevel::Error);

  std::optional<LayerTable> tableOwner;
  tableOwner.emplace();
  LayerTable& table = *tableOwner;
  RawTable raw;
  FairTable fair;
  std::vector<double> fairRatio, steps, breakCpuMs, physicsMs, stepUs, layerRatio, allocsPerStep, frameAllocsPerStep,
      potted;
  for (int b = 0; b <= kBreaks; ++b) {  // break 0 warms the world up and is not counted
    table.Rack();
    gPotted = 0;
    gProbe = {};
    long framesAllocs = 0;
    table.balls[0]->GetComponent<Rigidbody>()->AddForce(Vector3{1, 0.012f, 0}.normalized() * kBreakImpulse,
                                                        ForceMode::Impulse);
    int n = 0;
    double cpu0 = ThreadSeconds();
    for (; n < kMaxSteps; ++n) {
      long a0 = gAllocs;
      table.engine->Frame(kDt);
      framesAllocs += gAllocs - a0;
      if (n > 5 && table.AllAtRest()) {
        ++n;
        break;
      }
    }
    double cpu = ThreadSeconds() - cpu0;

    raw.Rack();
    auto t0 = Clock::now();
    for (int i = 0; i < n; ++i) raw.world.stepSimulation(kDt, 0, kDt);
    double rawSeconds = std::chrono::duration<double>(Clock::now() - t0).count();

    fair.Rack();
    auto t1 = Clock::now();
    for (int i = 0; i < n; ++i) fair.Step();
    double fairSeconds = std::chrono::duration<double>(Clock::now() - t1).count();

    if (b == 0) continue;
    steps.push_back(n);
    breakCpuMs.push_back(cpu * 1e3);
    physicsMs.push_back(gProbe.seconds * 1e3);
    stepUs.push_back(gProbe.seconds / double(gProbe.steps) * 1e6);
    layerRatio.push_back(gProbe.seconds / rawSeconds);
    fairRatio.push_back(gProbe.seconds / fairSeconds);
    allocsPerStep.push_back(double(gProbe.allocs) / double(gProbe.steps));
    frameAllocsPerStep.push_back(double(framesAllocs) / double(n));
    potted.push_back(gPotted);
  }
  // Queries of the aiming code on the racked table: rays, sphere casts and overlaps into fixed buffers.
  table.Rack();
  RaycastHit hits[8];
  Collider* overlaps[16];
  auto queries = [&](int n) {
    for (int i = 0; i < n; ++i) {
      float a = 0.01f * float(i);
      Vector3 dir{std::cos(a), std::sin(a), 0};
      Physics::SphereCast({-2.9f, 0, -0.24f}, kRadius + 0.05f, dir, hits[0], 20);
      Physics::RaycastAll(Ray{{-2.9f, 0, -0.24f}, dir}, hits, 20);
      Physics::OverlapSphere({2.6f, 0, -0.24f}, 0.8f, overlaps);
    }
  };
  queries(100);  // warm-up
  long q0 = gAllocs;
  auto tq = Clock::now();
  const int kQueries = 2000;
  queries(kQueries);
  double queryUs = std::chrono::duration<double>(Clock::now() - tq).count() * 1e6 / (3.0 * kQueries);
  double queryAllocs = double(gAllocs - q0) / (3.0 * kQueries);

  double medSteps = Median(steps);
  double medCpuMs = Median(breakCpuMs);
  std::printf("breaks: %d\n", kBreaks);
  std::printf("simulated_s: %.2f\n", medSteps * kDt);
  std::printf("steps: %.0f\n", medSteps);
  std::printf("potted: %.0f\n", Median(potted));
  std::printf("step_us: %.2f\n", Median(stepUs));
  std::printf("break_cpu_ms: %.3f\n", medCpuMs);
  std::printf("realtime_ratio: %.0f\n", Median([&] {
                std::vector<double> r;
                for (size_t i = 0; i < steps.size(); ++i) r.push_back(steps[i] * kDt / (breakCpuMs[i] * 1e-3));
                return r;
              }()));
  // The same two figures for the physics step alone (the rest of each frame is the engine's loop).
  std::printf("break_physics_ms: %.3f\n", Median(physicsMs));
  std::printf("physics_realtime_ratio: %.0f\n", Median([&] {
                std::vector<double> r;
                for (size_t i = 0; i < steps.size(); ++i) r.push_back(steps[i] * kDt / (physicsMs[i] * 1e-3));
                return r;
              }()));
  std::printf("layer_overhead_ratio: %.3f\n", Median(layerRatio));
  // Against raw Bullet set up as our layer sets it up (same algorithms, combine, CCD, rest rule, pots).
  std::printf("fair_layer_overhead_ratio: %.3f\n", Median(fairRatio));
  std::printf("allocs_per_step: %.4f\n", Median(allocsPerStep));
  std::printf("frame_allocs_per_step: %.4f\n", Median(frameAllocsPerStep));
  std::printf("query_us: %.2f\n", queryUs);
  std::printf("allocs_per_query: %.4f\n", queryAllocs);

  // The real table, measured last: its session changes the global physics settings and needs the
  // engine of its own.
  tableOwner.reset();
  if (!shotprobe::Prepare(FENNICK_BENCH_ASSETS)) {
    std::fprintf(stderr, "physics_bench: no levels under %s\n", FENNICK_BENCH_ASSETS);
    return 1;
  }
  std::vector<RealBreak> real;
  for (int b = 0; b <= kRealBreaks; ++b) {  // the first warms up and is not counted
    RealBreak r = RunRealBreak();
    if (b > 0) real.push_back(r);
  }
  shotprobe::Finish();
  auto med = [&](double RealBreak::*field) {
    std::vector<double> v;
    for (const RealBreak& r : real) v.push_back(r.*field);
    return Median(v);
  };
  std::printf("real_table_simulated_s: %.2f\n", med(&RealBreak::simulated));
  std::printf("real_table_step_us: %.2f\n", med(&RealBreak::stepUs));
  std::printf("real_table_break_cpu_ms: %.3f\n", med(&RealBreak::cpuMs));
  std::printf("real_table_break_physics_ms: %.3f\n", med(&RealBreak::physicsMs));
  std::printf("real_table_realtime_ratio: %.0f\n", Median([&] {
                std::vector<double> v;
                for (const RealBreak& r : real) v.push_back(r.simulated / (r.cpuMs * 1e-3));
                return v;
              }()));
  std::printf("real_table_allocs_per_step: %.4f\n", med(&RealBreak::allocsPerStep));
  std::printf("real_table_game_step_allocs_per_step: %.4f\n", med(&RealBreak::gameAllocsPerStep));
  // Whole frames, rendering to the null presentation and interface layout included.
  std::printf("real_table_frame_cpu_ms: %.3f\n", med(&RealBreak::frameCpuMs));
  std::printf("real_table_frame_allocs_per_step: %.4f\n", med(&RealBreak::frameAllocsPerStep));
  return 0;
}
