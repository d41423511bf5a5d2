// Break benchmark: a 16-ball rack on a pool-sized table with six pocket triggers, broken at full
// power and stepped at 0.01 s until every ball rests or is potted. Prints `name: value` lines,
// medians over kBreaks breaks of one warm world (the rack is re-set between breaks).
//
// break_cpu_ms and realtime_ratio count whole engine frames (thread CPU time); break_physics_ms and
// physics_realtime_ratio only the physics system's step. layer_overhead_ratio compares the time spent in PhysicsWorld::FixedStep with raw Bullet stepping
// the same bodies and shapes for the same number of steps (Bullet damping and sleeping in place of
// our drag and rest rule), measured in the same run. Allocations are counted through the global
// operator new and Bullet's aligned allocator.
#include <btBulletDynamicsCommon.h>

#include <LinearMath/btAlignedAllocator.h>

#include <algorithm>
#include <cmath>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <new>
#include <vector>

#include "engine/core/Core.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

namespace {
long gAllocs = 0;
void* CountedAlloc(size_t n) {
  ++gAllocs;
  return std::malloc(n ? n : 1);
}
void* BulletAlloc(size_t n) { return CountedAlloc(n); }
void BulletFree(void* p) { std::free(p); }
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

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  size_t n = v.size();
  return n % 2 ? v[n / 2] : 0.5 * (v[n / 2 - 1] + v[n / 2]);
}

}  // namespace

int main() {
  btAlignedAllocSetCustom(&BulletAlloc, &BulletFree);
  Log::SetStderrLevel(LogLevel::Error);

  LayerTable table;
  RawTable raw;
  std::vector<double> steps, breakCpuMs, physicsMs, stepUs, layerRatio, allocsPerStep, frameAllocsPerStep, potted;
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

    if (b == 0) continue;
    steps.push_back(n);
    breakCpuMs.push_back(cpu * 1e3);
    physicsMs.push_back(gProbe.seconds * 1e3);
    stepUs.push_back(gProbe.seconds / double(gProbe.steps) * 1e6);
    layerRatio.push_back(gProbe.seconds / rawSeconds);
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
  std::printf("allocs_per_step: %.4f\n", Median(allocsPerStep));
  std::printf("frame_allocs_per_step: %.4f\n", Median(frameAllocsPerStep));
  std::printf("query_us: %.2f\n", queryUs);
  std::printf("allocs_per_query: %.4f\n", queryAllocs);
  return 0;
}
