// Pictures of the windows for a person to look at: with FENNICK_POPUP_SHOTS set to a folder, each
// window is opened over the map (or a level) with the software renderer and written there as
// <Class>.png. Without it the test is skipped.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "FlowWorld.h"
#include "engine/render/Presentation.h"
#include "engine/render/RenderSystem.h"
#include "src/services/FirebaseConfig.h"
#include "src/ui/BuyPower.h"
#include "src/ui/ExtraTurnOffer.h"
#include "src/ui/MenuManager.h"
#include "src/ui/NoInternet.h"
#include "src/ui/Store.h"
#include "src/ui/TournamentHooks.h"

namespace {

namespace P = Tobrel::Scripts::CommonUI::Popups;

TEST(PopupShots, WritesEveryWindow) {
  const char* dir = std::getenv("FENNICK_POPUP_SHOTS");
  // An empty value counts as unset. The check comes before the folder and the world are made, so a
  // skipped run leaves nothing on disk.
  if (!dir || !*dir) GTEST_SKIP() << "set FENNICK_POPUP_SHOTS to a folder to write the pictures";
  std::filesystem::create_directories(dir);
  flowtest::FlowWorld world;
  // The world's presentation is replaced before any scene loads, so all pictures come from the
  // same 540 by 960 surface. If the new one fails to start, the test ends here.
  engine::StopPresentation(world.engine());
  ASSERT_TRUE(engine::StartPresentation(world.engine(), engine::PresentationMode::Headless, 540, 960));
  TournamentHooks::StartsDashboardSequence = [] { return true; };
  world.StartGameAt(4, 1250, 3);
  world.Load("map");
  world.RunSeconds(1.0f);

  auto* menu = Tobrel::Scripts::CommonUI::MenuManager::Instance();
  // The name is the stem of the picture's file, so it must be unique or a later window would write
  // to the same path. It also selects the waiting time in the loop.
  struct Shot {
    const char* name;
    std::function<void()> open;
  } shots[] = {
      {"ExtraTurnOffer", [] { P::ExtraTurnOffer::Open(); }},
      {"LifeShop", [menu] { menu->ShowPopupByName("LifeShop"); }},
      {"BuyPower",
       [] {
         P::BuyPower::Open({ServerDataExtension::PowerUpType::Undo, "Take your last shot back.", 50}, {});
       }},
      {"Setting", [menu] { menu->ShowPopupByName("Setting"); }},
      {"ExitGame", [menu] { menu->ShowPopupByName("ExitGame"); }},
      {"Confirmation", [menu] { menu->ShowPopupByName("Confirmation"); }},
      {"MenuPause", [menu] { menu->ShowPopupByName("MenuPause"); }},
      {"Store", [] { Veskato::Scripts::CommonUI::Popups::Store::Open(); }},
      {"NoInternet", [] { P::NoInternet::OpenNoAds(); }},
      {"PurchaseComplete", [menu] { menu->ShowPopupByName("PurchaseComplete"); }},
      {"PurchaseFail", [menu] { menu->ShowPopupByName("PurchaseFail"); }},
      {"MessagePopup", [menu] { menu->ShowPopupByName("MessagePopup"); }},
      {"MenuPlay", [menu] { menu->ShowPopupByName("MenuPlay"); }},
      {"MenuWin", [menu] { menu->ShowPopupByName("MenuWin"); }},
  };
  for (const Shot& s : shots) {
    s.open();
    // Wrapping the literal in std::string compares the text; two const char pointers would compare
    // addresses. ExtraTurnOffer gets four seconds before its picture, the others one.
    world.RunSeconds(s.name == std::string("ExtraTurnOffer") ? 4.0f : 1.0f);
    const std::string path = (std::filesystem::path(dir) / (std::string(s.name) + ".png")).string();
    // A failed save is reported with its path and the loop goes on, so one bad picture doesn't
    // cost the rest.
    EXPECT_TRUE(engine::RenderSystem::Get().SaveScreenshot(path)) << path;
    // Windows are closed and given 1.5 seconds before the next one opens, to keep the last one out
    // of its picture.
    menu->CloseAllPopups();
    world.RunSeconds(1.5f);
  }
  // The last two pictures show scenes with no window opened by the test, and their files aren't
  // named after the scenes: "main" becomes MainMenu.png and "map" becomes Dashboard.png.
  world.Load("main");
  world.RunSeconds(1.0f);
  EXPECT_TRUE(engine::RenderSystem::Get().SaveScreenshot((std::filesystem::path(dir) / "MainMenu.png").string()));
  world.Load("map");
  world.RunSeconds(1.0f);
  EXPECT_TRUE(engine::RenderSystem::Get().SaveScreenshot((std::filesystem::path(dir) / "Dashboard.png").string()));
}

}  // namespace
