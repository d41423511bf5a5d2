/*
 * Works out from the live game objects where a tap or a stick pull would be taken at this moment,
 * and what is still in progress. Taps are tested with the interface's own raycast and handler
 * lookup, so an element counts only if the press would really be routed to it. The stick is looked
 * for by scene name, in the interface for pool and in the 3D world for a level. The results are
 * packed into one look for the dead-end detector. Nothing is kept between calls, so a result
 * describes only the frame it was read in.
 */
#include "tools/monkey/GameProbe.h"

#include <array>

#include "engine/core/Core.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/ExecuteEvents.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiSystem.h"
#include "src/common/InputController.h"
#include "src/levelgame/flow/Kelvra_LevelHandler.h"
#include "src/levelgame/flow/Kelvra_PlayingHandler.h"
#include "src/levelgame/flow/Kelvra_UIHandler.h"
#include "src/levelgame/flow/ShotHooks.h"
#include "src/levelgame/table/Kelvra_CueController.h"
#include "src/levelgame/table/Kelvra_PositionHandle.h"
#include "src/levelgame/table/Kelvra_PowerHandle.h"
#include "src/poolgame/Pool_CueController.h"
#include "src/poolgame/Pool_GameManager.h"
#include "src/poolgame/Pool_PowerHandle.h"
#include "src/poolgame/Pool_SpawnBallHandler.h"
#include "src/poolgame/Pool_SpinHandle.h"
#include "src/poolgame/Pool_UIHandler.h"
#include "src/startup/GameLaunchHandle.h"
#include "src/startup/ProcessConfig.h"
#include "src/ui/MenuManager.h"

namespace monkey {

namespace {

using Tobrel::ProcessConfig;
using Tobrel::Scripts::CommonUI::MenuManager;
using Tobrel::Scripts::CommonUI::Popups::Popup;

// Compared with the graphic's own alpha times that of its groups: 0.5 inside a group at 0.03 gives
// 0.015 and counts as hidden.
constexpr float kVisibleAlpha = 0.02f;

MenuManager* Menu() { return MenuManager::HasInstance() ? MenuManager::Instance() : nullptr; }

// Entries whose popup is gone may still be in the stack and are skipped. A popup that is closing
// counts as long as it is live, so the stick stays unavailable until then.
bool AnyPopup() {
  if (MenuManager* m = Menu())
    for (auto& p : m->popupStack)
      if (p.IsLive()) return true;
  return false;
}

// The far edges are outside: on a screen 800 wide, x = 799 is on it and x = 800 is not.
bool OnScreen(engine::Vector2 p, engine::Vector2 size) { return p.x >= 0 && p.y >= 0 && p.x < size.x && p.y < size.y; }

bool Visible(const engine::Graphic* g) {
  if (!g || !g->isActiveAndEnabled() || !g->canvas()) return false;
  return g->color.a * engine::CanvasGroup::Combined(g->transform()).alpha > kVisibleAlpha;
}

// The graphic a player sees for the element: its target graphic, else one on its own object.
const engine::Graphic* OwnGraphic(engine::Component& c) {
  if (auto* s = dynamic_cast<engine::Selectable*>(&c); s && s->targetGraphic) return s->targetGraphic.get();
  // May be null; TapTargets then judges visibility by the graphic the ray hit.
  return c.gameObject().GetComponent<engine::Graphic>();
}

// Whether a tap at the element's centre reaches it the way the event system routes a press:
// the click goes to the first click handler above the topmost hit, and only when the press went
// to that same object; drags go to the first drag handler above it.
bool Reaches(engine::GameObject& self, engine::GameObject* top, bool clicks, bool drags) {
  namespace ev = engine::ExecuteEvents;
  if (!top) return false;
  if (clicks) {
    // Both lookups climb from the hit object, so a hit on a button's label finds the button. If a
    // child between them handles the press itself, press is not self and the tap does not count.
    engine::GameObject* click = ev::GetEventHandler<engine::IPointerClickHandler>(top);
    engine::GameObject* press = ev::GetEventHandler<engine::IPointerDownHandler>(top);
    // With no press handler above the hit, the click handler stands in for it, so click-only
    // elements still pass.
    if (!press) press = click;
    if (click == &self && press == &self) return true;
  }
  // Also reached when the click test failed, so an element that handles both can still count for
  // its drag alone.
  return drags && ev::GetEventHandler<engine::IDragHandler>(top) == &self;
}

bool ElementTakesTap(engine::Component& c) {
  if (c.IsDestroying() || !c.isActiveAndEnabled()) return false;
  if (auto* s = dynamic_cast<engine::Selectable*>(&c); s && !s->IsInteractable()) return false;
  // A button with no listener does nothing when tapped.
  if (auto* b = dynamic_cast<engine::Button*>(&c); b && b->onClick.listenerCount() == 0) return false;
  return true;
}

}  // namespace

// Climbs the parents and puts each name in front: Close under Panel under Canvas gives
// Canvas/Panel/Close. Siblings may share a name, so a path is for reading and not for lookup.
std::string PathOf(const engine::GameObject& go) {
  std::string path = go.name();
  for (const engine::Transform* t = go.transform().parent(); t; t = t->parent())
    path = t->gameObject().name() + "/" + path;
  return path;
}

// Results follow the order of the engine's component list. Monkey picks from them by index, so
// this order is part of what makes a seeded run repeat.
std::vector<TapTarget> TapTargets() {
  std::vector<TapTarget> out;
  if (!engine::EventSystem::current()) return out;
  engine::UiSystem& ui = engine::UiSystem::Get();
  // Must come before any position is read, or an element that has just moved or appeared would be
  // tested at its old place.
  ui.LayoutNow();
  const engine::Vector2 size = ui.screenSize();
  // Copied: nothing here creates components, but the engine's list may grow between frames.
  std::vector<engine::Component*> all = engine::Engine::Current().components();
  // Objects already in the result. One object can carry several handlers, and listing it twice
  // would double its chance of being picked. A component that fails a test does not claim its
  // object, so a later one on it may still pass.
  std::vector<const engine::GameObject*> taken;
  for (engine::Component* c : all) {
    if (!c) continue;
    bool clicks = dynamic_cast<engine::IPointerClickHandler*>(c) != nullptr;
    bool drags = dynamic_cast<engine::IDragHandler*>(c) != nullptr;
    if ((!clicks && !drags) || !ElementTakesTap(*c)) continue;
    engine::GameObject& go = c->gameObject();
    engine::RectTransform* rect = engine::AsRect(go.transform());
    if (!rect) continue;
    bool seen = false;
    for (const engine::GameObject* t : taken) seen = seen || t == &go;
    if (seen) continue;
    engine::Vector2 centre = engine::RectTransformUtility::ScreenPointOf(*rect);
    if (!OnScreen(centre, size)) continue;
    engine::RaycastResult hit = ui.Raycast(centre);
    engine::GameObject* top = hit.gameObject.get();
    if (!Reaches(go, top, clicks, drags)) continue;
    const engine::Graphic* shown = OwnGraphic(*c);
    // An element without a graphic of its own is judged by what was hit at its centre, often a
    // child's picture.
    if (!Visible(shown ? shown : hit.graphic.get())) continue;
    taken.push_back(&go);
    out.push_back({centre, PathOf(go)});
  }
  return out;
}

namespace {

// The pool stick: an interface element pulled down toward its full-pull point.
std::optional<StickPull> PoolStick() {
  if (AnyPopup()) return std::nullopt;
  Pool_PowerHandle* power = Pool_PowerHandle::Instance();
  Pool_UIHandler* ui = Pool_UIHandler::Instance();
  if (!power || !ui || !power->IsOpen || power->isShortTacking || power->strikePending || !power->cue ||
      !power->posEnd || !power->gameObject().activeInHierarchy() || ui->PanelOpen())
    return std::nullopt;
  if (!Pool_GameManager::Instance().IsPersonTurn()) return std::nullopt;
  if (Pool_SpinHandle* spin = Pool_SpinHandle::Instance(); spin && spin->IsOpen()) return std::nullopt;
  engine::RectTransform* stick = engine::AsRect(*power->cue);
  engine::RectTransform* end = engine::AsRect(*power->posEnd);
  if (!stick || !end || !engine::EventSystem::current()) return std::nullopt;
  StickPull pull{engine::RectTransformUtility::ScreenPointOf(*stick),
                 engine::RectTransformUtility::ScreenPointOf(*end)};
  // The press must land on the handle's own object: anything drawn over the grip would take it
  // instead, and even a hit on a child object gives no pull.
  engine::RaycastResult hit = engine::UiSystem::Get().Raycast(pull.knob);
  if (hit.gameObject.get() != &power->gameObject()) return std::nullopt;
  return pull;
}

}  // namespace

// The scene name selects the stick, and scenes other than these two have none. The plain flags are
// checked before the camera and the ray, which need the objects the flags are read from.
std::optional<StickPull> PowerStick() {
  if (engine::Engine::Current().scenes().activeScene().name == "PvsP") return PoolStick();
  if (engine::Engine::Current().scenes().activeScene().name != "game") return std::nullopt;
  if (!InputController::CanInput || AnyPopup()) return std::nullopt;
  Kelvra_PowerHandle* power = Kelvra_PowerHandle::Instance();
  Kelvra_CueController* cue = Kelvra_CueController::Instance();
  if (!power || !cue || !power->IsOpen || power->isShortTacking || !power->cue || !power->posEnd) return std::nullopt;
  if (!power->touchArea || !power->touchArea->isActiveAndEnabled()) return std::nullopt;
  // A single flag from a shot, a moving cue or a turn in progress is enough to refuse;
  // _isservicestart is the one that must be set.
  if (cue->ismoving || cue->_isspinsaw || cue->_isstartedshoot || cue->_isshouldnot || cue->_isturninprocess ||
      !cue->_isservicestart || ShotHooks::Ask(ShotHooks::IsGameCompleted, false))
    return std::nullopt;
  if (ShotHooks::Ask(ShotHooks::IsShufflingActive, false) || ShotHooks::Ask(ShotHooks::IsUndoApplying, false) ||
      ShotHooks::Ask(ShotHooks::IsLightingSelected, false))
    return std::nullopt;
  engine::Camera* cam = engine::Camera::main();
  if (!cam) return std::nullopt;
  // This stick stands in the world, so the camera gives its screen points. Depth is dropped
  // because pointer events carry only x and y.
  auto screenOf = [cam](engine::Vector3 w) {
    engine::Vector3 s = cam->WorldToScreenPoint(w);
    return engine::Vector2{s.x, s.y};
  };
  StickPull pull{screenOf(power->cue->transform().position()), screenOf(power->posEnd->transform().position())};
  // The stick reads its touches by a ray against its touch area, as here.
  std::array<engine::RaycastHit, 8> hits{};
  // The mask admits only the touch area's layer: layer 5 gives 1 << 5 = 32. Triggers are asked for
  // explicitly, so a touch area that is a trigger collider is found too.
  int n = engine::Physics::RaycastAll(cam->ScreenPointToRay(pull.knob), hits, engine::Physics::kInfinity,
                                      1 << power->touchArea->gameObject().layer(),
                                      engine::QueryTriggerInteraction::Collide);
  // Only the first n entries are filled. The touch area need not be the nearest hit.
  for (int i = 0; i < n; ++i)
    if (hits[static_cast<size_t>(i)].collider == power->touchArea.get()) return pull;
  return std::nullopt;
}

// Collects a label for each thing in progress, joined by commas, as in "scene load, advert". A new
// kind of wait in the game needs a label here, or the detector counts its time as quiet.
std::string Pending() {
  std::string out;
  auto add = [&out](const char* what) { out += out.empty() ? what : std::string(", ") + what; };
  if (engine::Engine::Current().scenes().isLoading()) add("scene load");
  if (ProcessConfig::IsSceneChanging() || (ProcessConfig::Instance() && ProcessConfig::Instance()->LoadingPopup()))
    add("scene change");
  if (ProcessConfig::IsPopupProcessing) add("popup opening");
  if (ProcessConfig::IsAnimationPlaying) add("interface animation");
  if (ProcessConfig::IsAdDisplaying) add("advert");
  if (ProcessConfig::IsSigning) add("signing in");
  if (ProcessConfig::IsLogging) add("logging in");
  if (ProcessConfig::IsRebooting) add("rebooting");
  if (MenuManager* m = Menu())
    for (auto& p : m->popupStack)
      if (p.IsLive() && p->IsClosing()) {
        add("popup closing");
        // One label is enough, however many popups are closing.
        break;
      }
  const std::string& scene = engine::Engine::Current().scenes().activeScene().name;
  if (scene == "launch") {
    GameLaunchHandle* launch = GameLaunchHandle::Instance();
    // Once the button shows, the launch waits for the player and no longer counts as under way. A
    // button that is not there counts as a sequence still running.
    if (launch && !(launch->UserControlBtn && launch->UserControlBtn->activeInHierarchy())) add("launch sequence");
  } else if (scene == "game") {
    auto* level = Kelvra_LevelHandler::HasInstance() ? Kelvra_LevelHandler::Instance() : nullptr;
    auto* ui = Kelvra_UIHandler::HasInstance() ? Kelvra_UIHandler::Instance() : nullptr;
    auto* driver = Kelvra_PlayingHandler::HasInstance() ? Kelvra_PlayingHandler::Instance() : nullptr;
    Kelvra_CueController* cue = Kelvra_CueController::Instance();
    if (level && !level->is_game_configure) add("level set-up");
    // Gathered over all activated balls first, so that the label is added once and not per ball.
    bool rolling = false;
    if (driver)
      for (const auto& ref : driver->SpawnBalls)
        if (const Kelvra_PositionHandle* ball = ref.get(); ball && ball->IsActivated)
          rolling = rolling || Kelvra_PlayingHandler::IsMoving(*ball);
    if (rolling) add("balls rolling");
    if (cue && (cue->_isstartedshoot || cue->_isturninprocess)) add("turn under way");
    if (cue && cue->ismoving) add("cue moving");
    // Covers the gap between the end of the level and its result appearing.
    if (ui && ui->IsGameCompleted && !ui->HasShownResult()) add("level result");
  } else if (scene == "PvsP") {
    if (auto* rack = Pool_SpawnBallHandler::Instance(); rack && rack->AnyBallMoving()) add("balls rolling");
    if (auto* cue = Pool_CueController::Instance(); cue && cue->_isdatasent) add("turn under way");
    // The same test closes PoolStick, so the computer's turn reads as something under way and not
    // as a table that ignores touches.
    if (!Pool_GameManager::Instance().IsPersonTurn()) add("computer's turn");
  }
  return out;
}

// Two popups with the upper one closing give "Shop > Confirm (closing)". The mark alone changes
// the text, so the start of a close already shows as a new screen.
std::string PopupStack() {
  std::string out;
  if (MenuManager* m = Menu())
    for (auto& p : m->popupStack)
      if (p.IsLive()) {
        if (!out.empty()) out += " > ";
        out += p->gameObject().name();
        if (p->IsClosing()) out += " (closing)";
      }
  return out.empty() ? "(empty)" : out;
}

// Compared as a whole string, for example "scene game; popups (empty); input on". Keep out values
// that change by themselves, such as a timer or a score: they would look like progress, and a
// stuck game would not be noticed.
std::string Screen() {
  std::string input = InputController::CanInput ? "on" : "off";
  if (!engine::EventSystem::current()) input += ", no event system";
  return "scene " + engine::Engine::Current().scenes().activeScene().name + "; popups " + PopupStack() + "; input " +
         input;
}

// The four reads are made back to back with no frame between them, so they describe the same
// moment.
DeadEndDetector::Look Look() {
  DeadEndDetector::Look look;
  look.elementAccepts = !TapTargets().empty();
  look.tableAccepts = PowerStick().has_value();
  look.pending = Pending();
  look.screen = Screen();
  return look;
}

}  // namespace monkey
