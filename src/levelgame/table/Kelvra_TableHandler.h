#pragma once
// The spawned table of a level: its pockets and gates, re-spot targets, centre point, pictures
// and feature objects. Answers the nearest-pocket look-ups of a pot and the re-spot targets of
// the level set-up; the level set-up sets the feature switches before OnStart.
#include <vector>

#include "engine/core/Core.h"
#include "src/common/SingletonBehaviour.h"

namespace engine {
class Collider;
class SpriteMask;
class SpriteRenderer;
}  // namespace engine
class Kelvra_Pots;
class RemoveCollider;

class Kelvra_TableHandler : public SingletonBehaviour<Kelvra_TableHandler> {
 public:
  static constexpr int kMaxSearchTries = 200;
  static constexpr float kRespotClearance = 0.8f;
  static constexpr float kRespotStep = 0.75f;
  static constexpr float kCushionShade = 0.78f;

  std::vector<engine::Ref<engine::GameObject>> Pots;  // pocket objects, in template order
  std::vector<engine::Ref<Kelvra_Pots>> AllPots;
  std::vector<engine::Ref<engine::Collider>> PotCollider;  // gate colliders, by pocket index
  std::vector<engine::Vector3> _RandomTargets;             // each used once
  engine::Ref<engine::Transform> COM;
  engine::Ref<engine::Collider> Surface;  // "tablesurface"

  bool IsPortleActivated = false;
  engine::Ref<engine::GameObject> PortlePowers;
  bool IsSpikeActivated = false;
  engine::Ref<engine::GameObject> SpikeObstacle;
  bool IsMoveablePocketActivated = false;
  engine::Ref<engine::GameObject> MoveablePockets;
  int MoveablePocketIndex = 0;
  std::vector<engine::Ref<engine::GameObject>> Moveable_Pockets_Obstacle;
  bool IsWindEnbale = false;
  bool IsMagnetEnbale = false;
  engine::Ref<engine::GameObject> WindZone;
  engine::Ref<engine::Transform> WallObstacleParent;

  engine::Ref<engine::SpriteRenderer> _Table;
  engine::Ref<engine::SpriteRenderer> _TableBorder;
  std::vector<engine::Ref<engine::SpriteRenderer>> _TableHoles;
  std::vector<engine::Ref<engine::SpriteRenderer>> _TableCushions;  // tinted a shade darker than the cloth
  engine::Ref<engine::SpriteMask> _TableMask;

  // Pictures from the current level and the feature objects by the switches.
  void OnStart();
  // A free spot for a ball: a target of _RandomTargets moved left (0.75 a step) until no other
  // spawned ball lies within 0.8; a random free table point when the list is empty or the spot
  // is not on the open cloth. z is the table plane.
  engine::Vector3 ReturnVector3(engine::Transform* CurrentTransform);
  // The nearest pocket's gate, after switching off its collisions with the ball.
  RemoveCollider* AvoidCollider(engine::Transform* currentpos);
  // The right axis of the nearest pocket's mouth (pointing out of the pocket).
  engine::Vector3 ReturnClosetPocketsDirection(engine::Transform* currentpos);
  void CloseHighlightsGlow();

  // The pocket object nearest to p in x and y; the first in list order on equal distances.
  engine::GameObject* NearestPocket(engine::Vector3 p) const;
  // True when a ball could stand at p: the cloth is the only table part within reach.
  bool IsOpenSpot(engine::Vector3 p) const;
};
