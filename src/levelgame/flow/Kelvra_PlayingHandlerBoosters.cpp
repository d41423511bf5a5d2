// The turn driver's share of the boosters: the check-and-use step, the badges, the buttons'
// state, the booster tutorials, the shuffle and the choice of the lightning strike's point.
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <limits>

#include "engine/anim/Animator.h"
#include "engine/core/Input.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "src/common/EventCode.h"
#include "src/common/LogData.h"
#include "src/levelgame/flow/Kelvra_GameHandler.h"
#include "src/levelgame/flow/Kelvra_LevelHandler.h"
#include "src/levelgame/flow/Kelvra_LightingManager.h"
#include "src/levelgame/flow/Kelvra_PlayingHandler.h"
#include "src/levelgame/flow/Kelvra_UIHandler.h"
#include "src/levelgame/flow/LevelFlowHooks.h"
#include "src/levelgame/flow/PowerDetail.h"
#include "src/levelgame/flow/ShotHooks.h"
#include "src/levelgame/flow/TurnFlowLinks.h"
#include "src/levelgame/table/CheckOverlapPosition.h"
#include "src/levelgame/table/Kelvra_CueController.h"
#include "src/levelgame/table/Kelvra_PositionHandle.h"
#include "src/levelgame/table/Kelvra_PowerHandle.h"
#include "src/levelgame/table/TablePointValidator.h"
#include "src/services/AnalyticsHelper.h"
#include "src/ui/BuyPower.h"

using engine::Vector3;

namespace {

// The booster order shared by Badges, ButtonInteractable, allPowerButtons and the image and text
// arrays in UpdatePowerCount. Reordering it means reordering all of them, or counts land on the
// wrong buttons.
constexpr PowerUpType kOrder[Kelvra_PlayingHandler::kBoosterCount] = {
    PowerUpType::LightningStrike, PowerUpType::Undo, PowerUpType::ExtraLength, PowerUpType::CueBallInHand};
// Least distance between centres after a shuffle. Balls are 0.42 across, so 0.8 leaves a gap of at
// least 0.38 between two of them.
constexpr float kShuffleClearance = 0.8f;
constexpr int kShuffleTries = 200;

std::string Upper(std::string s) {
  // The cast to unsigned char is needed because toupper is undefined for negative char values.
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

// Drops z, so a difference in depth cannot make two overlapping places look far apart.
float PlanarDistance(Vector3 a, Vector3 b) { return Vector3::Distance({a.x, a.y, 0}, {b.x, b.y, 0}); }

}  // namespace

int Kelvra_PlayingHandler::ButtonIndex(PowerUpType kind) {
  for (int i = 0; i < kBoosterCount; ++i)
    if (kOrder[i] == kind) return i;
  return -1;
}

void Kelvra_PlayingHandler::CheckPower(int count, const PowerDetail& detail, std::function<void()> action) {
  // Pressing a booster ends its tutorial on both paths below, whether the booster is used or
  // offered for sale.
  if (ShotHooks::Step() == ShotHooks::kBoosterTutorial) ClosePowerUpTutorial();
  ShotHooks::Play("ButtonClick");
  if (count >= 1) {
    // Runs before the refresh so that a count changed by the action shows on the badge. CheckPower
    // does not lower the count itself; that is left to the action.
    if (action) action();
    UpdatePowerCount();
    return;
  }
  char level[16];
  // Pads to two digits: level 7 is reported as "07", level 123 as "123".
  std::snprintf(level, sizeof level, "%02d", ServerDataExtension::CurrentLevelIndex());
  AnalyticsHelper::TriggerAnalyticsEvent(
      EVENT_CODE::ON_POWERUP_PURCHASE_POPUP_OPEN,
      {{EVENT_CODE::LEVEL_INDEX, std::string(level)},
       {EVENT_CODE::POWER_INDEX, Upper(ServerDataExtension::ToString(detail.powerTitle))}});
  // The action is not run here but handed over to the popup along with the booster's details.
  Tobrel::Scripts::CommonUI::Popups::BuyPower::Open(detail, std::move(action));
}

void Kelvra_PlayingHandler::UpdatePowerCount() {
  // Both arrays must follow kOrder, since one index serves them, the counts and Badges. Entries
  // are null where no image or text was set.
  engine::Image* images[kBoosterCount] = {lightingBg.get(), UndoBg.get(), lengthBg.get(), ballInHandBg.get()};
  engine::Text* texts[kBoosterCount] = {lightingCountText.get(), undoCountText.get(), lengthBoosterCountText.get(),
                                        ballInHandCountText.get()};
  for (int i = 0; i < kBoosterCount; ++i) {
    const int count = ServerDataExtension::GetPowerUpCount(kOrder[i]);
    // A count of 3 gives "3" on the blank badge; 0 or a negative count gives no text and the plus
    // badge.
    Badges[i].text = count <= 0 ? "" : std::to_string(count);
    Badges[i].sprite = count <= 0 ? "BoosterCounterPlus" : "BoosterCounterBlank";
    if (texts[i]) {
      texts[i]->text = Badges[i].text;
      texts[i]->fontSize = Badges[i].fontSize;
    }
    // Without a render system only the image is left alone; Badges still holds the right sprite
    // name for readers of the state.
    if (images[i] && engine::RenderSystem::TryGet())
      images[i]->sprite = engine::RenderSystem::Get().sprites().Get(Badges[i].sprite);
  }
  if (LevelFlowHooks::RefreshBoosterCounts) LevelFlowHooks::RefreshBoosterCounts();
}

void Kelvra_PlayingHandler::SetButtonInteractable(PowerUpType kind, bool on) {
  const int i = ButtonIndex(kind);
  if (i < 0) return;
  // Recorded even when no button exists yet, as allPowerButtons may still be empty or shorter than
  // kBoosterCount.
  ButtonInteractable[i] = on;
  if (static_cast<size_t>(i) < allPowerButtons.size() && allPowerButtons[static_cast<size_t>(i)])
    allPowerButtons[static_cast<size_t>(i)]->interactable = on;
}

void Kelvra_PlayingHandler::PowerButtonsStatus(bool on) {
  // IsPowerEnable reads this flag, so it has to change together with the four buttons.
  IsPowerUpActive = on;
  for (PowerUpType kind : kOrder) SetButtonInteractable(kind, on);
}

bool Kelvra_PlayingHandler::IsPowerEnable() const {
  auto* power = Kelvra_PowerHandle::Instance();
  // One of the three is enough: after PowerButtonsStatus(false) the answer is still true while the
  // strip is dragged or the power control is held down.
  return IsPowerUpActive || ShotHooks::Ask(ShotHooks::IsStripDragged, false) || (power && power->mouseDown);
}

void Kelvra_PlayingHandler::SetPowerUpTutorial(PowerUpType kind) {
  // The tutorial's first booster is free.
  if (const int count = ServerDataExtension::GetPowerUpCount(kind); count <= 0) {
    // The gap up to one booster: 1 for a count of 0, 3 for a count of -2.
    ServerDataExtension::SetPowerUpCount(kind, 1 - count);
    UpdatePowerCount();
  }
  if (ButtonIndex(kind) < 0) LogData::Log("Select Valid Tutorial Powers!");
  if (LevelFlowHooks::SetPowerUpTutorial) LevelFlowHooks::SetPowerUpTutorial(static_cast<int>(kind));
}

void Kelvra_PlayingHandler::ClosePowerUpTutorial() {
  if (LevelFlowHooks::ClosePowerUpTutorial) LevelFlowHooks::ClosePowerUpTutorial();
}

// ---- Shuffle ----

void Kelvra_PlayingHandler::ShuffleBalls() {
  // Stays set until ShuffleRoutine has finished its wait; other code sees it through
  // ShotHooks::IsShufflingActive.
  IsShufflingActive = true;
  if (auto* cue = Kelvra_CueController::Instance()) cue->HideAllControllers();
  // Ball colliders are off during the validator's update, so that a physics test made in that call
  // cannot hit the balls. They must be on again before the routine starts.
  for (auto& ref : SpawnBalls)
    if (auto* ball = ref.get(); ball && ball->m_collider) ball->m_collider->SetEnabled(false);
  if (auto* validator = TablePointValidator::Instance()) validator->CheckPointEaseUpdate();
  for (auto& ref : SpawnBalls)
    if (auto* ball = ref.get(); ball && ball->m_collider) ball->m_collider->SetEnabled(true);
  if (auto* ui = Kelvra_UIHandler::Instance()) ++ui->TotalPowers;
  StartCoroutine(ShuffleRoutine());
  waittime = 0;
}

// Works in two passes: first it picks a new place for each ball in play, then it starts all the
// moves. Picking everything first lets each choice be tested against final places rather than
// against balls already under way. The controls come back after the wait.
engine::Routine Kelvra_PlayingHandler::ShuffleRoutine() {
  CheckClosestBalls();
  auto* cue = Kelvra_CueController::Instance();
  if (cue) cue->ShuffleBall();
  ShotHooks::Play("whoosh_sound");
  auto* validator = TablePointValidator::Instance();
  std::vector<Kelvra_PositionHandle*> moving;
  std::vector<Vector3> places;
  // Gives the new place of a ball already dealt with and the present position of the others. If
  // ball A goes from (0, 1) to (1, 2), ball B must keep clear of (1, 2) but may take (0, 1). Balls
  // not yet handled block their present spot, because they may end up keeping it.
  auto placeOf = [&](Kelvra_PositionHandle* b) {
    for (size_t k = 0; k < moving.size(); ++k)
      if (moving[k] == b) return places[k];
    return b->transform().position();
  };
  // Starts at 1 because the cue ball sits at index 0 and is not shuffled. The clearance loop below
  // does include it, so no ball is placed on top of it.
  for (size_t i = 1; i < SpawnBalls.size(); ++i) {
    Kelvra_PositionHandle* ball = SpawnBalls[i].get();
    if (!ball || !ball->gameObject().activeSelf() || !ball->IsActivated || ball->IsBallPoted) continue;
    // Bounded: after kShuffleTries draws the ball keeps its place.
    Vector3 place = ball->transform().position();
    // Without a validator no draw is made and the ball is sent to the place it already has.
    for (int tries = 0; validator && tries < kShuffleTries; ++tries) {
      Vector3 c = validator->GetPosition();
      // A zero vector is taken as no usable point; the draw still counts towards kShuffleTries, so
      // the loop ends even if nothing else comes back.
      if (c == Vector3{}) continue;
      bool clear = true;
      for (auto& other : SpawnBalls)
        if (Kelvra_PositionHandle* o = other.get();
            o && o != ball && PlanarDistance(placeOf(o), c) < kShuffleClearance) {
          clear = false;
          break;
        }
      if (clear && cue && cue->OverlapSphere &&
          PlanarDistance(cue->OverlapSphere->transform().position(), c) < kShuffleClearance)
        clear = false;
      if (clear) {
        place = c;
        break;
      }
    }
    // Set for kept places too, so that all moved balls end at the same depth; the clearance test
    // ignored z.
    place.z = Kelvra_GameHandler::zaxis;
    moving.push_back(ball);
    places.push_back(place);
    if (ball->Rb) ball->Rb->maxAngularVelocity = 100;
  }
  for (size_t k = 0; k < moving.size(); ++k) {
    Kelvra_PositionHandle* ball = moving[k];
    // Without colliders the balls can cross each other's paths without knocking one another away.
    if (ball->m_collider) ball->m_collider->SetEnabled(false);
    engine::Quaternion r =
        engine::Quaternion::Euler(engine::Random::Range(-35.0f, 35.0f), engine::Random::Range(-35.0f, 35.0f),
                                  engine::Random::rotationUniform().z);
    ball->MoveBall(places[k], 1.25f, 0, r, false, false, false);
    // Overwritten on each pass, so the last ball's value remains: with five balls k ends at 4,
    // giving 4 x 0.25 + 0.2 = 1.2.
    waittime = static_cast<float>(k) * 0.25f + 0.2f;
  }
  // The only suspension point. The raw pointers in moving are used only before it, so a ball
  // destroyed during the wait is not touched through them.
  co_await engine::WaitSeconds{1.75f};
  waittime = 0;
  IsShufflingActive = false;
  if (cue) {
    // Set before ShowControl, so the permission is already in place when the controls are asked to
    // appear.
    cue->_iscanshowcontroller = true;
    cue->ShowControl();
  }
  if (validator) validator->CheckPointEaseUpdate();
}

// ---- Lightning strike: choosing the point ----

void Kelvra_PlayingHandler::LightingStrikes() {
  // A repeated call while choosing would send the analytics event and raise TotalPowers a second
  // time.
  if (IsLightingSelected) return;
  AnalyticsHelper::TriggerPowerAnalyticEvents(PowerUpType::LightningStrike, false);
  IsLightingSelected = true;
  if (LightningPanel) LightningPanel->SetActive(true);
  if (LightningTutorialPanel && !ServerDataExtension::IsLightningStrikeTutorialComplete())
    LightningTutorialPanel->SetActive(true);
  if (mainPanel) mainPanel->SetActive(false);
  TurnFlowLinks::HidePowerControl();
  if (auto* ui = Kelvra_UIHandler::Instance(); ui && ui->MainPanel)
    if (auto* animator = ui->MainPanel->GetComponent<engine::Animator>()) animator->SetBool("IsClose", true);
  TurnFlowLinks::HideCueControls();
  if (auto* ui = Kelvra_UIHandler::Instance()) ++ui->TotalPowers;
}

void Kelvra_PlayingHandler::Update() {
  auto* strike = Kelvra_LightingManager::Instance();
  // Once a strike is under way further taps are ignored, so one selection cannot start a second
  // strike.
  if (!IsLightingSelected || (strike && strike->is_lightning_strikes_activated)) return;
  if (engine::Input::GetMouseButtonDown()) LightningTap(engine::Input::mousePosition());
}

void Kelvra_PlayingHandler::LightningTap(engine::Vector2 screen) {
  auto* strike = Kelvra_LightingManager::Instance();
  auto* game = Kelvra_GameHandler::Instance();
  engine::Camera* camera = game && game->main_camera ? game->main_camera.get() : engine::Camera::main();
  if (!strike || !camera) return;
  engine::RaycastHit hit;
  // The mask leaves out layers 12 and 30, and triggers are ignored. Layer 12 holds the cushions,
  // so a tap over one passes through to what lies behind it, and pocket triggers cannot catch the
  // ray.
  const bool found = engine::Physics::Raycast(camera->ScreenPointToRay(screen), hit, engine::Physics::kInfinity,
                                              LightningStikeLayers, engine::QueryTriggerInteraction::Ignore);
  engine::GameObject* other = found && hit.collider ? &hit.collider->gameObject() : nullptr;
  // Objects are recognised by name, case-sensitively: exactly "tablesurface", or a name with
  // "Ball" anywhere in it. "Ball_3" is accepted and "ball_3" is not, so renaming scene objects
  // changes what can be struck.
  const bool accepted = other && other != &gameObject() &&
                        (other->name() == "tablesurface" || other->name().find("Ball") != std::string::npos);
  if (accepted) {
    strike->Strike(hit.point);
    return;
  }
  if (!ServerDataExtension::IsLightningStrikeTutorialComplete()) {
    LogData::Log("Tap on the table to strike.");
    return;  // the selection stays; the hint asks for a tap on the table
  }
  // A tap off the table cancels: no booster is taken.
  if (LightningPanel) LightningPanel->SetActive(false);
  if (LightningTutorialPanel) LightningTutorialPanel->SetActive(false);
  if (mainPanel) mainPanel->SetActive(true);
  // Comes last, after the panels that LightingStrikes switched have been put back.
  strike->CloseLightningStrike();
}
