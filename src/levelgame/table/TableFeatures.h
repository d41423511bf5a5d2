#pragma once
// The table's feature objects: the wind or magnet zone, the portals, the wall obstacles, the block
// collider of a block ball, the moving pocket's path and the spark of a spike.
#include <array>
#include <vector>

#include "engine/core/Core.h"
#include "src/common/SingletonBehaviour.h"

namespace engine {
class Collider;
}
class Kelvra_PositionHandle;

enum class EffectZones : int { Windzone = 0, Magnetzone = 1 };

// Pushes balls inside `radius` of its centre: the wind across the table toward the table's centre
// point, the magnet toward the zone's own centre.
class Kelvra_Windzone : public engine::Component {
 public:
  static constexpr float kMinWindSpeed = 1.5f;  // a slower ball gets the push of this speed
  static constexpr float kWindScale = 1.25f;
  static constexpr int kMaxColliders = 32;

  EffectZones _Effectzone = EffectZones::Windzone;
  float powers = 0;
  float radius = 2.5f;
  int layers = 0;                                            // layers of the overlap test (the balls')
  std::array<engine::Collider*, kMaxColliders> colliders{};  // found by the last frame's test
  int colliderCount = 0;
  engine::Ref<engine::Transform> COM;  // the table's centre point, the wind's aim

  void SetPowers(EffectZones zones);
  // The force one physics step of `t` seconds adds to `ball`; zero when the ball is left alone.
  engine::Vector3 ForceOn(const Kelvra_PositionHandle& ball, float t) const;

  void Update() override;
  void FixedUpdate() override;

 private:
  bool Acting() const;
  std::array<engine::Collider*, kMaxColliders> stepColliders_{};
};

// Carries a ball that enters (or moves inside) its trigger across the table along one axis.
class Kelvra_PortalHandler : public engine::Component {
 public:
  bool m_xaxis = true;
  float m_effectposition = 0;

  void OnTriggerEnter(engine::Collider& other) override;
  void OnTriggerStay(engine::Collider& other) override;

 private:
  void Carry(engine::Collider& other, bool entering);
};

// A wall obstacle: solid once the level is configured.
class kelvra_obstacle_wall : public engine::Component {
 public:
  void OnEnable() override;
  void OnDisable() override;
};

// The block collider of a block ball: a trigger around it that counts the other balls' contacts.
class Kelvra_BlockCollider : public engine::Component {
 public:
  engine::Ref<Kelvra_PositionHandle> Ball;
  engine::Ref<engine::Collider> CapsuleColliders;

  void FixedUpdate() override;
  void OnTriggerEnter(engine::Collider& other) override;
};

// Moves a moveable pocket to and fro between two points, one round trip per period of game time.
class Kelvra_MoveablePath : public engine::Component {
 public:
  engine::Vector3 From, To;  // local positions
  float Period = 6;

  // Where the pocket stands `time` seconds after the start of its path.
  engine::Vector3 At(float time) const;
  void FixedUpdate() override;

 private:
  float time_ = 0;
};

// The sparks of the spikes: a few made ready with the table, more made when they run out.
class TableObstacleHandle : public SingletonBehaviour<TableObstacleHandle> {
 public:
  static constexpr float kSparkSeconds = 0.6f;
  std::vector<engine::Ref<engine::GameObject>> SpikeParticle;  // ready sparks
  engine::Ref<engine::GameObject> Go;                          // the last spark made

  void AddSpark(engine::Vector3 TargetPosition);
  static engine::GameObject* MakeSpark(engine::Transform* parent);
};
