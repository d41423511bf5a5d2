/*
 * Fills the level start popup and decides where its Play button leads. The template builds the
 * child tree, Init finds those children by path, and OnEnable writes the texts, picks the ball
 * picture and ties the button to StartGame. StartGame then leaves by one of three ways: the
 * all-levels-done popup, the level scene or the life shop. The player's level number counts from 1
 * while level entries are looked up at that number minus one, and both OnEnable and StartGame
 * depend on this offset.
 */
#include "src/ui/MenuPlay.h"

#include "engine/render/RenderSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "src/common/InterfaceData.h"
#include "src/common/StaticData.h"
#include "src/levelgame/flow/FirstBallColour.h"
#include "src/levelgame/flow/LevelData.h"
#include "src/levelgame/flow/LevelLibrary.h"
#include "src/playerdata/ServerDataExtension.h"
#include "src/services/AnalyticsHelper.h"
#include "src/startup/ProcessConfig.h"
#include "src/ui/MenuFlow.h"
#include "src/ui/MenuManager.h"
#include "src/ui/MenuOver.h"
#include "src/ui/MenuPopups.h"
#include "src/ui/UiBuild.h"

namespace Tobrel::Scripts::CommonUI::Popups {

// The plural starts at 2: a count of 1 gives "Pot 1 Ball" and 2 gives "Pot 2 Balls".
std::string MenuPlay::PotBallLabel(int count) {
  return "Pot " + std::to_string(count) + (count > 1 ? " Balls" : " Ball");
}

std::string MenuPlay::IconOfTexture(const std::string& texture) {
  constexpr std::string_view kBall = "Ball";
  // Searching backwards from position 0 can match only at the start, so this is a prefix test. A
  // name that does not begin with "Ball" yields an empty result; "Ball12" leaves "12" after the
  // four letters are cut.
  if (texture.rfind(kBall, 0) != 0) return {};
  return "BallIcon" + texture.substr(kBall.size());
}

namespace {
// Shows the first target ball of `data` (level entry `entry`) as the level will colour it.
void ShowFirstBall(engine::Image& icon, const LevelHandle::LevelData& data, int entry) {
  // Without a target ball the icon keeps the sprite it already has.
  if (data.TargetBallCount() <= 0) return;
  const LevelHandle::TextureData& textures = LevelLibrary::Shared().Textures();
  // The preview gets the same zero-based entry that selected `data`, plus the number of strip
  // textures. Passing the one-based level number here would preview the colour of another entry.
  const int colour = LevelHandle::FirstBallColour::Preview(entry, static_cast<int>(textures.StripTexture.size()));
  const std::string name = MenuPlay::IconOfTexture(textures.Pick(colour, data.BallData.BallTextureIndex, false));
  auto* render = engine::RenderSystem::TryGet();
  // The sprite is replaced only when a render system exists and knows the name, so a texture
  // without an icon leaves the earlier picture in place.
  if (render && render->sprites().Has(name)) icon.sprite = render->sprites().Get(name);
}
}  // namespace

void MenuPlay::Init() {
  Popup::Init();
  engine::Transform& root = transform();
  // Each reference is looked up only while it is unset, so one assigned earlier is kept. The paths
  // must match the names used in RegisterTemplate.
  if (!playButton) playButton = UiBuild::Find<engine::Button>(root, "Panel/PlayBtn");
  if (!HeaderTxt) HeaderTxt = UiBuild::Find<engine::Text>(root, "Panel/Header");
  if (!MenuInfoTxt) MenuInfoTxt = UiBuild::Find<engine::Text>(root, "Panel/MenuInfoTxt");
  if (!PotBallText) PotBallText = UiBuild::Find<engine::Text>(root, "Panel/PotBallText");
  if (!PlayBtnTxt) PlayBtnTxt = UiBuild::Find<engine::Text>(root, "Panel/PlayBtn/Label");
  if (!BallIcon) BallIcon = UiBuild::Find<engine::Image>(root, "Panel/BallIcon");
}

void MenuPlay::OnEnable() {
  Log("[MenuPlay] Initializing MenuPlay popup.");
  try {
    if (engine::Button* button = playButton.get()) {
      InterfaceData::SetEvents(button, [this] {
        StartGame();
        MenuFlow::Sound("ButtonClick");
      });
      Log("[MenuPlay] Play button event assigned.");
    } else {
      LogWarning("[MenuPlay] Play button is not assigned.");
    }
    // Level 7 is shown as 7, but its data is read from entry 6.
    const int level = ServerDataExtension::CurrentLevelIndex();
    if (HeaderTxt)
      InterfaceData::SetTexts(HeaderTxt.get(), std::string(StaticData::LevelText) + " " + std::to_string(level));
    if (PlayBtnTxt) InterfaceData::SetTexts(PlayBtnTxt.get(), StaticData::PlayText);
    if (MenuInfoTxt) InterfaceData::SetTexts(MenuInfoTxt.get(), StaticData::MenuInfoText);
    // Past the last level there is no description: nothing to count.
    const LevelHandle::LevelData* data = ServerDataExtension::GetCurrentData(level - 1);
    // A missing description counts as zero balls, and the icon step below is then skipped as well.
    const int balls = data ? data->TargetBallCount() : 0;
    if (PotBallText) InterfaceData::SetTexts(PotBallText.get(), PotBallLabel(balls));
    if (data && BallIcon) ShowFirstBall(*BallIcon, *data, level - 1);
    Log("[MenuPlay] Texts updated successfully.");
  } catch (const std::exception& e) {
    LogError(std::string("[MenuPlay] Error during initialization: ") + e.what());
  }
}

// Checks that the level exists before it looks at lives, so a player who has finished every level
// sees the closing popup even with no life left. An exception on the way is logged and does not
// reach the button.
void MenuPlay::StartGame() {
  Log("[MenuPlay] Play button clicked.");
  try {
    const int level = ServerDataExtension::CurrentLevelIndex();
    if (!ServerDataExtension::GetCurrentData(level - 1)) {
      // Every level is done (or the index is out of range): never start a level that does not exist.
      LogWarning("[MenuPlay] No level " + std::to_string(level) + " to start. Showing MenuOver popup.");
      // The next popup is opened from the close callback, which captures nothing and asks for the
      // menu manager again, so it does not depend on this popup still existing.
      Close([] {
        if (MenuManager* menu = MenuFlow::Menu()) menu->ShowPopup<MenuOver>();
      });
      return;
    }
    // Unlimited lives let the player in even when the counter stands at 0.
    const bool unlimited = ServerDataExtension::IsInfinite(ServerDataExtension::PowerUpType::Life);
    if (ServerDataExtension::GetCurrentLives() > 0 || unlimited) {
      Log("[MenuPlay] Sufficient lives. Starting the game.");
      AnalyticsHelper::TriggerAnalyticsEvent(EVENT_CODE::LEVELPLAY_BTN_CLICKED,
                                             {{EVENT_CODE::LEVEL_INDEX, AnalyticsHelper::ToText(level)}});
      // The action has to be in place before Close is called below, since closing is what triggers
      // it. It carries its own try block because the outer one no longer covers it once StartGame
      // has returned.
      OnCloseAction = [this](EPopupResult) {
        try {
          Log("[MenuPlay] Closing popup and starting game scene.");
          if (ProcessConfig* process = MenuFlow::Process()) process->StartGameScene();
        } catch (const std::exception& e) {
          LogError(std::string("[MenuPlay] Error starting game scene: ") + e.what());
        }
      };
      // Set before Close, so that the result is already Continue when the popup starts to close.
      result = EPopupResult::Continue;
      Close();
      return;
    }
    Log("[MenuPlay] Insufficient lives. Showing LifeShop popup.");
    // Checked before closing: without a manager the popup stays open, and the player is not left
    // with neither this popup nor the shop.
    if (!MenuFlow::Menu()) {
      LogWarning("[MenuPlay] MenuManager instance is null. Unable to show LifeShop popup.");
      return;
    }
    Close([] {
      MenuFlow::Sound("ButtonClick");
      if (MenuManager* menu = MenuFlow::Menu()) menu->ShowPopupByName("LifeShop");
    });
  } catch (const std::exception& e) {
    LogError(std::string("[MenuPlay] Error occurred on play button click: ") + e.what());
  }
}

// Describes the child tree that Init searches. Renaming a child here without changing its path
// there leaves the reference empty, and OnEnable then skips that widget.
void MenuPlay::RegisterTemplate() {
  PopupLayout layout;
  layout.panelSize = {900, 1000};
  layout.header = std::string(StaticData::LevelText) + " 1";
  MenuPopupTemplate::Register<MenuPlay>(layout, [](engine::Transform& panel) {
    const engine::Color ink = engine::Color::FromBytes(40, 40, 60);
    UiBuild::Label(panel, "MenuInfoTxt", StaticData::MenuInfoText, 48, {0, 180}, {800, 100}, ink);
    // This sprite stays visible whenever ShowFirstBall finds nothing to put in its place.
    UiBuild::Icon(panel, "BallIcon", "BallIcon1", {-250, 20}, {140, 140});
    UiBuild::Label(panel, "PotBallText", PotBallLabel(1), 60, {70, 20}, {500, 120}, ink);
    UiBuild::TextButton(panel, "PlayBtn", StaticData::PlayText, {0, -300}, {560, 170},
                        engine::Color::FromBytes(46, 139, 87));
  });
}

}  // namespace Tobrel::Scripts::CommonUI::Popups
