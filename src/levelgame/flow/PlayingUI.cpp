/*
 * Builds the level's heads-up panel in code and links it to the level, shot and tutorial code.
 * While enabled, the current panel installs callbacks in LevelFlowHooks and ShotHooks, through
 * which other code refreshes counts, shows the potted message or starts a booster tutorial.
 * Booster presses go the other way, through OnPowerButton to the level handler, after which the
 * badges are read again from ServerDataExtension. The booster tutorial shares its state through
 * TutorialManager::tutorialStep: SetPowerUpTutorial sets it, and a press on a booster button
 * closes it.
 */
#include "src/levelgame/flow/PlayingUI.h"

#include <string>

#include "engine/render/RenderSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiObjects.h"
#include "src/common/EventCode.h"
#include "src/common/Extends.h"
#include "src/common/LogData.h"
#include "src/levelgame/flow/Kelvra_LevelHandler.h"
#include "src/levelgame/flow/Kelvra_PlayingHandler.h"
#include "src/levelgame/flow/Kelvra_UIHandler.h"
#include "src/levelgame/flow/LevelFlowHooks.h"
#include "src/levelgame/flow/ShotHooks.h"
#include "src/levelgame/flow/TutorialManager.h"
#include "src/levelgame/table/Kelvra_PowerHandle.h"
#include "src/services/AnalyticsHelper.h"
#include "src/services/FirebaseData.h"
#include "src/startup/ProcessConfig.h"
#include "src/ui/BtnAnimation.h"
#include "src/ui/EndGame.h"
#include "src/ui/MenuManager.h"
#include "src/ui/RewardHandler.h"
#include "src/ui/UiBuild.h"

namespace {

// Set in Awake and cleared in OnDestroy. OnEnable and OnDisable compare against it, so a panel
// that is no longer current leaves the hooks alone.
engine::Ref<PlayingUI> instance;

using engine::Vector2;

// These three arrays run in parallel, and their index is also the slot in allPowerButtons, badges
// and countTexts. The order must agree with Slot(), which subtracts LightningStrike's value from
// the kind; otherwise the tutorial would point at the wrong button.
constexpr PowerUpType kKinds[4] = {PowerUpType::LightningStrike, PowerUpType::ExtraLength, PowerUpType::Undo,
                                   PowerUpType::CueBallInHand};
constexpr const char* kButtonNames[4] = {"LightningBtn", "LengthBtn", "UndoBtn", "BallInHandBtn"};
constexpr const char* kButtonSprites[4] = {"Lightning", "Arrow", "Undo", "Hand"};

// The cast is unchecked, so pass only objects that have a RectTransform, such as those from
// CreateUiObject.
engine::RectTransform& Rect(engine::GameObject* go) { return static_cast<engine::RectTransform&>(go->transform()); }

// Both anchors go to the same point, so size is the full size and pos is an offset from that point
// of the parent: {0.5, 1} is the middle of the top edge, {1, 1} the top right corner.
void Anchor(engine::GameObject* go, Vector2 anchor, Vector2 pos, Vector2 size) {
  Rect(go).SetAnchorMin(anchor);
  Rect(go).SetAnchorMax(anchor);
  Rect(go).SetSizeDelta(size);
  Rect(go).SetAnchoredPosition(pos);
}

engine::Text* AnchoredLabel(engine::Transform& parent, const char* name, const std::string& text, float size,
                            Vector2 anchor, Vector2 pos, Vector2 box, engine::TextAnchor align) {
  engine::Text* label = UiBuild::Label(parent, name, text, size, pos, box);
  // The label is created with the same position and box, then tied to the requested anchor so that
  // it keeps its place relative to that edge.
  Anchor(&label->gameObject(), anchor, pos, box);
  label->alignment = align;
  // Texts must not catch touches meant for what lies beneath them.
  label->raycastTarget = false;
  return label;
}

// Asks Has before Get and gives null when there is no renderer or no sprite of that name, so
// callers can use it as a plain fallback.
const engine::Sprite* Named(const char* name) {
  auto* render = engine::RenderSystem::TryGet();
  return render && render->sprites().Has(name) ? render->sprites().Get(name) : nullptr;
}

// The gate shared with the booster buttons: not busy, and the player is between shots.
bool BoostersEnabled() {
  if (Tobrel::ProcessConfig::InProcess()) return false;
  auto* driver = Kelvra_PlayingHandler::Instance();
  auto* power = Kelvra_PowerHandle::Instance();
  return (driver && driver->IsPowerUpActive) || ShotHooks::Ask(ShotHooks::IsStripDragged, false) ||
         (power && power->mouseDown);
}

// Logs the conditions behind BoostersEnabled one by one and then its result, so a refused tap can
// be traced to the condition that caused it.
void WriteGateDiagnostics() {
  Tobrel::ProcessConfig::DebugInProcess();
  auto* driver = Kelvra_PlayingHandler::Instance();
  auto* power = Kelvra_PowerHandle::Instance();
  auto yes = [](bool b) { return std::string(b ? "True" : "False"); };
  LogData::Log("IsPowerUpActive: " + yes(driver && driver->IsPowerUpActive));
  LogData::Log("IsMouseDrag: " + yes(ShotHooks::Ask(ShotHooks::IsStripDragged, false)));
  LogData::Log("MouseDown: " + yes(power && power->mouseDown));
  LogData::Log("IsPowerEnable result: " + yes(BoostersEnabled()));
}

}  // namespace

PlayingUI* PlayingUI::Instance() { return instance.get(); }

// Creates the widgets and stores them in the component's fields. Booster clicks are connected
// here, the settings click in Start. All of it hangs under the given panel except the tutorial
// screen, which gets a canvas of its own.
PlayingUI* PlayingUI::Build(engine::Canvas& canvas, engine::Transform& panel) {
  engine::GameObject* root = engine::CreateUiObject("PlayingUI", &panel);
  UiBuild::Stretch(Rect(root));
  auto* ui = root->AddComponent<PlayingUI>();
  engine::Transform& r = root->transform();

  // What the top counters count, and the level's heads-up texts.
  AnchoredLabel(r, "MovesCaption", "Shots left", 30, {0.5f, 1}, {-360, -108}, {300, 44},
                engine::TextAnchor::MiddleLeft);
  AnchoredLabel(r, "BallsCaption", "Balls potted", 30, {0.5f, 1}, {280, -108}, {300, 44},
                engine::TextAnchor::MiddleRight);
  ui->LevelIndex =
      AnchoredLabel(r, "LevelIndex", "", 30, {0.5f, 1}, {-330, -150}, {360, 40}, engine::TextAnchor::MiddleLeft);
  ui->TableIndex =
      AnchoredLabel(r, "TableIndex", "", 30, {0.5f, 1}, {0, -150}, {300, 40}, engine::TextAnchor::MiddleCenter);
  ui->Balls = AnchoredLabel(r, "Balls", "", 30, {0.5f, 1}, {280, -150}, {360, 40}, engine::TextAnchor::MiddleRight);

  // The settings button: the top right corner, beside the ball counter.
  engine::Button* settings = UiBuild::TextButton(r, "SettingBtn", "II", {0, 0}, {90, 90}, {0.25f, 0.3f, 0.42f, 1});
  Anchor(&settings->gameObject(), {1, 1}, {-52, -60}, {90, 90});
  ui->SettingBtn = settings;

  // The booster panel along the bottom edge.
  engine::GameObject* boosters = engine::CreateUiObject("PowerUpsPanel", &r);
  Anchor(boosters, {0.5f, 0}, {0, 100}, {800, 180});
  for (int i = 0; i < 4; ++i) {
    // Centres fall at -300, -100, 100 and 300; with buttons 170 wide that leaves gaps of 30 inside
    // the 800 wide panel.
    const float x = -300.0f + 200.0f * static_cast<float>(i);
    engine::Button* button =
        UiBuild::TextButton(boosters->transform(), kButtonNames[i], "", {x, 0}, {170, 170}, {0.2f, 0.24f, 0.36f, 1});
    UiBuild::Icon(button->transform(), "Icon", kButtonSprites[i], {0, 0}, {110, 110});
    engine::Image* badge =
        UiBuild::Icon(button->transform(), "Badge", "Circle", {60, 60}, {64, 64}, {0.9f, 0.25f, 0.25f, 1});
    // Without a badge image the count is placed on the button itself.
    engine::Text* count =
        UiBuild::Label(badge ? badge->transform() : button->transform(), "Count", "", 30, {0, 0}, {64, 64});
    // Copied per pass, so each button's callback keeps its own kind.
    const PowerUpType kind = kKinds[i];
    button->onClick.AddListener(ui, [ui, kind] { ui->OnPowerButton(kind); });
    ui->allPowerButtons[static_cast<size_t>(i)] = button;
    ui->badges[static_cast<size_t>(i)] = badge;
    ui->countTexts[static_cast<size_t>(i)] = count;
  }
  ui->PowerUpsPanel = boosters;

  // The cue-ball-potted message in the middle of the screen.
  engine::GameObject* message = engine::CreateUiObject("BallPotMessagePanel", &r);
  Anchor(message, {0.5f, 0.5f}, {0, 360}, {820, 150});
  // A notice only: touches pass through to the table.
  auto* messageBack = message->AddComponent<engine::Image>();
  messageBack->color = {0.05f, 0.05f, 0.08f, 0.8f};
  messageBack->raycastTarget = false;
  UiBuild::Label(message->transform(), "Text", "Cue ball potted! One more shot spent.", 44, {0, 0}, {800, 140})
      ->raycastTarget = false;
  // Must start hidden: OnWhiteBallPoted ignores calls while the message is active.
  message->SetActive(false);
  ui->BallPotMessagePanel = message;

  // The booster tutorial: a dim screen, a ring over the booster's button and its description.
  engine::Canvas* introCanvas = engine::CreateCanvas("BoosterIntroCanvas", canvas.sortingOrder + 30);
  engine::GameObject* intro = engine::CreateUiObject("BoosterIntro", &introCanvas->transform());
  UiBuild::Stretch(Rect(intro));
  intro->AddComponent<engine::Image>()->color = {0, 0, 0, 0.6f};
  // The ring is centred on this node, so SetPowerUpTutorial moves just the node to place the ring
  // over a button.
  engine::GameObject* pointer = UiBuild::Node(intro->transform(), "BoosterChildIntro", {0, 0}, {200, 200});
  UiBuild::Icon(pointer->transform(), "Ring", "Ring", {0, 0}, {220, 220}, {1, 0.85f, 0.2f, 1});
  ui->BoosterIntroText = UiBuild::Label(intro->transform(), "BoosterIntroText", "", 48, {0, 200}, {900, 300});
  intro->SetActive(false);
  ui->BoosterIntro = intro;
  ui->BoosterChildIntro = pointer;
  return ui;
}

void PlayingUI::Awake() { instance = this; }

void PlayingUI::OnDestroy() {
  if (instance.get() == this) instance = nullptr;
  // Destroys the root of the tutorial screen, which is the extra canvas made in Build; it would
  // otherwise outlive the panel.
  if (BoosterIntro) engine::Destroy(&BoosterIntro->transform().root()->gameObject());
}

void PlayingUI::OnEnable() {
  if (instance.get() != this) return;
  // These callbacks hold a plain pointer to this panel, so they must be removed in OnDisable
  // before the object goes away.
  LevelFlowHooks::IsBoosterPanelShown = [this] { return IsBoosterPanelShown(); };
  LevelFlowHooks::SetPowerUpTutorial = [this](int kind) { SetPowerUpTutorial(static_cast<PowerUpType>(kind)); };
  LevelFlowHooks::RefreshBoosterCounts = [this] { UpdatePowerCount(); };
  LevelFlowHooks::ShowBallPottedMessage = [this] { OnWhiteBallPoted(); };
  // Captures nothing and looks both objects up on each call. Hiding just switches the panel off;
  // showing also tells the TutorialManager.
  ShotHooks::ShowTutorialPanel = [](bool show) {
    if (auto* ui = Kelvra_UIHandler::Instance(); ui && ui->tutorialPanel) ui->tutorialPanel->SetActive(show);
    if (auto* tutorial = TutorialManager::Instance(); tutorial && show) tutorial->ShowTutorialPanel();
  };
  // The booster tutorials due at this level are started by the level handler's set-up.
  Kelvra_LevelHandler::OnLevelConfigureComplete.Subscribe(this, [this] { RefreshTexts(); });
}

void PlayingUI::OnDisable() {
  Kelvra_LevelHandler::OnLevelConfigureComplete.Unsubscribe(this);
  // A panel that is not current must not clear hooks that the current one has installed.
  if (instance.get() != this) return;
  LevelFlowHooks::IsBoosterPanelShown = nullptr;
  LevelFlowHooks::SetPowerUpTutorial = nullptr;
  LevelFlowHooks::RefreshBoosterCounts = nullptr;
  LevelFlowHooks::ShowBallPottedMessage = nullptr;
  ShotHooks::ShowTutorialPanel = nullptr;
}

void PlayingUI::Start() {
  if (SettingBtn) SettingBtn->onClick.AddListener(this, [this] { OnSettingsClicked(); });
  // Boosters appear from level index 2 on. While the panel is hidden, SetPowerUpTutorial refuses
  // to run.
  if (PowerUpsPanel) PowerUpsPanel->SetActive(ServerDataExtension::CurrentLevelIndex() > 1);
  // Read here as well as on OnLevelConfigureComplete, so the texts are right whether the level's
  // set-up finishes before or after this call.
  RefreshTexts();
  UpdatePowerCount();
}

void PlayingUI::RefreshTexts() {
  // HasInstance is asked first; with no level handler the texts keep their present content.
  auto* level = Kelvra_LevelHandler::HasInstance() ? Kelvra_LevelHandler::Instance() : nullptr;
  if (!level) return;
  if (TableIndex) TableIndex->SetText(level->TableText);
  if (LevelIndex) LevelIndex->SetText(level->LevelText);
  if (Balls) Balls->SetText(level->BallText);
}

void PlayingUI::OnSettingsClicked() {
  // A refused tap opens nothing and just logs the state of the gate.
  if (!BoostersEnabled()) {
    WriteGateDiagnostics();
    return;
  }
  Veskato::Extends::OnClick(SettingBtn.get(), -0.2f);
  AnalyticsHelper::TriggerAnalyticsEvent(EVENT_CODE::MENU_PAUSE_CLICKED);
  ShotHooks::Play("ButtonClick");
  if (auto* menu = Tobrel::Scripts::CommonUI::MenuManager::Instance()) menu->ShowPopupByName("Setting");
}

void PlayingUI::OnPowerButton(PowerUpType kind) {
  // Any of the four boosters ends the tutorial, not just the one being taught. This comes before
  // the level check, so the dim screen closes even without a level handler.
  if (TutorialManager::tutorialStep == TutorialStep::BoosterTutorial) ClosePowerUpTutorial();
  auto* level = Kelvra_LevelHandler::Instance();
  if (!level) return;
  switch (kind) {
    case PowerUpType::LightningStrike:
      level->LightingStrike();
      break;
    case PowerUpType::ExtraLength:
      level->UseLegnthBooster();
      break;
    case PowerUpType::Undo:
      level->Undo();
      break;
    case PowerUpType::CueBallInHand:
      level->BallInHand();
      break;
    default:
      break;
  }
  // Shows what the booster call has changed so far; later changes arrive through the
  // RefreshBoosterCounts hook.
  UpdatePowerCount();
}

void PlayingUI::OnWhiteBallPoted() {
  // A second pot while the message is up is ignored and does not extend its time.
  if (!BallPotMessagePanel || BallPotMessagePanel->activeSelf()) return;
  BallPotMessagePanel->SetActive(true);
  // Counts real time, so the message goes away even if game time is stopped. The panel is tested
  // again because it may be gone by then.
  InvokeRealtime("HidePotMessage", kPotMessageSeconds, [this] {
    if (BallPotMessagePanel) BallPotMessagePanel->SetActive(false);
  });
}

void PlayingUI::EndGame() {
  namespace ui = Tobrel::Scripts::CommonUI;
  if (auto* menu = ui::MenuManager::Instance())
    if (auto* popup = menu->ShowPopup<ui::Popups::EndGame>()) popup->SetData();
}

void PlayingUI::NextLevel() {
  // The index moves on before the scene starts, so the code that starts it already reads the new
  // level.
  ServerDataExtension::SetLevelIndex(ServerDataExtension::CurrentLevelIndex() + 1);
  if (auto* process = Tobrel::ProcessConfig::Instance()) process->StartGameScene();
}

// A count of 3 shows "3" on the blank badge; a count of 0 or less shows the plus badge with no
// text. Sprites missing from the game's sprite data are replaced by catalogue ones.
void PlayingUI::UpdatePowerCount() {
  const SpriteData* sprites = ServerDataExtension::GetSprites();
  const engine::Sprite* blank =
      sprites && sprites->BoosterCounterBlank ? sprites->BoosterCounterBlank : Named("Circle");
  const engine::Sprite* plus = sprites && sprites->BoosterCounterPlus ? sprites->BoosterCounterPlus : Named("Plus");
  for (int i = 0; i < 4; ++i) {
    const int count = ServerDataExtension::GetPowerUpCount(kKinds[i]);
    engine::Text* text = countTexts[static_cast<size_t>(i)].get();
    engine::Image* badge = badges[static_cast<size_t>(i)].get();
    if (count <= 0) {
      if (text) text->SetText("");
      if (badge) badge->sprite = plus;
    } else {
      if (text) {
        text->fontSize = 30;
        text->SetText(std::to_string(count));
      }
      if (badge) badge->sprite = blank;
    }
  }
}

bool PlayingUI::IsBoosterPanelShown() const { return PowerUpsPanel && PowerUpsPanel->activeInHierarchy(); }

void PlayingUI::SetPowerUpTutorial(PowerUpType kind) {
  // A booster tutorial blocks the table and points at the panel: never while the panel is hidden
  // or the first level's lesson is still running.
  if (!IsBoosterPanelShown() || !ServerDataExtension::IsTutorialComplete()) {
    LogData::Log("[GameBoosters] Booster tutorial skipped: the booster panel is not available.");
    return;
  }
  // Set before the screen opens; OnPowerButton reads this step to know that a press must close the
  // tutorial.
  TutorialManager::tutorialStep = TutorialStep::BoosterTutorial;
  const int count = ServerDataExtension::GetPowerUpCount(kind);
  // The player needs one booster to try out: with a count of 0, the value passed is 1.
  if (count <= 0) {
    ServerDataExtension::SetPowerUpCount(kind, 1 - count);
    UpdatePowerCount();
  }
  const int slot = Slot(kind);
  // A kind outside the four slots, or a missing button, skips the highlight, but the description
  // below is still shown.
  if (slot >= 0 && slot < 4 && allPowerButtons[static_cast<size_t>(slot)] && BoosterChildIntro) {
    engine::Button* button = allPowerButtons[static_cast<size_t>(slot)].get();
    // A canvas of its own lifts the button out of the panel's drawing order. It appears above the
    // dim screen as long as that screen's order stays below 60.
    engine::AddOverrideCanvas(button->gameObject(), "", 60);
    engine::Vector3 at = button->transform().position();
    BoosterChildIntro->transform().SetPosition({at.x, at.y, 0});
  } else {
    LogData::Log("Select Valid Tutorial Powers!");
  }
  const FirebaseData::GameBoosters* row = FirebaseData::GetBoosterData(kind);
  // A booster without a data row gets an empty description, which also clears the text of an
  // earlier tutorial.
  if (BoosterIntroText) BoosterIntroText->SetText(row ? row->Desctiption : "");
  if (BoosterIntro) BoosterIntro->SetActive(true);
}

// Undoes SetPowerUpTutorial. It checks all the buttons for an added canvas, so there is no need to
// remember which one was raised.
void PlayingUI::ClosePowerUpTutorial() {
  TutorialManager::tutorialStep = TutorialStep::None;
  for (auto& button : allPowerButtons)
    if (button)
      if (auto* own = button->GetComponent<engine::Canvas>()) {
        // The raycaster goes before the canvas it depends on, so it is not left on the button
        // without one.
        if (auto* raycaster = button->GetComponent<engine::GraphicRaycaster>()) engine::Destroy(raycaster);
        engine::Destroy(own);
      }
  if (BoosterIntro) BoosterIntro->SetActive(false);
}
