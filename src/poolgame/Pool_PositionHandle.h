#pragma once
// One pool ball: the rest rule, its contacts (first contact of the cue ball, cushions), its pot,
// its shadow and, once potted, its trip to the ball return.
#include "engine/core/Core.h"
#include "engine/physics/PhysicMaterial.h"

namespace engine {
class Rigidbody;
class BallRenderer;
class SpriteRenderer;
}  // namespace engine
class Pool_Pots;

class Pool_PositionHandle : public engine::Component {
 public:
  enum class BallType { STRIPE = 0, NONSTRIP = 1, WHITE = 2, BLACK = 3 };
  static constexpr float kMass = 0.17f;
  static constexpr float kDrag = 0.6f;
  static constexpr float kAngularDrag = 0.6f;

  bool poted = false;
  bool ballActive = true;
  float minVelocity = 0.005f;        // squared speed
  float minAngularVelocity = 0.25f;  // angular speed
  bool ballInMovement = false;
  int b_Id = 0;
  BallType b_type = BallType::WHITE;
  int ballNumber = 0;  // the number of the first ball the cue ball touched
  engine::Ref<Pool_Pots> FoundPot;
  engine::Ref<engine::GameObject> shadow;
  engine::PhysicMaterial pocketMaterial;  // the collider's once the ball is potted

  static BallType TypeOf(int n);
  bool IsWhite() const { return gameObject().CompareTag("WhiteBall"); }

  engine::Rigidbody* body() const { return rb_.get(); }
  engine::BallRenderer* mesh() const { return mesh_.get(); }
  // Below the rest thresholds of the end-of-shot watchers (squared speeds under 1e-10).
  bool AtRest() const;

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnCollisionEnter(const engine::Collision& c) override;
  void OnCollisionStay(const engine::Collision& c) override;
  void OnTriggerEnter(engine::Collider& other) override;

  // The cue ball went down: out of play now, switched off 0.25 s later.
  void DisableWhiteBall();
  // An object ball went down: out of play, hidden, then sent to the ball return.
  void DisableBall(const std::string& tag);
  // Cancels the pending switch-off of a potted cue ball (the re-spot); its shadow shows again.
  void CancelPending();

 private:
  void FirstContactWith(const engine::GameObject& other);
  void GoToReturn();
  void PlaceShadow();
  engine::Ref<engine::Rigidbody> rb_;
  engine::Ref<engine::BallRenderer> mesh_;
  engine::Ref<engine::SpriteRenderer> shadowRenderer_;
  bool inReturn_ = false;
  bool returnRolling_ = false;
};
