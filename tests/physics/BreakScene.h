/*
 * Builds a full rack in a headless engine with a fixed seed and time step, strikes the cue ball
 * and runs frames until the table is still. The constructor makes the walls, the pockets and then
 * the balls; Play does the break, and Hash folds the end state into one number for comparing runs.
 * The rest rule puts slow balls to sleep, and Play waits for that sleep. Pockets and contact
 * counters write through pointers into the scene's own members, so a built scene must stay at its
 * address.
 */
#pragma once
// A 16-ball rack on a pool-sized table with six pocket triggers, broken at full power.
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "engine/core/Core.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

namespace physics_test {

using namespace engine;

// A ball entering a pocket leaves play.
class PocketTrigger : public Component {
 public:
  int* potted = nullptr;
  void OnTriggerEnter(Collider& other) override {
    // The cue ball is tagged "WhiteBall", so a pocket neither counts nor deactivates it.
    if (other.gameObject().CompareTag("Ball")) {
      other.gameObject().SetActive(false);
      ++*potted;
    }
  }
};

// The rest rule of the pool table, every frame: a slow ball is stopped dead and put to sleep.
class RestRule : public Component {
 public:
  void Update() override {
    Rigidbody* rb = GetComponent<Rigidbody>();
    if (rb->IsSleeping()) return;
    // The first limit is squared: 0.005 means a speed of about 0.07. The spin limit of 0.25 is not
    // squared. Both must hold, so a ball spinning on the spot stays awake.
    if (rb->velocity().sqrMagnitude() < 0.005f && rb->angularVelocity().magnitude() < 0.25f) {
      rb->SetIsKinematic(true);
      rb->SetIsKinematic(false);
      rb->Sleep();
    }
  }
};

// All balls share one counter, so a hit between two balls adds one for each ball that is notified.
class CountContacts : public Component {
 public:
  int* count = nullptr;
  void OnCollisionEnter(const Collision&) override { ++*count; }
};

struct BreakScene {
  static constexpr float kRadius = 0.19f;
  static constexpr float kHalfLength = 5.2f, kHalfWidth = 2.6f;

  std::unique_ptr<Engine> engine;
  std::vector<GameObject*> balls;  // 0 is the cue ball
  int potted = 0;
  int contacts = 0;
  int steps = 0;

  BreakScene() : engine(std::make_unique<Engine>(EngineConfig{.seed = 3, .headless = true, .fixedDeltaTime = 0.01f})) {
    PhysicsSettings& s = Physics::settings();
    // Gravity acts along z, at right angles to the x-y table plane. The balls have their z
    // position frozen, so they need no floor.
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
    auto wall = [&](Vector3 pos, Vector3 size) {
      GameObject* go = GameObject::Create("bumper");
      go->SetTag("bumper");
      go->transform().SetPosition(pos);
      auto* b = go->AddComponent<BoxCollider>();
      b->SetSize(size);
      b->SetMaterial(cushion);
    };
    // The inner faces lie exactly on the table's bounds: the centre at -5.45 plus half the 0.5
    // thickness gives -5.2. The extra 1 in length makes the walls overlap at the corners, so no
    // ball slips out there.
    wall({-kHalfLength - 0.25f, 0, 0}, {0.5f, 2 * kHalfWidth + 1, 1});
    wall({kHalfLength + 0.25f, 0, 0}, {0.5f, 2 * kHalfWidth + 1, 1});
    wall({0, -kHalfWidth - 0.25f, 0}, {2 * kHalfLength + 1, 0.5f, 1});
    wall({0, kHalfWidth + 0.25f, 0}, {2 * kHalfLength + 1, 0.5f, 1});
    // The walls have no gaps, so the triggers reach into the playing area instead. A middle pocket
    // centred at y 2.45 with radius 0.35 reaches in to 2.1.
    const Vector3 pockets[] = {{-5.0f, -2.4f, 0}, {0, -2.45f, 0}, {5.0f, -2.4f, 0},
                               {-5.0f, 2.4f, 0},  {0, 2.45f, 0},  {5.0f, 2.4f, 0}};
    for (int i = 0; i < 6; ++i) {
      GameObject* go = GameObject::Create("Pot" + std::to_string(i + 1));
      go->SetTag("Pot" + std::to_string(i + 1));
      go->transform().SetPosition(pockets[i]);
      auto* t = go->AddComponent<SphereCollider>();
      t->SetRadius(0.35f);
      t->SetIsTrigger(true);
      go->AddComponent<PocketTrigger>()->potted = &potted;
    }
    PhysicMaterial ballMaterial;
    ballMaterial.bounciness = 0.92f;
    ballMaterial.dynamicFriction = ballMaterial.staticFriction = 0.05f;
    auto ball = [&](const std::string& name, Vector3 pos) {
      GameObject* go = GameObject::Create(name);
      go->SetTag(name == "WhiteBall" ? "WhiteBall" : "Ball");
      go->transform().SetPosition(pos);
      go->transform().SetLocalScale({0.38f, 0.38f, 0.38f});
      go->AddComponent<SphereCollider>()->SetMaterial(ballMaterial);
      // Added before RestRule, which fetches the body from the same object and uses it without a
      // null check.
      auto* rb = go->AddComponent<Rigidbody>();
      rb->SetMass(0.08f);
      rb->drag = 0.5f;
      rb->angularDrag = 0.6f;
      rb->maxAngularVelocity = 150;
      rb->SetConstraints(RigidbodyConstraints::FreezePositionZ);
      go->AddComponent<RestRule>();
      go->AddComponent<CountContacts>()->count = &contacts;
      balls.push_back(go);
    };
    // Must be the first ball created, because Play strikes balls[0].
    ball("WhiteBall", {-2.9f, 0, -0.24f});
    const float d = kRadius;
    int n = 1;
    // Row r holds r + 1 balls centred on y 0, so five rows make 15. Row 2 has y 0.38, 0 and -0.38,
    // one diameter apart. Rows are 0.342 apart in x, which puts neighbours in adjacent rows about
    // 0.391 apart, a gap of roughly 0.011.
    for (int row = 0; row < 5; ++row)
      for (int col = 0; col <= row; ++col)
        ball("Ball" + std::to_string(n++), {2.6f + 1.8f * d * row, d * row - 2 * d * col, -0.24f});
  }

  // Breaks at full power and steps until every ball rests or is potted (at most maxSteps).
  void Play(int maxSteps) {
    Rigidbody* cue = balls[0]->GetComponent<Rigidbody>();
    // The impulse of 3.1 on a mass of 0.08 gives a speed of about 38.75. The slight y tilt makes
    // the cue ball meet the rack off centre, so the break is not symmetrical.
    cue->AddForce(Vector3{1, 0.012f, 0}.normalized() * 3.1f, ForceMode::Impulse);
    for (steps = 0; steps < maxSteps; ++steps) {
      engine->Frame(0.01f);
      // The first six frames are not checked for rest. A break leaves steps below maxSteps, so
      // steps equal to maxSteps means the limit ran out.
      if (steps > 5 && AllAtRest()) break;
    }
  }

  bool AllAtRest() const {
    for (GameObject* b : balls)
      if (b->activeSelf() && !b->GetComponent<Rigidbody>()->IsSleeping()) return false;
    return true;
  }

  // XORs in each byte and multiplies, so the result depends on order and on exact float bits: even
  // 0.0 and -0.0 differ. Potted balls are included, which keeps each ball's place in the sequence.
  uint64_t Hash() const {
    uint64_t h = 1469598103934665603ull;
    auto mix = [&](const void* p, size_t n) {
      auto* c = static_cast<const unsigned char*>(p);
      for (size_t i = 0; i < n; ++i) h = (h ^ c[i]) * 1099511628211ull;
    };
    for (GameObject* b : balls) {
      bool active = b->activeSelf();
      mix(&active, sizeof active);
      Vector3 p = b->transform().position();
      Quaternion q = b->transform().rotation();
      Vector3 v = b->GetComponent<Rigidbody>()->velocity();
      Vector3 w = b->GetComponent<Rigidbody>()->angularVelocity();
      mix(&p, sizeof p);
      mix(&q, sizeof q);
      mix(&v, sizeof v);
      mix(&w, sizeof w);
    }
    mix(&potted, sizeof potted);
    mix(&contacts, sizeof contacts);
    mix(&steps, sizeof steps);
    return h;
  }
};

}  // namespace physics_test
