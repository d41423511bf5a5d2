/*
 * Builds a trigger volume far behind the cloth and halts the balls that enter it.
 */
#include "src/levelgame/flow/kelvra_demo.h"

#include "engine/physics/BoxCollider.h"
#include "src/levelgame/flow/Kelvra_StaticData.h"
#include "src/levelgame/table/Kelvra_CueController.h"
#include "src/levelgame/table/Kelvra_PositionHandle.h"

kelvra_demo* kelvra_demo::Build() {
  engine::GameObject* go = engine::GameObject::Create("BallCatcher");
  // Stays inactive until the box has its size and trigger flag.
  go->SetActive(false);
  go->SetLayer(Kelvra_StaticData::kFeatureLayer);
  // The centre is 20 + 200 / 2 = 120, so the box spans z 20 to 220.
  go->transform().SetPosition({0, 0, kTop + kDepth / 2});
  auto* box = go->AddComponent<engine::BoxCollider>();
  box->SetSize({kWidth, kWidth, kDepth});
  box->SetIsTrigger(true);
  auto* area = go->AddComponent<kelvra_demo>();
  go->SetActive(true);
  return area;
}

void kelvra_demo::OnTriggerEnter(engine::Collider& other) {
  auto* ball = other.GetComponent<Kelvra_PositionHandle>();
  if (!ball) return;
  auto* cue = Kelvra_CueController::Instance();
  if (cue && cue->IsBallInHand) return;
  // The cue ball passes this test whether potted or not; an object ball must be potted.
  if (!ball->IsBallPoted && !ball->IsWhiteBall) return;
  ball->StopBallMovement();
  if (!ball->IsWhiteBall) ball->SetDisable();
}
