/*
 * Turns a table template into a tree of scene objects and fills the Kelvra_TableHandler on its
 * root. Build keeps the root inactive while it adds pictures, colliders, pockets and empty feature
 * parents, then calls BuildFeatures to populate those parents, and activates the root last.
 * Template coordinates are relative to the table root, so parts hung under a moved or rotated
 * parent are converted on the way. MakeWallObstacle stands apart from this path and yields one
 * wall for its caller to place.
 */
#include "src/levelgame/table/TableBuilder.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SpriteMask.h"
#include "engine/render/SpriteRenderer.h"
#include "src/levelgame/flow/Kelvra_GameHandler.h"
#include "src/levelgame/flow/Kelvra_StaticData.h"
#include "src/levelgame/table/Kelvra_Pots.h"
#include "src/levelgame/table/Kelvra_TableHandler.h"
#include "src/levelgame/table/RemoveCollider.h"
#include "src/levelgame/table/TableFeatures.h"
#include "src/levelgame/table/TableTemplate.h"

using engine::GameObject;
using engine::Vector3;

namespace {

engine::Transform* Child(const char* name, engine::Transform* parent, Vector3 position) {
  GameObject* go = GameObject::Create(name, parent);
  go->transform().SetLocalPosition(position);
  return &go->transform();
}

// The size becomes the object's scale, which is why pictures sit on child objects of their own: a
// collider on the same object would be scaled too. Without a render system the object is still
// built, just with no sprite.
engine::SpriteRenderer* Picture(const char* name, engine::Transform* parent, const char* sprite, engine::Color colour,
                                Vector3 position, engine::Vector2 size) {
  engine::Transform* t = Child(name, parent, position);
  t->SetLocalScale({size.x, size.y, 1});
  auto* r = t->gameObject().AddComponent<engine::SpriteRenderer>();
  r->sortingLayerName = TableBuilder::kSortingLayer;
  if (auto* rs = engine::RenderSystem::TryGet()) r->sprite = rs->sprites().Get(sprite);
  r->color = colour;
  return r;
}

// The centre is taken as local to the parent, z included. Callers whose parent already stands at
// the table plane must reset z afterwards.
engine::BoxCollider* Solid(const TableTemplate::Box& box, engine::Transform* parent, int layer,
                           const engine::PhysicMaterial& material) {
  GameObject* go = GameObject::Create(box.Name.empty() ? "Box" : box.Name, parent);
  go->SetLayer(layer);
  go->transform().SetLocalPosition(box.Center);
  go->transform().SetLocalEulerAngles({0, 0, box.RotationZ});
  auto* col = go->AddComponent<engine::BoxCollider>();
  col->SetSize(box.Size);
  col->SetMaterial(material);
  return col;
}

engine::Color Darker(engine::Color c, float f) { return {c.r * f, c.g * f, c.b * f, c.a}; }

// A pocket's coin burst: a dozen coins thrown up out of the mouth, falling back as they fade.
engine::ParticleSystem* CoinBurst(engine::Transform* at) {
  auto* p = at->gameObject().AddComponent<engine::ParticleSystem>();
  p->sortingLayerName = TableBuilder::kSortingLayer;
  p->sortingOrder = 40;
  if (auto* rs = engine::RenderSystem::TryGet()) p->sprite = rs->sprites().Get("Coin");
  p->loop = false;
  // Neither looping nor starting by itself, the burst waits until something plays it.
  p->playOnAwake = false;
  p->duration = 1;
  p->rateOverTime = 0;
  // With a rate of zero, the one burst at time 0 is the sole source of coins.
  p->bursts = {{0, 12}};
  p->shape = engine::ParticleShape::Circle;
  p->shapeRadius = 0.15f;
  p->startLifetime = {0.6f, 0.9f};
  p->startSpeed = {1.5f, 3.0f};
  p->startSize = {0.18f, 0.26f};
  p->gravityModifier = 0.4f;
  // In world space, coins already in flight do not follow the moving pocket.
  p->simulationSpace = engine::ParticleSimulationSpace::World;
  return p;
}

}  // namespace

// The handler's feature parents and COM must exist before this call. The parents stand at zaxis,
// so local z is 0 for the parts, and pictures use kFeatureZ - zaxis to end up at kFeatureZ in
// table space.
void TableBuilder::BuildFeatures(const TableTemplate& t, Kelvra_TableHandler& handler,
                                 const LevelHandle::Tables& look) {
  using SD = Kelvra_StaticData;
  // Sets up the touch volume and layer; position and rotation are left to the caller. As a trigger
  // it reports balls without stopping them.
  auto trigger = [](GameObject* go, const TableTemplate::Box& box) {
    go->SetLayer(SD::kFeatureLayer);
    auto* col = go->AddComponent<engine::BoxCollider>();
    col->SetSize(box.Size);
    col->SetIsTrigger(true);
  };

  // Portals: a ring on the cloth over a trigger box.
  for (size_t i = 0; i < t.Portals.size(); ++i) {
    const auto& p = t.Portals[i];
    GameObject* go = GameObject::Create("Portal_" + std::to_string(i), &handler.PortlePowers->transform());
    go->transform().SetLocalPosition({p.Trigger.Center.x, p.Trigger.Center.y, 0});
    go->transform().SetLocalEulerAngles({0, 0, p.Trigger.RotationZ});
    trigger(go, p.Trigger);
    auto* portal = go->AddComponent<Kelvra_PortalHandler>();
    portal->m_xaxis = p.XAxis;
    portal->m_effectposition = p.EffectPosition;
    engine::Color tint = p.XAxis ? engine::Color{0.3f, 0.85f, 1, 0.85f} : engine::Color{0.8f, 0.45f, 1, 0.85f};
    Picture("PortalPicture", &go->transform(), "Ring", tint, {0, 0, kFeatureZ - Kelvra_GameHandler::zaxis},
            {p.Trigger.Size.x, p.Trigger.Size.y});
  }

  // Spikes: solid, and named so that a ball knows what it touched.
  for (const auto& box : t.Spikes) {
    auto* col = Solid(box, &handler.SpikeObstacle->transform(), SD::kCushionLayer, SD::CushionMaterial());
    col->gameObject().SetName("Spike");
    // Solid has just applied the template's z, which would be added to the parent's zaxis; this
    // flattens it to the table plane.
    col->transform().SetLocalPosition({box.Center.x, box.Center.y, 0});
    // The star reaches past the solid box: a box 0.5 wide gets a picture 0.65 wide.
    Picture("SpikePicture", &col->transform(), "Star", {0.75f, 0.78f, 0.82f, 1},
            {0, 0, kFeatureZ - Kelvra_GameHandler::zaxis}, {box.Size.x * 1.3f, box.Size.y * 1.3f});
  }

  // The moving pocket, its lane (no ball is placed on it) and the obstacle layouts around it.
  if (t.Moveable) {
    const auto& m = *t.Moveable;
    engine::Transform* parent = &handler.MoveablePockets->transform();
    GameObject* lane = GameObject::Create("MoveablePocketLane", parent);
    engine::Vector2 mid = (m.From + m.To) * 0.5f;
    lane->transform().SetLocalPosition({mid.x, mid.y, 0});
    // The lane is an upright box around both end positions plus the trigger radius; fabs allows
    // the ends in either order. From (-2, 1) to (2, 1) with radius 0.4 gives a box of 4.8 by 0.8
    // centred on (0, 1). A slanted path gets its whole bounding box.
    trigger(lane, {"Lane",
                   {},
                   {std::fabs(m.To.x - m.From.x) + 2 * m.TriggerRadius,
                    std::fabs(m.To.y - m.From.y) + 2 * m.TriggerRadius, 0.6f},
                   0});
    GameObject* pot = GameObject::Create("MoveablePocket", parent);
    pot->SetTag("Pot");
    pot->SetLayer(SD::kPocketLayer);
    auto* path = pot->AddComponent<Kelvra_MoveablePath>();
    path->From = {m.From.x, m.From.y, 0};
    path->To = {m.To.x, m.To.y, 0};
    path->Period = m.Period;
    pot->transform().SetLocalPosition(path->From);
    auto* sphere = pot->AddComponent<engine::SphereCollider>();
    sphere->SetRadius(m.TriggerRadius);
    sphere->SetIsTrigger(true);
    // Unlike the fixed pockets, this one gets no gate or blocker and is not added to the handler's
    // Pots here, so NearestPocket does not consider it.
    auto* pots = pot->AddComponent<Kelvra_Pots>();
    pots->IsMoveablePockets = true;
    // The number follows the count of fixed pockets: with six of them it is 6.
    pots->EasePocketID = static_cast<int>(t.Pockets.size());
    pots->CenterOfPots = Child("CenterOfPots", &pot->transform(), {});
    pots->OG = Child("OG", &pot->transform(), {});
    // The offsets 0.003 and 0.004 differ from those of the fixed pockets' glow and blocker (0.001
    // and 0.002), so no two of these pictures share a depth when the moving pocket passes over.
    Picture("HolePicture", &pot->transform(), look.TableHole.c_str(), look.HoleColor,
            {0, 0, kHoleZ - Kelvra_GameHandler::zaxis - 0.003f}, {2 * m.HoleRadius, 2 * m.HoleRadius});
    engine::Transform* glow = Child("Glow", &pot->transform(), {0, 0, kHoleZ - Kelvra_GameHandler::zaxis - 0.004f});
    Picture("GlowPicture", glow, "Glow", {1, 0.9f, 0.3f, 0.8f}, {}, {3 * m.HoleRadius, 3 * m.HoleRadius});
    pots->PocketHighlightGlow = &glow->gameObject();
    pots->CoinParticles =
        CoinBurst(Child("CoinParticles", &pot->transform(), {0, 0, kBurstZ - Kelvra_GameHandler::zaxis}));
  }
  // Both bounds matter: the template may list more layouts than MoveablePocketLayouts made parents
  // for, and the surplus is dropped.
  for (size_t i = 0; i < t.MoveablePocketObstacles.size() && i < handler.Moveable_Pockets_Obstacle.size(); ++i)
    for (const auto& box : t.MoveablePocketObstacles[i]) {
      auto* col =
          Solid(box, &handler.Moveable_Pockets_Obstacle[i]->transform(), SD::kCushionLayer, SD::CushionMaterial());
      col->gameObject().SetName("obstacle_layout");
      col->transform().SetLocalPosition({box.Center.x, box.Center.y, 0});
      Picture("ObstaclePicture", &col->transform(), "Square", {0.55f, 0.38f, 0.22f, 1},
              {0, 0, kFeatureZ - Kelvra_GameHandler::zaxis}, {box.Size.x, box.Size.y});
    }

  // The wind or magnet zone: the wind's picture first, the magnet's second.
  if (t.WindZone) {
    GameObject* zone = handler.WindZone.get();
    zone->transform().SetLocalPosition({t.WindZone->Center.x, t.WindZone->Center.y, Kelvra_GameHandler::zaxis});
    float d = 2 * t.WindZone->Radius;
    Picture("WindPicture", &zone->transform(), "Circle", {0.55f, 0.85f, 1, 0.16f},
            {0, 0, kFeatureZ - Kelvra_GameHandler::zaxis}, {d, d});
    Picture("MagnetPicture", &zone->transform(), "Ring", {1, 0.35f, 0.3f, 0.45f},
            {0, 0, kFeatureZ - Kelvra_GameHandler::zaxis}, {d, d});
    // At this point the two pictures are the zone's only children. Both start hidden; adding
    // another child earlier would change their indices.
    for (int i = 0; i < zone->transform().childCount(); ++i)
      zone->transform().GetChild(i)->gameObject().SetActive(false);
    // OnStart looks for this component and skips SetPowers when the template defines no zone.
    auto* wind = zone->AddComponent<Kelvra_Windzone>();
    wind->radius = t.WindZone->Radius;
    wind->layers = SD::BallLayers();
    wind->COM = handler.COM;
  }
}

GameObject* TableBuilder::MakeWallObstacle(engine::Transform* parent) {
  GameObject* go = GameObject::Create("kelvra_obstacle_wall", parent);
  // Inactive while it is assembled, so the components wake with their size, material and disabled
  // collider already set.
  go->SetActive(false);
  go->SetLayer(Kelvra_StaticData::kCushionLayer);
  auto* col = go->AddComponent<engine::BoxCollider>();
  col->SetSize({kWallLength, kWallThickness, 0.6f});
  col->SetMaterial(Kelvra_StaticData::CushionMaterial());
  // The wall is returned visible but lets balls through until its collider is enabled.
  col->SetEnabled(false);  // solid once the level is configured
  go->AddComponent<kelvra_obstacle_wall>();
  Picture("WallPicture", &go->transform(), "Square", {0.55f, 0.38f, 0.22f, 1},
          {0, 0, kFeatureZ - Kelvra_GameHandler::zaxis}, {kWallLength, kWallThickness});
  go->SetActive(true);
  return go;
}

// Safe to repeat for each table, since a layer already listed is left alone. The new layer goes
// right after "Default", or to the front if there is none: Default, UI becomes Default,
// kSortingLayer, UI.
void TableBuilder::EnsureSortingLayer() {
  auto* rs = engine::RenderSystem::TryGet();
  if (!rs) return;
  std::vector<std::string> layers = rs->sortingLayers();
  if (std::find(layers.begin(), layers.end(), kSortingLayer) != layers.end()) return;
  auto def = std::find(layers.begin(), layers.end(), "Default");
  layers.insert(def == layers.end() ? layers.begin() : def + 1, kSortingLayer);
  rs->SetSortingLayers(layers);
}

// The template's Sprites must hold at least one entry, because the first supplies the initial
// look. OnStart repaints the table when the current level has pictures of its own.
GameObject* TableBuilder::Build(const TableTemplate& t, engine::Transform* parent) {
  EnsureSortingLayer();
  GameObject* root = GameObject::Create("Table_" + std::to_string(t.TableID) + "_" + t.Name, parent);
  root->SetActive(false);  // wired up completely before its components wake
  engine::Transform* r = &root->transform();
  auto* handler = root->AddComponent<Kelvra_TableHandler>();
  const LevelHandle::Tables& look = t.Sprites.front();

  // Pictures.
  Picture("Backdrop", r, "Square", {0.07f, 0.08f, 0.11f, 1}, {0, 0, kBackdropZ}, {60, 60});
  engine::Rect b = t.Border, a = t.PlayArea;
  handler->_TableBorder = Picture("TableBorder", r, look.TableBorder.c_str(), look.BorderColor,
                                  {b.center().x, b.center().y, kBorderZ}, {b.width, b.height});
  // The extra 0.5 extends the cloth picture by 0.25 beyond the play area on each side.
  handler->_Table = Picture("Table", r, look.Table.c_str(), look.TableColor, {a.center().x, a.center().y, kClothZ},
                            {a.width + 0.5f, a.height + 0.5f});
  GameObject* mask = GameObject::Create("TableMask", r);
  mask->transform().SetLocalPosition({b.center().x, b.center().y, kClothZ});
  mask->transform().SetLocalScale({b.width, b.height, 1});
  handler->_TableMask = mask->AddComponent<engine::SpriteMask>();

  // The cloth, the cushions and the rails.
  GameObject* surface =
      &Solid(t.Surface, r, Kelvra_StaticData::kTableLayer, Kelvra_StaticData::ClothMaterial())->gameObject();
  surface->SetName("tablesurface");
  surface->SetTag("table_surface");
  // IsOpenSpot compares its one hit with this very collider, so the cloth has to remain a single
  // collider.
  handler->Surface = surface->GetComponent<engine::Collider>();
  for (const auto& c : t.Cushions) {
    auto* col = Solid(c, r, Kelvra_StaticData::kCushionLayer, Kelvra_StaticData::CushionMaterial());
    col->gameObject().SetTag("bumper");
    // The picture hangs under the cushion and turns with it. Subtracting the cushion's own z puts
    // it at kCushionZ whatever height the box has.
    handler->_TableCushions.emplace_back(Picture("CushionPicture", &col->transform(), "Square",
                                                 Darker(look.TableColor, Kelvra_TableHandler::kCushionShade),
                                                 {0, 0, kCushionZ - c.Center.z}, {c.Size.x, c.Size.y}));
  }
  // Rails behave like cushions in layer and material, but carry no "bumper" tag and no picture.
  for (const auto& rail : t.Rails)
    Solid(rail, r, Kelvra_StaticData::kCushionLayer, Kelvra_StaticData::CushionMaterial());

  // Pockets: the pocket object is its trigger; its right axis points into the pocket.
  for (const auto& p : t.Pockets) {
    GameObject* pot = GameObject::Create(p.Name, r);
    pot->SetTag("Pot");
    pot->SetLayer(Kelvra_StaticData::kPocketLayer);
    // The pocket's pose is set before its children are placed, as moving it later would carry them
    // along.
    pot->transform().SetLocalPosition({p.Position.x, p.Position.y, Kelvra_GameHandler::zaxis});
    pot->transform().SetLocalEulerAngles({0, 0, p.TriggerRotationZ});
    auto* trigger = pot->AddComponent<engine::SphereCollider>();
    trigger->SetRadius(p.TriggerRadius);
    trigger->SetIsTrigger(true);
    auto* pots = pot->AddComponent<Kelvra_Pots>();
    pots->EasePocketID = p.EasePocketID;
    // Places a child by table coordinates although its parent is rotated. For a pocket at (5, 0)
    // turned by 90 degrees, the table point (5, 1) becomes local (1, 0); passing the plain offset
    // (0, 1) as a local position would land it elsewhere. The angle is likewise relative to the
    // table, not added to the pocket's.
    auto place = [&](const char* name, engine::Vector2 at, float z, float rotationZ) {
      engine::Transform* c = Child(name, &pot->transform(), {});
      c->SetPosition(r->TransformPoint({at.x, at.y, z}));
      c->SetRotation(r->rotation() * engine::Quaternion::Euler(0, 0, rotationZ));
      return c;
    };
    pots->CenterOfPots = place("CenterOfPots", p.CenterOfPots, Kelvra_GameHandler::zaxis, 0);
    // ReturnClosetPocketsDirection returns this object's right axis, so OGRotationZ decides that
    // direction.
    pots->OG = place("OG", p.OG, Kelvra_GameHandler::zaxis, p.OGRotationZ);
    engine::Transform* gate = place("Gate", {p.Gate.Center.x, p.Gate.Center.y}, p.Gate.Center.z, p.Gate.RotationZ);
    gate->gameObject().SetLayer(Kelvra_StaticData::kCushionLayer);
    auto* gateBox = gate->gameObject().AddComponent<engine::BoxCollider>();
    gateBox->SetSize(p.Gate.Size);
    // It must share the object with the box, because GateCollider searches its own object.
    pots->PocketGate = gate->gameObject().AddComponent<RemoveCollider>();
    engine::Transform* holeAt = place("Hole", p.Position, kHoleZ, 0);
    auto* hole = Picture("HolePicture", holeAt, look.TableHole.c_str(), look.HoleColor, {},
                         {2 * p.HoleRadius, 2 * p.HoleRadius});
    handler->_TableHoles.emplace_back(hole);
    engine::Transform* glowAt = place("Glow", p.Position, kHoleZ - 0.001f, 0);
    Picture("GlowPicture", glowAt, "Glow", {1, 0.9f, 0.3f, 0.8f}, {}, {3 * p.HoleRadius, 3 * p.HoleRadius});
    pots->PocketHighlightGlow = &glowAt->gameObject();
    engine::Transform* blockerAt = place("Blocker", p.Position, kHoleZ - 0.002f, 0);
    Picture("BlockerPicture", blockerAt, "Cross", {0.9f, 0.2f, 0.2f, 1}, {}, {2 * p.HoleRadius, 2 * p.HoleRadius});
    pots->PocketBlocker = &blockerAt->gameObject();
    pots->CoinParticles = CoinBurst(place("CoinParticles", p.CoinParticles, kBurstZ, 0));
    // The three lists grow together, so one index means the same pocket in each. Adding to one
    // alone would break that.
    handler->Pots.emplace_back(pot);
    handler->AllPots.emplace_back(pots);
    handler->PotCollider.emplace_back(gateBox);
  }

  // A copy, so ReturnVector3 can erase targets without changing the template.
  handler->_RandomTargets = t.RandomTargets;
  handler->COM = Child("COM", r, {t.COM.x, t.COM.y, Kelvra_GameHandler::zaxis});
  handler->WallObstacleParent = Child("WallObstacleParent", r, {0, 0, Kelvra_GameHandler::zaxis});
  // Feature parents start inactive. OnStart relies on this for spikes and moving pockets, which it
  // switches on but does not switch off.
  auto feature = [&](const char* name) {
    engine::Transform* f = Child(name, r, {0, 0, Kelvra_GameHandler::zaxis});
    f->gameObject().SetActive(false);
    return &f->gameObject();
  };
  handler->PortlePowers = feature("PortlePowers");
  handler->SpikeObstacle = feature("SpikeObstacle");
  handler->MoveablePockets = feature("MoveablePockets");
  handler->WindZone = feature("WindZone");
  // The layout parents hang under the root rather than under MoveablePockets, so OnStart has to
  // show the chosen one separately.
  for (int i = 0; i < t.MoveablePocketLayouts; ++i)
    handler->Moveable_Pockets_Obstacle.emplace_back(
        feature(("Moveable_Pockets_Obstacle_" + std::to_string(i)).c_str()));
  // Placed after the parents and COM, which it dereferences or copies.
  BuildFeatures(t, *handler, look);
  auto* sparks = GameObject::Create("TableObstacleHandle", r)->AddComponent<TableObstacleHandle>();
  // A stock of hidden sparks is made in advance, so the first ones need not be built during play.
  for (int i = 0; i < kReadySparks; ++i) {
    GameObject* spark = TableObstacleHandle::MakeSpark(&sparks->transform());
    spark->SetActive(false);
    sparks->SpikeParticle.emplace_back(spark);
  }

  // Waking comes last, when the handler's references and lists are filled.
  root->SetActive(true);
  return root;
}
