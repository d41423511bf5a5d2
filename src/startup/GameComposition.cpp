/*
 * Assembles the game's scenes, popup templates and hooks in one call, then checks that names the
 * code opens later really exist. The two name lists feed Missing, which looks them up in the
 * resources and the scene registry, and Compose logs what it returns.
 */
#include "src/startup/GameComposition.h"

#include "engine/core/Core.h"
#include "src/levelgame/flow/Kelvra_AudioManager.h"
#include "src/levelgame/flow/LevelFlowHooks.h"
#include "src/levelgame/flow/ShotHooks.h"
#include "src/startup/GameScenes.h"
#include "src/ui/EndGame.h"
#include "src/ui/MenuManager.h"
#include "src/ui/MenuPopups.h"
#include "src/ui/TournamentManager.h"
#include "src/ui/PopupHooks.h"
#include "src/ui/PopupTemplate.h"

namespace GameComposition {

// Kept by hand: a popup opened by a new name has to be added here, or the start-up check cannot
// report its absence.
const std::vector<std::string>& OpenedPopups() {
  static const std::vector<std::string> names = {
      "Loading",     "LoadingAd",     "MessagePopup",       "MenuPlay",
      "MenuWin",     "EndGame",       "MenuFail",           "MenuOver",
      "AppUpdate",   "PrivacyPolicy", "TournamentTutorial", "ExtraTurnOffer",
      "LifeShop",    "Setting",       "ExitGame",           "Store",
      "NoInternet",  "BuyPower",      "Confirmation",       "PurchaseComplete",
      "PurchaseFail", "Tournament",   "TournamentReward",   "InfoRules"};
  return names;
}

const std::vector<std::string>& OpenedScenes() {
  static const std::vector<std::string> names = {"launch", "map", "game", "PvsP", "main"};
  return names;
}

// Popups come first, then scenes, in list order. An unregistered Store popup gives "Popups/Store"
// and an absent map gives "scene map"; an empty result means that everything listed was found.
std::vector<std::string> Missing() {
  std::vector<std::string> out;
  for (const std::string& name : OpenedPopups())
    if (!engine::Resources::Exists("Popups/" + name)) out.push_back("Popups/" + name);
  auto& scenes = engine::Engine::Current().scenes();
  for (const std::string& name : OpenedScenes())
    if (!scenes.Exists(name)) out.push_back("scene " + name);
  return out;
}

void Compose() {
  namespace ui = Tobrel::Scripts::CommonUI;
  RegisterGameScenes();
  ui::PopupTemplate::RegisterFrameworkPopups();
  RegisterMenuPopups();
  InstallMenuPopupHooks();
  ui::TournamentManager::InstallHooks();
  // Without a menu manager the answer is false, so callers may ask before any menu exists.
  ShotHooks::IsEndGamePopupOpen = [] {
    auto* menu = Tobrel::Scripts::CommonUI::MenuManager::Instance();
    return menu && menu->IsContainPopup<Tobrel::Scripts::CommonUI::Popups::EndGame>();
  };
  // Interface, level and scene sounds and the music go through the session's sound player.
  Kelvra_AudioManager::InstallHooks();
  Kelvra_AudioManager::Ensure();  // lives for the session; its start plays the music
  // Runs after the registrations above, otherwise names still to be registered would be reported
  // as missing.
  for (const std::string& missing : Missing()) engine::Log::Warning("Not built in this game: " + missing);
}

}  // namespace GameComposition
