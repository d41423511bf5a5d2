#include "src/levelgame/flow/Kelvra_CoinHandler.h"

#include "engine/anim/SkeletonAnimation.h"
#include "engine/ui/UiObjects.h"

namespace {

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
  const bool playing = player->SetAnimation(0, "MoveBall", false, [ref] {
    if (ref) engine::Destroy(ref.get());
  });
  if (!playing) engine::Destroy(ball);
}
