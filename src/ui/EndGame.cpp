/*
 * Offers the choice between paying for more shots and ending the level, and acts on it after the
 * popup has closed. Open shows the popup and then calls SetData, which fills in the prices and
 * sets the button actions. ExtraShots and EndGameNow share chosen_, so one decision excludes the
 * other. The work itself runs in the callback given to Close, which deducts coins and adds shots,
 * or reports the fail to the level.
 */
#include "src/ui/EndGame.h"

#include "engine/render/RenderSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "src/common/InterfaceData.h"
#include "src/common/StaticData.h"
#include "src/levelgame/flow/Kelvra_UIHandler.h"
#include "src/playerdata/ServerDataExtension.h"
#include "src/playerdata/UserScoreHandle.h"
#include "src/services/AnalyticsHelper.h"
#include "src/services/FirebaseData.h"
#include "src/ui/MenuFlow.h"
#include "src/ui/MenuManager.h"
#include "src/ui/MenuPopups.h"
#include "src/ui/UiBuild.h"

namespace Tobrel::Scripts::CommonUI::Popups {

bool EndGame::Open() {
  MenuManager* menu = MenuFlow::Menu();
  // A null popup covers both a missing menu and a refused popup, and lets the caller react to
  // false.
  EndGame* popup = menu ? menu->ShowPopup<EndGame>() : nullptr;
  if (!popup) return false;
  popup->SetData();
  return true;
}

void EndGame::Init() {
  Popup::Init();
  engine::Transform& root = transform();
  if (!ExtraShotButton) ExtraShotButton = UiBuild::Find<engine::Button>(root, "Panel/ExtraShotButton");
  if (!EndGameButton) EndGameButton = UiBuild::Find<engine::Button>(root, "Panel/EndGameButton");
  if (!ShotPriceText) ShotPriceText = UiBuild::Find<engine::Text>(root, "Panel/ExtraShotButton/ShotPriceText");
  if (!ShotCountText) ShotCountText = UiBuild::Find<engine::Text>(root, "Panel/ShotCountText");
}

void EndGame::SetData() {
  // The sprite tag draws the first entry of the label's spriteAsset, which RegisterTemplate sets
  // to the coin.
  InterfaceData::SetTexts(ShotPriceText.get(), std::to_string(FirebaseData::ExtraShotCost()) + " <sprite index=0>");
  InterfaceData::SetTexts(ShotCountText.get(), "+" + std::to_string(FirebaseData::ExtraShotCountCoin()) + " Shots");
  InterfaceData::SetEvents(ExtraShotButton.get(), [this] {
    MenuFlow::Sound("ButtonClick");
    ExtraShots();
  });
  InterfaceData::SetEvents(EndGameButton.get(), [this] {
    MenuFlow::Sound("ButtonClick");
    EndGameNow();
  });
}

void EndGame::ExtraShots() {
  if (chosen_ || IsClosing()) return;
  const int cost = FirebaseData::ExtraShotCost();
  // Having exactly the price is enough: at a cost of 500, 500 coins buy the shots and 499 lead to
  // the store.
  if (ServerDataExtension::GetTotalCoins() < cost) {
    // The store gets a callback that calls Open again, so the player can return to the same choice
    // with fresh prices. chosen_ stays false here because nothing has been decided yet.
    Close([] { MenuFlow::OpenStore("END_GAME_EXTRA_SHOTS", [] { EndGame::Open(); }); });
    return;
  }
  chosen_ = true;
  // Captures the cost that was compared with the balance, so the amount deducted is the amount
  // checked even if the configured price changes meanwhile.
  Close([cost] {
    MenuFlow::Sound("ButtonClick");
    if (UserScoreHandle* coins = UserScoreHandle::Instance()) coins->DeductCoins(cost);
    AnalyticsHelper::TriggerAnalyticsEvent(
        EVENT_CODE::ON_GAME_REVIVE,
        {{EVENT_CODE::LEVEL_INDEX, MenuFlow::TwoDigits(ServerDataExtension::CurrentLevelIndex())}});
    if (Kelvra_UIHandler* level = Kelvra_UIHandler::Instance()) level->AddExtraMove(FirebaseData::ExtraShotCountCoin());
  });
  // A close dropped while the game is busy leaves the choice open for the next tap.
  if (!IsClosing()) chosen_ = false;
}

void EndGame::EndGameNow() {
  if (chosen_ || IsClosing()) return;
  chosen_ = true;
  Close([] {
    MenuFlow::Sound("ButtonClick");
    engine::Log::Info("EndGame");
    if (Kelvra_UIHandler* level = Kelvra_UIHandler::Instance()) level->OnPlayerFail();
  });
  if (!IsClosing()) chosen_ = false;
}

void EndGame::RegisterTemplate() {
  PopupLayout layout;
  layout.panelSize = {900, 1000};
  layout.header = "Out of Shots!";
  // Without a close button the panel offers just its two choices, and each one leads the level on.
  layout.closeButton = false;
  MenuPopupTemplate::Register<EndGame>(layout, [](engine::Transform& panel) {
    const engine::Color ink = engine::Color::FromBytes(40, 40, 60);
    UiBuild::Label(panel, "ShotCountText", "+3 Shots", 64, {0, 150}, {800, 120}, ink);
    engine::Button* buy =
        UiBuild::TextButton(panel, "ExtraShotButton", "", {0, -60}, {560, 170}, engine::Color::FromBytes(46, 139, 87));
    // Placed under the button, not the panel, to match the path Init searches.
    engine::Text* price =
        UiBuild::Label(buy->transform(), "ShotPriceText", "0 <sprite index=0>", 64, {0, 0}, {560, 170});
    if (const engine::Sprite* coin = engine::RenderSystem::Get().sprites().Get("Coin")) price->spriteAsset = {coin};
    UiBuild::TextButton(panel, "EndGameButton", "End Level", {0, -280}, {460, 130},
                        engine::Color::FromBytes(190, 60, 60));
  });
}

}  // namespace Tobrel::Scripts::CommonUI::Popups
