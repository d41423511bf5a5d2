/*
 * Runs the map's opening steps as nested coroutines: Sequence awaits TournamentStep when it is
 * due, then LevelStep. Start launches it unless the tournament hook reports that it starts the
 * sequence itself. IsTournamentStarted is the handshake: TournamentStep clears it and waits until
 * it turns true, for instance through ActivateTournament. The hooks may be empty, so each is
 * tested before it is called.
 */
#include "src/ui/DashboardAutoOpen.h"

#include "engine/storage/SettingsStore.h"
#include "src/common/LogData.h"
#include "src/services/FirebaseConfig.h"
#include "src/services/FirebaseData.h"
#include "src/ui/MenuFlow.h"
#include "src/ui/MenuManager.h"
#include "src/ui/MenuOver.h"
#include "src/ui/MenuPlay.h"
#include "src/ui/TournamentHooks.h"
#include "src/ui/TournamentTutorial.h"

namespace Tobrel::Scripts::CommonUI {

using Popups::MenuOver;
using Popups::MenuPlay;

void DashboardAutoOpen::Awake() { instance_ = this; }

void DashboardAutoOpen::OnDestroy() {
  // An older instance destroyed after a newer one woke must not clear the newer one's entry.
  if (instance_.get() == this) instance_.reset();
}

void DashboardAutoOpen::Start() {
  // Without a tournament manager nobody else starts the sequence: the tournament is locked.
  if (!(TournamentHooks::StartsDashboardSequence && TournamentHooks::StartsDashboardSequence()))
    CheckIntitlizeProcess();
}

bool DashboardAutoOpen::IsTournamentUnlocked() {
  return TournamentHooks::HasTournament() && FirebaseData::IsTournamentUnlocked();
}

void DashboardAutoOpen::CheckIntitlizeProcess() {
  if (running_) return;
  running_ = true;
  StartCoroutine(Sequence());
}

void DashboardAutoOpen::ActivateTournament() {
  // Input goes off before the flag releases TournamentStep, so no tap slips in before the level
  // popup opens.
  MenuFlow::SetInput(false);
  IsTournamentStarted = true;
}

engine::Routine DashboardAutoOpen::Sequence() {
  co_await engine::WaitSeconds{kFirstWait};
  FirebaseConfig* config = FirebaseConfig::Instance();
  // A missing config counts as a later entry, which is also why config can be used unchecked where
  // firstEntry is true.
  const bool firstEntry = config && config->IsGameLaunch;
  const bool needsOpen = TournamentHooks::IsTournamentNeedsToOpen && TournamentHooks::IsTournamentNeedsToOpen();
  // Stays true on each entry until the introduction stores 1 under kIntroKey, provided the
  // tournament is unlocked.
  const bool introPending = IsTournamentUnlocked() && engine::SettingsStore::Current().GetInt(kIntroKey, 0) == 0;
  if (needsOpen || firstEntry || introPending) co_await TournamentStep();
  // Cleared after the step so that the same request does not open the tournament again on the next
  // entry.
  if (TournamentHooks::ClearTournamentNeedsToOpen) TournamentHooks::ClearTournamentNeedsToOpen();
  if (firstEntry) {
    config->IsGameLaunch = false;
  } else {
    co_await engine::WaitSeconds{kLevelWait};
  }
  co_await LevelStep();
  running_ = false;
}

engine::Routine DashboardAutoOpen::TournamentStep() {
  // Reset before the button action, because that action may set the flag at once; resetting later
  // would lose it and leave the wait below hanging.
  IsTournamentStarted = false;
  auto& settings = engine::SettingsStore::Current();
  if (settings.GetInt(kIntroKey, 0) == 1) {
    if (TournamentHooks::TournamentBtnClick) {
      TournamentHooks::TournamentBtnClick(true);
    } else {
      // No tournament on the map: its step is over at once.
      IsTournamentStarted = true;
    }
  } else if (!IsTournamentUnlocked()) {
    MenuFlow::SetInput(false);
    IsTournamentStarted = true;
    co_return;
  } else {
    MenuFlow::SetInput(false);
    MenuManager* menu = MenuFlow::Menu();
    auto* tutorial = menu ? menu->ShowPopup<TournamentTutorial>([] { MenuFlow::SetInput(true); }) : nullptr;
    if (tutorial) {
      tutorial->SetData([] {
        engine::SettingsStore::Current().SetInt(kIntroKey, 1);
        if (TournamentHooks::TournamentBtnClick) TournamentHooks::TournamentBtnClick(true);
      });
    } else {
      // Setting the flag after a failed introduction lets the level popup still follow. kIntroKey
      // stays unset, so the introduction is tried again later.
      LogData::LogError("[Dashboard] The tournament introduction could not be shown.");
      IsTournamentStarted = true;
    }
  }
  co_await engine::WaitUntil{[this] { return IsTournamentStarted; }};
  MenuFlow::SetInput(false);
}

engine::Routine DashboardAutoOpen::LevelStep() {
  co_await engine::WaitRealSeconds{kPopupDelay};
  if (MenuManager* menu = MenuFlow::Menu()) {
    if (MenuFlow::AllLevelsDone()) {
      menu->ShowPopup<MenuOver>();
    } else if (!menu->GetPopupOpened<MenuPlay>()) {
      menu->ShowPopup<MenuPlay>();
    }
  }
  // Input comes back after this delay even when there was no menu and no popup was shown.
  co_await engine::WaitSeconds{kInputDelay};
  MenuFlow::SetInput(true);
}

}  // namespace Tobrel::Scripts::CommonUI
