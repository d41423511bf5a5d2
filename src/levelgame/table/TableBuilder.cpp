#include "src/levelgame/table/TableBuilder.h"

#include <algorithm>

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
#include "src/levelgame/table/TableTemplate.h"

using engine::GameObject;
using engine::Vector3;

namespace {

engine::Transform* Child(const char* name, engine::Transform* parent, Vector3 position) {
  GameObject* go = GameObject::Create(name, parent);
  go->transform().SetLocalPosition(position);
  return &go->transform();
}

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
  p->playOnAwake = false;
  p->duration = 1;
  p->rateOverTime = 0;
  p->bursts = {{0, 12}};
  p->shape = engine::ParticleShape::Circle;
  p->shapeRadius = 0.15f;
  p->startLifetime = {0.6f, 0.9f};
  p->startSpeed = {1.5f, 3.0f};
  p->startSize = {0.18f, 0.26f};
  p->gravityModifier = 0.4f;
  p->simulationSpace = engine::ParticleSimulationSpace::World;
  return p;
}

}  // namespace

void TableBuilder::EnsureSortingLayer() {
  auto* rs = engine::RenderSystem::TryGet();
  if (!rs) return;
  std::vector<std::string> layers = rs->sortingLayers();
  if (std::find(layers.begin(), layers.end(), kSortingLayer) != layers.end()) return;
  auto def = std::find(layers.begin(), layers.end(), "Default");
  layers.insert(def == layers.end() ? layers.begin() : def + 1, kSortingLayer);
  rs->SetSortingLayers(layers);
}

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
  handler->Surface = surface->GetComponent<engine::Collider>();
  for (const auto& c : t.Cushions) {
    auto* col = Solid(c, r, Kelvra_StaticData::kCushionLayer, Kelvra_StaticData::CushionMaterial());
    col->gameObject().SetTag("bumper");
    handler->_TableCushions.emplace_back(Picture("CushionPicture", &col->transform(), "Square",
                                                 Darker(look.TableColor, Kelvra_TableHandler::kCushionShade),
                                                 {0, 0, kCushionZ - c.Center.z}, {c.Size.x, c.Size.y}));
  }
  for (const auto& rail : t.Rails)
    Solid(rail, r, Kelvra_StaticData::kCushionLayer, Kelvra_StaticData::CushionMaterial());

  // Pockets: the pocket object is its trigger; its right axis points into the pocket.
  for (const auto& p : t.Pockets) {
    GameObject* pot = GameObject::Create(p.Name, r);
    pot->SetTag("Pot");
    pot->SetLayer(Kelvra_StaticData::kPocketLayer);
    pot->transform().SetLocalPosition({p.Position.x, p.Position.y, Kelvra_GameHandler::zaxis});
    pot->transform().SetLocalEulerAngles({0, 0, p.TriggerRotationZ});
    auto* trigger = pot->AddComponent<engine::SphereCollider>();
    trigger->SetRadius(p.TriggerRadius);
    trigger->SetIsTrigger(true);
    auto* pots = pot->AddComponent<Kelvra_Pots>();
    pots->EasePocketID = p.EasePocketID;
    auto place = [&](const char* name, engine::Vector2 at, float z, float rotationZ) {
      engine::Transform* c = Child(name, &pot->transform(), {});
      c->SetPosition(r->TransformPoint({at.x, at.y, z}));
      c->SetRotation(r->rotation() * engine::Quaternion::Euler(0, 0, rotationZ));
      return c;
    };
    pots->CenterOfPots = place("CenterOfPots", p.CenterOfPots, Kelvra_GameHandler::zaxis, 0);
    pots->OG = place("OG", p.OG, Kelvra_GameHandler::zaxis, p.OGRotationZ);
    engine::Transform* gate = place("Gate", {p.Gate.Center.x, p.Gate.Center.y}, p.Gate.Center.z, p.Gate.RotationZ);
    gate->gameObject().SetLayer(Kelvra_StaticData::kCushionLayer);
    auto* gateBox = gate->gameObject().AddComponent<engine::BoxCollider>();
    gateBox->SetSize(p.Gate.Size);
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
    handler->Pots.emplace_back(pot);
    handler->AllPots.emplace_back(pots);
    handler->PotCollider.emplace_back(gateBox);
  }

  handler->_RandomTargets = t.RandomTargets;
  handler->COM = Child("COM", r, {t.COM.x, t.COM.y, Kelvra_GameHandler::zaxis});
  handler->WallObstacleParent = Child("WallObstacleParent", r, {0, 0, Kelvra_GameHandler::zaxis});
  auto feature = [&](const char* name) {
    engine::Transform* f = Child(name, r, {0, 0, Kelvra_GameHandler::zaxis});
    f->gameObject().SetActive(false);
    return &f->gameObject();
  };
  handler->PortlePowers = feature("PortlePowers");
  handler->SpikeObstacle = feature("SpikeObstacle");
  handler->MoveablePockets = feature("MoveablePockets");
  handler->WindZone = feature("WindZone");
  for (int i = 0; i < t.MoveablePocketLayouts; ++i)
    handler->Moveable_Pockets_Obstacle.emplace_back(
        feature(("Moveable_Pockets_Obstacle_" + std::to_string(i)).c_str()));

  root->SetActive(true);
  return root;
}
