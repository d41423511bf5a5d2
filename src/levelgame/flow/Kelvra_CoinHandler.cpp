/*
 * Makes the short-lived reward graphics of a level and checks for the win after a pot. A converted
 * move gets a cue-ball graphic that destroys itself when its clip ends. A pot gets a coin, taken
 * from the SpawnParticle pool if one waits there and built new otherwise; the coin comes back
 * through ReturnToPool when it lands. The same coroutine that launches the coin then compares the
 * potted balls with the level's count.
 */
#include "src/levelgame/flow/Kelvra_CoinHandler.h"

#include <algorithm>

#include "engine/anim/SkeletonAnimation.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiObjects.h"
#include "src/levelgame/flow/Kelvra_Coin.h"
#include "src/levelgame/flow/Kelvra_PlayingHandler.h"
#include "src/levelgame/flow/PlayingScore.h"
#include "src/levelgame/flow/ShotHooks.h"
#include "src/levelgame/table/TableBuilder.h"

namespace {

// Pops up to full size by 0.2 s and shrinks to nothing at 0.6 s while rising 160 units, so nothing
// visible vanishes when the graphic is destroyed at the end.
engine::AnimationClip MoveBallClip() {
  engine::AnimationClip clip("MoveBall", 0.6f);
  clip.Scale(0, engine::Vector3{0, 0, 0})
      .Scale(0.2f, engine::Vector3{1, 1, 1}, engine::Ease::OutBack)
      .Position(0, engine::Vector3{0, 0, 0})
      .Position(0.6f, engine::Vector3{0, 160, 0}, engine::Ease::InQuad)
      .Scale(0.6f, engine::Vector3{0, 0, 0});
  return clip;
}

}  // namespace

void Kelvra_CoinHandler::SpawnMoveBall() {
  engine::Transform* at = spawnPoint ? spawnPoint.get() : &transform();
  engine::GameObject* ball = curBallPrefab ? curBallPrefab(at) : engine::CreateUiObject("MoveBall", at);
  if (!ball) return;
  auto* player = ball->GetOrAddComponent<engine::SkeletonAnimation>();
  if (!player->HasAnimation("MoveBall")) player->AddAnimation(MoveBallClip());
  engine::Ref<engine::GameObject> ref(ball);
  // The callback holds a Ref and tests it, because the graphic may already be gone when the
  // animation completes.
  const bool playing = player->SetAnimation(0, "MoveBall", false, [ref] {
    if (ref) engine::Destroy(ref.get());
  });
  // An animation that did not start brings no completion, so the graphic is removed here.
  if (!playing) engine::Destroy(ball);
}

engine::GameObject* Kelvra_CoinHandler::MakeCoin(engine::Transform* parent) {
  engine::GameObject* go = engine::GameObject::Create("Coin", parent);
  engine::GameObject* picture = engine::GameObject::Create("Picture", &go->transform());
  picture->transform().SetLocalScale({kCoinSize, kCoinSize, 1});
  auto* sprite = picture->AddComponent<engine::SpriteRenderer>();
  if (auto* render = engine::RenderSystem::TryGet(); render && render->sprites().Has("Coin"))
    sprite->sprite = render->sprites().Get("Coin");
  sprite->sortingLayerName = TableBuilder::kSortingLayer;
  sprite->sortingOrder = 500;
  go->AddComponent<Kelvra_Coin>();
  return go;
}

void Kelvra_CoinHandler::SpawnCombo(engine::Vector3 position) { StartCoroutine(SpawnComboRoutine(position)); }

void Kelvra_CoinHandler::ReturnToPool(Kelvra_Coin* coin) {
  // A coin listed twice would be handed to two pots at once, the second cutting short the first
  // flight.
  if (coin && std::find(SpawnParticle.begin(), SpawnParticle.end(), engine::Ref<Kelvra_Coin>(coin)) == SpawnParticle.end())
    SpawnParticle.emplace_back(coin);
}

engine::Routine Kelvra_CoinHandler::SpawnComboRoutine(engine::Vector3 position) {
  co_await engine::WaitSeconds{0.1f};
  engine::Transform* parent = CoinParents.empty() || !CoinParents[0] ? &transform() : CoinParents[0].get();
  const engine::Vector3 at{position.x, position.y, 0};
  // The score bar's end, from the interface's canvas onto the table's plane.
  engine::Vector3 target = at;
  if (auto* score = PlayingScore::Instance()) {
    target = score->GetEndPosition();
    engine::Canvas* canvas = score->gameObject().GetComponentInParent<engine::Canvas>();
    if (engine::Camera* camera = engine::Camera::main(); camera && canvas) {
      engine::Vector2 screen = canvas->WorldToScreen(target);
      target = camera->ScreenToWorldPoint({screen.x, screen.y, 0});
    }
    target.z = 0;
  }
  // Coins destroyed while waiting leave empty references; dropping them first lets front() be used
  // without a test.
  std::erase_if(SpawnParticle, [](const engine::Ref<Kelvra_Coin>& c) { return !c; });
  if (!SpawnParticle.empty()) {
    Kelvra_Coin* coin = SpawnParticle.front().get();
    SpawnParticle.erase(SpawnParticle.begin());
    coin->gameObject().SetActive(true);
    coin->transform().SetPosition(at);
    coin->TargetPos = target;
    coin->BlastEffects = ComboExplosionParticle;
    // A reused coin has had its Start, so its flight is launched by hand, after position and
    // target are set. The new coin below flies from its own Start.
    coin->StartFlight();
  } else {
    engine::GameObject* go = CoinPrefabs.empty() || !CoinPrefabs[0] ? MakeCoin(parent) : CoinPrefabs[0](parent);
    if (auto* coin = go ? go->GetComponent<Kelvra_Coin>() : nullptr) {
      go->transform().SetPosition(at);
      coin->TargetPos = target;
      coin->BlastEffects = ComboExplosionParticle;
    }
  }
  // The pot that completes the set wins the level.
  auto* driver = Kelvra_PlayingHandler::Instance();
  // With 3 target balls the third pot passes, 3 >= 3. IsBallSpawn and the count above 0 keep an
  // empty table, 0 >= 0, from counting as won.
  if (driver && driver->IsBallSpawn && driver->GetSpawnBallCount() > 0 &&
      static_cast<int>(driver->PotedBalls.size()) >= driver->GetSpawnBallCount() &&
      !ShotHooks::Ask(ShotHooks::IsGameCompleted, false)) {
    ShotHooks::Call(ShotHooks::SetIsWinning, true);
    ShotHooks::Call(ShotHooks::SetUserOutOfSticks, false);
    ShotHooks::Call(ShotHooks::CheckForWin);
  }
}
