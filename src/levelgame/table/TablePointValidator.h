#pragma once
// Candidate points for placing balls: a grid over the playing surface, built once per level;
// answers random free points and keeps a colouring of the points by shot difficulty (shown only
// in the development view).
#include <map>
#include <tuple>
#include <vector>

#include "engine/core/Core.h"
#include "src/common/Extends.h"
#include "src/common/SingletonBehaviour.h"

namespace engine {
class Collider;
}

class TablePointValidator : public SingletonBehaviour<TablePointValidator> {
 public:
  struct PointLess {
    bool operator()(const engine::Vector3& a, const engine::Vector3& b) const {
      return std::tie(a.x, a.y, a.z) < std::tie(b.x, b.y, b.z);
    }
  };

  engine::Ref<engine::Collider> tableSurfaceCollider;
  float spacing = 0.1f;
  engine::Vector2 offset;
  std::vector<engine::Vector3> spawnPoints;  // appended to, never cleared
  int layerMask = 0;                         // balls: the occupancy test; inverted, the surface test
  int potDetectionLayerMask = 0;             // pocket easiness rays
  std::vector<engine::Ref<engine::Transform>> pocketPositions;
  engine::Ref<engine::Transform> cueBall;  // the cue ball, for the difficulty colouring
  std::map<engine::Vector3, engine::Color, PointLess> spawnPointDifficulties;
  // The colouring is shown only by the level editor; elsewhere it is not kept up (it casts a ray
  // for most of the grid's points at every turn).
  bool keepDifficultyColours = Veskato::Extends::IsLevelEditor();
  std::vector<std::pair<engine::Ref<engine::Transform>, float>> pocketEasinessScores;

  static constexpr float kPointZ = -0.2f;
  static constexpr float kSurfaceTestRadius = 0.25f;
  static constexpr float kOccupiedRadius = 0.4f;

  // Appends every grid point on the open surface (clear of cushions, pockets and features).
  void GenerateSpawnPoints();
  // A random grid point with no object ball within 0.4 (the cue ball does not count), at the
  // grid's z; the zero vector (logged) when every point is taken.
  engine::Vector3 GetPosition();
  // Recolours the points by difficulty from the cue ball's position (when the colours are kept).
  void CheckPointEaseUpdate();
  // Logs the pockets' easiness, easiest first (development key O).
  void EvaluatePocketEasiness();

  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

  // 0.6 x the distance-and-angle part + 0.4 x how blocked the pocket and the ball are.
  float BallDifficulty(engine::Transform& ball, engine::Transform& pocket, engine::Vector3 cue) const;

 private:
  std::vector<engine::Vector3> pocketScratch_;  // CheckPointEaseUpdate's pocket places
};
