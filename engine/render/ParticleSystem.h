#pragma once
// A simple particle system: bursts and a rate, lifetime, speed, size and colour over life, gravity,
// start delay and looping, in local or world space. Each system draws from its own random source,
// seeded from the engine's seed and its creation order (or `randomSeed`), so runs repeat exactly.
#include <cstdint>
#include <vector>

#include "engine/core/Random.h"
#include "engine/render/Curve.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"
#include "engine/render/WorldRenderer.h"

namespace engine {

enum class ParticleSimulationSpace : uint8_t { Local, World };
enum class ParticleShape : uint8_t { Point, Circle, Sphere, Cone };
enum class ParticleStopBehavior : uint8_t { StopEmitting, StopEmittingAndClear };

struct Particle {
  Vector3 position;  // in the simulation space (local: relative to the system's transform)
  Vector3 velocity;
  float startLifetime = 1;
  float remainingLifetime = 1;
  float startSize = 1;
  Color startColor = Color::white();
  float rotation = 0;  // degrees about z
  float angularVelocity = 0;
  uint32_t randomSeed = 0;
};

struct ParticleBurst {
  float time = 0;
  int count = 10;
  int cycles = 1;          // 0: every interval while playing
  float interval = 0.01f;
  float probability = 1;
};

class ParticleSystem : public WorldRenderer {
 public:
  ParticleSystem();

  // Main.
  float duration = 1;
  bool loop = true;
  bool playOnAwake = true;
  MinMax startDelay{0};
  MinMax startLifetime{1};
  MinMax startSpeed{5};
  MinMax startSize{0.1f};
  MinMax startRotation{0};
  MinMax startAngularVelocity{0};
  Color startColor = Color::white();
  Color startColor2 = Color::white();  // a random blend between the two
  float gravityModifier = 0;           // times 9.81 units/s^2 down (-y)
  ParticleSimulationSpace simulationSpace = ParticleSimulationSpace::Local;
  int maxParticles = 1000;
  bool useUnscaledTime = false;
  float simulationSpeed = 1;
  // Emission.
  float rateOverTime = 10;
  std::vector<ParticleBurst> bursts;
  // Shape.
  ParticleShape shape = ParticleShape::Cone;
  float shapeRadius = 0.1f;
  float shapeAngle = 25;  // cone half angle, degrees; the cone points along +y
  // Over lifetime (t = 0 at birth, 1 at death); multiply the start values.
  Curve sizeOverLifetime;
  Gradient colorOverLifetime;
  float drag = 0;  // velocity damping per second
  // Rendering.
  const Sprite* sprite = nullptr;  // nullptr: the catalogue's "Particle" soft dot
  uint32_t randomSeed = 0;         // 0: derived from the engine seed and creation order

  // Control.
  void Play();
  void Stop(ParticleStopBehavior behavior = ParticleStopBehavior::StopEmitting);
  void Pause();
  void Clear();
  void Emit(int count);
  // Advances by dt seconds now (also runs from Update).
  void Simulate(float dt);
  bool isPlaying() const { return playing_ && !paused_; }
  bool isPaused() const { return paused_; }
  bool isEmitting() const { return playing_ && emitting_; }
  bool isStopped() const { return !playing_ && particles_.empty(); }
  bool isAlive() const { return playing_ || !particles_.empty(); }
  int particleCount() const { return static_cast<int>(particles_.size()); }
  float time() const { return time_; }

  // Copies the live particles into out (resized); returns the count.
  int GetParticles(std::vector<Particle>& out) const;
  // Replaces the live particles with the first `count` of ps (all when count < 0); a remaining
  // lifetime <= 0 removes a particle.
  void SetParticles(const std::vector<Particle>& ps, int count = -1);

  void Awake() override;
  void Update() override;
  void Draw(DrawContext& ctx) override;

 private:
  void Restart();
  void EmitOne();
  RandomSource random_{1};
  bool seeded_ = false;
  std::vector<Particle> particles_;
  bool playing_ = false, paused_ = false, emitting_ = false;
  float time_ = 0;         // time in the current cycle, after the delay
  float delayLeft_ = 0;
  float emitAccumulator_ = 0;
  std::vector<int> burstCyclesDone_;
  std::vector<float> burstNextTime_;
  std::vector<Vertex> vertices_;
  std::vector<int> indices_;
};

}  // namespace engine
