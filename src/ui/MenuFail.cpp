/*
 * Handles the choice after a failed level: pay coins and a life to go on, or give up a life and
 * return to the map. Open shows the popup and then calls SetData, which fills the texts and wires
 * the buttons. The lives slot belongs to SlotHandle and not to this popup, so the code fetches the
 * instance where it needs it and removes or restores the slot around the store and the life shop.
 * Life events keep the slot's count, timer and button up to date while the popup is enabled.
 */
#include "src/ui/MenuFail.h"

#include "engine/render/RenderSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "src/common/Extends.h"
#include "src/common/InterfaceData.h"
#include "src/common/StaticData.h"
#include "src/levelgame/flow/Kelvra_UIHandler.h"
#include "src/playerdata/ServerDataExtension.h"
#include "src/playerdata/UserLifeHandle.h"
#include "src/playerdata/UserScoreHandle.h"
#include "src/services/AnalyticsHelper.h"
#include "src/services/FirebaseData.h"
#include "src/services/ads/AdvertFrontDoor.h"
#include "src/startup/ProcessConfig.h"
#include "src/ui/MenuFlow.h"
#include "src/ui/MenuManager.h"
#include "src/ui/MenuPopups.h"
#include "src/ui/SlotHandle.h"
#include "src/ui/UiBuild.h"

namespace Tobrel::Scripts::CommonUI::Popups {

namespace {

bool Unlimited() { return ServerDataExtension::IsInfinite(ServerDataExtension::PowerUpType::Life); }

// Used both for leaving and for playing on, so each costs one life. Unlimited lives skip the
// deduction in both cases.
void TakeLife() {
  if (Unlimited()) return;
  if (UserLifeHandle* lives = UserLifeHandle::Instance()) lives->DeductLives();
}

// Compares the name of the topmost popup's object, so it must match the name under which the shop
// is opened in OnAddLivesButton.
bool TopIsLifeShop() {
  MenuManager* menu = MenuFlow::Menu();
  Popup* top = menu ? menu->TopPopup() : nullptr;
  return top && top->gameObject().name() == "LifeShop";
}

std::string LevelTwoDigits() { return MenuFlow::TwoDigits(ServerDataExtension::CurrentLevelIndex()); }

void SetShown(const engine::Ref<engine::GameObject>& go, bool on) {
  if (go) go->SetActive(on);
}

}  // namespace

bool MenuFail::Open() {
  // The level's overlay carries the lives slot of this popup.
  if (!SlotHandle::Instance() && engine::Engine::Current().scenes().activeScene().name == "game") SlotHandle::Create();
  MenuManager* menu = MenuFlow::Menu();
  MenuFail* popup = menu ? menu->ShowPopup<MenuFail>() : nullptr;
  if (!popup) return false;
  // Called after ShowPopup has returned, so nothing set in SetData, OnShowAction included, is
  // available during that call.
  popup->SetData();
  return true;
}

void MenuFail::Init() {
  Popup::Init();
  engine::Transform& root = transform();
  if (!HomeBtn) HomeBtn = UiBuild::Find<engine::Button>(root, "Panel/HomeBtn");
  if (!KeepPlayBtn) KeepPlayBtn = UiBuild::Find<engine::Button>(root, "Panel/KeepPlayBtn");
  if (!CostText) CostText = UiBuild::Find<engine::Text>(root, "Panel/KeepPlayBtn/CostText");
  if (!ShotCountText) ShotCountText = UiBuild::Find<engine::Text>(root, "Panel/ShotCountText");
}

void MenuFail::OnEnable() {
  UserLifeHandle::OnLivesTimeUpdate.Subscribe(this, [this](const std::string& text) {
    Log("Updating Life Timer: " + text);
    // The button state is refreshed before the timer text is written. SetLivesButton may put
    // "FULL" into the same text, and the value from the event then replaces it.
    SetLivesButton();
    if (SlotHandle* slot = SlotHandle::Instance()) InterfaceData::SetTexts(slot->LivesTimerText.get(), text);
  });
  UserLifeHandle::OnLivesCountUpdate.Subscribe(this, [this](int count) {
    Log("Updating Lives Count: " + std::to_string(count));
    if (SlotHandle* slot = SlotHandle::Instance()) InterfaceData::SetTexts(slot->LivesCountText.get(), count);
  });
  if (UserLifeHandle* lives = UserLifeHandle::Instance()) lives->TimeHandle();
}

// Both handlers capture this, so they are removed under the same key that OnEnable used.
void MenuFail::OnDisable() {
  UserLifeHandle::OnLivesTimeUpdate.Unsubscribe(this);
  UserLifeHandle::OnLivesCountUpdate.Unsubscribe(this);
  Popup::OnDisable();
}

void MenuFail::SetData() {
  InterfaceData::SetTexts(
      ShotCountText.get(),
      "By keep playing , You will get " + std::to_string(FirebaseData::ExtraShotCountCoin()) + " extra shots!");
  // The slot is filled when the popup's show action runs, not here, and SetLivesButton has to
  // follow AddLives so that it works on the slot as shown.
  OnShowAction = [this] {
    if (SlotHandle* slot = SlotHandle::Instance()) {
      slot->AddLives();
      InterfaceData::SetTexts(slot->LivesCountText.get(), ServerDataExtension::GetCurrentLives());
    }
    SetLivesButton();
  };
  InterfaceData::SetEvents(HomeBtn.get(), [this] { HomeButton(); });
  // The close button takes the same path as Home, so closing the popup also costs a life and
  // leaves the level.
  InterfaceData::SetEvents(closeButton.get(), [this] { HomeButton(); });
  InterfaceData::SetEvents(KeepPlayBtn.get(), [this] { KeepPlayButton(); });
  InterfaceData::SetTexts(CostText.get(), std::to_string(FirebaseData::ExtraShotCost()) + " <sprite index=0>");
  ServerDataExtension::SaveData();
}

void MenuFail::HomeButton() {
  MenuFlow::Sound("ButtonClick");
  engine::Ref<MenuFail> self(this);
  AdvertFrontDoor::Current().ShowInterstitial(
      [self] {
        if (!self || self->IsClosing()) return;
        // A close may be dropped, after which the player can tap Home again. leaving_ stays set,
        // so the life and the two failure events are charged and sent only once, while the close
        // itself is tried again.
        if (!self->leaving_) {
          self->leaving_ = true;
          TakeLife();
          const std::string level = LevelTwoDigits();
          AnalyticsHelper::TriggerAnalyticsEvent(EVENT_CODE::ON_LEVEL_FAILED, {{EVENT_CODE::LEVEL_INDEX, level}});
          // The failure is reported twice: under the common event name, and under a name that ends
          // in the level number.
          AnalyticsHelper::TriggerAnalyticsEvent(std::string(EVENT_CODE::ON_LEVEL_FAILED) + "_" + level,
                                                 {{EVENT_CODE::LEVEL_INDEX, level}});
        }
        if (SlotHandle* slot = SlotHandle::Instance()) slot->RemoveLives();
        // The map is requested from the close callback, so the scene change does not start while
        // this popup is still open.
        self->Close([] {
          MenuFlow::Sound("ButtonClick");
          if (Tobrel::ProcessConfig* process = MenuFlow::Process()) process->GoToMap();
        });
      },
      "INTERSTITIAL_ON_LEVEL_FAILED");
}

void MenuFail::KeepPlayButton() {
  MenuFlow::Sound("ButtonClick");
  if (IsClosing()) return;
  const int cost = FirebaseData::ExtraShotCost();
  // Having exactly the cost is enough: with a cost of 50, 50 coins play on and 49 lead to the
  // store. The store path takes no life and no coins, and its callback opens a new fail popup so
  // the player can choose again.
  if (ServerDataExtension::GetTotalCoins() < cost) {
    if (SlotHandle* slot = SlotHandle::Instance()) slot->RemoveLives();
    Close([] {
      MenuFlow::OpenStore("END_GAME_EXTRA_SHOTS", [] {
        MenuFlow::Sound("ButtonClick");
        engine::Log::Info("EndGame");
        MenuFail::Open();
      });
    });
    return;
  }
  // The life, the coins and the extra shots are all handled in the close callback, so a tap alone
  // charges nothing. The cost is captured, so the amount deducted is the one compared with the
  // player's coins above, even if the setting changes in between.
  Close([cost] {
    if (SlotHandle* slot = SlotHandle::Instance()) slot->RemoveLives();
    TakeLife();
    AnalyticsHelper::TriggerAnalyticsEvent(EVENT_CODE::ON_GAME_REVIVE, {{EVENT_CODE::LEVEL_INDEX, LevelTwoDigits()}});
    if (UserScoreHandle* coins = UserScoreHandle::Instance()) coins->DeductCoins(cost);
    if (Kelvra_UIHandler* level = Kelvra_UIHandler::Instance()) level->AddExtraMove(FirebaseData::ExtraShotCountCoin());
  });
}

// Chooses one of three states for the slot's button, in this order: unlimited, below the maximum,
// full. Unlimited comes first because it holds whatever the count is. Each state sets both icons,
// since the slot may still show those of the previous state.
void MenuFail::SetLivesButton() {
  SlotHandle* slot = SlotHandle::Instance();
  if (!slot) return;
  if (Unlimited()) {
    SetShown(slot->LifeInfiniteIcon, true);
    SetShown(slot->LifePlusIcon, false);
    InterfaceData::SetEvents(slot->LifeBtn.get(), [this] {
      MenuFlow::Sound("ButtonClick");
      Log("Infinite Lives Active - Showing Infinite Icon");
    });
    return;
  }
  if (!ServerDataExtension::IsMaxLife()) {
    SetShown(slot->LifeInfiniteIcon, false);
    SetShown(slot->LifePlusIcon, true);
    // The slot can be removed before the button is tapped, so the handler keeps a Ref and tests it
    // before playing the click effect.
    engine::Ref<SlotHandle> slotRef(slot);
    InterfaceData::SetEvents(slot->LifeBtn.get(), [this, slotRef] {
      // OnAddLivesButton makes the same test, but it is needed here too, so that a tap with the
      // shop already open sends no analytics event.
      if (TopIsLifeShop()) return;
      AnalyticsHelper::TriggerAnalyticsEvent(
          EVENT_CODE::LIFE_BTN_CLICKED,
          {{EVENT_CODE::PLACEMENT, EVENT_CODE::PLAYING},
           {EVENT_CODE::CURRENT_LIFE, AnalyticsHelper::ToText(ServerDataExtension::GetCurrentLives())}});
      if (slotRef) Veskato::Extends::OnClick(slotRef->LifeBtn.get(), -0.2f);
      OnAddLivesButton();
    });
    return;
  }
  // Lives at (or above) the maximum count as full.
  SetShown(slot->LifeInfiniteIcon, false);
  SetShown(slot->LifePlusIcon, false);
  InterfaceData::SetTexts(slot->LivesTimerText.get(), "FULL");
  InterfaceData::SetEvents(slot->LifeBtn.get(), [this] {
    MenuFlow::Sound("ButtonClick");
    Log("Lives are full!");
  });
}

void MenuFail::OnAddLivesButton() {
  // The lives may have filled up since the button was wired, so the maximum is tested again at the
  // time of the tap.
  if (TopIsLifeShop() || ServerDataExtension::IsMaxLife()) return;
  if (ServerDataExtension::GetCurrentLives() == 0)
    AnalyticsHelper::TriggerAnalyticsEvent(
        EVENT_CODE::LIFE_EMPTY,
        {{EVENT_CODE::LEVEL_INDEX, AnalyticsHelper::ToText(ServerDataExtension::CurrentLevelIndex())}});
  // The slot is taken away while the shop is open, and the shop's result callback puts it back
  // whatever the result was.
  if (SlotHandle* slot = SlotHandle::Instance()) slot->RemoveLives();
  if (MenuManager* menu = MenuFlow::Menu())
    menu->ShowPopupByName("LifeShop", {}, [](EPopupResult) {
      if (SlotHandle* slot = SlotHandle::Instance()) slot->AddLives();
    });
}

void MenuFail::RegisterTemplate() {
  PopupLayout layout;
  layout.panelSize = {900, 1100};
  layout.header = StaticData::MenuFailHeaderText;
  // The child names have to match the paths in Init. ShotCountText and CostText hold placeholders
  // until SetData writes the configured values.
  MenuPopupTemplate::Register<MenuFail>(layout, [](engine::Transform& panel) {
    const engine::Color ink = engine::Color::FromBytes(40, 40, 60);
    UiBuild::Label(panel, "ShotCountText", "", 46, {0, 200}, {800, 200}, ink);
    engine::Button* keep =
        UiBuild::TextButton(panel, "KeepPlayBtn", "", {0, -40}, {560, 170}, engine::Color::FromBytes(46, 139, 87));
    UiBuild::Label(keep->transform(), "Caption", "Keep Playing", 44, {0, 40}, {560, 70});
    engine::Text* cost = UiBuild::Label(keep->transform(), "CostText", "0 <sprite index=0>", 52, {0, -35}, {560, 80});
    // The coin is the only entry in this text's sprite list, so it is what index 0 refers to here
    // and in the text written by SetData.
    if (const engine::Sprite* coin = engine::RenderSystem::Get().sprites().Get("Coin")) cost->spriteAsset = {coin};
    UiBuild::TextButton(panel, "HomeBtn", "Home", {0, -280}, {420, 130}, engine::Color::FromBytes(52, 101, 164));
  });
}

}  // namespace Tobrel::Scripts::CommonUI::Popups
