// The level handler's booster buttons, their gate and tutorials, the longer aim line, and the
// highlighted-pocket state of its levels.
#include <string>

#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "src/common/InputController.h"
#include "src/common/LogData.h"
#include "src/levelgame/flow/FloatingTextController.h"
#include "src/levelgame/flow/Kelvra_GameHandler.h"
#include "src/levelgame/flow/Kelvra_LevelHandler.h"
#include "src/levelgame/flow/Kelvra_LightingManager.h"
#include "src/levelgame/flow/Kelvra_LuckyShotHandler.h"
#include "src/levelgame/flow/Kelvra_PlayingHandler.h"
#include "src/levelgame/flow/Kelvra_UndoHandler.h"
#include "src/levelgame/flow/PowerDetail.h"
#include "src/levelgame/flow/ShotHooks.h"
#include "src/levelgame/table/Kelvra_CueController.h"
#include "src/levelgame/table/Kelvra_PositionHandle.h"
#include "src/levelgame/table/Kelvra_Pots.h"
#include "src/levelgame/table/Kelvra_PowerHandle.h"
#include "src/levelgame/table/Kelvra_TableHandler.h"
#include "src/levelgame/table/TableBuilder.h"
#include "src/services/AnalyticsHelper.h"
#include "src/services/FirebaseData.h"
#include "src/startup/ProcessConfig.h"

namespace {

// Spells flags as True or False for the gate's log lines, since std::to_string on a bool would
// print 1 or 0.
std::string Bool(bool b) { return b ? "True" : "False"; }

}  // namespace

// ---- Highlighted pocket ----

bool Kelvra_LevelHandler::HighlightPocketGame() const {
  // A level that has not been picked yet counts as a level without a lit pocket, so callers need
  // no null check of their own.
  return CurrentTableData && CurrentTableData->IsHighlightPocketsMode();
}

// Lights one random pocket of the spawned table and remembers it for the pocket checks below. It
// leaves HighlightPockets as it was when the mode is off, when the table or its pots are not there
// yet, or when the chosen object has no Kelvra_Pots, so it has to run after the table is spawned.
void Kelvra_LevelHandler::SetHighlightPockets() {
  if (!HighlightPocketGame()) return;
  auto* playing = Kelvra_PlayingHandler::Instance();
  Kelvra_TableHandler* table = playing ? playing->SpawnTables.get() : nullptr;
  if (!table || table->Pots.empty()) return;
  // The upper bound passed is the pot count itself, so it has to be exclusive: with six pots the
  // index must stay within 0 to 5.
  const int index = engine::Random::Range(0, static_cast<int>(table->Pots.size()));
  engine::GameObject* go = table->Pots[static_cast<size_t>(index)].get();
  Kelvra_Pots* pot = go ? go->GetComponent<Kelvra_Pots>() : nullptr;
  if (!pot) return;
  HighlightPockets = pot;
  pot->HighlightOn(false);
}

// True means that the given pocket is a wrong one, not merely that the mode is on. With pocket 3
// lit, id 5 gives true and id 3 gives false; with no pocket lit every id gives false.
bool Kelvra_LevelHandler::IsHighlightPocketsGameEnable(int easePocketId) const {
  return HighlightPocketGame() && HighlightPockets && HighlightPockets->EasePocketID != easePocketId;
}

// Returns -1 while no pocket is lit, so callers must test for it before using the result as an id.
int Kelvra_LevelHandler::HighlightPocketsIndex() const {
  return HighlightPockets ? HighlightPockets->EasePocketID : -1;
}

// Drops the id added last, whatever its value. The test for empty matters because pop_back on an
// empty vector is undefined behaviour.
void Kelvra_LevelHandler::RemoveFromList() {
  if (!HighlightedPocketIndexes.empty()) HighlightedPocketIndexes.pop_back();
}

// Balls are compared by object identity, so a ball reported twice is listed once. Null is ignored
// and never takes a place in the list.
void Kelvra_LevelHandler::AddWrongBalls(Kelvra_PositionHandle* ball) {
  if (!ball) return;
  for (auto& b : HighlightsBallWrongPocketsLists)
    if (b.get() == ball) return;
  HighlightsBallWrongPocketsLists.emplace_back(ball);
}

// ---- Boosters ----

bool Kelvra_LevelHandler::BoosterGate() const {
  auto* playing = Kelvra_PlayingHandler::Instance();
  const bool busy = Tobrel::ProcessConfig::InProcess();
  const bool enabled = playing && playing->IsPowerEnable();
  // The early return keeps the diagnostics for refusals only. A missing playing handler leaves
  // enabled false and so refuses the booster as well.
  if (!busy && enabled) return true;
  Tobrel::ProcessConfig::DebugInProcess();
  auto* power = Kelvra_PowerHandle::Instance();
  LogData::Log("IsPowerUpActive: " + Bool(playing && playing->IsPowerUpActive));
  LogData::Log("IsMouseDrag: " + Bool(ShotHooks::Ask(ShotHooks::IsStripDragged, false)));
  LogData::Log("MouseDown: " + Bool(power && power->mouseDown));
  LogData::Log("IsPowerEnable result: " + Bool(enabled));
  return false;
}

// The text passed in what must begin by closing the colour tag opened here, as the callers'
// strings do, or the colour would run on through the message.
bool Kelvra_LevelHandler::Unlocked(PowerUpType kind, const char* what) const {
  const auto* row = FirebaseData::GetBoosterData(kind);
  if (!row) return false;  // no row: the booster is not available
  // The unlock level itself passes: with an unlock index of 5, level 5 is let through and level 4
  // gets the floating text.
  if (CurrentLevelNumber() >= row->PowerUpUnlockIndex) return true;
  if (auto* text = FloatingTextController::Instance())
    text->SpawnFloatingText("Complete <color=green> Level " + std::to_string(row->PowerUpUnlockIndex) + what);
  return false;
}

// Hands the player's count, the price details and the action to CheckPower, which takes over from
// there. Nothing is deducted here: the length booster takes its unit inside its own action, and
// the lightning strike takes it in Kelvra_LightingManager::Strike. Without a data row or a playing
// handler the press does nothing.
void Kelvra_LevelHandler::UseBooster(PowerUpType kind, std::function<void()> action) {
  const auto* row = FirebaseData::GetBoosterData(kind);
  auto* playing = Kelvra_PlayingHandler::Instance();
  if (!row || !playing) return;
  PowerDetail detail;
  detail.powerTitle = kind;
  detail.powerDescription = row->Desctiption;
  detail.price = row->Price;
  playing->CheckPower(ServerDataExtension::GetPowerUpCount(kind), detail, std::move(action));
}

// The gate is tested before the unlock level, so a press while the game is busy is refused without
// showing the unlock text.
void Kelvra_LevelHandler::LightingStrike() {
  if (!BoosterGate() || !Unlocked(PowerUpType::LightningStrike, " </color>to use lightning strike!")) return;
  auto* strike = Kelvra_LightingManager::Instance();
  auto* playing = Kelvra_PlayingHandler::Instance();
  // Two flags cover the two stages: IsLightingSelected stands while the booster is selected, and
  // is_lightning_strikes_activated is set once a point has been struck. Testing both stops a
  // second selection in either stage.
  if ((strike && strike->is_lightning_strikes_activated) || (playing && playing->IsLightingSelected)) {
    LogData::Log("Lightning Strike Is Already Activated! ");
    return;
  }
  // The action captures nothing and looks up its singletons when it runs, so it stays valid even
  // if it is called after this method has returned.
  UseBooster(PowerUpType::LightningStrike, [] {
    if (auto* driver = Kelvra_PlayingHandler::Instance()) driver->LightingStrikes();
    if (auto* cue = Kelvra_CueController::Instance()) cue->turnstart();
  });
}

void Kelvra_LevelHandler::BallInHand() {
  if (!BoosterGate() || !Unlocked(PowerUpType::CueBallInHand, " </color>to use cue ball in hand!")) return;
  auto* cue = Kelvra_CueController::Instance();
  if (!cue) return;
  // A moving cue ball is refused together with one already in hand, and both cases write the same
  // log line.
  if (cue->IsBallInHand || cue->_isballmoving) {
    LogData::Log("CueBall Is Already In Hand! ");
    return;
  }
  UseBooster(PowerUpType::CueBallInHand, [] {
    if (auto* c = Kelvra_CueController::Instance()) c->ActiveBallInHand();
  });
}

void Kelvra_LevelHandler::UseLegnthBooster() {
  if (!BoosterGate() || !Unlocked(PowerUpType::ExtraLength, " </color>to increase aim length!")) return;
  if (IsLegnthBooster) {
    LogData::Log("Length Booster Is Already Selected.");
    return;
  }
  UseBooster(PowerUpType::ExtraLength, [] {
    auto* level = Kelvra_LevelHandler::Instance();
    // The flag is tested again because the action may run later than the button press. Without
    // this a second pending action would take another unit for the same shot.
    if (!level || level->IsLegnthBooster) return;
    ServerDataExtension::SetExtraLengthTutorialComplete(true);
    ServerDataExtension::SaveData();
    // Raised before the cue is refreshed below; AimAssistAnimation does nothing until this flag is
    // set.
    level->IsLegnthBooster = true;
    AnalyticsHelper::TriggerPowerAnalyticEvents(PowerUpType::ExtraLength, false);
    if (auto* cue = Kelvra_CueController::Instance()) cue->ActiveWhiteBalls();
    if (auto* playing = Kelvra_PlayingHandler::Instance())
      playing->SetButtonInteractable(PowerUpType::ExtraLength, false);
    ServerDataExtension::SetPowerUpCount(PowerUpType::ExtraLength, -1);
    ShotHooks::Play("LengthBooster");
  });
}

// Unlike the other paid boosters this one has no unlock test, only the gate and the state of the
// undo handler.
void Kelvra_LevelHandler::Undo() {
  if (!BoosterGate()) return;
  auto* undo = Kelvra_UndoHandler::Instance();
  auto* playing = Kelvra_PlayingHandler::Instance();
  if (!undo) return;
  // Zero still counts as an available move; only a negative index means that there is nothing to
  // undo.
  if (undo->CurrentIndexCount() < 0) {
    if (auto* text = FloatingTextController::Instance()) text->SpawnFloatingText("No undo moves available!");
    return;
  }
  // An undo in progress, a missing playing handler and a table without remaining balls are all
  // turned away here, before CheckPower is reached.
  if (undo->is_undo_applying || !playing || playing->RemainingBalls.empty()) {
    LogData::LogError("Wait while Undo is processing! ");
    return;
  }
  UseBooster(PowerUpType::Undo, [] {
    if (auto* u = Kelvra_UndoHandler::Instance()) u->UndoData();
  });
}

// Goes around both Unlocked and UseBooster, so neither a level requirement nor a count is checked
// here. The cue's turnstart runs before the balls are shuffled.
void Kelvra_LevelHandler::Shuffle() {
  if (!BoosterGate()) return;
  auto* playing = Kelvra_PlayingHandler::Instance();
  if (!playing) return;
  if (playing->IsShufflingActive) {
    LogData::Log("Shuffle Is Already Activated! ");
    return;
  }
  if (auto* cue = Kelvra_CueController::Instance()) cue->turnstart();
  playing->ShuffleBalls();
}

void Kelvra_LevelHandler::CheckPowerUpTutorial(PowerUpType kind, bool isTutorialComplete) {
  const auto* row = FirebaseData::GetBoosterData(kind);
  // The level must equal the unlock index exactly: with an index of 8 the tutorial is triggered on
  // level 8 and not on level 9, even if it was never completed.
  if (!row || isTutorialComplete || CurrentLevelNumber() != row->PowerUpUnlockIndex) return;
  LogData::Log(std::string("[GameBoosters] Triggering tutorial for ") + ServerDataExtension::ToString(kind) + ".");
  if (auto* playing = Kelvra_PlayingHandler::Instance()) playing->SetPowerUpTutorial(kind);
}

// The three checks are independent, so boosters sharing one unlock level would each call
// SetPowerUpTutorial, with lightning strike last.
void Kelvra_LevelHandler::CheckInGameBoosters() {
  CheckPowerUpTutorial(PowerUpType::ExtraLength, ServerDataExtension::IsExtraLengthTutorialComplete());
  CheckPowerUpTutorial(PowerUpType::CueBallInHand, ServerDataExtension::IsBallInHandTutorialComplete());
  CheckPowerUpTutorial(PowerUpType::LightningStrike, ServerDataExtension::IsLightningStrikeTutorialComplete());
}

void Kelvra_LevelHandler::AimAssistAnimation() {
  if (!IsLegnthBooster) return;
  if (auto* power = Kelvra_PowerHandle::Instance()) power->OpenControl();
  // Raises the level-configured event again in the middle of a level, so its subscribers must cope
  // with more than one call per level.
  OnLevelConfigureComplete.Invoke();
  if (prebooster_particles) prebooster_particles->Play();
}

// Clearing the flag also lets UseLegnthBooster accept the next press, and clearing the cue's two
// marks lets the reach animation start afresh.
void Kelvra_LevelHandler::ResetData() {
  IsLegnthBooster = false;
  if (auto* cue = Kelvra_CueController::Instance()) {
    cue->is_lengthbooster_animation_played = false;
    cue->is_lengthbooster_animation_playing = false;
  }
}

// ---- Mode objects ----

void Kelvra_LevelHandler::BuildModeObjects() {
  if (!CurrentTableData) return;
  if (CurrentTableData->IsLuckyShotMode()) {
    auto* lucky = Kelvra_LuckyShotHandler::Instance();
    // A handler already present is reused. BuildCircles appends to its list without emptying it,
    // so this method should run once per level.
    if (!lucky) lucky = engine::GameObject::Create("LuckyShotHandler")->AddComponent<Kelvra_LuckyShotHandler>();
    lucky->BuildCircles();
  }
  if (CurrentTableData->IsCoinBonusMode()) {
    // A coin drawn under every target ball's start: the level's bonus.
    const auto& balls = CurrentTableData->BallData.Balls;
    const auto& at = CurrentTableData->PositionData.FixedPosition;
    // Stops at the shorter of the two lists, so a ball without an authored position gets no coin.
    for (size_t i = 0; i < balls.size() && i < at.size(); ++i) {
      // Obstacle balls are skipped but still counted in the names: if the second of three balls is
      // an obstacle, the coins are Coin_1 and Coin_3.
      if (balls[i].IsObstacleBall()) continue;
      engine::GameObject* coin = engine::GameObject::Create("Coin_" + std::to_string(i + 1));
      // The z offset puts the coin behind the plane of the balls, so that they are drawn over it.
      coin->transform().SetPosition({at[i].x, at[i].y, Kelvra_GameHandler::zaxis + 0.24f});
      coin->transform().SetLocalScale({0.6f, 0.6f, 1});
      auto* sprite = coin->AddComponent<engine::SpriteRenderer>();
      sprite->sortingLayerName = TableBuilder::kSortingLayer;
      sprite->sortingOrder = 2;
      if (auto* rs = engine::RenderSystem::TryGet()) sprite->sprite = rs->sprites().Get("Coin");
    }
  }
}
