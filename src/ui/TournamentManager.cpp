/*
 * Drives the map's tournament button: its caption, countdown, rank and the way into the tournament
 * window. TournamentAPI asks the backend and TournamentResponse turns the answer into static and
 * instance flags, the timer and the text on the button; taps, the return to the foreground and the
 * timer's end can lead back to that fetch. While it is the registered instance, it also fills
 * TournamentHooks and takes over starting the dashboard sequence, so Start hands on to
 * StartDashboard after the fetch or once the stars have landed. Delayed callbacks hold an
 * engine::Ref and test it, since answers can arrive after the button is gone.
 */
#include "src/ui/TournamentManager.h"

#include <algorithm>
#include <memory>

#include "engine/storage/SettingsStore.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "src/backend/APIManager.h"
#include "src/backend/URL.h"
#include "src/common/Extends.h"
#include "src/common/InterfaceData.h"
#include "src/common/LogData.h"
#include "src/common/NetworkData.h"
#include "src/common/StaticData.h"
#include "src/levelgame/flow/LevelFlowHooks.h"
#include "src/playerdata/PlayerDataHooks.h"
#include "src/playerdata/ServerDataExtension.h"
#include "src/services/FirebaseData.h"
#include "src/startup/ProcessConfig.h"
#include "src/ui/DashboardAutoOpen.h"
#include "src/ui/Loading.h"
#include "src/ui/MenuFlow.h"
#include "src/ui/MenuManager.h"
#include "src/ui/TournamentHooks.h"
#include "src/ui/TournamentWindows.h"
#include "src/ui/UiBuild.h"

namespace Tobrel::Scripts::CommonUI {

using engine::Color;

void TournamentStepOver() {
  if (DashboardAutoOpen* dash = DashboardAutoOpen::instance()) dash->IsTournamentStarted = true;
}

TournamentManager* TournamentManager::Instance() { return instance_.get(); }

void TournamentManager::ResetStatics() {
  tournamentData.reset();
  TournamentAPIRequest.Clear();
  isRewardCollected = false;
  isUserRankUp = false;
  IsStaticEventEnded = false;
  IsTournamentActive = false;
  StarCollectCount = 0;
}

void TournamentManager::Update() {
#ifdef FENNICK_DEV
  if (engine::Input::GetKeyDown(engine::Key::Tab)) AnimateStars(6);
#endif
}

// The hooks touch static state, so they work without a manager instance. A negative star count
// adds 0 rather than lowering the total.
void TournamentManager::InstallHooks() {
  LevelFlowHooks::IsTournamentActive = [] { return IsTournamentActive; };
  LevelFlowHooks::AddStarCollectCount = [](int stars) { StarCollectCount += std::max(0, stars); };
  PlayerDataHooks::ClearTournamentActive = [] { IsTournamentActive = false; };
  LevelFlowHooks::MarkLevelPlayed = [] { APIManager::isLevelPlayed = true; };
}

std::string TournamentManager::StoredUserId() {
  return engine::SettingsStore::Current().GetString(StaticData::USER_ID);
}

int TournamentManager::PlayerRank() { return engine::SettingsStore::Current().GetInt(PlayerRankKey, 0); }

// Shows two neighbouring units: 7325 gives "2h 2m", 125 gives "2m 5s" and 45 gives "00m 45s". At 0
// or below the prefix is dropped and the text is "Finished".
std::string TournamentManager::TimeText(int seconds, const std::string& extra) {
  if (seconds <= 0) return "Finished";
  if (seconds >= 3600) return extra + std::to_string(seconds / 3600) + "h " + std::to_string(seconds % 3600 / 60) + "m";
  if (seconds >= 60) return extra + std::to_string(seconds / 60) + "m " + std::to_string(seconds % 60) + "s";
  return extra + "00m " + std::to_string(seconds) + "s";
}

User TournamentManager::GetSelfPlayer() {
  if (tournamentData)
    if (const User* self = tournamentData->FindUser(StoredUserId())) return *self;
  return User{};
}

TournamentManager* TournamentManager::Build(engine::Transform& parent) {
  engine::GameObject* go = UiBuild::Node(parent, "TournamentBtn", {-400, -260}, {220, 240});
  go->AddComponent<engine::Image>()->color = Color::FromBytes(120, 60, 170);
  engine::Button* button = UiBuild::PressableButton(*go);
  engine::Image* icon =
      UiBuild::Icon(go->transform(), "StarIcon", "Star", {0, 40}, {120, 120}, Color::FromBytes(255, 210, 0));
  engine::Text* caption = UiBuild::Label(go->transform(), "TournamentText", "", 30, {0, -50}, {240, 60});
  engine::GameObject* time = UiBuild::Node(go->transform(), "TimeObject", {0, -100}, {240, 50});
  engine::Text* timeLabel = UiBuild::Label(time->transform(), "TimeText", "", 28, {0, 0}, {240, 50});
  engine::Text* rank = UiBuild::Label(go->transform(), "RankText", "", 32, {90, 95}, {80, 50});
  engine::GameObject* stars = UiBuild::Node(parent, "FlyingStars", {0, 0}, {10, 10});
  auto* manager = go->AddComponent<TournamentManager>();
  manager->TournamentBtn = button;
  manager->TournamentText = caption;
  manager->TimeObject = time;
  manager->timeText = timeLabel;
  manager->rankText = rank;
  manager->starsParent = &stars->transform();
  manager->starIcon = icon ? &icon->transform() : nullptr;
  InterfaceData::SetEvents(button, [manager] {
    manager->ClickSound();
    manager->TournamentBtnClick(false);
  });
  return manager;
}

void TournamentManager::Awake() {
  // The first manager to wake keeps the slot; a second one still answers fetch requests but leaves
  // the hooks alone.
  if (!instance_) instance_ = this;
  engine::Time::SetTimeScale(1);
}

void TournamentManager::OnEnable() {
  TournamentAPIRequest.Subscribe(this, [this](std::function<void(bool)> done) { TournamentAPI(std::move(done)); });
  if (instance_.get() != this) return;
  // The hooks are static and can outlast the manager, so they hold a Ref: once it is destroyed
  // they answer false or do nothing.
  engine::Ref<TournamentManager> self(this);
  TournamentHooks::IsTournamentNeedsToOpen = [self] { return self && self->IsTournamentNeedsToOpen; };
  TournamentHooks::ClearTournamentNeedsToOpen = [self] {
    if (self) self->IsTournamentNeedsToOpen = false;
  };
  TournamentHooks::TournamentBtnClick = [self](bool ignore) {
    if (self) self->TournamentBtnClick(ignore);
  };
  TournamentHooks::UpdateTournmentTimeInBackground = [self] {
    if (self) self->UpdateTournmentTimeInBackground();
  };
  TournamentHooks::StartsDashboardSequence = [self] { return static_cast<bool>(self); };
}

void TournamentManager::OnDisable() {
  timerTweener.Kill();
  TournamentAPIRequest.Unsubscribe(this);
  if (instance_.get() == this) TournamentHooks::Reset();
}

void TournamentManager::OnDestroy() {
  if (instance_.get() == this) instance_.reset();
}

void TournamentManager::SetCountdownShown(bool on) {
  if (TimeObject) TimeObject->SetActive(on);
  if (rankText) rankText->gameObject().SetActive(on);
}

void TournamentManager::StartDashboard() {
  if (DashboardAutoOpen* dash = DashboardAutoOpen::instance()) dash->CheckIntitlizeProcess();
}

// StartsDashboardSequence tells the dashboard that the manager begins its sequence, so a locked
// tournament, a failed fetch and a fetch without stars start it directly, and otherwise the last
// star does.
void TournamentManager::Start() {
  IsEventFinished = false;
  isRewardCollected = false;
  gameObject().SetActive(true);
  MenuFlow::SetInput(false);
  if (!FirebaseData::IsTournamentUnlocked()) {
    IsTournamentActive = false;
    DisbleTournamentBtn();
    StartDashboard();
    return;
  }
  SetCountdownShown(false);
  IsSyncing = true;
  InterfaceData::SetTexts(TournamentText.get(), "Syncing...");
  engine::Ref<TournamentManager> self(this);
  TournamentAPI([self](bool ok) {
    if (!self) return;
    MenuFlow::SetInput(false);
    if (ok && StarCollectCount > 0)
      self->AnimateStars(StarCollectCount);
    else
      self->StartDashboard();
  });
}

void TournamentManager::DisbleTournamentBtn() {
  SetCountdownShown(false);
  InterfaceData::SetTexts(
      TournamentText.get(),
      "Unlock At Level " + std::to_string(FirebaseData::Data().TournamentData.TournamentUnlockIndex));
}

// Both ways of returning early report false: a finished event whose leaderboard is completed needs
// no further request, and without a connection or user id no request can be made. Online, the
// response handler and the completion callback go to APIManager separately.
void TournamentManager::TournamentAPI(std::function<void(bool)> OnCompleteStatus) {
  LogData::Log(std::string("TournamentAPI  == ") + (isRewardCollected ? "True" : "False"));
  if (IsEventFinished && tournamentData && tournamentData->data.getLeaderBoard.IsLeaderboardCompleted) {
    LogData::Log("Event Is Finished And Rewards Collected.");
    if (OnCompleteStatus) OnCompleteStatus(false);
    return;
  }
  const std::string userId = StoredUserId();
  if (userId.empty() || !NetworkData::IsInternetConnection()) {
    // Offline or without a backend account there is nothing to ask: a failed fetch at once.
    if (OnCompleteStatus) OnCompleteStatus(false);
    TournamentResponse(false, "No connection or no user id");
    return;
  }
  LogData::Log("<color=yellow>Tournasment Call:</color> userID = " + engine::Log::Redact(userId) +
               " isReward = " + (isRewardCollected ? "true" : "false"));
  engine::Ref<TournamentManager> self(this);
  APIManager::Post(
      {{"userId", userId}, {"isRewardCollected", isRewardCollected ? "true" : "false"}}, URL::GET_TOURNAMENT_API(),
      [self](bool ok, const std::string& text) {
        if (self) self->TournamentResponse(ok, text);
      },
      std::move(OnCompleteStatus));
}

// An answer that cannot be parsed counts as a failed fetch; either way the last good
// tournamentData stays in place.
void TournamentManager::TournamentResponse(bool isSuccess, const std::string& response) {
  if (!isSuccess) {
    CheckButtonTextStatus(false);
    return;
  }
  std::optional<TournamentData> answer = TournamentData::Parse(response);
  if (!answer) {
    CheckButtonTextStatus(false);
    return;
  }
  tournamentData = answer;
  tournamentTempData = answer;
  const TournamentAndLeaderboard& data = answer->data;
  // A completed leaderboard marks the event as ended when isRewardCollected was set before the
  // answer came. Rank, timer and window data are left as they were, because the method returns
  // here either way.
  if (data.getLeaderBoard.IsLeaderboardCompleted) {
    if (isRewardCollected) {
      isRewardCollected = false;
      IsStaticEventEnded = true;
      IsEventEnded = true;
      IsTournamentActive = false;
      CheckButtonTextStatus(true);
    }
    return;
  }
  CheckButtonTextStatus(true);
  const int ownRank = GetSelfPlayer().userRank;
  // A player missing from the board (rank 0) has not moved up.
  const int stored = PlayerRank();
  // A smaller number is the better rank: stored 8 and now 5 is a rise, 5 to 8 is not. Without a
  // stored rank there is nothing to compare.
  if (stored != 0 && ownRank >= 1 && ownRank < stored) isUserRankUp = true;
  if (!data.tournament.isActive) {
    isUserRankUp = false;
    // The saved rank belongs to the event that just ended; kept, it would be compared with the
    // rank in the next one.
    engine::SettingsStore::Current().DeleteKey(PlayerRankKey);
    SetCountdownShown(false);
    IsEventFinished = true;
    IsTournamentNeedsToOpen = true;
    // Kept apart from tournamentData so that a later tap can show the final board without a new
    // request.
    tournamentResultData = answer;
    IsTournamentActive = false;
    InterfaceData::SetTexts(TournamentText.get(), "Event Finished!");
    LogData::Log(" Tournament Ended Here!");
  } else if (IsStaticEventEnded && APIManager::isLevelPlayed) {
    // A new event is taken up once the previous one has ended and a level was played; the ended
    // flags are lowered so that the next caption update no longer shows the finished text.
    IsStaticEventEnded = false;
    APIManager::isLevelPlayed = false;
    IsEventEnded = false;
    IsTournamentActive = true;
    IsTournamentNeedsToOpen = true;
    LogData::Log(" New Tournament Started!");
  } else if (isUserRankUp) {
    LogData::Log("Rank Is Up ===");
    IsTournamentNeedsToOpen = true;
  }
  if (data.timeDifferenceInSeconds != 0 && data.tournament.isActive) {
    IsTournamentActive = true;
    // A fetch during a running countdown would otherwise leave two timers writing the same label.
    timerTweener.Kill();
    engine::Ref<TournamentManager> self(this);
    timerTweener = StartTimer(data.timeDifferenceInSeconds, timeText.get(), "").OnComplete([self] {
      if (!self) return;
      LogData::Log("Tournament Timer Complete");
      // One second after zero the state is fetched again, through the same path as a return to the
      // foreground, so an open window is closed and reopened with it.
      self->InvokeRealtime("CheckTournamentInBackground", 1.0f, [self] {
        if (self) self->CheckTournamentInBackground();
      });
    });
  }
  // Sent after the flags and tournamentData are updated, so listeners that read them see the new
  // state.
  Tournament::TournamentDataSetup.Invoke(*answer);
  InterfaceData::SetTexts(rankText.get(), ownRank);
  APIManager::isLevelPlayed = false;
  const bool active = data.tournament.isActive;
  engine::Ref<TournamentManager> self(this);
  // The new rank is stored a second later, so PlayerRank() still gives the old one until then. The
  // values are captured by copy because the answer they come from is gone by that time; an
  // inactive event stores nothing, which keeps the deleted key deleted.
  InvokeRealtime("SaveRank", 1.0f, [self, active, ownRank] {
    if (!self) return;
    if (active) engine::SettingsStore::Current().SetInt(PlayerRankKey, ownRank);
    self->currentSavedRank = PlayerRank();
    LogData::Log("CurrentSavedRank == " + std::to_string(self->currentSavedRank));
  });
}

// An ended event wins over the status of the fetch, even a failed one. On failure the countdown is
// hidden but the rank text is left as it was.
void TournamentManager::CheckButtonTextStatus(bool status) {
  if (IsEventEnded) {
    SetCountdownShown(false);
    InterfaceData::SetTexts(TournamentText.get(), "Event Finished!");
    return;
  }
  IsSyncing = false;
  if (status) {
    InterfaceData::SetTexts(TournamentText.get(), "STAR RUSH");
    SetCountdownShown(true);
  } else {
    if (TimeObject) TimeObject->SetActive(false);
    InterfaceData::SetTexts(TournamentText.get(), "No Internet ! Retry");
  }
}

// Counts down by tweening a value from totalTime to 0 over totalTime seconds, which drops one unit
// per second as long as the ease stays linear.
engine::Tween TournamentManager::StartTimer(int totalTime, engine::Text* text, const std::string& timeExtraDes) {
  engine::Ref<engine::Text> label(text);
  // Shared by the copies of the callback; together with the rounding it limits label writes to
  // whole-second changes: 59.6 shows 60, 59.4 shows 59.
  auto value = std::make_shared<int>(totalTime);
  InterfaceData::SetTexts(text, TimeText(totalTime, timeExtraDes));
  return engine::Tweens::Float(this, static_cast<float>(totalTime), 0.0f, static_cast<float>(totalTime),
                               [label, value, timeExtraDes](float v) {
                                 const int now = static_cast<int>(v + 0.5f);
                                 if (now == *value) return;
                                 *value = now;
                                 if (label) InterfaceData::SetTexts(label.get(), TimeText(now, timeExtraDes));
                               })
      .SetEase(engine::Ease::Linear);
}

void TournamentManager::ShowNoInternet(std::function<void()> onShown, std::function<void()> onClosed) {
  MenuManager* menu = MenuFlow::Menu();
  // Without its own window the menu shows a "not available" message and reports its close.
  const bool reportsClose = menu && !engine::Resources::Exists("Popups/NoInternet");
  Popups::Popup* popup = menu ? menu->ShowPopupByName("NoInternet", onShown,
                                                      [onClosed](Popups::EPopupResult) {
                                                        if (onClosed) onClosed();
                                                      })
                              : nullptr;
  if (popup) {
    if (auto* header = UiBuild::Find<engine::Text>(popup->transform(), "Panel/Header"))
      InterfaceData::SetTexts(header, "No Internet");
    if (auto* body = UiBuild::Find<engine::Text>(popup->transform(), "Panel/Message"))
      InterfaceData::SetTexts(body, "No Internet. Please check your connection and try again.");
    return;
  }
  // No popup came back, so onShown runs here to return the input. onClosed follows unless the
  // menu's own message will report the close, which would make it run twice.
  if (onShown) onShown();
  if (reportsClose) return;
  // Not shown at all: the step is over at once, with the input back.
  LogData::LogError("[Tournament] The no-connection window could not be shown.");
  if (onClosed) onClosed();
}

void TournamentManager::TournamentBtnClick(bool IsIgnoreProcess) {
  // Leaving here does not mark the step as over: the dashboard passes true and skips this test.
  if (!IsIgnoreProcess && ProcessConfig::InProcess(false)) return;
  if (!FirebaseData::IsTournamentUnlocked() || IsSyncing) {
    TournamentStepOver();
    LogData::Log("Tournament Is Not Unlcoked Yet");
    return;
  }
  const bool online = NetworkData::IsInternetConnection();
  if (!online || StoredUserId().empty()) {
    if (online) ServerDataExtension::SaveData();
    MenuFlow::SetInput(false);
    ShowNoInternet([] { MenuFlow::SetInput(true); }, [] { TournamentStepOver(); });
    return;
  }
  // Both flags are needed: IsEventFinished comes from an inactive event, IsEventEnded from the
  // completed leaderboard after the reward claim. Until both hold, OpenPopup fetches fresh data.
  if (!(IsEventFinished && IsEventEnded)) {
    OpenPopup();
    return;
  }
  if (tournamentResultData) {
    // Works on a copy, forced to the finished state, so tournamentResultData itself stays as
    // received.
    tournamentTempData = tournamentResultData;
    tournamentTempData->data.tournament.isActive = false;
    tournamentTempData->data.getLeaderBoard.isActive = false;
    tournamentTempData->data.getLeaderBoard.IsLeaderboardCompleted = true;
  }
  MenuManager* menu = MenuFlow::Menu();
  Tournament* window = menu ? menu->ShowPopup<Tournament>({},
                                                          [](Popups::EPopupResult) {
                                                            MenuFlow::SetInput(true);
                                                            TournamentStepOver();
                                                          })
                            : nullptr;
  if (!window) {
    MenuFlow::SetInput(true);
    TournamentStepOver();
    return;
  }
  if (tournamentTempData) Tournament::TournamentDataSetup.Invoke(*tournamentTempData);
}

// Input is off during the fetch. A window that does not open is handled like a failed fetch, with
// the no-connection message.
void TournamentManager::OpenPopup() {
  MenuFlow::SetInput(false);
  engine::Ref<TournamentManager> self(this);
  TournamentAPI([self](bool ok) {
    MenuFlow::SetInput(true);
    MenuManager* menu = MenuFlow::Menu();
    if (ok && menu && menu->ShowPopup<Tournament>()) return;
    MenuFlow::SetInput(false);
    // The dashboard sequence goes on once the message has closed.
    if (self)
      self->ShowNoInternet([] { MenuFlow::SetInput(true); }, [] { TournamentStepOver(); });
    else
      TournamentStepOver();
  });
}

void TournamentManager::UpdateTournmentTimeInBackground() {
  // With data, a fetch is made while an event is running; without data, no fetch has succeeded
  // yet, so it is tried again.
  if (tournamentData) {
    if (tournamentData->data.timeDifferenceInSeconds != 0 && tournamentData->data.tournament.isActive)
      CheckTournamentInBackground();
  } else if (FirebaseData::IsTournamentUnlocked()) {
    TournamentAPI({});
  }
}

void TournamentManager::CheckTournamentInBackground() {
  MenuManager* menu = MenuFlow::Menu();
  // A tournament window below another popup does not count as open: the data is then fetched
  // without touching the windows.
  Tournament* open = menu ? dynamic_cast<Tournament*>(menu->TopPopup()) : nullptr;
  if (!open) {
    TournamentAPI({});
    return;
  }
  engine::Ref<TournamentManager> self(this);
  // The window is closed and reopened around the fetch: close, Loading, fetch, then the window
  // again. Each step waits for the callback of the one before.
  open->Close([self] {
    MenuManager* m = MenuFlow::Menu();
    if (!self || !m) return;
    m->ShowPopup<Popups::Loading>([self] {
      if (!self) return;
      self->TournamentAPI([self](bool ok) {
        MenuFlow::SetInput(true);
        MenuManager* mm = MenuFlow::Menu();
        if (mm)
          if (auto* loading = mm->GetPopupOpened<Popups::Loading>()) loading->Close();
        if (ok && mm && mm->ShowPopup<Tournament>()) {
          if (tournamentData) Tournament::TournamentDataSetup.Invoke(*tournamentData);
          return;
        }
        MenuFlow::SetInput(false);
        if (self) self->ShowNoInternet([] { MenuFlow::SetInput(true); }, {});
      });
    });
  });
}

void TournamentManager::AnimateStars(int StarCount) { StartCoroutine(StarsRoutine(StarCount)); }

engine::Routine TournamentManager::StarsRoutine(int count) {
  co_await engine::WaitSeconds{0.5f};
  // Cleared for the whole batch, so stars above kMaxFlyingStars are dropped rather than flown next
  // time.
  StarCollectCount = 0;
  count = std::min(count, kMaxFlyingStars);
  if (count <= 0) {
    StartDashboard();
    co_return;
  }
  engine::Ref<TournamentManager> self(this);
  for (int i = 0; i < count; ++i) {
    co_await engine::WaitSeconds{0.4f};
    if (!starsParent) continue;
    engine::Image* star = UiBuild::Icon(*starsParent, "Star" + std::to_string(i), "Star", {0, -400}, {90, 90},
                                        Color::FromBytes(255, 210, 0));
    if (!star) continue;
    ++starsFlown_;
    MenuFlow::OneShot("Tournament star");
    engine::Vector3 target = starIcon ? starIcon->position() : engine::Vector3{};
    engine::Ref<engine::GameObject> starGo(&star->gameObject());
    const bool last = i == count - 1;
    engine::Tweens::DOMove(star->transform(), target, 0.6f)
        .SetEase(engine::Ease::InOutSine)
        .OnComplete([self, starGo, last] {
          if (!self) return;
          if (last) self->StartDashboard();
          if (self->starIcon)
            if (auto* img = self->starIcon->gameObject().GetComponent<engine::Image>())
              Veskato::Extends::OnClick(img, 0.1f);
          if (starGo) engine::Destroy(starGo.get());
        });
  }
}

void TournamentManager::ClickSound() { MenuFlow::Sound("ButtonClick"); }

}  // namespace Tobrel::Scripts::CommonUI
