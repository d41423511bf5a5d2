#include "src/levelgame/table/AutoAim.h"

#include <array>
#include <string_view>

#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/SphereCollider.h"
#include "src/levelgame/flow/Kelvra_PlayingHandler.h"
#include "src/levelgame/flow/Kelvra_StaticData.h"
#include "src/levelgame/table/Kelvra_CueController.h"
#include "src/levelgame/table/Kelvra_PositionHandle.h"
#include "src/levelgame/table/Kelvra_Pots.h"

using engine::Vector3;

namespace {

constexpr int kMaxTableBalls = 32;
constexpr int kMaxPockets = 16;

// Everything but the cloth (under every ball, never in the way) and the placement probe.
constexpr int kPathLayers =
    ~((1 << Kelvra_StaticData::kTableLayer) | (1 << Kelvra_StaticData::kProbeLayer));

bool Contains(std::string_view text, std::string_view part) { return text.find(part) != std::string_view::npos; }

struct PathVerdict {
  bool byBall = false;   // another ball is in the way
  bool byOther = false;  // a cushion, wall or blocker is in the way
  bool blocked() const { return byBall || byOther; }
};

// What lies on the object ball's path, nearest first, up to where it meets the pocket's trigger
// (it is potted there, whatever lies beyond). `triggerRadius` 0: the trigger is found by the cast.
PathVerdict BallPath(Vector3 from, Vector3 to, float radius, float triggerRadius, int targetLayer) {
  PathVerdict verdict;
  float distance = Vector3::Distance({from.x, from.y, 0}, to);
  if (triggerRadius > 0) distance -= radius + triggerRadius;
  if (distance <= 0) return verdict;
  std::array<engine::RaycastHit, AutoAim::kMaxHits> hits;
  const auto triggers =
      triggerRadius > 0 ? engine::QueryTriggerInteraction::Ignore : engine::QueryTriggerInteraction::Collide;
  const int n = engine::Physics::SphereCastAll(from, radius, to - from, hits, distance, kPathLayers, triggers);
  for (int i = 0; i < n; ++i) {
    engine::Collider* c = hits[static_cast<size_t>(i)].collider;
    if (!c) continue;
    const engine::GameObject& go = c->gameObject();
    std::string_view tag = go.tag(), name = go.name();
    if (c->isTrigger()) {
      if (Contains(tag, "Pot")) break;
      continue;
    }
    if ((Contains(tag, "Ball") || Contains(name, "Ball")) && go.layer() != targetLayer) {
      verdict.byBall = true;
      continue;
    }
    if (tag == "ColliderBlock" || Contains(name, "obstacle") || Contains(tag, "bumper") || Contains(name, "bumper") ||
        Contains(name, "pocket-blocker"))
      verdict.byOther = true;
  }
  return verdict;
}

// The cue ball's path is blocked by what it meets first (triggers aside), unless that is the
// target ball itself.
bool CuePathBlocked(Vector3 from, Vector3 direction, float distance, float radius, int targetLayer) {
  engine::RaycastHit hit;
  if (distance <= 0 || !engine::Physics::SphereCast(from, radius, direction, hit, distance, kPathLayers,
                                                    engine::QueryTriggerInteraction::Ignore))
    return false;
  if (!hit.collider) return false;
  const engine::GameObject& go = hit.collider->gameObject();
  std::string_view tag = go.tag(), name = go.name();
  if (Contains(tag, "Ball") || Contains(name, "Ball")) return go.layer() != targetLayer;
  return tag == "ColliderBlock" || Contains(name, "obstacle") || Contains(tag, "bumper") || Contains(name, "bumper");
}

Vector3 Planar(Vector3 v) { return {v.x, v.y, 0}; }

}  // namespace

AutoAim::AutoAim() {
  constexpr size_t candidates = kMaxTableBalls * kMaxPockets;
  pending_.reserve(kMaxPockets);
  allClean_.reserve(candidates);
  allTouch_.reserve(candidates);
  balls_.reserve(kMaxTableBalls);
  pockets_.reserve(kMaxPockets);
  orders_.reserve(candidates);
}

int AutoAim::CompareShots(const AutoAimData& s1, const AutoAimData& s2) {
  const float d1 = s1.Distance, d2 = s2.Distance, a1 = s1.RotateData, a2 = s2.RotateData;
  const bool near1 = d1 < kNearPocket, near2 = d2 < kNearPocket;
  if (near1 != near2) return near1 ? -1 : 1;
  auto ascending = [](float x, float y) { return x < y ? -1 : (y < x ? 1 : 0); };
  struct Band {
    float minAngle, maxAngle, maxDistance;
    bool byAngle;
  };
  static constexpr Band kBands[] = {
      {-1, 25, 4, true},    // straight and short
      {25, 50, 5, true},    // a fair cut, short
      {-1, 25, 8, false},   // straight, longer
      {25, 65, 10, false},  // a cut, longer
  };
  for (const Band& b : kBands) {
    const bool in1 = a1 > b.minAngle && a1 <= b.maxAngle && d1 < b.maxDistance;
    const bool in2 = a2 > b.minAngle && a2 <= b.maxAngle && d2 < b.maxDistance;
    if (in1 != in2) return in1 ? -1 : 1;
    if (in1) return b.byAngle ? ascending(a1, a2) : ascending(d1, d2);
  }
  return ascending(a1, a2);
}

void AutoAim::SortShots(std::vector<AutoAimData>& shots) {
  for (size_t i = 1; i < shots.size(); ++i) {
    for (size_t j = i; j > 0 && CompareShots(shots[j], shots[j - 1]) < 0; --j) std::swap(shots[j], shots[j - 1]);
  }
}

bool AutoAim::Prepare(const Cue& cue, const Ball& target, const Pocket& pocket, Candidate& out) {
  const Vector3 T = target.position;
  const Vector3 Pk = Planar(pocket.point);
  const Vector3 n = (Pk - Planar(T)).normalized();
  const float R = cue.radiusOfSphere + target.scaleX * 0.5f;
  const Vector3 A = Planar(T - n * R);
  const Vector3 W = Planar(cue.position);
  const Vector3 toAim = A - W;
  const Vector3 d = toAim.normalized();
  if (Vector3::Dot(d, n) < 0) return false;  // a cut beyond 90 degrees
  const float cut = (d == Vector3{} || n == Vector3{}) ? 0.0f : Vector3::Angle(d, n);
  out.shot = AutoAimData(pocket.object, target.handle, A, cut, Pk, W, A, Vector3::Distance(Planar(T), Pk));
  out.ballFrom = T;
  out.ballTo = pocket.position;
  out.ballRadius = cue.colliderRadius * target.scaleX;
  out.triggerRadius = pocket.triggerRadius;
  out.cueFrom = W;
  out.cueDirection = d;
  out.cueLength = toAim.magnitude();
  out.cueRadius = out.ballRadius + 0.05f;
  out.layer = target.layer;
  return true;
}

AutoAim::Verdict AutoAim::Evaluate(const Candidate& c) {
  // The ball's path first: a wall or cushion in its way rules the candidate out whatever the
  // cue's; another ball in its way leaves only a touch, whatever the cue's.
  const PathVerdict ball = BallPath(c.ballFrom, c.ballTo, c.ballRadius, c.triggerRadius, c.layer);
  if (ball.byOther) return Verdict::Out;
  if (ball.byBall) return Verdict::Touch;
  return CuePathBlocked(c.cueFrom, c.cueDirection, c.cueLength, c.cueRadius, c.layer) ? Verdict::Out : Verdict::Clean;
}

void AutoAim::CalculateCollisionPoint(const Cue& cue, const Ball& target, const Pocket& pocket,
                                      std::vector<AutoAimData>& clean, std::vector<AutoAimData>& touch) {
  Candidate c;
  if (!Prepare(cue, target, pocket, c)) return;
  switch (Evaluate(c)) {
    case Verdict::Clean:
      clean.push_back(c.shot);
      touch.push_back(c.shot);
      break;
    case Verdict::Touch:
      touch.push_back(c.shot);
      break;
    case Verdict::Out:
      break;
  }
}

Vector3 AutoAim::Search(const Cue& cue, std::span<const Ball> balls, std::span<const Pocket> pockets,
                        Vector3 defaultPoint) {
  allClean_.clear();
  allTouch_.clear();
  for (const Ball& ball : balls) {
    pending_.clear();
    if (ball.active)
      for (std::uint8_t index : ball.pockets)
        if (Candidate c; index < pockets.size() && !pockets[index].blocked && Prepare(cue, ball, pockets[index], c))
          pending_.push_back(c);
    // The geometry ranks a ball's candidates before any cast; the paths are cast best first until
    // the ball's best clean shot is found. CompareShots ranks by near-pocket, first band and the
    // band's key, so the best of the balls' bests is the best of all, and the touch candidates
    // (used only when no ball has a clean one) are then complete.
    for (size_t i = 1; i < pending_.size(); ++i)
      for (size_t j = i; j > 0 && CompareShots(pending_[j].shot, pending_[j - 1].shot) < 0; --j)
        std::swap(pending_[j], pending_[j - 1]);
    Vector3 best;
    for (const Candidate& c : pending_) {
      const Verdict v = Evaluate(c);
      if (v == Verdict::Out) continue;
      allTouch_.push_back(c.shot);
      if (v == Verdict::Clean) {
        best = c.shot.position;
        allClean_.push_back(c.shot);
        break;
      }
    }
    if (ball.handle) ball.handle->BestPossiblePosition = best;
  }
  if (!allClean_.empty()) {
    SortShots(allClean_);
    return allClean_.front().position;
  }
  if (!allTouch_.empty()) {
    SortShots(allTouch_);
    return allTouch_.front().position;
  }
  return defaultPoint;
}

Vector3 AutoAim::CalculateShotDirectionOfAllball(Vector3 defaultPoint) {
  Kelvra_PlayingHandler* driver = Kelvra_PlayingHandler::Instance();
  Kelvra_CueController* cueController = Kelvra_CueController::Instance();
  if (!driver || !cueController) return defaultPoint;

  Cue cue;
  cue.position = cueController->transform().position();
  cue.radiusOfSphere = cueController->_radiusofsphere;
  if (engine::SphereCollider* sphere = cueController->CueSphereCollider.get()) cue.colliderRadius = sphere->radius();

  balls_.clear();
  pockets_.clear();
  orders_.clear();
  auto pocketIndex = [this](engine::GameObject* object) -> int {
    for (size_t i = 0; i < pockets_.size(); ++i)
      if (pockets_[i].object == object) return static_cast<int>(i);
    if (pockets_.size() >= kMaxPockets) return -1;
    Pocket p;
    p.object = object;
    p.position = object->transform().position();
    p.point = p.position;
    if (auto* pots = object->GetComponent<Kelvra_Pots>()) {
      if (pots->OG && pots->CenterOfPots) p.point = (pots->OG->position() + pots->CenterOfPots->position()) * 0.5f;
      p.blocked = pots->IsPocketBlock;
    }
    if (auto* trigger = object->GetComponent<engine::SphereCollider>(); trigger && trigger->isTrigger())
      p.triggerRadius = trigger->worldRadius();
    pockets_.push_back(p);
    return static_cast<int>(pockets_.size() - 1);
  };
  // Each ball's pocket order is a run of orders_; spans are taken once orders_ stops growing.
  struct Run {
    size_t first, count;
  };
  std::array<Run, kMaxTableBalls> runs{};
  for (const auto& ref : driver->SpawnBalls) {
    Kelvra_PositionHandle* handle = ref.get();
    if (!handle || handle->IsBallPoted || handle->IsWhiteBall || handle->IsObstacleBall ||
        !handle->gameObject().activeInHierarchy() || balls_.size() >= kMaxTableBalls)
      continue;
    Run run{orders_.size(), 0};
    for (const auto& pot : handle->Potes)
      if (engine::GameObject* object = pot.get())
        if (int i = pocketIndex(object); i >= 0) {
          orders_.push_back(static_cast<std::uint8_t>(i));
          ++run.count;
        }
    Ball ball;
    ball.handle = handle;
    ball.position = handle->transform().position();
    ball.scaleX = handle->transform().lossyScale().x;
    ball.layer = handle->gameObject().layer();
    ball.active = handle->IsActivated;
    runs[balls_.size()] = run;
    balls_.push_back(ball);
  }
  for (size_t i = 0; i < balls_.size(); ++i)
    balls_[i].pockets = std::span<const std::uint8_t>(orders_.data() + runs[i].first, runs[i].count);
  return Search(cue, balls_, pockets_, defaultPoint);
}
