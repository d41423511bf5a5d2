/*
 * Lays a grid of points over the playing surface, hands out random free ones, and rates shots by
 * distance, angle and obstruction. The grid must be generated first: GetPosition tests its points
 * against the balls' current places, and each completed turn can recolour them from the cue ball's
 * position. The pocket ranking does not use the grid but works from the balls found in the scene.
 * In both ratings a lower score means an easier shot.
 */
#include "src/levelgame/table/TablePointValidator.h"

#include <algorithm>
#include <array>
#include <cfloat>
#include <sstream>

#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "src/common/Extends.h"
#include "src/common/LogData.h"
#include "src/levelgame/flow/Kelvra_PlayingHandler.h"
#include "src/levelgame/table/Kelvra_PositionHandle.h"

using engine::Vector3;

namespace {

std::string Text(Vector3 v) {
  std::ostringstream s;
  s << "(" << v.x << ", " << v.y << ", " << v.z << ")";
  return s.str();
}

bool IsObjectBallTag(const std::string& tag) { return tag.find("Ball") != std::string::npos && tag != "WhiteBall"; }

// Runs from 0 (easiest) to 2, each part capped at 1. Distance 3.75 and angle 30 give 0.5 + 0.2 =
// 0.7 with scale 150, but 0.5 + 1 = 1.5 with scale 20.
float Score(float distance, float angle, float angleScale) {
  return std::min(distance / 7.5f, 1.0f) + std::clamp(angle / angleScale, 0.0f, 1.0f);
}

}  // namespace

void TablePointValidator::Start() {
  if (!tableSurfaceCollider) {
    LogData::LogError("Table surface collider is not assigned!");
    return;
  }
  engine::Bounds b = tableSurfaceCollider->bounds();
  LogData::Log("Table Bounds: " + Text(b.min()) + " " + Text(b.max()) + " " + Text(b.center));
}

void TablePointValidator::OnEnable() {
  Kelvra_PlayingHandler::OnTurnComplete.Subscribe(this, [this] { CheckPointEaseUpdate(); });
}

void TablePointValidator::OnDisable() { Kelvra_PlayingHandler::OnTurnComplete.Unsubscribe(this); }

void TablePointValidator::Update() {
  if (!Veskato::Extends::IsLevelEditor()) return;
  if (engine::Input::GetKeyDown(engine::Key::P)) {
    GenerateSpawnPoints();
    CheckPointEaseUpdate();
  }
  if (engine::Input::GetKeyDown(engine::Key::O)) EvaluatePocketEasiness();
}

void TablePointValidator::GenerateSpawnPoints() {
  if (!tableSurfaceCollider) {
    LogData::LogError("Table surface collider is not assigned!");
    return;
  }
  engine::Bounds b = tableSurfaceCollider->bounds();
  Vector3 lo = b.min(), hi = b.max();
  LogData::Log("Collider Bounds: " + Text(lo) + " to " + Text(hi));
  // With a spacing of zero or below the loops would never reach the upper bound.
  float step = std::max(spacing, 0.01f);
  std::array<engine::Collider*, 4> found{};
  // Counted steps rather than a running sum keep the grid free of drift.
  for (int i = 0; lo.x + static_cast<float>(i) * step <= hi.x; ++i) {
    float x = lo.x + static_cast<float>(i) * step;
    for (int k = 0; lo.y + static_cast<float>(k) * step <= hi.y; ++k) {
      float y = lo.y + static_cast<float>(k) * step;
      // The offset is added after the bounds check, so a shifted point may lie outside the bounds;
      // the overlap test decides on it.
      Vector3 p{x + offset.x, y + offset.y, kPointZ};
      int n = engine::Physics::OverlapSphere(p, kSurfaceTestRadius, found, ~layerMask);
      // Exactly one hit, and that the surface, means nothing else outside layerMask is within the
      // test radius. Four slots are enough because it only matters whether there is one hit or
      // more.
      if (n == 1 && found[0] == tableSurfaceCollider.get()) spawnPoints.push_back(p);
    }
  }
  LogData::Log("Generated " + std::to_string(spawnPoints.size()) + " valid spawn points.");
}

Vector3 TablePointValidator::GetPosition() {
  std::vector<Vector3> free;
  free.reserve(spawnPoints.size());
  std::array<engine::Collider*, 8> found{};
  for (const Vector3& p : spawnPoints) {
    int n = engine::Physics::OverlapSphere(p, kOccupiedRadius, found, layerMask);
    engine::Collider* by = nullptr;
    for (int i = 0; i < n && !by; ++i)
      if (IsObjectBallTag(found[static_cast<size_t>(i)]->gameObject().tag())) by = found[static_cast<size_t>(i)];
    if (by) {
      if (LogData::IsLogEnable) LogData::Log("Spawn point " + Text(p) + " is occupied by: " + by->gameObject().name());
      continue;
    }
    free.push_back(p);
  }
  LogData::Log("Found " + std::to_string(free.size()) + " empty positions on the table.");
  if (free.empty()) {
    engine::Log::Warning("[TablePointValidator] No free point on the table.");
    // Grid points have their z at kPointZ, so a z of 0 tells this answer from a real point.
    return {};
  }
  return free[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(free.size())))];
}

void TablePointValidator::CheckPointEaseUpdate() {
  if (!cueBall || !keepDifficultyColours) return;
  Vector3 c = cueBall->position();
  // The pockets' places, taken once for every point.
  pocketScratch_.clear();
  for (auto& pocket : pocketPositions)
    if (pocket) pocketScratch_.push_back(pocket->position());
  for (const Vector3& p : spawnPoints) {
    Vector3 cp = p - c;
    const Vector3* best = nullptr;
    float bestScore = FLT_MAX, bestAngle = 0;
    for (const Vector3& pocket : pocketScratch_) {
      Vector3 pp = pocket - p;
      float angle = Vector3::Angle(cp, pp);
      // The wide angle scale lets distance weigh more in the choice of pocket: 15 degrees add only
      // 0.1, as much as 0.75 of distance. On a tie the earlier pocket stays.
      float s = Score(pp.magnitude(), angle, 150.0f);
      if (s < bestScore) {
        bestScore = s;
        best = &pocket;
        bestAngle = angle;
      }
    }
    // Red unless a pocket is in reach, the shot is easy enough and the line from the cue ball is
    // clear; the line is only cast for a point that would not be red anyway.
    engine::Color colour{1, 0, 0, 1};
    if (best && bestAngle <= 45.0f) {
      // Halved to 0..1 and stricter on angle. Distance 1.5 at 10 degrees gives (0.2 + 0.5) / 2 =
      // 0.35, green if the line is clear; distance 4.5 gives 0.55, yellow. From 20 degrees on,
      // only a pocket within 3.75 avoids red.
      float d = Score((*best - p).magnitude(), bestAngle, 20.0f) / 2;
      float length = cp.magnitude();
      // A point exactly at the cue ball has no direction to cast along, so its ray is skipped.
      if (d <= 0.75f && !(length > 0 && engine::Physics::Raycast(c, cp / length, length)))
        colour = d > 0.5f ? engine::Color{1, 235.0f / 255.0f, 4.0f / 255.0f, 1} : engine::Color{0, 1, 0, 1};
    }
    // Written only when it changes: most points keep their colour from turn to turn.
    if (auto [it, added] = spawnPointDifficulties.try_emplace(p, colour); !added && !(it->second == colour))
      it->second = colour;
  }
}

float TablePointValidator::BallDifficulty(engine::Transform& ball, engine::Transform& pocket, Vector3 cue) const {
  Vector3 b = ball.position();
  Vector3 toPocket = pocket.position() - b;
  float angle = Vector3::Angle(toPocket, b - cue);
  float s = Score(toPocket.magnitude(), angle, 20.0f) / 2;
  // Ranks such a shot behind all others: it totals at least 0.6 x 3.5 = 2.1, while the worst shot
  // up to 90 degrees reaches 0.6 x 1 + 0.4 x 2.5 = 1.6.
  if (angle > 90) s += 3;
  auto blockedBy = [&](Vector3 from, Vector3 to) {
    Vector3 d = to - from;
    float len = d.magnitude();
    std::array<engine::RaycastHit, 8> hits{};
    int n = len > 0 ? engine::Physics::RaycastAll({from, d / len}, hits, len, potDetectionLayerMask) : 0;
    for (int i = 0; i < n; ++i) {
      // The ball being rated lies on both lines and must not count as blocking its own shot.
      engine::Collider* col = hits[static_cast<size_t>(i)].collider;
      // Pockets are tagged "Pot": a ray that reaches one is not blocked.
      if (col && &col->transform() != &ball && col->gameObject().tag().find("Pot") == std::string::npos) return true;
    }
    return false;
  };
  float o = blockedBy(b, pocket.position()) ? 1.0f : 0.0f;
  if (blockedBy(cue, b)) o += 1.5f;
  return 0.6f * s + 0.4f * o;
}

void TablePointValidator::EvaluatePocketEasiness() {
  std::vector<engine::Transform*> balls;
  // The remaining targets: not potted, and not obstacle balls (which are never potted).
  for (engine::Collider* col : engine::FindObjectsOfType<engine::Collider>()) {
    if (!col->gameObject().CompareTag("Ball1")) continue;
    if (auto* handle = col->GetComponent<Kelvra_PositionHandle>(); handle && (handle->IsBallPoted || handle->IsObstacleBall))
      continue;
    balls.push_back(&col->transform());
  }
  if (pocketPositions.empty() || balls.empty() || !cueBall) {
    LogData::LogError("Pockets or Balls data is missing!");
    return;
  }
  // Cleared only after the checks above, so a call that stops there keeps the previous scores.
  pocketEasinessScores.clear();
  for (auto& pocket : pocketPositions) {
    if (!pocket) continue;
    float easiest = FLT_MAX;
    // A pocket scores as its single easiest ball, however hard the others are.
    for (engine::Transform* b : balls) easiest = std::min(easiest, BallDifficulty(*b, *pocket, cueBall->position()));
    LogData::Log("     " + pocket->gameObject().name() + " easiness score: " + std::to_string(easiest));
    pocketEasinessScores.emplace_back(pocket, easiest);
  }
  if (pocketEasinessScores.empty()) {
    LogData::LogError("Pocket easiness scores are empty!");
    return;
  }
  // Sorting a copy leaves pocketEasinessScores in the order of pocketPositions; the stable sort
  // keeps that order among equal scores.
  auto sorted = pocketEasinessScores;
  std::stable_sort(sorted.begin(), sorted.end(), [](auto& a, auto& b) { return a.second < b.second; });
  LogData::Log("Sorted pockets based on easiness:");
  for (auto& [pocket, score] : sorted)
    LogData::Log((pocket ? pocket->gameObject().name() : std::string("?")) +
                 " - Easiness Score: " + std::to_string(score));
}
