/*
 * Keeps the level's move and ball counts on screen and turns the end of a level into one win or
 * loss. The table code reaches it through the ShotHooks functions that Awake installs and
 * OnDestroy clears. Update watches for the last pot, and CheckForWin then decides: it sets
 * IsGameCompleted and either starts MoveConversion, which ends in OnPlayerWon, or calls
 * OnPlayerLose at once. IsWinning must be set before that call, since nothing else picks the
 * branch. After a loss AddExtraMove clears the flags, so the same level can be decided again.
 */
#include "src/levelgame/flow/Kelvra_UIHandler.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/anim/Animator.h"
#include "engine/storage/SettingsStore.h"
#include "engine/ui/Text.h"
#include "src/backend/URL.h"
#include "src/common/EventCode.h"
#include "src/common/InputController.h"
#include "src/common/LogData.h"
#include "src/common/StaticData.h"
#include "src/levelgame/flow/Kelvra_CoinHandler.h"
#include "src/levelgame/flow/Kelvra_GameHandler.h"
#include "src/levelgame/flow/Kelvra_LevelHandler.h"
#include "src/levelgame/flow/Kelvra_PlayingHandler.h"
#include "src/levelgame/flow/Kelvra_TimeManager.h"
#include "src/levelgame/flow/LevelFlowHooks.h"
#include "src/levelgame/flow/PlayingScore.h"
#include "src/levelgame/flow/ScoreManager.h"
#include "src/levelgame/flow/ShotHooks.h"
#include "src/levelgame/flow/TournamentScoreUpdate.h"
#include "src/levelgame/flow/TurnFlowLinks.h"
#include "src/playerdata/ServerDataExtension.h"
#include "src/services/AnalyticsHelper.h"
#include "src/services/FirebaseConfig.h"
#include "src/services/FirebaseData.h"
#include "src/services/ads/AdvertFrontDoor.h"
#include "src/ui/MenuManager.h"

namespace {

using Tobrel::Scripts::CommonUI::MenuManager;

// Pads to two digits but does not cut: 7 gives "07" and 123 gives "123". The 24 bytes hold the
// longest 64-bit value with its sign and terminator.
std::string TwoDigits(long long v) {
  char buf[24];
  std::snprintf(buf, sizeof buf, "%02lld", v);
  return buf;
}

void SetInput(bool on) {
  if (auto* input = InputController::Instance()) on ? input->EnableInput() : input->DisableInput();
}

// Extra-shot adverts watched in this level: the remote-configuration holder's count, or this
// file's own while the holder does not exist.
int& ExtraShotsAdUseCount() {
  static int fallback = 0;
  if (auto* config = FirebaseConfig::Instance()) return config->ExtraShotsAdUseCount;
  return fallback;
}

// A result popup this game can show; without it the flow goes on as if the player declined it.
bool CanOpen(const char* className) {
  if (engine::Resources::Exists(std::string(MenuManager::kTemplatePrefix) + className)) return true;
  engine::Log::Error(std::string("[MenuManager] Popup template missing for ") + className + ": " +
                     MenuManager::kTemplatePrefix + className);
  return false;
}

// Opens a popup of the result through its hook, else by its class name (the framework reports a
// missing template itself).
bool OpenPopup(const std::function<bool()>& hook, const char* className) {
  if (hook) return hook();
  auto* menus = MenuManager::Instance();
  return menus && menus->ShowPopupByName(className) != nullptr;
}

}  // namespace

Kelvra_UIHandler::Kelvra_UIHandler() = default;
// Defined here, where TournamentScoreUpdate is a complete type; the header only declares it, and
// the unique_ptr could not delete it there.
Kelvra_UIHandler::~Kelvra_UIHandler() = default;

bool Kelvra_UIHandler::TakeGameRestart() {
  const bool replay = isGameRestart;
  isGameRestart = false;
  return replay;
}

std::string Kelvra_UIHandler::LevelText() { return TwoDigits(ServerDataExtension::CurrentLevelIndex()); }

void Kelvra_UIHandler::Awake() {
  SingletonBehaviour::Awake();
  // A second instance stops here; otherwise its hooks would replace those of the registered one.
  if (Instance() != this) return;
  // The level load takes the replay flag once; later loads play the current level.
  if (!Kelvra_LevelHandler::IsReplay) Kelvra_LevelHandler::IsReplay = [] { return TakeGameRestart(); };
  tournament_ = std::make_unique<TournamentScoreUpdate>();
  InstallHooks();
}

void Kelvra_UIHandler::OnDestroy() {
  // Only the registered instance clears the hooks, so destroying a duplicate leaves the live ones
  // in place.
  if (Instance() == this) ClearHooks();
}

void Kelvra_UIHandler::OnEnable() {
  Kelvra_PlayingHandler::OnBallIsPotted.Subscribe(this, [this] { UpdateBallText(); });
}

void Kelvra_UIHandler::OnDisable() { Kelvra_PlayingHandler::OnBallIsPotted.Unsubscribe(this); }

void Kelvra_UIHandler::Start() { TurnFlowLinks::MarkLevelPlayed(); }

bool Kelvra_UIHandler::AllTargetsPotted() const {
  auto* driver = Kelvra_PlayingHandler::Instance();
  if (!driver || !driver->IsBallSpawn) return false;
  // Balls potted in a wrong pocket are on their way back: they do not count.
  if (auto* level = Kelvra_LevelHandler::Instance(); level && !level->HighlightsBallWrongPocketsLists.empty())
    return false;
  // With no balls counted, 0 potted of 0 would pass the comparison, so the count must be above
  // zero; with 7 balls the seventh pot makes this true.
  const int targets = driver->GetSpawnBallCount();
  return targets > 0 && static_cast<int>(driver->PotedBalls.size()) >= targets;
}

void Kelvra_UIHandler::Update() {
  // The reward of the pot that completes the set wins the level a moment later, before the
  // turn ends (and also when the last ball went another way, such as the lightning strike).
  if (IsGameCompleted || IsInvoking("PotWin") || !AllTargetsPotted()) return;
  // IsInvoking tests this same name, which keeps later frames from queuing a second win. The
  // conditions are tested again when the delay ends, because a ball may have gone back or the
  // level may have been decided meanwhile.
  Invoke("PotWin", kPotWinDelay, [this] {
    if (IsGameCompleted || !AllTargetsPotted()) return;
    IsWinning = true;
    is_user_out_of_sticks = false;
    CheckForWin();
  });
}

// The lambdas hold a bare this, so a hook added here must also be cleared in ClearHooks, or it
// could be called on a destroyed object.
void Kelvra_UIHandler::InstallHooks() {
  ShotHooks::IsGameCompleted = [this] { return IsGameCompleted; };
  ShotHooks::MoveCounter = [this] { return MoveCounter; };
  ShotHooks::SetMoveCounter = [this](float moves) {
    // The first count is the level's allowance; later ones are strikes.
    if (TotalMoves == 0) TotalMoves = static_cast<int>(moves);
    // A first count of 20 gives TotalMoves 20; a following 19 changes only the moves left.
    MoveCounter = moves;
    UpdateMoveText();
  };
  ShotHooks::SetLastSavedMoveCount = [this](float moves) { last_saved_move_count = moves; };
  ShotHooks::IsUserOutOfSticks = [this] { return is_user_out_of_sticks; };
  ShotHooks::SetUserOutOfSticks = [this](bool out) { is_user_out_of_sticks = out; };
  ShotHooks::SetIsWinning = [this](bool winning) { IsWinning = winning; };
  ShotHooks::CheckForWin = [this] { CheckForWin(); };
  ShotHooks::UpdateMoveText = [this] { UpdateMoveText(); };
  ShotHooks::UpdateBallText = [this] { UpdateBallText(); };
  ShotHooks::UpdateMove = [this](int i) { UpdateMove(i); };
  ShotHooks::StopSound = [this] { stopSound(); };
  ShotHooks::ResetTimers = [this](int t) { resetTimers(t); };
}

void Kelvra_UIHandler::ClearHooks() {
  ShotHooks::IsGameCompleted = nullptr;
  ShotHooks::MoveCounter = nullptr;
  ShotHooks::SetMoveCounter = nullptr;
  ShotHooks::SetLastSavedMoveCount = nullptr;
  ShotHooks::IsUserOutOfSticks = nullptr;
  ShotHooks::SetUserOutOfSticks = nullptr;
  ShotHooks::SetIsWinning = nullptr;
  ShotHooks::CheckForWin = nullptr;
  ShotHooks::UpdateMoveText = nullptr;
  ShotHooks::UpdateBallText = nullptr;
  ShotHooks::UpdateMove = nullptr;
  ShotHooks::StopSound = nullptr;
  ShotHooks::ResetTimers = nullptr;
}

// Asks the level handler, since the static isGameRestart here is cleared as soon as
// TakeGameRestart hands it over.
bool Kelvra_UIHandler::IsReplayLevel() const {
  auto* level = Kelvra_LevelHandler::Instance();
  return level && level->isGameRestart;
}

void Kelvra_UIHandler::UpdateBallText() {
  auto* driver = Kelvra_PlayingHandler::Instance();
  if (!BallRemainingText || !driver) return;
  BallRemainingText->SetText(std::to_string(driver->PotedBalls.size()) + " / " +
                             std::to_string(driver->GetSpawnBallCount()));
}

void Kelvra_UIHandler::UpdateMoveText() {
  if (MoveCountText) MoveCountText->SetText(TwoDigits(std::lround(MoveCounter)));
}

// Changes only the label. MoveCounter keeps its value, because MoveConversion still uses it as the
// limit of its loop.
void Kelvra_UIHandler::DecreaseMoveTextForAnimation(float shown) {
  if (MoveCountText) MoveCountText->SetText(std::to_string(std::lround(shown)));
}

void Kelvra_UIHandler::UpdateMove(int i) {
  if (IsGameCompleted) return;
  // The message depends on the count before the change. With 3 moves and i = -1 it shows and 2
  // remain; with 1 move it does not, and the count reaches 0 and marks the player out of shots.
  if (MoveCounter > 1 && LevelFlowHooks::ShowBallPottedMessage) LevelFlowHooks::ShowBallPottedMessage();
  MoveCounter = std::max(0.0f, MoveCounter + static_cast<float>(i));
  is_user_out_of_sticks = MoveCounter <= 0;
  UpdateMoveText();
}

void Kelvra_UIHandler::CheckForWin() {
  if (IsGameCompleted) return;
  // Set before either branch runs, so further calls return at the top and Update stops looking for
  // a win.
  IsGameCompleted = true;
  IsCreatedResult = true;
  if (MainPanel)
    if (auto* animator = MainPanel->GetComponent<engine::Animator>()) animator->SetBool("IsClose", true);
  if (IsWinning) {
    IsPlayerWon = true;
    StartCoroutine(MoveConversion());
    LogData::Log("[GameHandler] Player won the game!");
  } else {
    IsPlayerWon = false;
    OnPlayerLose();
    LogData::Log("[GameHandler] Player lost the game.");
  }
  TurnFlowLinks::HidePowerControl();
}

engine::Routine Kelvra_UIHandler::MoveConversion() {
  co_await engine::WaitRealSeconds{kConversionStart};
  int k = 0;
  // A separate copy counts down for the label. With 3 moves the label goes 2, 1, 0 while the score
  // gets 1, 2, 3 and MoveCounter stays 3.
  float shown = MoveCounter;
  while (MoveCounter > static_cast<float>(k)) {
    co_await engine::WaitRealSeconds{kMoveStep};
    if (auto* coins = Kelvra_CoinHandler::Instance()) coins->SpawnMoveBall();
    shown -= 1;
    DecreaseMoveTextForAnimation(shown);
    // Captured by value because the call comes 0.75 s later, when k may have moved on by several
    // steps of 0.175 s.
    const int converted = k + 1;
    InvokeRealtime("ConvertMove", kScoreDelay, [converted] {
      auto* driver = Kelvra_PlayingHandler::Instance();
      if (auto* score = ScoreManager::Instance())
        score->CalculateFinalScore(driver ? static_cast<int>(driver->PotedBalls.size()) : 0, converted);
    });
    InvokeRealtime("BallLeft", kBallLeftDelay, [] {
      if (ServerDataExtension::IsTutorialComplete()) ShotHooks::Play("Ball left");
    });
    ++k;
  }
  // The 1.5 s are longer than both delays above (0.75 s and 1.2 s), so the last move's score and
  // sound come before the win goes on.
  co_await engine::WaitRealSeconds{kWinDelay};
  // The stars follow the last converted move; a stuck animation never holds the win back.
  float waited = 0;
  while (waited < kStarWaitLimit) {
    auto* bar = PlayingScore::Instance();
    if (!bar || !bar->IsStarAnimate) break;
    co_await engine::NextFrame{};
    waited += engine::Time::unscaledDeltaTime();
  }
  OnPlayerWon();
}

void Kelvra_UIHandler::OnPlayerWon() {
  // Taken before the index is raised below, so both events name the level just won.
  const std::string level = LevelText();
  AnalyticsHelper::TriggerAnalyticsEvent(EVENT_CODE::ON_LEVEL_COMPLETED, {{EVENT_CODE::LEVEL_INDEX, level}});
  AnalyticsHelper::TriggerAnalyticsEvent(std::string(EVENT_CODE::ON_LEVEL_COMPLETED) + "_" + level,
                                         {{EVENT_CODE::LEVEL_INDEX, level}});
  // Must be asked before the next line sets the flag, or the intro event would never be sent.
  if (!ServerDataExtension::IsTutorialComplete()) AnalyticsHelper::TriggerAnalyticsEvent(EVENT_CODE::GAME_INTRO_COMPLETED);
  ServerDataExtension::SetTutorialComplete(true);
  ServerDataExtension::SaveData();
  // A replayed level is not counted again: winning level 12 the first time moves the index to 13,
  // while replaying it leaves the index alone.
  if (!IsReplayLevel()) {
    ServerDataExtension::SetLevelIndex(ServerDataExtension::CurrentLevelIndex() + 1);
    ServerDataExtension::SaveData();
  }

  if (MainPanel) MainPanel->SetActive(false);
  if (auto* game = Kelvra_GameHandler::Instance()) game->CompleteGame(true);
  if (auto* time = Kelvra_TimeManager::Instance()) time->UpdatePhysicsSettings();
  ExtraShotsAdUseCount() = 0;
  SetInput(true);

  // The advert may end after this object is gone, so the callback holds a Ref and tests it first.
  // Stars and score are read only then, when the popup needs them.
  engine::Ref<Kelvra_UIHandler> self(this);
  AdvertFrontDoor::Current().ShowInterstitial(
      [self] {
        if (!self) return;
        SetInput(true);
        const int stars = PlayingScore::Instance() ? PlayingScore::Instance()->StarCount : 0;
        const int score = ScoreManager::Instance() ? ScoreManager::Instance()->PlayerScore : 0;
        if (LevelFlowHooks::ShowWinPopup)
          LevelFlowHooks::ShowWinPopup(stars, score);
        else if (auto* menus = MenuManager::Instance())
          menus->ShowPopupByName("MenuWin");
        isGameRestart = false;
        self->resultShown_ = true;
        ShotHooks::Play("LevelComplete", 0.15f);
        self->ScoreUpdateRequestForTournament({});
      },
      "INTERSTITIAL_ON_LEVEL_SUCCESS");
  LogData::LogError("Kelvra_UIHandler || OnPlayerWon");
}

void Kelvra_UIHandler::ScoreUpdateRequestForTournament(std::function<void(bool)> callback) {
  // A missing hook counts as no tournament. Both early exits answer false at once; otherwise the
  // answer comes from Post.
  if (!(LevelFlowHooks::IsTournamentActive && LevelFlowHooks::IsTournamentActive())) {
    if (callback) callback(false);
    return;
  }
  const int stars = PlayingScore::Instance() ? PlayingScore::Instance()->StarCount : 0;
  const std::string userId = engine::SettingsStore::Current().GetString(StaticData::USER_ID);
  if (userId.empty()) {
    // Without a backend account there is nobody to credit the stars to.
    LogData::Log("Error Score Updated In API : no user id");
    if (callback) callback(false);
    return;
  }
  LogData::Log("<color=yellow>Score Update API:</color> UserID = " + engine::Log::Redact(userId) +
                    "  Star = " + std::to_string(stars));
  // The lambdas capture copies and not this, so they do not depend on this handler still being
  // alive. The count added on success is the one sent, even if the bar has changed since.
  tournament_->Post(
      URL::UPDATE_SCORE_API(), userId, stars,
      [stars, callback](bool success) {
        if (success) {
          if (LevelFlowHooks::AddStarCollectCount) LevelFlowHooks::AddStarCollectCount(stars);
          LogData::Log("User Score Updated In API");
        } else {
          LogData::Log("Error Score Updated In API");
        }
        if (callback) callback(success);
      },
      [](bool success, const std::string& text) {
        LogData::Log((success ? "User Score Updated In API : " : "Error Score Updated In API : ") + text);
      });
}

void Kelvra_UIHandler::OnPlayerLose() {
  if (MainPanel) MainPanel->SetActive(false);
  SetInput(true);
  TurnFlowLinks::HidePowerControl();
  TurnFlowLinks::HideCueControls();
  if (auto* game = Kelvra_GameHandler::Instance()) game->CompleteGame(false);
  LogData::LogError("Kelvra_UIHandler || OnPlayerLose");
  resultShown_ = true;
  int& used = ExtraShotsAdUseCount();
  if (used < FirebaseData::ExtraShotsMaxAdsCount() && CanOpen("ExtraTurnOffer")) {
    // The use is counted before the popup opens. With a limit of 2 and a count of 1 it becomes 2;
    // if the popup fails to open it goes back to 1.
    ++used;
    if (!OpenPopup(LevelFlowHooks::ShowExtraTurnOffer, "ExtraTurnOffer")) {
      // The offer could not open: the coin offer follows at once, as after a declined offer.
      --used;
      OpenPopup(LevelFlowHooks::ShowEndGame, "EndGame");
    }
  } else {
    OpenPopup(LevelFlowHooks::ShowEndGame, "EndGame");
  }
  ServerDataExtension::SaveData();
}

void Kelvra_UIHandler::OnPlayerFail() {
  // The life taken at load comes back (only if one was taken); the fail popup takes one again
  // when the player leaves or plays on.
  if (auto* game = Kelvra_GameHandler::Instance()) game->CompleteGame(true);
  OpenPopup(LevelFlowHooks::ShowMenuFail, "MenuFail");
}

void Kelvra_UIHandler::AddExtraMove(int n) {
  if (auto* time = Kelvra_TimeManager::Instance()) time->TimeSettings();
  MoveCounter += static_cast<float>(n);
  UpdateMoveText();
  // Comes after the moves are added: the undo handler's status needs MoveCounter above 0.
  if (LevelFlowHooks::RefreshUndoStatus) LevelFlowHooks::RefreshUndoStatus();
  is_user_out_of_sticks = false;
  IsGameCompleted = false;
  IsCreatedResult = false;
  resultShown_ = false;
  // A leftover true would make the next CheckForWin a win whatever the table shows.
  IsWinning = false;
  TurnFlowLinks::SetShotSent();
  if (auto* driver = Kelvra_PlayingHandler::Instance()) driver->CheckBalls();
  if (MainPanel) MainPanel->SetActive(true);
}

void Kelvra_UIHandler::stopSound() {
  if (LevelFlowHooks::StopSound) LevelFlowHooks::StopSound("SFX_Clock");
}

// The argument is ignored; any value just stops the clock sound.
void Kelvra_UIHandler::resetTimers(int) { stopSound(); }
