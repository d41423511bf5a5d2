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

class Kelvra_Coin;

class Kelvra_CoinHandler : public SingletonBehaviour<Kelvra_CoinHandler> {
 public:
  static constexpr float kCoinSize = 0.35f;  // world units across the particle's picture at scale 1

  // Builds the animated cue-ball graphic; its "MoveBall" animation plays once. Empty: a plain one.
  engine::Resources::Factory curBallPrefab;
  engine::Ref<engine::Transform> spawnPoint;
  engine::Ref<engine::Transform> targetCueBallPos;
  std::vector<engine::Resources::Factory> CoinPrefabs;
  std::vector<engine::Ref<engine::Transform>> CoinParents;  // empty: the handler's own object
  // Particles that have arrived and wait to be used again.
  std::vector<engine::Ref<Kelvra_Coin>> SpawnParticle;
  engine::Ref<engine::ParticleSystem> ComboExplosionParticle;

  // One converted move: the cue-ball graphic appears at spawnPoint, plays and is destroyed when
  // its animation completes.
  void SpawnMoveBall();
  // A pot's reward: 0.1 s later a particle rises at `position` (world) and flies to the score bar;
  // then, when every target ball is potted, the level is won.
  void SpawnCombo(engine::Vector3 position);
  void ReturnToPool(Kelvra_Coin* coin);

 private:
  engine::Routine SpawnComboRoutine(engine::Vector3 position);
  engine::GameObject* MakeCoin(engine::Transform* parent);
};
