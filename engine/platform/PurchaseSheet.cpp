/*
 * Builds a modal confirmation sheet from UI objects and reports the choice through a single
 * callback. Open creates a persistent canvas, puts the sheet component on it, stores the callback
 * there and lays out backdrop, card, labels and buttons. Both buttons lead to Answer, which takes
 * the callback out, destroys the canvas object and then makes the call. The stored callback
 * doubles as the mark that the sheet is still unanswered.
 */
#include "engine/platform/PurchaseSheet.h"

#include <utility>

#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiObjects.h"

namespace engine {

namespace {

constexpr Color kBackdrop{0.0f, 0.0f, 0.0f, 0.6f};
constexpr Color kCard{0.97f, 0.97f, 0.99f, 1};
constexpr Color kInk{0.10f, 0.10f, 0.16f, 1};
constexpr Color kBuy{0.18f, 0.55f, 0.34f, 1};
constexpr Color kCancel{0.55f, 0.55f, 0.60f, 1};
constexpr Color kWhite{1, 1, 1, 1};

GameObject* Box(const std::string& name, Transform& parent, Vector2 at, Vector2 size, Color color, bool raycast) {
  GameObject* go = CreateUiObject(name, &parent);
  auto* rect = AsRect(go->transform());
  rect->SetAnchoredPosition(at);
  rect->SetSizeDelta(size);
  auto* image = go->AddComponent<Image>();
  image->color = color;
  image->raycastTarget = raycast;
  return go;
}

void Label(GameObject& parent, const std::string& name, const std::string& text, float size, Vector2 at, Vector2 box,
           Color color) {
  GameObject* go = CreateUiObject(name, &parent.transform());
  auto* rect = AsRect(go->transform());
  rect->SetAnchoredPosition(at);
  rect->SetSizeDelta(box);
  auto* label = go->AddComponent<Text>();
  label->text = text;
  label->fontSize = size;
  label->alignment = TextAnchor::MiddleCenter;
  label->color = color;
  // Labels lie over the button images, so they must not take the tap meant for the button beneath.
  label->raycastTarget = false;
}

}  // namespace

PurchaseSheet* PurchaseSheet::Open(const std::string& title, const std::string& price,
                                   std::function<void(bool)> answer) {
  Canvas* canvas = CreateCanvas(kObjectName, kSortingOrder);
  // The top sorting layer: above the game's popups, the loading popup among them.
  canvas->sortingLayerName = "UI";
  DontDestroyOnLoad(&canvas->gameObject());
  auto* sheet = canvas->gameObject().AddComponent<PurchaseSheet>();
  sheet->answer_ = std::move(answer);

  // The backdrop takes every tap so the game below stays untouched while the sheet is up.
  GameObject* backdrop = CreateUiObject("Backdrop", &canvas->transform());
  auto* rect = AsRect(backdrop->transform());
  rect->SetAnchorMin({0, 0});
  rect->SetAnchorMax({1, 1});
  // With the anchors in opposite corners, a zero size delta means exactly the parent's size,
  // whatever the resolution.
  rect->SetSizeDelta({0, 0});
  auto* shade = backdrop->AddComponent<Image>();
  shade->color = kBackdrop;
  shade->raycastTarget = true;

  GameObject* card = Box("Card", backdrop->transform(), {0, -500}, {1000, 700}, kCard, true);
  Label(*card, "Header", "Confirm purchase", 56, {0, 250}, {900, 90}, kInk);
  Label(*card, "Title", title, 60, {0, 120}, {900, 110}, kInk);
  Label(*card, "Price", price, 72, {0, -10}, {900, 110}, kInk);
  // Positions are relative to the card. Two buttons 360 wide, centred 400 apart, leave a gap of
  // 40.
  GameObject* buy = Box("BuyBtn", card->transform(), {200, -220}, {360, 140}, kBuy, true);
  Label(*buy, "Label", "Buy", 56, {0, 0}, {360, 140}, kWhite);
  buy->AddComponent<Button>()->onClick.AddListener(sheet, [sheet] { sheet->Answer(true); });
  GameObject* cancel = Box("CancelBtn", card->transform(), {-200, -220}, {360, 140}, kCancel, true);
  Label(*cancel, "Label", "Cancel", 56, {0, 0}, {360, 140}, kWhite);
  cancel->AddComponent<Button>()->onClick.AddListener(sheet, [sheet] { sheet->Answer(false); });
  return sheet;
}

void PurchaseSheet::Answer(bool buy) {
  // A second call before the object is gone finds no callback and does nothing.
  if (!answer_) return;
  auto answer = std::move(answer_);
  // A moved-from std::function has an unspecified value, so the check above needs this explicit
  // clearing.
  answer_ = {};
  Engine::Current().Destroy(&gameObject());
  // Runs last and from a local, so it needs no member of the destroyed sheet.
  answer(buy);
}

}  // namespace engine
