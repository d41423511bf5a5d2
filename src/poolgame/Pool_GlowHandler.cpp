/*
 * Runs a per-frame timer on the cue's aim and lights markers on the person's own balls when it
 * runs out. SetPlayerBalls enables the hint, and another part of the game must keep raising
 * iscanshow, because Update clears it each frame. Update reads the aimed ball number from
 * Pool_CueController, then calls ShowGlow or StopGlow.
 */
#include "src/poolgame/Pool_GlowHandler.h"

#include "engine/render/SpriteRenderer.h"
#include "src/poolgame/Pool_CueController.h"
#include "src/poolgame/Pool_GameManager.h"
#include "src/poolgame/Pool_PositionHandle.h"

namespace {
engine::Ref<Pool_GlowHandler> g_instance;
}

Pool_GlowHandler* Pool_GlowHandler::Instance() {
  if (!g_instance) g_instance = engine::FindObjectOfType<Pool_GlowHandler>(true);
  return g_instance.get();
}

void Pool_GlowHandler::OnDestroy() {
  if (g_instance.get() == this) g_instance.reset();
}

void Pool_GlowHandler::SetPlayerBalls(bool personSolids) {
  playerSolids = personSolids;
  iscanshowhighlights = true;
}

void Pool_GlowHandler::Update() {
  Pool_GameManager& gm = Pool_GameManager::Instance();
  auto* controller = Pool_CueController::Instance();
  const bool canShow = iscanshow && iscanshowhighlights && gm.IsPersonTurn() && controller && !controller->_isdatasent;
  iscanshow = false;
  if (!canShow) {
    noBallSince_ = -1;
    // When only iscanshow is missing on the person's own turn, a glow already showing stays on.
    if (isglowing && (!gm.IsPersonTurn() || (controller && controller->_isdatasent))) StopGlow();
    return;
  }
  const int n = controller->BallNumber;
  // With playerSolids true, ball 3 is an own ball and ball 11 is not; the eight belongs to neither
  // group here.
  const bool onOwnBall = n >= 1 && n <= 15 && n != 8 && ((n < 8) == playerSolids);
  if (onOwnBall) {
    noBallSince_ = -1;
    if (isglowing) StopGlow();
    return;
  }
  const bool onNoBall = n < 1 || n > 15;
  // Aiming at the eight or at the other group neither restarts the timer nor hides a glow.
  if (!onNoBall) return;
  if (noBallSince_ < 0) noBallSince_ = engine::Time::time();
  if (!isglowing && engine::Time::time() - noBallSince_ > 5) ShowGlow();
}

void Pool_GlowHandler::ShowGlow() {
  Pool_GameManager& gm = Pool_GameManager::Instance();
  isglowing = true;
  for (int n = 1; n <= 15; ++n) {
    if (n == 8 || (n < 8) != playerSolids) continue;
    const auto& ball = gm.balls[static_cast<size_t>(n)];
    if (!ball) continue;
    auto* handle = ball->GetComponent<Pool_PositionHandle>();
    if (!handle || !handle->ballActive) continue;
    auto& glow = glows[static_cast<size_t>(n)];
    // The marker is made on first need as a child of the ball, so it moves with it, and is reused
    // by later hints.
    if (!glow) {
      glow = engine::GameObject::Create("Glow" + std::to_string(n), &ball->transform());
      glow->transform().SetLocalScale({1.8f, 1.8f, 1});
      auto* r = glow->AddComponent<engine::SpriteRenderer>();
      r->SetSprite("Glow");
      r->color = {1, 0.95f, 0.5f, 0.8f};
      r->sortingLayerName = "tableLayer";
      r->sortingOrder = 4;
    }
    glow->SetActive(true);
  }
}

void Pool_GlowHandler::StopGlow() {
  isglowing = false;
  noBallSince_ = -1;
  for (auto& glow : glows)
    if (glow) glow->SetActive(false);
}
