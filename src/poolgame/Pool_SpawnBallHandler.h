#pragma once
// The rack: makes the fifteen object balls on their spots, keeps the ball tables, and watches
// for the end of every shot (all balls at rest, no bubble showing or waiting).
#include <array>
#include <functional>
#include <vector>

#include "engine/core/Core.h"

namespace engine {
class Rigidbody;
class BallRenderer;
}  // namespace engine
class Pool_PositionHandle;

class Pool_SpawnBallHandler : public engine::Component {
 public:
  static Pool_SpawnBallHandler* Instance();

  struct Spot {
    int row = 0, column = 0;
  };
  // The spot of ball n (entry n, 1..15) drawn with the engine's random source.
  static std::array<Spot, 16> DrawRack();
  // World point of a spot for an apex at `apex` and balls of radius d.
  static engine::Vector3 SpotPosition(Spot s, engine::Vector3 apex, float d);

  // The object-ball template: makes a ball object (body, sphere, mesh, handle) at the apex spot.
  std::function<engine::GameObject*()> _Ball;
  engine::Vector3 apexPosition{};
  float templateRadius = 0.19f;
  engine::Ref<engine::GameObject> _whiteballs;
  std::array<engine::Ref<engine::GameObject>, 16> _spawnballs{};
  std::array<engine::Ref<engine::BallRenderer>, 16> _ballrenderers{};
  std::array<engine::Ref<engine::Rigidbody>, 16> _rb{};
  std::array<engine::Ref<Pool_PositionHandle>, 16> _lockedposition{};
  std::vector<engine::Vector3> _tempballposition;
  int _counts = 0;
  bool NoPendingMessages = false;

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

  void UpdatePosition();
  // Any ball on the table moves (squared speeds of 1e-10 or more).
  bool AnyBallMoving() const;
  // The handle of entry i of the match's ball record: the rack's own when it holds that ball.
  static Pool_PositionHandle* HandleOf(const engine::Ref<engine::GameObject>& ball, size_t i);

 private:
  void Rack();
};
