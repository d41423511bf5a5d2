/*
 * Runs small scenes on a headless engine of their own, one per test. PhysicsTest creates the
 * engine, then writes the settings, and its builders add objects whose default materials make
 * speeds easy to work out by hand. Step moves the bodies and delivers callbacks, which ContactLog
 * components count for the checks. MicroTable adds a whole table, but its pointers stay null until
 * the test calls Build. The raw pointers handed out own nothing and must not outlive the engine.
 */
#pragma once
// Small physics scenes for the tests: an engine stepping at 0.01 s and object builders.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/Core.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

namespace physics_test {

using namespace engine;

constexpr float kDt = 0.01f;
constexpr float kBallScale = 0.4f;  // sphere radius 0.5 × 0.4
// Must follow kBallScale: tests work out gaps and hit times from it, while the real size comes
// from the scale.
constexpr float kBallRadius = 0.2f;

// Counts the callbacks its object receives.
class ContactLog : public Component {
 public:
  int collisionEnter = 0, collisionStay = 0, collisionExit = 0;
  int triggerEnter = 0, triggerStay = 0, triggerExit = 0;
  // Holds default values until the first enter, so check collisionEnter before reading it.
  Collision lastEnter;
  Collider* lastTriggerOther = nullptr;
  std::string order;  // "E:name S:name X:name ..." of collision events
  void OnCollisionEnter(const Collision& c) override {
    ++collisionEnter;
    lastEnter = c;
    // Each entry ends with a space, which exact comparisons have to include.
    order += "E:" + c.gameObject->name() + " ";
  }
  // Stays are counted but not written to order, so the string does not depend on how long a
  // contact lasts.
  void OnCollisionStay(const Collision&) override { ++collisionStay; }
  void OnCollisionExit(const Collision& c) override {
    ++collisionExit;
    order += "X:" + c.gameObject->name() + " ";
  }
  void OnTriggerEnter(Collider& o) override {
    ++triggerEnter;
    lastTriggerOther = &o;
  }
  void OnTriggerStay(Collider& o) override {
    ++triggerStay;
    lastTriggerOther = &o;
  }
  void OnTriggerExit(Collider& o) override {
    ++triggerExit;
    lastTriggerOther = &o;
  }
};

// Frictionless balls whose bounciness wins every contact; cushions are perfectly elastic.
inline PhysicMaterial BallMaterial(float bounciness) {
  PhysicMaterial m;
  m.name = "ball";
  m.dynamicFriction = m.staticFriction = 0;
  // Minimum together with zero friction keeps a contact frictionless whatever the other material
  // says.
  m.frictionCombine = PhysicMaterialCombine::Minimum;
  m.bounciness = bounciness;
  // Two balls of 0.5 still meet at 0.5, which the hit tests with equal balls rely on.
  m.bounceCombine = PhysicMaterialCombine::Maximum;
  return m;
}

class PhysicsTest : public ::testing::Test {
 protected:
  // The engine is made in the initialiser list because the body already reaches the physics
  // settings through it.
  PhysicsTest() : engine_(std::make_unique<Engine>(EngineConfig{.seed = 11, .headless = true, .fixedDeltaTime = kDt})) {
    PhysicsSettings& s = Physics::settings();
    // Without gravity a body keeps the velocity a test gives it; tests that need a pull set one
    // themselves.
    s.gravity = {0, 0, 0};
    s.bounceThreshold = 0.1f;
    s.contactOffset = 0.00001f;
    s.solverIterations = 50;
    s.velocityIterations = 10;
    // Bodies do not fall asleep on their own, so a test that needs a sleeping body calls Sleep.
    s.defaultSleepThreshold = 0;
    s.defaultMaxDepenetrationVelocity = 100;
  }

  // Frame time equals the fixed step, so n frames are n physics steps and tests can count
  // callbacks per step.
  void Step(int n = 1) { engine_->RunFrames(n, kDt); }
  PhysicsWorld& world() { return Physics::world(); }

  GameObject* Ball(const std::string& name, Vector3 pos, float bounciness = 1.0f, float mass = 0.08f) {
    GameObject* go = GameObject::Create(name);
    go->transform().SetPosition(pos);
    // The size comes from the object's scale, so children and further colliders on a ball shrink
    // with it too.
    go->transform().SetLocalScale({kBallScale, kBallScale, kBallScale});
    auto* col = go->AddComponent<SphereCollider>();
    col->SetMaterial(BallMaterial(bounciness));
    auto* rb = go->AddComponent<Rigidbody>();
    rb->SetMass(mass);
    // No drag, so speeds can be compared with the values worked out by hand.
    rb->drag = 0;
    rb->angularDrag = 0;
    rb->maxAngularVelocity = 150;
    return go;
  }

  // A box without a Rigidbody, so it does not move when hit. The scale stays 1 and size is the
  // full width: at x 2 with width 0.2 the near face is at 1.9.
  GameObject* Wall(const std::string& name, Vector3 pos, Vector3 size, float bounciness = 1.0f) {
    GameObject* go = GameObject::Create(name);
    go->transform().SetPosition(pos);
    auto* box = go->AddComponent<BoxCollider>();
    box->SetSize(size);
    PhysicMaterial m;
    m.bounciness = bounciness;
    m.dynamicFriction = m.staticFriction = 0;
    box->SetMaterial(m);
    return go;
  }

  GameObject* SphereTrigger(const std::string& name, Vector3 pos, float radius) {
    GameObject* go = GameObject::Create(name);
    go->transform().SetPosition(pos);
    auto* s = go->AddComponent<SphereCollider>();
    s->SetRadius(radius);
    s->SetIsTrigger(true);
    return go;
  }

  static Rigidbody* Body(GameObject* go) { return go->GetComponent<Rigidbody>(); }

  std::unique_ptr<Engine> engine_;
};

// A small table in the x-y plane: surface behind the balls (+z), four cushions, one corner pocket
// trigger, a cue ball and an object ball on the long axis. Gravity pulls the balls onto the surface.
class MicroTable : public PhysicsTest {
 protected:
  // Measured to the cushions' inner faces: the right one is centred at 3.1 with width 0.2, so its
  // face is at 3.0.
  static constexpr float kHalfLength = 3.0f, kHalfWidth = 1.5f;

  // Called by each test, not from SetUp, because the bounciness differs between tests.
  void Build(float ballBounciness = 1.0f) {
    Physics::SetGravity({0, 0, 9.81f});
    // Centred at z 0.25 and 0.1 thick, so its face is at 0.2 and balls placed at z 0 just touch
    // it.
    surface = Wall("tablesurface", {0, 0, kBallRadius + 0.05f}, {2 * kHalfLength + 1, 2 * kHalfWidth + 1, 0.1f}, 0);
    cushions[0] = Wall("cushionLeft", {-kHalfLength - 0.1f, 0, 0}, {0.2f, 2 * kHalfWidth + 0.4f, 1});
    cushions[1] = Wall("cushionRight", {kHalfLength + 0.1f, 0, 0}, {0.2f, 2 * kHalfWidth + 0.4f, 1});
    cushions[2] = Wall("cushionBottom", {0, -kHalfWidth - 0.1f, 0}, {2 * kHalfLength + 0.4f, 0.2f, 1});
    cushions[3] = Wall("cushionTop", {0, kHalfWidth + 0.1f, 0}, {2 * kHalfLength + 0.4f, 0.2f, 1});
    for (GameObject* c : cushions) c->SetTag("bumper");
    // Centre (2.7, 1.2) with radius 0.3 reaches exactly to the faces of the right and top
    // cushions.
    pocket = SphereTrigger("Pot1", {kHalfLength - 0.3f, kHalfWidth - 0.3f, 0}, 0.3f);
    pocket->SetTag("Pot1");
    pocketLog = pocket->AddComponent<ContactLog>();
    cue = Ball("WhiteBall", {-1.5f, 0, 0}, ballBounciness);
    cue->SetTag("WhiteBall");
    object = Ball("Ball1", {0.5f, 0, 0}, ballBounciness);
    object->SetTag("Ball1");
    // Added before the settling steps, so the cue ball's log already holds its enter with the
    // surface when Build returns.
    cueLog = cue->AddComponent<ContactLog>();
    objectLog = object->AddComponent<ContactLog>();
    Step(3);  // settle on the surface
  }

  GameObject* surface = nullptr;
  GameObject* cushions[4] = {};
  GameObject* pocket = nullptr;
  GameObject* cue = nullptr;
  GameObject* object = nullptr;
  ContactLog* pocketLog = nullptr;
  ContactLog* cueLog = nullptr;
  ContactLog* objectLog = nullptr;
};

}  // namespace physics_test
