/*
 * Builds an overlay with a coin slot and a lives slot, both hidden until they are asked for.
 * Create makes the canvas once and hands back the existing overlay after that; AddCoin and
 * AddLives show a slot, and the Remove methods hide it. While enabled, the overlay listens for
 * changes of the life count and rewrites the number; enabling it again hides both slots.
 */
#include "src/ui/SlotHandle.h"

#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiObjects.h"
#include "src/common/InterfaceData.h"
#include "src/playerdata/ServerDataExtension.h"
#include "src/playerdata/UserLifeHandle.h"
#include "src/ui/UiBuild.h"

namespace {

// pos is measured from the middle of the top edge. With y at -110 and a height of 130, a slot
// covers 45 to 175 units below that edge; with x at -220 and 220 and a width of 380, the two slots
// leave a gap of 60.
engine::GameObject* Slot(engine::Transform& parent, const char* name, engine::Vector2 pos) {
  engine::GameObject* slot = UiBuild::Node(parent, name, pos, {380, 130});
  auto& rect = UiBuild::Rect(slot);
  rect.SetAnchorMin({0.5f, 1});
  rect.SetAnchorMax({0.5f, 1});
  auto* bg = slot->AddComponent<engine::Image>();
  bg->sprite = nullptr;
  bg->color = {0, 0, 0, 0.55f};
  return slot;
}

}  // namespace

SlotHandle* SlotHandle::Create() {
  if (SlotHandle* existing = Instance()) return existing;
  engine::Canvas* canvas = engine::CreateCanvas("SlotHandle", kSortingOrder);
  canvas->sortingLayerName = "Popup";
  engine::Transform& root = canvas->transform();

  engine::GameObject* coins = Slot(root, "CoinContent", {-220, -110});
  UiBuild::Icon(coins->transform(), "CoinIcon", "Coin", {-130, 0}, {100, 100});
  engine::Text* coinText = UiBuild::Label(coins->transform(), "CoinText", "0", 56, {50, 0}, {240, 110});

  engine::GameObject* lives = Slot(root, "LivesContent", {220, -110});
  UiBuild::Icon(lives->transform(), "HeartIcon", "Heart", {-130, 0}, {100, 100});
  // Same place and size as the heart, so that the number stands on it.
  engine::Text* count = UiBuild::Label(lives->transform(), "LivesCountText", "0", 44, {-130, 0}, {100, 100});
  engine::Text* timer = UiBuild::Label(lives->transform(), "LivesTimerText", "", 44, {40, 0}, {200, 110});
  engine::GameObject* button = UiBuild::Node(lives->transform(), "LifeBtn", {150, 0}, {90, 90});
  button->AddComponent<engine::Image>()->color = engine::Color::clear();
  auto* lifeBtn = button->AddComponent<engine::Button>();
  engine::Image* plus = UiBuild::Icon(button->transform(), "LifePlusIcon", "Plus", {0, 0}, {80, 80});
  engine::Text* infinite =
      UiBuild::Label(button->transform(), "LifeInfiniteIcon", "\xE2\x88\x9E", 70, {0, 0}, {90, 90});

  // If OnEnable runs during AddComponent, the content references are still empty and nothing gets
  // hidden, hence the Remove calls once the fields are filled.
  auto* slot = canvas->gameObject().AddComponent<SlotHandle>();
  slot->CoinContent = coins;
  slot->CoinText = coinText;
  slot->LivesContent = lives;
  slot->LivesCountText = count;
  slot->LivesTimerText = timer;
  slot->LifePlusIcon = &plus->gameObject();
  slot->LifeInfiniteIcon = &infinite->gameObject();
  slot->LifeBtn = lifeBtn;
  // The slots start hidden, as when the overlay is enabled.
  slot->RemoveCoin();
  slot->RemoveLives();
  return slot;
}

void SlotHandle::Awake() { instance_ = this; }

void SlotHandle::OnDestroy() {
  if (instance_.get() == this) instance_.reset();
}

void SlotHandle::OnEnable() {
  // The pointer passed first is the key by which OnDisable removes this subscription again.
  UserLifeHandle::OnLivesCountUpdate.Subscribe(this, [this](int lives) { LiveUpdate(lives); });
  RemoveCoin();
  RemoveLives();
}

void SlotHandle::OnDisable() { UserLifeHandle::OnLivesCountUpdate.Unsubscribe(this); }

// Hands back the text so that the caller can write the amount; null when none is set.
engine::Text* SlotHandle::AddCoin() {
  if (CoinContent) CoinContent->SetActive(true);
  return CoinText.get();
}

void SlotHandle::RemoveCoin() {
  if (CoinContent) CoinContent->SetActive(false);
}

void SlotHandle::AddLives() {
  if (LivesContent) LivesContent->SetActive(true);
}

void SlotHandle::RemoveLives() {
  if (LivesContent) LivesContent->SetActive(false);
}

// The count passed in is ignored; the event only signals that the text has to be read anew.
void SlotHandle::LiveUpdate(int) {
  InterfaceData::SetTexts(LivesCountText.get(), ServerDataExtension::GetCurrentLives());
}
