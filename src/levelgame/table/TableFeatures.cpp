/*
 * Applies the table's special features to balls and shows their effects. Physics callbacks turn a
 * collider into a ball handle, test the state of level, shot and ball, and then push the ball,
 * teleport it or count a hit on it. The zone works in two rhythms: the frame update watches for a
 * moving cue ball, while the physics step applies the force. Contact with a zone or portal also
 * ends the cue ball's assist, through state kept in the cue controller.
 */
#include "src/levelgame/table/TableFeatures.h"

#include <algorithm>
#include <cmath>
#include <span>

#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/Tweens.h"
#include "src/levelgame/flow/Kelvra_GameHandler.h"
#include "src/levelgame/flow/Kelvra_LevelHandler.h"
#include "src/levelgame/flow/Kelvra_PlayingHandler.h"
#include "src/levelgame/flow/Kelvra_StaticData.h"
#include "src/levelgame/flow/ShotHooks.h"
#include "src/levelgame/table/Kelvra_CueController.h"
#include "src/levelgame/table/Kelvra_PositionHandle.h"
#include "src/levelgame/table/TableBuilder.h"

using engine::Vector3;

namespace {

constexpr float kStill = 1e-10f;  // squared speed of a ball that does not move

bool Shuffling() {
  if (auto* playing = Kelvra_PlayingHandler::Instance(); playing && playing->IsShufflingActive) return true;
  return ShotHooks::Ask(ShotHooks::IsShufflingActive, false);
}

// Without a level handler this is false, which keeps the zone's force and the portals off.
bool Configured() {
  auto* level = Kelvra_LevelHandler::HasInstance() ? Kelvra_LevelHandler::Instance() : nullptr;
  return level && level->is_game_configure;
}

bool ShotStarted() {
  auto* cue = Kelvra_CueController::Instance();
  return cue && cue->_isstartedshoot;
}

// The cue ball's assisted first contact ends when it meets a feature.
void EndAssist(Kelvra_PositionHandle& ball) {
  if (!ball.IsWhiteBall) return;
  // While this flag is set, Kelvra_Windzone::Update returns before its search for the cue ball.
  if (auto* cue = Kelvra_CueController::Instance()) cue->IsFirstCollision = true;
  ball.gameObject().SetLayer(Kelvra_StaticData::kCueBallLayer);
}

Kelvra_PositionHandle* BallOf(engine::Collider& c) { return c.GetComponent<Kelvra_PositionHandle>(); }

}  // namespace

// ---- Wind and magnet ----

void Kelvra_Windzone::SetPowers(EffectZones zones) {
  _Effectzone = zones;
  engine::Transform& t = transform();
  // The children are pictures by position: child 0 for the wind, child 1 for the magnet. Hiding
  // them all first leaves at most one showing after a switch.
  for (int i = 0; i < t.childCount(); ++i) t.GetChild(i)->gameObject().SetActive(false);
  if (zones == EffectZones::Magnetzone) {
    powers = Kelvra_StaticData::MagnetPowers;
    if (t.childCount() > 1) {
      engine::Transform* picture = t.GetChild(1);
      picture->gameObject().SetActive(true);
      // Read before it is zeroed, since this is the size the picture grows back to. The pull has
      // its strength at once; only the picture is delayed.
      Vector3 full = picture->localScale();
      picture->SetLocalScale({});
      engine::Tweens::DOScale(*picture, full, 1.5f).SetDelay(1.5f).SetUpdate(true);
    }
  } else {
    powers = Kelvra_StaticData::WindPowers;
    if (t.childCount() > 0) t.GetChild(0)->gameObject().SetActive(true);
  }
}

Vector3 Kelvra_Windzone::ForceOn(const Kelvra_PositionHandle& ball, float t) const {
  auto* cue = Kelvra_CueController::Instance();
  if (ball.IsWhiteBall && cue && cue->IsBallInHand) return {};
  if (ball.m_startingpot || ball.IsBallPoted || !ball.Rb || ball.Rb->isKinematic()) return {};
  Vector3 v = ball.Rb->velocity();
  // A resting ball is left alone until IsBallMoveFromOrigin is set; from then on it is pushed even
  // at zero speed.
  if (v.sqrMagnitude() < kStill && !ball.IsBallMoveFromOrigin) return {};
  Vector3 p = ball.transform().position();
  Vector3 centre = transform().position();
  if (_Effectzone == EffectZones::Magnetzone) {
    // Zeroing z keeps the pull in the table plane, and normalizing makes it equally strong at
    // every distance from the centre.
    Vector3 to{centre.x - p.x, centre.y - p.y, 0};
    return to.normalized() * powers * t;
  }
  Vector3 aim = COM ? COM->position() : Vector3{};
  Vector3 across{aim.x - centre.x, aim.y - centre.y, 0};
  // The wind grows with the ball's speed above a floor: at speed 0.5 the factor is 1.25 x 1.5 =
  // 1.875, at speed 4 it is 1.25 x 4 = 5, each times powers and t.
  return across.normalized() * powers * t * kWindScale * std::max(v.magnitude(), kMinWindSpeed);
}

bool Kelvra_Windzone::Acting() const {
  return !Shuffling() && Configured() && ShotStarted() && !ShotHooks::Ask(ShotHooks::IsUndoApplying, false);
}

void Kelvra_Windzone::Update() {
  Vector3 c = transform().position();
  // Runs before the early return so that colliders and colliderCount stay current even when the
  // cue ball needs no check.
  colliderCount = engine::Physics::OverlapSphere({c.x, c.y, Kelvra_GameHandler::zaxis}, radius, colliders, layers);
  auto* cue = Kelvra_CueController::Instance();
  if (!cue || cue->IsBallInHand || cue->IsFirstCollision) return;
  for (int i = 0; i < colliderCount; ++i) {
    auto* ball = colliders[static_cast<size_t>(i)] ? BallOf(*colliders[static_cast<size_t>(i)]) : nullptr;
    if (ball && ball->IsWhiteBall && ball->Rb && ball->Rb->velocity().sqrMagnitude() >= kStill) EndAssist(*ball);
  }
}

void Kelvra_Windzone::FixedUpdate() {
  if (!Acting()) return;
  Vector3 c = transform().position();
  // A buffer of its own keeps the physics step from overwriting the results Update leaves in
  // colliders.
  int n = engine::Physics::OverlapSphere({c.x, c.y, Kelvra_GameHandler::zaxis}, radius, stepColliders_, layers);
  float t = engine::Time::fixedDeltaTime();
  for (int i = 0; i < n; ++i) {
    engine::Collider* col = stepColliders_[static_cast<size_t>(i)];
    Kelvra_PositionHandle* ball = col ? BallOf(*col) : nullptr;
    if (!ball) continue;
    EndAssist(*ball);
    Vector3 f = ForceOn(*ball, t);
    // Rb needs no null test here: ForceOn gives zero for a ball without a body, so a non-zero
    // force implies one.
    if (f.sqrMagnitude() > 0) ball->Rb->AddForce(f, engine::ForceMode::Force);
  }
}

// ---- Portals ----

void Kelvra_PortalHandler::OnTriggerEnter(engine::Collider& other) { Carry(other, true); }
void Kelvra_PortalHandler::OnTriggerStay(engine::Collider& other) { Carry(other, false); }

void Kelvra_PortalHandler::Carry(engine::Collider& other, bool entering) {
  if (other.isTrigger() || !Configured() || !ShotStarted()) return;
  Kelvra_PositionHandle* ball = BallOf(other);
  if (!ball || !ball->Rb || ball->IsBallPoted || ball->m_startingpot) return;
  // A ball at rest is carried only on entering; one that stays must be moving, or it would be
  // teleported again at each stay callback.
  if (!entering && ball->Rb->velocity().sqrMagnitude() < kStill) return;
  EndAssist(*ball);
  ball->TeleportPosition(m_xaxis ? Vector3{m_effectposition, 0, 0} : Vector3{0, m_effectposition, 0});
}

// ---- Wall obstacles ----

void kelvra_obstacle_wall::OnEnable() {
  // Keyed by this so that OnDisable can remove it; the handler captures this and must not outlive
  // the component.
  Kelvra_LevelHandler::OnLevelConfigureComplete.Subscribe(this, [this] {
    if (auto* c = GetComponent<engine::Collider>()) c->SetEnabled(true);
  });
}

void kelvra_obstacle_wall::OnDisable() { Kelvra_LevelHandler::OnLevelConfigureComplete.Unsubscribe(this); }

// ---- Block collider ----

void Kelvra_BlockCollider::FixedUpdate() {
  // It stands around its ball wherever the ball goes.
  if (!Ball) return;
  Vector3 at = Ball->transform().position();
  if (at != transform().position()) transform().SetPosition(at);
}

void Kelvra_BlockCollider::OnTriggerEnter(engine::Collider& other) {
  if (!Ball || other.isTrigger()) return;
  Kelvra_PositionHandle* hitter = BallOf(other);
  // The ball this trigger surrounds must not count as its own hitter. A tag only has to contain
  // "Ball", so "WhiteBall" counts as well.
  if (!hitter || hitter == Ball.get() || other.tag().find("Ball") == std::string::npos) return;
  auto* game = Kelvra_GameHandler::Instance();
  if (!game || !game->IsGameLoaded) return;
  if (engine::Tweens::IsTweening(&Ball->transform())) return;
  if (Shuffling() || ShotHooks::Ask(ShotHooks::IsUndoApplying, false)) return;
  if (!Ball->IsActivated || Ball->IsBallPoted) return;
  Ball->SetDelayInHitCounts();
}

// ---- Moving pocket ----

Vector3 Kelvra_MoveablePath::At(float time) const {
  // With Period 6, time 1.5 gives phase 0.25, s 0.5 and the midpoint; time 3 gives s 1 and To;
  // time 4.5 is the midpoint on the way back. Period must not be zero, as fmod would give NaN.
  float phase = std::fmod(time, Period) / Period;         // 0..1 over a round trip
  float s = phase < 0.5f ? phase * 2 : 2 - phase * 2;     // there and back
  float eased = 0.5f - 0.5f * std::cos(s * 3.14159265f);  // slow at the turns
  return Vector3::Lerp(From, To, eased);
}

void Kelvra_MoveablePath::FixedUpdate() {
  time_ += engine::Time::fixedDeltaTime();
  transform().SetLocalPosition(At(time_));
}

// ---- Sparks ----

engine::GameObject* TableObstacleHandle::MakeSpark(engine::Transform* parent) {
  engine::GameObject* go = engine::GameObject::Create("Spark", parent);
  auto* p = go->AddComponent<engine::ParticleSystem>();
  p->sortingLayerName = TableBuilder::kSortingLayer;
  p->sortingOrder = 40;
  if (auto* rs = engine::RenderSystem::TryGet()) p->sprite = rs->sprites().Get("Particle");
  p->loop = false;
  p->playOnAwake = false;
  p->duration = kSparkSeconds;
  p->rateOverTime = 0;
  p->bursts = {{0, 16}};
  p->shape = engine::ParticleShape::Circle;
  p->shapeRadius = 0.1f;
  p->startLifetime = {0.25f, 0.5f};
  p->startSpeed = {1.5f, 3.5f};
  p->startSize = {0.06f, 0.12f};
  p->startColor = {1, 0.75f, 0.3f, 1};
  p->simulationSpace = engine::ParticleSimulationSpace::World;
  return go;
}

void TableObstacleHandle::AddSpark(Vector3 TargetPosition) {
  engine::GameObject* spark = nullptr;
  if (!SpikeParticle.empty()) {
    // A ready spark leaves the list when used. Its reference may be empty, so the test after this
    // block covers both that case and an empty list.
    spark = SpikeParticle.front().get();
    SpikeParticle.erase(SpikeParticle.begin());
  }
  if (!spark) spark = MakeSpark(&transform());
  Go = spark;
  spark->SetActive(true);
  ShotHooks::Play("SFX_BallTap", 0.5f);
  spark->transform().SetPosition({TargetPosition.x, TargetPosition.y, TableBuilder::kBurstZ});
  spark->transform().SetLocalScale({1, 1, 1});
  for (auto* p : spark->GetComponentsInChildren<engine::ParticleSystem>()) p->Play();
}
