/*
 * Connects the popups to the rest of the game in two steps: one call registers the templates under
 * their class names, the other fills function hooks through which the level flow and the back key
 * reach the popups. The hooks capture nothing and look up managers and handlers when they run, so
 * they may be installed before those objects exist. A win also passes through here to update the
 * stored best score before its popup opens.
 */
#include "src/ui/MenuPopups.h"

#include <algorithm>

#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "src/levelgame/flow/Kelvra_LevelHandler.h"
#include "src/levelgame/flow/LevelFlowHooks.h"
#include "src/levelgame/flow/ShotHooks.h"
#include "src/levelgame/table/Kelvra_CueController.h"
#include "src/levelgame/table/Kelvra_PowerHandle.h"
#include "src/playerdata/PlayerRecords.h"
#include "src/startup/ProcessConfig.h"
#include "src/ui/AppUpdate.h"
#include "src/ui/BuyPower.h"
#include "src/ui/Confirmation.h"
#include "src/ui/DashboardScoreHandle.h"
#include "src/ui/EndGame.h"
#include "src/ui/ExitGame.h"
#include "src/ui/ExtraTurnOffer.h"
#include "src/ui/LifeShop.h"
#include "src/ui/MenuFail.h"
#include "src/ui/MenuFlow.h"
#include "src/ui/MenuManager.h"
#include "src/ui/MenuOver.h"
#include "src/ui/MenuPause.h"
#include "src/ui/MenuPlay.h"
#include "src/ui/MenuWin.h"
#include "src/ui/NoInternet.h"
#include "src/ui/PopupHooks.h"
#include "src/ui/PrivacyPolicy.h"
#include "src/ui/PurchaseComplete.h"
#include "src/ui/PurchaseFail.h"
#include "src/ui/Setting.h"
#include "src/ui/Store.h"
#include "src/ui/TournamentTutorial.h"
#include "src/ui/TournamentWindows.h"
#include "src/ui/UiBuild.h"

namespace {

// The record keeps each level's best score (its stars follow from it); nothing else writes it.
void KeepBestScore(int score) {
  ServerDataExtension::PlayerData* data = ServerDataExtension::Current();
  if (!data) return;
  // By the time of a win the current index already points at the next level, so the fallback steps
  // back by one: index 8 means level 7 was won. A table that is loaded names its level itself and
  // takes precedence.
  int level = ServerDataExtension::CurrentLevelIndex() - 1;
  if (auto* handler = Kelvra_LevelHandler::HasInstance() ? Kelvra_LevelHandler::Instance() : nullptr)
    if (handler->CurrentTableData) level = handler->CurrentTableData->LevelIndex;
  // Level numbers in the record start at 1; an index of 1 without a loaded table gives 0 and
  // stores nothing.
  if (level < 1) return;
  auto& progress = data->LevelProgressData;
  auto it = std::find_if(progress.begin(), progress.end(),
                         [level](const ServerDataExtension::LevelProgress& p) { return p.LevelIndex == level; });
  // A first result is stored whatever its score. After that only a higher one counts: with 500 on
  // record, 620 replaces it, while 500 or 450 returns without saving.
  if (it == progress.end()) {
    progress.push_back({level, score});
  } else if (score > it->Score) {
    it->Score = score;
  } else {
    return;
  }
  ServerDataExtension::SaveData();
}

// Looks for the same "Popups/" key that MenuPopupTemplate::Register writes. Class names must
// therefore be unique, or the second type with a given name would be skipped.
template <class T>
void RegisterOnce() {
  if (!engine::Resources::Exists(std::string("Popups/") + T::ClassName)) T::RegisterTemplate();
}
}  // namespace

// A new popup type needs a ClassName and a static RegisterTemplate to be listed here. Registration
// through MenuPopupTemplate only stores a builder; the widgets are made when that builder runs.
void RegisterMenuPopups() {
  namespace P = Tobrel::Scripts::CommonUI::Popups;
  RegisterOnce<P::MenuPlay>();
  RegisterOnce<P::MenuWin>();
  RegisterOnce<P::EndGame>();
  RegisterOnce<P::MenuFail>();
  RegisterOnce<P::MenuOver>();
  RegisterOnce<P::PrivacyPolicy>();
  RegisterOnce<Tobrel::Demo::AppUpdate>();
  RegisterOnce<Tobrel::Scripts::CommonUI::TournamentTutorial>();
  RegisterOnce<P::ExtraTurnOffer>();
  RegisterOnce<P::LifeShop>();
  RegisterOnce<P::BuyPower>();
  RegisterOnce<P::Setting>();
  RegisterOnce<P::ExitGame>();
  RegisterOnce<P::Confirmation>();
  RegisterOnce<P::MenuPause>();
  RegisterOnce<Veskato::Scripts::CommonUI::Popups::Store>();
  RegisterOnce<P::NoInternet>();
  RegisterOnce<P::PurchaseComplete>();
  RegisterOnce<P::PurchaseFail>();
  RegisterOnce<Tobrel::Scripts::CommonUI::Tournament>();
  RegisterOnce<Tobrel::Scripts::CommonUI::TournamentReward>();
  RegisterOnce<Tobrel::Scripts::CommonUI::InfoRules>();
}

void MenuPopupTemplate::MessageContent(engine::Transform& panel) {
  // The text is restyled only if the layout produced a "Body" child; the button is added either
  // way. NoInternet looks the button up by the name "ContinueBtn".
  if (auto* body = UiBuild::Find<engine::Text>(panel, "Body")) {
    body->color = engine::Color::FromBytes(40, 40, 60);
    UiBuild::Rect(&body->gameObject()).SetAnchoredPosition({0, 50});
    UiBuild::Rect(&body->gameObject()).SetSizeDelta({800, 300});
  }
  UiBuild::TextButton(panel, "ContinueBtn", "Continue", {0, -260}, {460, 140}, engine::Color::FromBytes(46, 139, 87));
}

void InstallMenuPopupHooks() {
  namespace P = Tobrel::Scripts::CommonUI::Popups;
  LevelFlowHooks::ShowWinPopup = [](int stars, int score) {
    // Saved first, so the score is kept even when no popup can be shown and the hook returns
    // false.
    KeepBestScore(score);
    auto* menu = MenuFlow::Menu();
    P::MenuWin* popup = menu ? menu->ShowPopup<P::MenuWin>() : nullptr;
    if (!popup) return false;
    popup->AnimateStars(stars);
    // Given after AnimateStars, which is in time because the count-up reads it only once the
    // character animation has ended, or from a timer if there is no animation.
    popup->TempScore = score;
    return true;
  };
  LevelFlowHooks::ShowExtraTurnOffer = [] { return P::ExtraTurnOffer::Open(); };
  LevelFlowHooks::ShowEndGame = [] { return P::EndGame::Open(); };
  LevelFlowHooks::ShowMenuFail = [] { return P::MenuFail::Open(); };
  PopupHooks::IsDashboardPresent = [] { return Tobrel::DashboardScoreHandle::Instance() != nullptr; };
  // The back key opens the level's settings only between shots, outside the tutorial steps 4..6.
  PopupHooks::CanOpenSettingsFromGame = [] {
    // Each test below can only refuse. A missing power handle or cue controller, or a drag or
    // lighting hook that was not set, does not block the settings.
    if (!ServerDataExtension::IsTutorialComplete()) return false;
    const int step = ShotHooks::Step();
    if (step >= ShotHooks::kLevel25 && step <= ShotHooks::kBoosterTutorial) return false;
    if (Tobrel::ProcessConfig::InProcess(false)) return false;
    if (auto* power = Kelvra_PowerHandle::Instance(); power && power->mouseDown) return false;
    if (ShotHooks::IsStripDragged && ShotHooks::IsStripDragged()) return false;
    if (ShotHooks::IsLightingSelected && ShotHooks::IsLightingSelected()) return false;
    if (auto* cue = Kelvra_CueController::Instance(); cue && (cue->_isspinsaw || cue->_isballmoving)) return false;
    return true;
  };
}
