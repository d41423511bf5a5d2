/*
 * Keeps a stack of table snapshots and moves the balls back to the newest one on request.
 * CollectData copies the active balls, the cue angle and the lit pocket; the copy goes straight
 * onto Track or waits in LastTrackData until AddData pushes it. update_pockets_data and UpdateData
 * then add to the newest entry what the shot did, and UndoData restores that entry and removes it.
 * Balls are found in a snapshot by layer, so a ball's layer has to identify it. is_undo_applying
 * stays set until FinishUndo has counted down the balls on the move.
 */
#include "src/levelgame/flow/Kelvra_UndoHandler.h"

#include <algorithm>

#include "engine/physics/Collider.h"
#include "engine/physics/ConstantForce.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/WorldRenderer.h"
#include "engine/storage/SettingsStore.h"
#include "src/common/LogData.h"
#include "src/levelgame/flow/FloatingTextController.h"
#include "src/levelgame/flow/Kelvra_GameHandler.h"
#include "src/levelgame/flow/Kelvra_LevelHandler.h"
#include "src/levelgame/flow/Kelvra_PlayingHandler.h"
#include "src/levelgame/flow/Kelvra_StaticData.h"
#include "src/levelgame/flow/Kelvra_UIHandler.h"
#include "src/levelgame/flow/LevelFlowHooks.h"
#include "src/levelgame/flow/ScoreManager.h"
#include "src/levelgame/flow/ShotHooks.h"
#include "src/levelgame/table/Kelvra_CueController.h"
#include "src/levelgame/table/Kelvra_PositionHandle.h"
#include "src/levelgame/table/Kelvra_Pots.h"
#include "src/levelgame/table/Kelvra_ShadowHandle.h"
#include "src/levelgame/table/Kelvra_TableHandler.h"
#include "src/levelgame/table/TablePointValidator.h"
#include "src/playerdata/ServerDataExtension.h"
#include "src/services/AnalyticsHelper.h"

using engine::Vector3;

void Kelvra_UndoHandler::Awake() {
  Init();
  if (Instance() != this) return;
  ShotHooks::IsUndoApplying = [this] { return is_undo_applying; };
  ShotHooks::IsPathOpenToTracking = [this] { return IsPathOpenToTracking; };
  ShotHooks::CollectData = [this](bool transfer) { CollectData(transfer); };
  ShotHooks::AddData = [this] { AddData(); };
  ShotHooks::update_pockets_data = [this](int layer, int potted, bool byPower) {
    update_pockets_data(layer, potted != 0, byPower);
  };
  ShotHooks::FinishUndo = [this] {
    // Counts down one move per call: with three balls under way the third call clears the flag.
    // The test keeps a surplus call from taking the count below zero.
    if (movesRunning_ > 0) --movesRunning_;
    if (movesRunning_ == 0) is_undo_applying = false;
  };
  // The undo status after extra moves; the booster panel may take this hook over for its button.
  if (!LevelFlowHooks::RefreshUndoStatus) {
    ownsStatusHook_ = true;
    LevelFlowHooks::RefreshUndoStatus = [this] {
      CheckStatus();
      UpdateCountText();
    };
  }
  LevelFlowHooks::PutBackWrongPots = [this] {
    auto* level = Kelvra_LevelHandler::Instance();
    if (level) OneSpecialUndo(level->HighlightsBallWrongPocketsLists);
  };
}

void Kelvra_UndoHandler::OnDestroy() {
  if (Instance() != this) return;
  ShotHooks::IsUndoApplying = nullptr;
  ShotHooks::IsPathOpenToTracking = nullptr;
  ShotHooks::CollectData = nullptr;
  ShotHooks::AddData = nullptr;
  ShotHooks::update_pockets_data = nullptr;
  ShotHooks::FinishUndo = nullptr;
  LevelFlowHooks::PutBackWrongPots = nullptr;
  if (ownsStatusHook_) LevelFlowHooks::RefreshUndoStatus = nullptr;
}

void Kelvra_UndoHandler::Start() {
  auto& settings = engine::SettingsStore::Current();
  if (settings.GetInt("UndoIsTutorialActivated", 0) == 1 && settings.GetInt("UndoIsUnlocked", 0) == 0)
    settings.SetInt("UndoIsTutorialActivated", 0);
}

void Kelvra_UndoHandler::OnEnable() {
  Kelvra_PlayingHandler::OnTurnComplete.Subscribe(this, [this] { UpdateData(); });
}

void Kelvra_UndoHandler::OnDisable() { Kelvra_PlayingHandler::OnTurnComplete.Unsubscribe(this); }

int Kelvra_UndoHandler::CurrentIndexCount() {
  // The cast comes before the subtraction, so an empty Track gives -1 instead of wrapping round;
  // UndoData and CheckStatus rely on that.
  CurrentIndex = static_cast<int>(Track.size()) - 1;
  return CurrentIndex;
}

// The pointer goes into t.Balls and is valid only until that vector changes. Null means no entry
// has that layer, as for a ball that was inactive at the snapshot; UndoData leaves such a ball as
// it is.
Kelvra_UndoHandler::BallTracker* Kelvra_UndoHandler::EntryFor(Tracker& t, int layer) {
  for (auto& entry : t.Balls)
    if (entry.BallLayer == layer) return &entry;
  return nullptr;
}

void Kelvra_UndoHandler::CollectData(bool transfer) {
  Tracker snapshot;
  for (const auto& ref : Ball) {
    Kelvra_PositionHandle* ball = ref.get();
    if (!ball || !ball->gameObject().activeSelf()) continue;
    BallTracker entry;
    entry.BallName = ball->gameObject().name();
    auto& h = entry.BallHandler;
    h.IsBallPoted = ball->IsBallPoted;
    h.IsActivated = ball->IsActivated;
    h.IsObstacleBall = ball->IsObstacleBall;
    h.IsWhiteBall = ball->IsWhiteBall;
    h.BallBlocks = static_cast<int>(ball->m_CurrentStates);
    h.TotalHitCounts = ball->TotalHitCounts;
    h.HitCounts = ball->HitCounts;
    h.Pots = ball->Potes;
    h.Distance = ball->Distance;
    h.ClosestPotes = ball->ClosestPotes;
    entry.BallTransform = {ball->transform().position(), ball->transform().rotation()};
    entry.BallTag = ball->gameObject().tag();
    entry.BallLayer = ball->gameObject().layer();
    snapshot.Balls.push_back(std::move(entry));
  }
  // This Position field holds the cue's local Euler angles; UndoData puts them back as angles.
  if (Stick) snapshot.Stick.StickTransform.Position = Stick->localEulerAngles();
  if (auto* level = Kelvra_LevelHandler::Instance(); level && level->HighlightPockets)
    snapshot.HighlightPocketId = level->HighlightPockets->EasePocketID;
  StoreTrackData = snapshot;
  // With transfer the snapshot waits in LastTrackData and the path is open for AddData; without it
  // the snapshot is on Track at once and the path is closed.
  if (transfer) {
    LastTrackData = snapshot;
    IsPathOpenToTracking = true;
  } else {
    Track.push_back(std::move(snapshot));
    IsPathOpenToTracking = false;
  }
  if (auto* score = ScoreManager::Instance()) score->SavePlayerScore();
}

void Kelvra_UndoHandler::AddData() {
  // UndoData leaves IsCanOverride set. While it is set, a call pushes nothing and only clears the
  // flag, so a later one can push again.
  if (IsPathOpenToTracking && !LastTrackData.IsCanOverride) {
    if (Stick) LastTrackData.Stick.StickTransform.Position = Stick->localEulerAngles();
    Track.push_back(LastTrackData);
  } else if (LastTrackData.IsCanOverride) {
    LastTrackData.IsCanOverride = false;
  }
}

void Kelvra_UndoHandler::update_pockets_data(int layer, bool potted, bool pottedByBooster) {
  if (Track.empty() || !EntryFor(Track.back(), layer)) {
    // With the path open the new snapshot waits and AddData pushes it; with the path closed
    // CollectData pushes it itself.
    CollectData(IsPathOpenToTracking);
    AddData();
  }
  if (Track.empty()) return;
  if (BallTracker* entry = EntryFor(Track.back(), layer)) {
    // From here on the entry's flag means potted since the snapshot, not potted at that time;
    // RestoreState takes a ball out of its pocket only when it is set.
    entry->BallHandler.IsBallPoted = potted;
    entry->BallHandler.IsBallPotedFromPowers = pottedByBooster;
  }
}

void Kelvra_UndoHandler::UpdateData() {
  if (Track.empty()) return;
  Tracker& newest = Track.back();
  for (const auto& ref : Ball) {
    Kelvra_PositionHandle* ball = ref.get();
    if (!ball) continue;
    BallTracker* found = nullptr;
    for (auto& entry : newest.Balls)
      if (entry.BallName == "WhiteBall" || entry.BallLayer == ball->gameObject().layer()) {
        found = &entry;
        break;
      }
    // The mark moves from the ball to the entry, so the next turn starts without it. UndoData
    // reads it on the cue ball's entry to decide whether a move is given back.
    if (found && ball->gameObject().activeSelf() && ball->IsPositionChanged) {
      found->BallHandler.IsPositionChanged = true;
      ball->IsPositionChanged = false;
    }
  }
}

void Kelvra_UndoHandler::RestoreState(Kelvra_PositionHandle& ball, const BallTracker& entry) {
  const auto& h = entry.BallHandler;
  if (auto* force = ball.GetComponent<engine::ConstantForce>()) engine::Destroy(force);
  if (ball.IsBallPoted && h.IsBallPoted) {
    // Potted by the shot: back from its pocket, held still until its move lets it go.
    ball.CancelInvoke();
    ball.transform().SetParent(nullptr, true);
    ball.gameObject().SetActive(true);
    ball.ResetBalls();
    ball.IsBallPoted = false;
    if (ball.Rb) {
      ball.Rb->SetVelocity({});
      ball.Rb->SetAngularVelocity({});
      ball.Rb->SetIsKinematic(true);
    }
    if (ball.m_collider) {
      ball.m_collider->SetEnabled(false);
      ball.m_collider->SetIsTrigger(false);
    }
    ball.ResetPocketGate();
    if (auto* shadow = ball.GetComponent<Kelvra_ShadowHandle>()) shadow->ResetShadows();
    ball.StopTweening();
    Vector3 at = entry.BallTransform.Position;
    // x and y come from the snapshot, z from the game handler's shared value. At scale zero the
    // ball is not seen until it is scaled up again.
    ball.transform().SetPosition({at.x, at.y, Kelvra_GameHandler::zaxis});
    ball.transform().SetLocalScale({0, 0, 0});
  } else {
    if (ball.m_collider && !ball.m_collider->enabled()) ball.m_collider->SetEnabled(true);
    ball.IsBallPoted = h.IsBallPoted;
  }
  ball.IsActivated = h.IsActivated;
  ball.IsObstacleBall = h.IsObstacleBall;
  ball.IsWhiteBall = h.IsWhiteBall;
  ball.m_CurrentStates = static_cast<BallBlocks>(h.BallBlocks);
  ball.TotalHitCounts = h.TotalHitCounts;
  ball.HitCounts = h.HitCounts;
  // Called after the block state and hit counts are back, so this call and the next find the
  // restored values.
  ball.SetBlock(h.HitCounts);
  ball.SetSprites();
  ball.Potes = h.Pots;
  ball.Distance = h.Distance;
  ball.ClosestPotes = h.ClosestPotes;
  ball.IsBallMoveFromOrigin = false;
}

void Kelvra_UndoHandler::RestoreHighlight(const Tracker& t) {
  auto* level = Kelvra_LevelHandler::Instance();
  auto* playing = Kelvra_PlayingHandler::Instance();
  Kelvra_TableHandler* table = playing ? playing->SpawnTables.get() : nullptr;
  if (!level || !table || t.HighlightPocketId < 0) return;
  // The snapshot names the pocket that was lit before the shot: light it again, without a new
  // entry in the list of lit pockets.
  table->CloseHighlightsGlow();
  // Drops the pocket lit last but keeps at least one entry: {4, 7} becomes {4}, and {4} stays.
  if (level->HighlightedPocketIndexes.size() > 1) level->HighlightedPocketIndexes.pop_back();
  for (auto& ref : table->AllPots)
    if (Kelvra_Pots* pot = ref.get(); pot && pot->EasePocketID == t.HighlightPocketId) {
      pot->HighlightOn(true);
      break;
    }
}

void Kelvra_UndoHandler::UndoData() {
  AnalyticsHelper::TriggerPowerAnalyticEvents(PowerUpType::Undo, false);
  auto* ui = Kelvra_UIHandler::Instance();
  auto* cue = Kelvra_CueController::Instance();
  if (CurrentIndexCount() < 0) {
    if (auto* text = FloatingTextController::Instance()) text->SpawnFloatingText("No undo moves available!");
  } else {
    if (ui) ++ui->TotalPowers;
    ShotHooks::Play("undo_sound");
    is_undo_applying = true;
    if (cue) cue->HideAllControllers();
    Tracker& newest = Track.back();
    // One move comes back if the cue ball's entry is marked as moved: 4 left becomes 5. The break
    // keeps it to one.
    for (const auto& entry : newest.Balls)
      if (entry.BallTag == "WhiteBall" && entry.BallHandler.IsPositionChanged && ui) {
        ++ui->MoveCounter;
        ui->is_user_out_of_sticks = false;
        ui->UpdateMoveText();
        ui->UpdateBallText();
        break;
      }
    movesRunning_ = 0;
    for (const auto& ref : Ball) {
      Kelvra_PositionHandle* ball = ref.get();
      if (!ball) continue;
      const BallTracker* entry = EntryFor(newest, ball->gameObject().layer());
      if (!entry) continue;
      ball->gameObject().SetName(entry->BallName);
      RestoreState(*ball, *entry);
      // Counted before the move starts: a FinishUndo that came first would find 0, and the count
      // would then stay one too high.
      ++movesRunning_;
      ball->MoveBall(entry->BallTransform.Position, kMoveTime, 0, entry->BallTransform.Rotation, false, false, false);
      ball->transform().SetRotation(entry->BallTransform.Rotation);
      if (ball->IsWhiteBall && cue && cue->IsBallInHand) cue->SetCueBallHandPosition();
      ball->gameObject().SetTag(entry->BallTag);
      ball->gameObject().SetLayer(ball->IsWhiteBall ? Kelvra_StaticData::kCueBallLayer : entry->BallLayer);
    }
    // With no ball moving no FinishUndo follows, so the flag has to be cleared here.
    if (movesRunning_ == 0) is_undo_applying = false;
    if (Stick) Stick->SetLocalEulerAngles(newest.Stick.StickTransform.Position);
    // newest refers into Track and dangles after pop_back, so its contents are moved out first;
    // the highlight still needs them.
    Tracker restored = std::move(newest);
    Track.pop_back();
    StoreTrackData.Balls.clear();
    LastTrackData.Balls.clear();
    StoreTrackData.IsCanOverride = LastTrackData.IsCanOverride = true;
    auto* level = Kelvra_LevelHandler::Instance();
    if (level && level->CurrentTableData && level->CurrentTableData->IsHighlightPocketsMode())
      RestoreHighlight(restored);
    if (auto* validator = TablePointValidator::Instance()) validator->CheckPointEaseUpdate();
    if (auto* score = ScoreManager::Instance()) score->LoadPlayerScore();
    ServerDataExtension::SetUndoTutorialComplete(true);
    ServerDataExtension::SaveData();
    ServerDataExtension::SetPowerUpCount(PowerUpType::Undo, -1);
  }
  CheckStatus();
  UpdateCountText();
  if (ui) ui->UpdateBallText();
  if (LevelFlowHooks::RefreshUndoStatus && !ownsStatusHook_) LevelFlowHooks::RefreshUndoStatus();
}

// Puts the given balls back from the newest snapshot and leaves that snapshot on Track, with no
// move returned and no undo used up.
void Kelvra_UndoHandler::OneSpecialUndo(const std::vector<engine::Ref<Kelvra_PositionHandle>>& balls) {
  ShotHooks::Play("undo_sound");
  is_undo_applying = true;
  movesRunning_ = 0;
  std::vector<engine::Ref<Kelvra_PositionHandle>> list = balls;  // the level's list is emptied below
  for (const auto& ref : list) {
    Kelvra_PositionHandle* ball = ref.get();
    if (!ball || Track.empty()) continue;
    BallTracker* entry = EntryFor(Track.back(), ball->gameObject().layer());
    if (!entry) continue;
    // Read before RestoreState, which clears the ball's flag.
    const bool fromPocket = ball->IsBallPoted && entry->BallHandler.IsBallPoted;
    RestoreState(*ball, *entry);
    // The ball is on the table again. If the entry still said potted, a later UndoData would find
    // the ball's own flag false and copy true into it, marking a ball on the table as potted.
    if (fromPocket) entry->BallHandler.IsBallPoted = false;
    ++movesRunning_;
    ball->StartCoroutine(ball->ApplyShuffle(entry->BallTransform.Position, entry->BallTransform.Rotation, ball));
    ball->gameObject().SetTag(entry->BallTag);
    ball->gameObject().SetLayer(ball->IsWhiteBall ? Kelvra_StaticData::kCueBallLayer : entry->BallLayer);
  }
  if (movesRunning_ == 0) is_undo_applying = false;
  if (auto* ui = Kelvra_UIHandler::Instance()) ui->UpdateBallText();
  // While the list of wrongly potted balls has entries, the UI handler's AllTargetsPotted stays
  // false, so it has to be emptied before the last pot can win the level.
  if (auto* level = Kelvra_LevelHandler::Instance()) level->RemoveWrongBall();
}

void Kelvra_UndoHandler::CheckStatus() {
  auto* ui = Kelvra_UIHandler::Instance();
  // Undo needs a snapshot, a move left and IsFirstUndo; without a UI handler the moves are not
  // tested. Two snapshots with 0 moves left give false.
  IsUndoable = CurrentIndexCount() >= 0 && (!ui || ui->MoveCounter > 0) && IsFirstUndo;
}

void Kelvra_UndoHandler::UpdateCountText() {
  // With one snapshot the number depends on IsFirstUndo, 1 or 0; otherwise it is the stack's size,
  // so an empty stack gives 0 and three snapshots give 3.
  undotextcounter = Track.size() == 1 ? (IsFirstUndo ? 1 : 0) : static_cast<int>(Track.size());
}
