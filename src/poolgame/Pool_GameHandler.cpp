/*
 * Watches the shared match record and ends the match once a side has won or lost and the balls in
 * play have stopped. Update runs CheckWin each frame, which reads iWon and iLost from
 * Pool_GameManager and asks Pool_UIHandler for the result screen. The three flags set there keep
 * the result to a single creation.
 */
#include "src/poolgame/Pool_GameHandler.h"

#include <algorithm>

#include "src/poolgame/Pool_GameManager.h"
#include "src/poolgame/Pool_PositionHandle.h"
#include "src/poolgame/Pool_SpawnBallHandler.h"
#include "src/poolgame/Pool_UIHandler.h"
#include "src/startup/ProcessConfig.h"
#include "src/ui/MenuFlow.h"

namespace {
engine::Ref<Pool_GameHandler> g_instance;
}

Pool_GameHandler* Pool_GameHandler::Instance() {
  if (!g_instance) g_instance = engine::FindObjectOfType<Pool_GameHandler>(true);
  return g_instance.get();
}

void Pool_GameHandler::Awake() { engine::Time::SetTargetFrameRate(60); }

void Pool_GameHandler::OnDestroy() {
  if (g_instance.get() == this) g_instance.reset();
}

void Pool_GameHandler::AddPotedBall(int index) {
  if (std::find(_potedball.begin(), _potedball.end(), index) == _potedball.end()) _potedball.push_back(index);
}

void Pool_GameHandler::CheckWin() {
  Pool_GameManager& gm = Pool_GameManager::Instance();
  if (_IsGameCompleted || (!gm.iWon && !gm.iLost)) return;
  _IsBallMoving = false;
  for (size_t i = 0; i < gm.balls.size(); ++i) {
    const auto& ball = gm.balls[i];
    if (!ball) continue;
    auto* handle = Pool_SpawnBallHandler::HandleOf(ball, i);
    // Balls out of play are passed over, so one still rolling in the return does not delay the
    // result.
    if (handle && handle->ballActive && !handle->AtRest()) {
      _IsBallMoving = true;
      return;
    }
  }
  if (_IsCreatedResult) return;
  _IsCreatedResult = true;
  _IsGameCompleted = true;
  // If both iWon and iLost are set, the match is recorded as won.
  _IsPlayerWon = gm.iWon;
  if (auto* ui = Pool_UIHandler::Instance()) ui->CreateResult();
}

void Pool_GameHandler::RestartGame() {
  // The record outlives the scene, so loading the scene again would not clear it.
  Pool_GameManager::Instance().resetAllData();
  auto& scenes = engine::Engine::Current().scenes();
  scenes.LoadSceneAsync(scenes.NameOf(scenes.activeScene().buildIndex));
}

void Pool_GameHandler::LeaveGame() { engine::Engine::Current().Quit(); }

void Pool_GameHandler::GoToMap() {
  if (Tobrel::ProcessConfig* process = MenuFlow::Process()) {
    process->GoToMap();
    return;
  }
  engine::Engine::Current().scenes().LoadScene("map");
}
