/*
 * Builds four nested trigger circles and turns the one a ball rests in into the level's result.
 * Physics callbacks on the circles write the shared CurrentCircle while balls move, and CheckWin,
 * reached through a ShotHooks callback, reads it. The result is therefore only meaningful once the
 * balls have stopped and BuildCircles has run.
 */
#include "src/levelgame/flow/Kelvra_LuckyShotHandler.h"

#include "engine/physics/Collider.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/Tweens.h"
#include "src/levelgame/flow/Kelvra_GameHandler.h"
#include "src/levelgame/flow/Kelvra_StaticData.h"
#include "src/levelgame/flow/ScoreManager.h"
#include "src/levelgame/flow/ShotHooks.h"
#include "src/levelgame/table/Kelvra_PositionHandle.h"
#include "src/levelgame/table/TableBuilder.h"

namespace {

constexpr int kCircleLayer = 14;  // no aim, placement or strike query looks at it
// Indexed like kRadii, outermost circle first, so both tables must keep the same length and order.
constexpr engine::Color kColours[4] = {
    {1, 1, 1, 0.55f}, {0.3f, 0.55f, 1, 0.6f}, {1, 0.3f, 0.3f, 0.65f}, {1, 0.85f, 0.2f, 0.7f}};

// The cue ball is refused by its flag or by its tag, and colliders without a Kelvra_PositionHandle
// are ignored.
bool Counts(engine::Collider& other) {
  auto* ball = other.GetComponent<Kelvra_PositionHandle>();
  return ball && !ball->IsWhiteBall && !other.CompareTag("WhiteBall");
}

}  // namespace

void Kelvra_LuckyShotHandler::Awake() {
  Init();
  if (Instance() != this) return;
  ShotHooks::LuckyShotCheckWin = [this] { CheckWin(); };
}

void Kelvra_LuckyShotHandler::OnDestroy() {
  // The hook captures this, so it is cleared with the live instance; a duplicate must not clear
  // it.
  if (Instance() == this) ShotHooks::LuckyShotCheckWin = nullptr;
}

void Kelvra_LuckyShotHandler::BuildCircles() {
  for (int i = 0; i < 4; ++i) {
    engine::GameObject* go = engine::GameObject::Create("Circle_" + std::to_string(i + 1));
    // Kept inactive until the rank, trigger and picture are in place, so no contact is reported
    // from a half-built circle.
    go->SetActive(false);
    go->SetLayer(kCircleLayer);
    go->transform().SetPosition({kCentre.x, kCentre.y, Kelvra_GameHandler::zaxis});
    auto* circle = go->AddComponent<Kelvra_CircleHandler>();
    circle->CircleData = static_cast<CircleShot>(i + 1);
    auto* sphere = go->AddComponent<engine::SphereCollider>();
    sphere->SetIsTrigger(true);
    // Two spheres touch when their centres are as far apart as the sum of their radii. Taking off
    // the ball radius r makes the outer circle respond at (1.2 - r) + r = 1.2, so a ball counts
    // once its centre crosses the drawn edge.
    sphere->SetRadius(kRadii[i] - Kelvra_StaticData::kBallRadius);
    // The drawing lies on the cloth, below the balls.
    engine::GameObject* art = engine::GameObject::Create("CircleSprite", &go->transform());
    // Each inner circle lies slightly nearer than the one around it, from 0.25 for the outermost
    // to 0.247 for the innermost, so they do not share a depth.
    art->transform().SetLocalPosition({0, 0, 0.25f - 0.001f * static_cast<float>(i)});
    // The scale is the diameter, 2.4 for the outermost circle, which fits a picture one unit wide.
    art->transform().SetLocalScale({2 * kRadii[i], 2 * kRadii[i], 1});
    auto* sprite = art->AddComponent<engine::SpriteRenderer>();
    sprite->sortingLayerName = TableBuilder::kSortingLayer;
    sprite->sortingOrder = 2 + i;
    if (auto* rs = engine::RenderSystem::TryGet()) sprite->sprite = rs->sprites().Get("Circle");
    sprite->color = kColours[i];
    circle->CircleSprite = sprite;
    go->SetActive(true);
    Circles.emplace_back(circle);
  }
}

// In a circle, the rank itself is passed on as the circle score. Outside every circle only the
// out-of-sticks flag is set.
void Kelvra_LuckyShotHandler::CheckWin() {
  if (CurrentCircle != CircleShot::None) {
    ShotHooks::Call(ShotHooks::SetIsWinning, true);
    ShotHooks::Call(ShotHooks::SetUserOutOfSticks, false);
    if (auto* score = ScoreManager::Instance()) score->SetCircleScore(static_cast<int>(CurrentCircle));
    SetColor();
  } else {
    ShotHooks::Call(ShotHooks::SetUserOutOfSticks, true);
  }
}

void Kelvra_LuckyShotHandler::SetColor() {
  // With rank 3 current, circles 1 and 2 fade while 3 and 4 keep their colour.
  for (auto& ref : Circles)
    if (Kelvra_CircleHandler* c = ref.get(); c && static_cast<int>(c->CircleData) < static_cast<int>(CurrentCircle))
      c->SwapColor();
}

void Kelvra_CircleHandler::SwapColor() {
  engine::SpriteRenderer* sprite = CircleSprite.get();
  if (!sprite) return;
  engine::Color to = sprite->color;
  to.a = 0.25f;
  engine::Tweens::To<engine::Color>(
      sprite, [sprite] { return sprite->color; }, [sprite](engine::Color c) { sprite->color = c; }, to, 0.5f)
      .OnStart([] { engine::Log::Info("Start"); })
      .OnComplete([] { engine::Log::Info("Complete"); });
}

// Entering sets the rank without comparing, so a ball rolling into circle 1 can lower a rank of 3
// held by another ball; OnTriggerStay of circle 3 then raises it again.
void Kelvra_CircleHandler::OnTriggerEnter(engine::Collider& other) {
  if (!Counts(other)) return;
  if (auto* lucky = Kelvra_LuckyShotHandler::Instance()) lucky->CurrentCircle = CircleData;
}

// Only ever raises the rank, so among overlapping circles the innermost occupied one wins.
void Kelvra_CircleHandler::OnTriggerStay(engine::Collider& other) {
  if (!Counts(other)) return;
  if (auto* lucky = Kelvra_LuckyShotHandler::Instance();
      lucky && static_cast<int>(CircleData) > static_cast<int>(lucky->CurrentCircle))
    lucky->CurrentCircle = CircleData;
}

void Kelvra_CircleHandler::OnTriggerExit(engine::Collider& other) {
  if (!Counts(other)) return;
  // Leaving a circle falls back to the next one outward: leaving 3 gives 2, and leaving 1 gives 0,
  // below the outermost circle. A ball still inside a higher circle restores its rank through
  // OnTriggerStay.
  if (auto* lucky = Kelvra_LuckyShotHandler::Instance())
    lucky->CurrentCircle = static_cast<CircleShot>(static_cast<int>(CircleData) - 1);
}
