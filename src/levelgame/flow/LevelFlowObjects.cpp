/*
 * Creates the score, streak, coin and interface objects of a level in code and connects them to
 * each other. Build runs from top to bottom in an order that matters: the canvas and panel come
 * before the labels placed on them, and the labels before the handlers that point at them.
 */
#include "src/levelgame/flow/LevelFlowObjects.h"

#include <optional>

#include "engine/anim/Animator.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiObjects.h"
#include "src/levelgame/flow/ComboStrikeHandle.h"
#include "src/levelgame/flow/FloatingTextController.h"
#include "src/levelgame/flow/Kelvra_CoinHandler.h"
#include "src/levelgame/flow/Kelvra_ToolTips.h"
#include "src/levelgame/flow/Kelvra_LevelHandler.h"
#include "src/levelgame/flow/Kelvra_UIHandler.h"
#include "src/levelgame/flow/PlayingScore.h"
#include "src/levelgame/flow/PlayingUI.h"
#include "src/levelgame/flow/TutorialManager.h"
#include "src/levelgame/flow/ScoreManager.h"
#include "src/playerdata/ServerDataExtension.h"

namespace {

using engine::GameObject;

// The cast is unchecked, so pass only objects whose transform is a RectTransform, such as those
// from CreateUiObject.
engine::RectTransform& RectOf(GameObject* go) { return static_cast<engine::RectTransform&>(go->transform()); }

// A label anchored to the top of the screen.
engine::Text* TopLabel(engine::Transform* parent, const char* name, engine::Vector2 at, engine::TextAnchor align) {
  // Both anchors are the same point, so the size delta is the label's full size, and the position
  // is an offset from the top centre: {-360, -60} lies 360 to the left and 60 below it.
  GameObject* go = engine::CreateUiObject(name, parent);
  RectOf(go).SetAnchorMin({0.5f, 1});
  RectOf(go).SetAnchorMax({0.5f, 1});
  RectOf(go).SetSizeDelta({300, 80});
  RectOf(go).SetAnchoredPosition(at);
  auto* text = go->AddComponent<engine::Text>();
  text->fontSize = 56;
  text->alignment = align;
  return text;
}

}  // namespace

void LevelFlowObjects::Build() {
  // The star thresholds read the level being played.
  if (!ServerDataExtension::CurrentLevelShape)
    ServerDataExtension::CurrentLevelShape = []() -> std::optional<ServerDataExtension::LevelShape> {
      // Looked up at each call and not at Build, because the level handler is created later. Until
      // it has table data the answer is nullopt. A hook that was already set is left in place.
      auto* level = Kelvra_LevelHandler::Instance();
      if (!level || !level->CurrentTableData) return std::nullopt;
      return ServerDataExtension::LevelShape{level->CurrentTableData->StarBallCount(), level->CurrentTableData->Moves};
    };

  GameObject::Create("ScoreManager")->AddComponent<ScoreManager>();
  GameObject::Create("ComboStrikeHandle")->AddComponent<ComboStrikeHandle>();
  GameObject::Create("CoinHandler")->AddComponent<Kelvra_CoinHandler>();

  engine::Canvas* canvas = engine::CreateCanvas("LevelCanvas", 10);
  GameObject* panel = engine::CreateUiObject("MainPanel", &canvas->transform());
  // Anchored to opposite corners with a zero size delta, the panel fills the canvas and follows
  // its size.
  RectOf(panel).SetAnchorMin({0, 0});
  RectOf(panel).SetAnchorMax({1, 1});
  RectOf(panel).SetSizeDelta({0, 0});
  panel->AddComponent<engine::Animator>();

  GameObject* header = engine::CreateUiObject("Header", &panel->transform());
  RectOf(header).SetAnchorMin({0.5f, 1});
  RectOf(header).SetAnchorMax({0.5f, 1});
  RectOf(header).SetAnchoredPosition({0, -120});
  PlayingScore::Build(&header->transform());

  auto* ui = GameObject::Create("UIHandler")->AddComponent<Kelvra_UIHandler>();
  ui->MainPanel = panel;
  ui->MoveCountText = TopLabel(&panel->transform(), "MoveCountText", {-360, -60}, engine::TextAnchor::MiddleLeft);
  ui->BallRemainingText = TopLabel(&panel->transform(), "BallRemainingText", {280, -60}, engine::TextAnchor::MiddleRight);

  // Done only now because the spawn point is the move counter's transform, which did not exist
  // when the coin handler was created.
  auto* coins = Kelvra_CoinHandler::Instance();
  if (coins) coins->spawnPoint = &ui->MoveCountText->transform();
  PlayingUI::Build(*canvas, panel->transform());
  FloatingTextController::Build(&canvas->transform());
  // A manager that is being destroyed counts as absent, so a new one is built. When a live one
  // exists, tutorialPanel is not set here.
  if (!TutorialManager::Instance() || TutorialManager::Instance()->IsDestroying())
    ui->tutorialPanel = &TutorialManager::Build()->gameObject();
  Kelvra_ToolTips::Build();  // the pocket tooltip, hidden
}
