/*
 * Swells the coin where it was placed, curves it to TargetPos, then pools it, bursts, chimes and
 * hides it; a new coin takes off from Start, so its position and TargetPos must be set before
 * that.
 */
#include "src/levelgame/flow/Kelvra_Coin.h"

#include "engine/render/ParticleSystem.h"
#include "engine/tween/Tweens.h"
#include "src/levelgame/flow/Kelvra_CoinHandler.h"
#include "src/levelgame/flow/ShotHooks.h"
#include "src/playerdata/ServerDataExtension.h"

void Kelvra_Coin::Start() {
  if (!started_) StartFlight();
}

void Kelvra_Coin::StartFlight() {
  started_ = true;
  arrived = false;
  engine::Transform& t = temptransform ? *temptransform : transform();
  engine::Vector3 local = t.localPosition();
  t.SetLocalPosition({local.x, local.y, 0});
  const engine::Vector3 at = t.position();
  const float d = 0.3f * engine::Vector3::Distance(at, TargetPos);
  engine::Tweens::Kill(&t);
  auto grow = engine::Tweens::DOScale(t, 1.75f, 0.5f);
  engine::Transform* node = &t;
  grow.OnComplete([node, d] { engine::Tweens::DOScale(*node, 1.0f, 0.7f * d); });
  if (!ServerDataExtension::IsTutorialComplete()) return;
  const float dx = at.x - TargetPos.x, dy = at.y - TargetPos.y;
  // The two blended moves add up to the exact way to the target: x gives 5dx - 6dx = -dx, y gives
  // -1.5dy + 0.5dy = -dy. Their unequal lengths in time bend the path.
  engine::Tweens::DOBlendableMoveBy(t, {5 * dx, -1.5f * dy, 0}, 0.3f * d).SetDelay(0.4f).OnComplete([this] {
    Arrive();
  });
  engine::Tweens::DOBlendableMoveBy(t, {-6 * dx, 0.5f * dy, 0}, 0.2875f * d).SetDelay(0.4f);
}

void Kelvra_Coin::Arrive() {
  arrived = true;
  if (auto* handler = Kelvra_CoinHandler::Instance()) handler->ReturnToPool(this);
  if (BlastEffects) BlastEffects->Play();
  ShotHooks::Play("SFX_IncCoins", 0.15f);
  engine::Transform& t = temptransform ? *temptransform : transform();
  // Ends the second move and any scaling still running, so no tween goes on with a pooled coin.
  engine::Tweens::Kill(&t);
  gameObject().SetActive(false);
}
