/*
 * Sets up the map once at start and answers taps on its pins. Start sorts the pins, locks those
 * above the current index, scores the others, then reports the last open pin's position and brings
 * the marker and the avatar there. Taps arrive through OpenLevel, which shows either the level
 * start popup or the all-done popup; the start popup leads on to the game scene only when it
 * closes with Continue.
 */
#include "src/ui/map/MapManager.h"

#include <algorithm>

#include "engine/storage/SettingsStore.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/RectTransform.h"
#include "src/common/LogData.h"
#include "src/playerdata/ServerDataExtension.h"
#include "src/startup/ProcessConfig.h"
#include "src/ui/MenuFlow.h"
#include "src/ui/MenuManager.h"
#include "src/ui/MenuOver.h"
#include "src/ui/MenuPlay.h"
#include "src/ui/map/LevelPin.h"

namespace Tobrel::Scripts::Map {

using CommonUI::MenuManager;
using CommonUI::Popups::EPopupResult;
using CommonUI::Popups::MenuOver;
using CommonUI::Popups::MenuPlay;

namespace {

// A damaged or edited record can hold an index outside 1 .. levels + 1; the map and the level
// start popup then work with the nearest valid one.
int ValidLevelIndex() {
  const int stored = ServerDataExtension::CurrentLevelIndex();
  const int levels = MenuFlow::LevelCount();
  int index = std::max(stored, 1);
  // With 50 levels a stored 0 becomes 1, 80 becomes 51, and 51 itself stays valid, one past the
  // last level. A level count of 0 sets no upper limit.
  if (levels > 0) index = std::min(index, levels + 1);
  if (index != stored && ServerDataExtension::Current()) {
    LogData::LogWarning("[Map] Level index " + std::to_string(stored) + " out of range; using " +
                        std::to_string(index));
    ServerDataExtension::SetLevelIndex(index);
  }
  return index;
}

// Puts `t` where `pin` is. A sibling interface element takes the pin's anchors and offset, so the
// two stay together through every later layout of their parent.
void PlaceOn(engine::Transform& t, engine::Transform& pin) {
  auto* rect = engine::AsRect(t);
  auto* pinRect = engine::AsRect(pin);
  if (rect && pinRect && t.parent() == pin.parent()) {
    rect->SetAnchorMin(pinRect->anchorMin());
    rect->SetAnchorMax(pinRect->anchorMax());
    rect->SetAnchoredPosition(pinRect->anchoredPosition());
    return;
  }
  // Anchored offsets mean the same place only under a common parent, so in other cases the world
  // position is copied once.
  t.SetPosition(pin.position());
}

}  // namespace

void MapManager::Start() {
  std::vector<LevelPin*> pins = engine::FindObjectsOfType<LevelPin>();
  // The loop below needs ascending numbers so that openedLevels ends with the highest open pin,
  // which becomes the goal of the marker and the avatar.
  std::stable_sort(pins.begin(), pins.end(), [](LevelPin* a, LevelPin* b) { return a->number < b->number; });
  const int current = ValidLevelIndex();
  openedLevels.clear();
  for (LevelPin* pin : pins) {
    if (pin->number > current) {
      pin->Lock();
    } else {
      openedLevels.emplace_back(pin);
      pin->SetScore(ServerDataExtension::GetLevelScore(pin->number));
    }
  }
  // Without an open pin the first one stands for level 1.
  if (openedLevels.empty() && !pins.empty()) openedLevels.emplace_back(pins.front());
  if (openedLevels.empty()) return;

  LevelPin* last = openedLevels.back().get();
  const engine::Vector3 at = last->transform().position();
  if (OnLastLevelPosition.HasListeners()) OnLastLevelPosition.Invoke({at.x, at.y});
  if (circlePrefab) {
    engine::Transform* parent = levelsGrid ? levelsGrid.get() : &last->transform();
    if (engine::GameObject* marker = circlePrefab(parent)) {
      PlaceOn(marker->transform(), last->transform());
      marker->transform().SetLocalRotation({});
      marker_ = marker;
    }
  }
  // A single open pin has no predecessor to hop from: the avatar is placed at once and
  // AvatarComplete is not called.
  if (openedLevels.size() < 2) {
    MoveAvatarToLevel(last, 0, [this] { arrived_ = true; });
    return;
  }
  // Duration 0 puts the avatar on the previous pin immediately, so the hop below starts there:
  // with pins 1 to 7 open, it goes from 6 to 7.
  MoveAvatarToLevel(openedLevels[openedLevels.size() - 2].get(), 0, {});
  // Copied so that the callback, which runs after the hop, does not need the pin.
  const int number = last->number;
  MoveAvatarToLevel(last, kAvatarHop, [this, number] {
    arrived_ = true;
    AvatarComplete(number);
  });
}

void MapManager::MoveAvatarToLevel(LevelPin* pin, float duration, std::function<void()> onComplete) {
  engine::Transform* body = avatar.get();
  // The action runs even without a pin or an avatar, so a caller waiting for the arrival is not
  // left hanging.
  if (!pin || !body) {
    if (onComplete) onComplete();
    return;
  }
  engine::Transform* point = pin->avatarPivot ? pin->avatarPivot.get() : &pin->transform();
  engine::Vector3 target = point->position();
  // The avatar is moved by its local position, so the world target is converted into its parent's
  // frame.
  if (engine::Transform* parent = body->parent()) target = parent->InverseTransformPoint(target);
  // An earlier tween still running would keep pulling the avatar towards its own target.
  engine::Tweens::Kill(body);
  if (duration <= 0) {
    body->SetLocalPosition(target);
    if (onComplete) onComplete();
    return;
  }
  engine::Tween hop = engine::Tweens::DOLocalMove(*body, target, duration).SetUpdate(true);
  if (onComplete) hop.OnComplete(std::move(onComplete));
}

void MapManager::AvatarComplete(int number) {
  if (OnAvatarComplete) OnAvatarComplete(number);
}

void MapManager::OpenLevel(int number) {
  // Stored ahead of the checks, so the key holds the last number asked for even when no popup
  // follows.
  engine::SettingsStore::Current().SetInt(kOpenLevelKey, number);
  MenuManager* menu = MenuFlow::Menu();
  if (!menu || menu->GetPopupOpened<MenuPlay>()) return;
  if (MenuFlow::AllLevelsDone()) {
    // Every level is done: there is no level to start.
    if (!menu->GetPopupOpened<MenuOver>()) menu->ShowPopup<MenuOver>();
    return;
  }
  menu->ShowPopup<MenuPlay>({}, [](EPopupResult result) {
    if (result != EPopupResult::Continue) return;
    if (ProcessConfig* process = MenuFlow::Process()) process->StartGameScene();
  });
}

}  // namespace Tobrel::Scripts::Map
