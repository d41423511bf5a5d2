/*
 * A repeating timer, started in Start, calls Patrol, which copies the live particles out, changes
 * their velocities and writes them back. Each pull adds to the velocity already there, so
 * particles keep drifting and curve back instead of heading straight for the centre.
 */
#include "src/ui/map/PatrollingParticle.h"

#include <vector>

#include "engine/render/ParticleSystem.h"

namespace Tobrel::Scripts::Map {

void PatrollingParticle::Start() {
  InvokeRepeating("Patrol", checkInterval, checkInterval, [this] { Patrol(); });
}

void PatrollingParticle::Patrol() {
  engine::ParticleSystem* system = fireflySystem.get();
  if (!system) return;
  std::vector<engine::Particle> particles;
  const int count = system->GetParticles(particles);
  // Positions are in the simulation space: its origin is the effect's own.
  const engine::Vector3 origin = system->simulationSpace == engine::ParticleSimulationSpace::World
                                     ? system->transform().position()
                                     : engine::Vector3{};
  for (int i = 0; i < count; ++i) {
    engine::Particle& p = particles[static_cast<size_t>(i)];
    const engine::Vector3 toOrigin = origin - p.position;
    const float distance = toOrigin.magnitude();
    // A particle practically at the origin has no usable direction; the zero vector avoids a
    // division by zero and leaves its velocity unchanged.
    const engine::Vector3 direction = distance < 0.00001f ? engine::Vector3{} : toOrigin / distance;
    p.velocity = p.velocity + direction * (distance > boundary ? strengthOut : strengthIn);
  }
  system->SetParticles(particles, count);
}

}  // namespace Tobrel::Scripts::Map
