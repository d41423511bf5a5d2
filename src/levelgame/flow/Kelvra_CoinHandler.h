#pragma once
// The level's reward graphics: the animated cue ball that each move left at a win turns into,
// and the pot reward particles.
#include <vector>

#include "engine/core/Core.h"
#include "engine/core/Resources.h"
#include "src/common/SingletonBehaviour.h"

namespace engine {
class ParticleSystem;
}

class Kelvra_CoinHandler : public SingletonBehaviour<Kelvra_CoinHandler> {
 public:
  // Builds the animated cue-ball graphic; its "MoveBall" animation plays once. Empty: a plain one.
  engine::Resources::Factory curBallPrefab;
  engine::Ref<engine::Transform> spawnPoint;
  engine::Ref<engine::Transform> targetCueBallPos;
  std::vector<engine::Resources::Factory> CoinPrefabs;
  std::vector<engine::Ref<engine::Transform>> CoinParents;
  engine::Ref<engine::ParticleSystem> SpawnParticle;
  engine::Ref<engine::ParticleSystem> ComboExplosionParticle;

  // One converted move: the cue-ball graphic appears at spawnPoint, plays and is destroyed when
  // its animation completes.
  void SpawnMoveBall();
};
