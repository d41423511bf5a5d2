#pragma once
// Keeps a cloud of fireflies near its centre: every checkInterval seconds each live particle is
// pulled towards the effect's origin, gently from outside the boundary, harder inside it.
#include "engine/core/Core.h"

namespace engine {
class ParticleSystem;
}

namespace Tobrel::Scripts::Map {

class PatrollingParticle : public engine::Component {
 public:
  engine::Ref<engine::ParticleSystem> fireflySystem;
  float boundary = 5;
  float checkInterval = 0.2f;  // seconds of game time
  float strengthOut = 0.2f;
  float strengthIn = 1.0f;

  // One pull of every live particle.
  void Patrol();
  void Start() override;
};

}  // namespace Tobrel::Scripts::Map
