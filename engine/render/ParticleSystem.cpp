/*
 * Spawns, moves, ages and draws particles. Update scales the frame time and passes it to Simulate,
 * which first moves and ages the live particles and then handles start delay, rate and bursts, so
 * a particle born in one step first moves in the next. EmitOne creates new particles from the
 * settings, and its random draws share one source, so their order decides what a repeated run
 * looks like. Draw turns the list into one batch of quads.
 */
#include "engine/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/RenderSystem.h"

namespace engine {

namespace {

constexpr float kGravity = 9.81f;

// Equal bounds take no number from the source, so turning a constant setting into a range shifts
// the random values drawn after it.
float Sample(RandomSource& r, const MinMax& m) { return m.min == m.max ? m.min : r.Range(m.min, m.max); }

}  // namespace

ParticleSystem::ParticleSystem() = default;

void ParticleSystem::Awake() {
  if (playOnAwake) Play();
}

// Starts a new run but leaves live particles in place. The source is seeded once, so a second run
// continues the sequence instead of repeating the first, and a later change of randomSeed has no
// effect.
void ParticleSystem::Restart() {
  if (!seeded_) {
    uint64_t seed = randomSeed != 0 ? randomSeed : RenderSystem::Get().NextRandomSeed();
    random_.Seed(seed);
    seeded_ = true;
  }
  playing_ = true;
  paused_ = false;
  emitting_ = true;
  time_ = 0;
  emitAccumulator_ = 0;
  delayLeft_ = std::max(0.0f, Sample(random_, startDelay));
  burstCyclesDone_.assign(bursts.size(), 0);
  burstNextTime_.clear();
  for (const ParticleBurst& b : bursts) burstNextTime_.push_back(b.time);
}

// A paused system resumes where it stopped, and one already playing is left alone.
void ParticleSystem::Play() {
  if (paused_) {
    paused_ = false;
    return;
  }
  if (playing_) return;
  Restart();
}

// With StopEmitting the live particles stay, and Simulate keeps moving them until they die because
// it ages particles before it looks at playing_.
void ParticleSystem::Stop(ParticleStopBehavior behavior) {
  playing_ = false;
  emitting_ = false;
  paused_ = false;
  if (behavior == ParticleStopBehavior::StopEmittingAndClear) particles_.clear();
}

void ParticleSystem::Pause() {
  if (playing_ || !particles_.empty()) paused_ = true;
}

void ParticleSystem::Clear() { particles_.clear(); }

void ParticleSystem::Emit(int count) {
  if (!seeded_) {
    random_.Seed(randomSeed != 0 ? randomSeed : RenderSystem::Get().NextRandomSeed());
    seeded_ = true;
  }
  for (int i = 0; i < count; ++i) EmitOne();
}

void ParticleSystem::EmitOne() {
  // At the cap the particle is dropped before a random number is drawn.
  if (static_cast<int>(particles_.size()) >= maxParticles) return;
  Vector3 pos{}, dir{0, 1, 0};
  switch (shape) {
    case ParticleShape::Point: {
      Vector2 d = random_.InsideUnitCircle().normalized();
      dir = d.sqrMagnitude() > 0 ? Vector3{d.x, d.y, 0} : Vector3{0, 1, 0};
      break;
    }
    case ParticleShape::Circle: {
      Vector2 d = random_.InsideUnitCircle();
      pos = Vector3{d.x, d.y, 0} * shapeRadius;
      Vector2 n = d.normalized();
      dir = n.sqrMagnitude() > 0 ? Vector3{n.x, n.y, 0} : Vector3{0, 1, 0};
      break;
    }
    case ParticleShape::Sphere: {
      dir = random_.RotationUniform() * Vector3::up();
      pos = dir * (shapeRadius * random_.Value());
      break;
    }
    case ParticleShape::Cone: {
      // The angle is measured from +y in the xy plane: 25 degrees gives a direction of about
      // (0.42, 0.91, 0).
      float a = random_.Range(-shapeAngle, shapeAngle) * kDeg2Rad;
      float x = random_.Range(-1.0f, 1.0f);
      pos = {x * shapeRadius, 0, 0};
      dir = {std::sin(a), std::cos(a), 0};
      break;
    }
  }
  Particle p;
  p.velocity = dir * Sample(random_, startSpeed);
  p.position = pos;
  if (simulationSpace == ParticleSimulationSpace::World) {
    // World particles are converted once at birth, so moving the emitter later does not drag them
    // along.
    p.position = transform().TransformPoint(pos);
    p.velocity = transform().TransformDirection(p.velocity);
  }
  // The floor keeps Draw from dividing by a zero lifetime.
  p.startLifetime = std::max(1e-4f, Sample(random_, startLifetime));
  p.remainingLifetime = p.startLifetime;
  p.startSize = Sample(random_, startSize);
  p.startColor = startColor == startColor2 ? startColor : Color::Lerp(startColor, startColor2, random_.Value());
  p.rotation = Sample(random_, startRotation);
  p.angularVelocity = Sample(random_, startAngularVelocity);
  p.randomSeed = static_cast<uint32_t>(random_.Next());
  particles_.push_back(p);
}

void ParticleSystem::Update() {
  float dt = useUnscaledTime ? Time::unscaledDeltaTime() : Time::deltaTime();
  Simulate(dt * simulationSpeed);
}

void ParticleSystem::Simulate(float dt) {
  if (paused_ || dt <= 0) return;
  // Move and age the live particles.
  Vector3 g{0, -kGravity * gravityModifier, 0};
  // Gravity points down in the world, so for local particles it is turned into the emitter's axes.
  if (simulationSpace == ParticleSimulationSpace::Local) g = transform().InverseTransformDirection(g);
  // Drag 2 with dt 0.1 keeps 0.8 of the velocity; the floor at 0 stops a large drag * dt from
  // reversing it.
  float damp = std::max(0.0f, 1 - drag * dt);
  for (Particle& p : particles_) {
    p.remainingLifetime -= dt;
    p.velocity = (p.velocity + g * dt) * damp;
    p.position += p.velocity * dt;
    p.rotation += p.angularVelocity * dt;
  }
  std::erase_if(particles_, [](const Particle& p) { return p.remainingLifetime <= 0; });

  if (!playing_) return;
  if (!emitting_) {
    if (particles_.empty()) playing_ = false;
    return;
  }
  if (delayLeft_ > 0) {
    delayLeft_ -= dt;
    if (delayLeft_ > 0) return;
    // The time past the delay is what emits: 0.02 left and a dt of 0.05 give 0.03.
    dt = -delayLeft_;
    delayLeft_ = 0;
  }
  // Bursts may be edited while playing: new ones start at their own time in this cycle.
  while (burstNextTime_.size() < bursts.size()) burstNextTime_.push_back(bursts[burstNextTime_.size()].time);
  burstNextTime_.resize(bursts.size());
  burstCyclesDone_.resize(bursts.size(), 0);
  while (dt > 0 && emitting_) {
    // A step ends at the cycle boundary: with duration 1, time_ 0.9 and dt 0.3 the passes take 0.1
    // and 0.2.
    float step = std::min(dt, std::max(0.0f, duration - time_));
    float from = time_;
    time_ += step;
    dt -= step;
    emitAccumulator_ += rateOverTime * step;
    // The fraction is carried over: rate 10 and a step of 0.25 give 2.5, so two are emitted and
    // 0.5 waits.
    int n = static_cast<int>(std::floor(emitAccumulator_));
    emitAccumulator_ -= static_cast<float>(n);
    for (int i = 0; i < n; ++i) EmitOne();
    for (size_t b = 0; b < bursts.size(); ++b) {
      const ParticleBurst& burst = bursts[b];
      // Fires the repeats due within this step: 3 cycles from time 0 at interval 0.01 fire twice
      // in a first step of 0.016, and the third waits for the next.
      while (burstNextTime_[b] <= time_ && burstNextTime_[b] >= from - 1e-6f &&
             (burst.cycles == 0 || burstCyclesDone_[b] < burst.cycles)) {
        if (burst.probability >= 1 || random_.Value() < burst.probability)
          for (int i = 0; i < burst.count; ++i) EmitOne();
        // A repeat that fails its probability roll still uses up a cycle.
        ++burstCyclesDone_[b];
        // The minimum advance ends this loop even for a zero interval with unlimited cycles.
        burstNextTime_[b] += std::max(1e-3f, burst.interval);
      }
    }
    if (time_ >= duration) {
      if (loop && duration > 0) {
        time_ = 0;
        burstCyclesDone_.assign(bursts.size(), 0);
        for (size_t b = 0; b < bursts.size(); ++b) burstNextTime_[b] = bursts[b].time;
      } else {
        emitting_ = false;
        if (particles_.empty()) playing_ = false;
      }
    }
    if (step <= 0 && !(loop && duration > 0)) break;
    if (duration <= 0) break;
  }
}

int ParticleSystem::GetParticles(std::vector<Particle>& out) const {
  out = particles_;
  return static_cast<int>(out.size());
}

void ParticleSystem::SetParticles(const std::vector<Particle>& ps, int count) {
  size_t n = count < 0 ? ps.size() : std::min(ps.size(), static_cast<size_t>(count));
  particles_.clear();
  for (size_t i = 0; i < n && static_cast<int>(particles_.size()) < maxParticles; ++i)
    if (ps[i].remainingLifetime > 0) particles_.push_back(ps[i]);
}

void ParticleSystem::Draw(DrawContext& ctx) {
  if (particles_.empty()) return;
  const Sprite* s = sprite ? sprite : RenderSystem::Get().sprites().Get("Particle");
  Vector2 uv0 = s ? s->uvMin() : Vector2{0, 0}, uv1 = s ? s->uvMax() : Vector2{1, 1};
  vertices_.clear();
  indices_.clear();
  const bool local = simulationSpace == ParticleSimulationSpace::Local;
  const Transform& t = transform();
  for (const Particle& p : particles_) {
    float life = 1 - Mathf::Clamp01(p.remainingLifetime / p.startLifetime);
    float size = p.startSize * sizeOverLifetime.Evaluate(life);
    Color k = colorOverLifetime.Evaluate(life);
    Color c{p.startColor.r * k.r, p.startColor.g * k.g, p.startColor.b * k.b, p.startColor.a * k.a};
    if (size <= 0 || c.a <= 0) continue;
    Vector3 w = local ? t.TransformPoint(p.position) : p.position;
    // Size follows the x scale alone; fabs keeps a mirrored emitter from giving a negative size.
    if (local) size *= std::fabs(t.lossyScale().x);
    Vector2 centre = ctx.ToPixels(w);
    float half = size * ctx.pixelsPerUnit * 0.5f;
    float a = -p.rotation * kDeg2Rad;  // y is down in pixels
    // Half-width and half-height vectors of the rotated quad; at angle 0 they are (half, 0) and
    // (0, half).
    Vector2 ax{std::cos(a) * half, std::sin(a) * half}, ay{-std::sin(a) * half, std::cos(a) * half};
    int base = static_cast<int>(vertices_.size());
    vertices_.push_back({centre - ax - ay, c, {uv0.x, uv0.y}});
    vertices_.push_back({centre + ax - ay, c, {uv1.x, uv0.y}});
    vertices_.push_back({centre + ax + ay, c, {uv1.x, uv1.y}});
    vertices_.push_back({centre - ax + ay, c, {uv0.x, uv1.y}});
    indices_.insert(indices_.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
  }
  if (!vertices_.empty()) ctx.renderer.DrawGeometry(s ? s->texture : 0, vertices_, indices_);
}

}  // namespace engine
