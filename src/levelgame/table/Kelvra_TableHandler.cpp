/*
 * Dresses a spawned table for the current level and answers where a ball may stand and which
 * pocket is nearest. OnStart expects the feature switches to be set already; it paints the
 * pictures and shows the chosen feature objects. ReturnVector3 uses up one entry of
 * _RandomTargets, shifts it clear of the other balls and has IsOpenSpot confirm the spot, with
 * TablePointValidator as the way out. The pocket questions go through NearestPocket to the
 * Kelvra_Pots on the object found, and a missing link yields null or a zero vector.
 */
#include "src/levelgame/table/Kelvra_TableHandler.h"

#include <array>
#include <sstream>

#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SpriteMask.h"
#include "engine/render/SpriteRenderer.h"
#include "src/common/LogData.h"
#include "src/levelgame/flow/Kelvra_GameHandler.h"
#include "src/levelgame/flow/Kelvra_LevelHandler.h"
#include "src/levelgame/flow/Kelvra_PlayingHandler.h"
#include "src/levelgame/flow/Kelvra_StaticData.h"
#include "src/levelgame/table/Kelvra_Pots.h"
#include "src/levelgame/table/RemoveCollider.h"
#include "src/levelgame/table/TableFeatures.h"
#include "src/levelgame/table/TablePointValidator.h"
#include "src/playerdata/ServerDataExtension.h"

using engine::Vector3;

namespace {

void Show(engine::Ref<engine::GameObject>& go, bool on) {
  if (go) go->SetActive(on);
}

// Without a render system the old sprite stays, but the colour is still applied.
void Paint(engine::SpriteRenderer* r, const std::string& sprite, engine::Color colour) {
  if (!r) return;
  if (auto* rs = engine::RenderSystem::TryGet()) r->sprite = rs->sprites().Get(sprite);
  r->color = colour;
}

std::string Text(Vector3 v) {
  std::ostringstream s;
  s << "(" << v.x << ", " << v.y << ", " << v.z << ")";
  return s.str();
}

}  // namespace

void Kelvra_TableHandler::OnStart() {
  auto* level = Kelvra_LevelHandler::Instance();
  const LevelHandle::Tables* pictures =
      level && level->CurrentTableData ? level->CurrentTableData->GetTableSprite() : nullptr;
  if (pictures) {
    Paint(_Table.get(), pictures->Table, pictures->TableColor);
    Paint(_TableBorder.get(), pictures->TableBorder, pictures->BorderColor);
    for (auto& hole : _TableHoles) Paint(hole.get(), pictures->TableHole, pictures->HoleColor);
    // Cushions keep their sprite and take the cloth colour darkened, with alpha unchanged: a
    // channel of 0.5 becomes 0.39.
    engine::Color c = pictures->TableColor;
    for (auto& cushion : _TableCushions)
      if (cushion) cushion->color = {c.r * kCushionShade, c.g * kCushionShade, c.b * kCushionShade, c.a};
  }
  if (_TableMask) _TableMask->isCustomRangeActive = !ServerDataExtension::IsTutorialComplete();

  Show(PortlePowers, IsPortleActivated);
  if (IsSpikeActivated) Show(SpikeObstacle, true);
  if (IsMoveablePocketActivated) {
    Show(MoveablePockets, true);
    // An index outside the list shows the moving pocket with no obstacle layout around it.
    if (MoveablePocketIndex >= 0 && static_cast<size_t>(MoveablePocketIndex) < Moveable_Pockets_Obstacle.size())
      Show(Moveable_Pockets_Obstacle[static_cast<size_t>(MoveablePocketIndex)], true);
  }
  if (IsWindEnbale || IsMagnetEnbale) {
    Show(WindZone, true);
    // Both effects share one zone object, and the magnet wins when both switches are on.
    if (auto* zone = WindZone ? WindZone->GetComponent<Kelvra_Windzone>() : nullptr)
      zone->SetPowers(IsMagnetEnbale ? EffectZones::Magnetzone : EffectZones::Windzone);
  }
}

// Depth is ignored, so a ball at another height than the pocket still finds it. Null entries are
// skipped; the result is null when none remain.
engine::GameObject* Kelvra_TableHandler::NearestPocket(Vector3 p) const {
  engine::GameObject* best = nullptr;
  float bestDistance = 0;
  for (const auto& pot : Pots) {
    if (!pot) continue;
    Vector3 q = pot->transform().position();
    float d = engine::Vector2::Distance({p.x, p.y}, {q.x, q.y});
    if (!best || d < bestDistance) {
      best = pot.get();
      bestDistance = d;
    }
  }
  return best;
}

bool Kelvra_TableHandler::IsOpenSpot(Vector3 p) const {
  if (!Surface) return false;
  // Any count other than one fails the test, so four slots are enough. The mask leaves the balls
  // out, which is why ReturnVector3 measures the distance to them itself.
  std::array<engine::Collider*, 4> found{};
  int mask = ~(Kelvra_StaticData::BallLayers() | (1 << Kelvra_StaticData::kProbeLayer));
  int n = engine::Physics::OverlapSphere({p.x, p.y, TablePointValidator::kPointZ},
                                         TablePointValidator::kSurfaceTestRadius, found, mask);
  return n == 1 && found[0] == Surface.get();
}

Vector3 Kelvra_TableHandler::ReturnVector3(engine::Transform* CurrentTransform) {
  auto fallback = [&](const char* why) {
    // A zero vector stands for no point found. The warning is written before the centre replaces
    // it, so the log can show (0, 0, 0) while the ball goes to COM.
    Vector3 p = TablePointValidator::Instance() ? TablePointValidator::Instance()->GetPosition() : Vector3{};
    LogData::LogWarning(std::string("[TableHandler] ") + why + "; using a free table point " + Text(p));
    if (p == Vector3{} && COM) p = COM->position();  // nothing free: the table's centre
    return Vector3{p.x, p.y, Kelvra_GameHandler::zaxis};
  };
  if (_RandomTargets.empty()) return fallback("No re-spot target left");

  size_t pick = static_cast<size_t>(engine::Random::Range(0, static_cast<int>(_RandomTargets.size())));
  Vector3 target = _RandomTargets[pick];
  // Removed before the search, so the target is spent even when this call ends in the fallback.
  _RandomTargets.erase(_RandomTargets.begin() + static_cast<std::ptrdiff_t>(pick));

  // Spawned balls from the second on (the first is the cue ball); the ball being placed is skipped.
  std::vector<engine::Transform*> others;
  if (auto* playing = Kelvra_PlayingHandler::Instance())
    for (size_t i = 1; i < playing->BallRb.size(); ++i)
      if (auto* body = playing->BallRb[i].get(); body && &body->transform() != CurrentTransform)
        others.push_back(&body->transform());

  float x = target.x;
  bool free = false;
  // A shift restarts the check from the first ball, because moving left can come within reach of
  // one already passed. With a target at x = 2 and a ball at 1.5 on the same y and z, x goes to
  // 1.25 and then 0.5, where the distance of 1 ends the search.
  for (int tries = 0; tries < kMaxSearchTries && !free; ++tries) {
    free = true;
    for (engine::Transform* t : others)
      if (Vector3::Distance(t->position(), {x, target.y, target.z}) < kRespotClearance) {
        free = false;
        x -= kRespotStep;
        break;
      }
  }
  Vector3 spot{x, target.y, Kelvra_GameHandler::zaxis};
  if (!free) return fallback("The re-spot target stays blocked");
  // The shifts left take no account of cushions or pockets, so the final spot is tested against
  // the table parts.
  if (!IsOpenSpot(spot)) return fallback("The re-spot target left the open cloth");
  return spot;
}

RemoveCollider* Kelvra_TableHandler::AvoidCollider(engine::Transform* currentpos) {
  if (!currentpos) return nullptr;
  engine::GameObject* pocket = NearestPocket(currentpos->position());
  auto* pots = pocket ? pocket->GetComponent<Kelvra_Pots>() : nullptr;
  RemoveCollider* gate = pots ? pots->PocketGate.get() : nullptr;
  if (!gate) return nullptr;
  auto* ball = currentpos->gameObject().GetComponent<engine::Collider>();
  // This concerns one pair of colliders, so other balls keep their own contact with the gate.
  // Nothing here restores the pair.
  if (auto* gateCollider = gate->GateCollider(); ball && gateCollider)
    engine::Physics::IgnoreCollision(*ball, *gateCollider, true);
  return gate;
}

Vector3 Kelvra_TableHandler::ReturnClosetPocketsDirection(engine::Transform* currentpos) {
  if (!currentpos) return {};
  engine::GameObject* pocket = NearestPocket(currentpos->position());
  auto* pots = pocket ? pocket->GetComponent<Kelvra_Pots>() : nullptr;
  if (!pots || !pots->OG) return {};
  return pots->OG->right();
}

void Kelvra_TableHandler::CloseHighlightsGlow() {
  for (auto& pot : AllPots)
    if (pot && pot->PocketHighlightGlow) pot->HighlightOff();
}
