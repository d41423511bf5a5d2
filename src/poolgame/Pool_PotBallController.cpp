/*
 * Builds the ball icons of both sides and keeps each rack free of gaps as balls go down. Pots that
 * come before ShowRacks are only noted in removedBalls, and ShowRacks then hides those icons.
 * Later pots go through BallPoted, which starts an animation; its end event hides the icon and
 * calls CloseUp. JoinSide also hands each icon to Pool_UIHandler, whose turn flag decides its
 * colour and whether its animator runs.
 */
#include "src/poolgame/Pool_PotBallController.h"

#include <algorithm>

#include "engine/anim/Animator.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "src/poolgame/Pool_UIHandler.h"
#include "src/ui/UiBuild.h"

namespace {
engine::Ref<Pool_PotBallController> g_instance;
}

Pool_PotBallController* Pool_PotBallController::Instance() {
  if (!g_instance) g_instance = engine::FindObjectOfType<Pool_PotBallController>(true);
  return g_instance.get();
}

void Pool_PotBallController::OnDestroy() {
  if (g_instance.get() == this) g_instance.reset();
}

void Pool_PotBallController::ShowRacks(bool playerHasSolid) {
  // The racks are built once; a later call changes nothing, not even the side that owns the
  // solids.
  if (potedBallsVisible || !parent) return;
  IsPlayerHaveSolid = playerHasSolid;
  potedBallsVisible = true;
  for (int n = 1; n <= 15; ++n) {
    if (n == 8) continue;
    const bool solid = n < 8;
    const bool onPlayer = solid == playerHasSolid;
    auto& rack = onPlayer ? player_ : computer_;
    engine::Vector2 slot = onPlayer ? playerSlot0 : computerSlot0;
    // The rack's size before the icon is added gives its place: the player's third icon lands at
    // -470 + 2 * 52 = -366.
    slot.x += slotStep * static_cast<float>(rack.size());
    engine::GameObject* go = MakeIcon("Ball" + std::to_string(n), "BallIcon" + std::to_string(n), slot);
    balls[static_cast<size_t>(n - 1)] = go;
    rack.emplace_back(go);
    JoinSide(go, onPlayer);
  }
  // These icons are hidden without an animation. An eight noted here has no icon yet, so its empty
  // handle is skipped.
  for (int n : removedBalls)
    if (auto& icon = balls[static_cast<size_t>(n - 1)]) icon->SetActive(false);
  CloseUp();
}

engine::GameObject* Pool_PotBallController::MakeIcon(const std::string& name, const std::string& sprite,
                                                     engine::Vector2 slot) {
  engine::Image* image = UiBuild::Icon(*parent, name, sprite, slot, {46, 46});
  engine::GameObject* go = image ? &image->gameObject() : UiBuild::Node(*parent, name, slot, {46, 46});
  // One clip is built with the first icon and shared by the rest. It swells the icon to 1.35,
  // shrinks it to nothing and fires the event at its last moment.
  if (!potClip_) {
    auto clip = std::make_shared<engine::AnimationClip>("PotedBallsGUIAnimation", kPotAnimSeconds);
    clip->Scale(0, {1, 1, 1})
        .Scale(kPotAnimSeconds * 0.4f, {1.35f, 1.35f, 1}, engine::Ease::OutQuad)
        .Scale(kPotAnimSeconds, {0, 0, 1}, engine::Ease::InQuad)
        .Event(kPotAnimSeconds, "PotedBallsGUIAnimation");
    potClip_ = std::move(clip);
  }
  auto* animator = go->AddComponent<engine::Animator>();
  // Switched off on the other side's turn: resumes where it stopped.
  animator->keepStateOnDisable = true;
  animator->AddClip(potClip_);
  // The callback keeps a handle, not a raw pointer, so it can tell when the icon is gone.
  engine::Ref<engine::GameObject> self = go;
  animator->RegisterEvent(
      "PotedBallsGUIAnimation",
      [this, self] {
        if (!self) return;
        self->SetActive(false);
        CloseUp();
      },
      this);
  return go;
}

void Pool_PotBallController::JoinSide(engine::GameObject* icon, bool onPlayer) {
  Pool_UIHandler* ui = Pool_UIHandler::Instance();
  auto* image = icon ? icon->GetComponent<engine::Image>() : nullptr;
  if (!ui || !image) return;
  (onPlayer ? ui->_PlayerSprite : ui->_ComputerSprite).push_back(image);
  const bool active = onPlayer == ui->IsUserTurnInProcess;
  image->color = active ? ui->ActiveColor : ui->DisableColor;
  if (auto* animator = icon->GetComponent<engine::Animator>()) animator->SetEnabled(active);
}

void Pool_PotBallController::BallPoted(int n) {
  if (n < 1 || n > 15) return;
  if (!potedBallsVisible) {
    // Without racks there is nothing to animate, so only the number is kept.
    removedBalls.push_back(n);
    return;
  }
  // Icons stay in this list after their animation; the activeSelf check below passes over those
  // already hidden. Restarting the visible ones from 0 makes balls potted close together vanish
  // together.
  if (auto& icon = balls[static_cast<size_t>(n - 1)]) potted_.push_back(icon);
  // Every potted icon still shown plays the animation again.
  for (auto& icon : potted_)
    if (icon && icon->activeSelf())
      if (auto* animator = icon->GetComponent<engine::Animator>()) animator->Play("PotedBallsGUIAnimation", 0.0f);
}

void Pool_PotBallController::AddEightBall(bool solidsCleared) {
  if (!parent) return;
  // If the stripes are cleared while the player has the solids, false and true differ and the
  // eight goes to the computer's rack.
  const bool onPlayer = solidsCleared == IsPlayerHaveSolid;
  // Each side gets its eight once, so a repeated report of the same cleared group adds no second
  // icon.
  if (onPlayer ? IsPlayerBlackBall : IsComputerBlackBall) return;
  (onPlayer ? IsPlayerBlackBall : IsComputerBlackBall) = true;
  engine::Vector2 slot = onPlayer ? playerSlot0 : computerSlot0;
  engine::GameObject* icon = MakeIcon("Ball8", "BallIcon8", slot);
  JoinSide(icon, onPlayer);
  auto& rack = onPlayer ? player_ : computer_;
  // The eight was made at slot 0, where another icon may stand. Putting it first in the rack lets
  // CloseUp move the remaining icons one step along.
  rack.insert(rack.begin(), icon);
  balls[7] = icon;
  CloseUp();
}

int Pool_PotBallController::ShownOnRack(bool player) const {
  const auto& rack = player ? player_ : computer_;
  return static_cast<int>(std::count_if(rack.begin(), rack.end(), [](const auto& r) { return r && r->activeSelf(); }));
}

void Pool_PotBallController::CloseUp() {
  for (int side = 0; side < 2; ++side) {
    auto& rack = side == 0 ? player_ : computer_;
    engine::Vector2 slot = side == 0 ? playerSlot0 : computerSlot0;
    for (auto& icon : rack) {
      // Hidden icons use up no slot: with the player's second icon hidden, the first stays at -470
      // and the third moves to -418.
      if (!icon || !icon->activeSelf()) continue;
      UiBuild::Rect(icon.get()).SetAnchoredPosition(slot);
      slot.x += slotStep;
    }
  }
}
