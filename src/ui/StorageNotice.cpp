/*
 * Builds a warning band on its own high-sorted canvas, stretched across the bottom of the screen,
 * and logs the text it shows. The canvas outlives scene loads, and its object name is the sole
 * record that the notice is up.
 */
#include "src/ui/StorageNotice.h"

#include "engine/core/Core.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiObjects.h"
#include "src/common/LogData.h"

namespace Tobrel::Scripts::CommonUI {

void StorageNotice::Show() {
  // Finding the object by name stands in for a shown flag, which works because the canvas is kept
  // across scenes below.
  if (engine::Engine::Current().Find(kObjectName)) return;
  // Above the popups: the player sees it on every screen.
  engine::Canvas* canvas = engine::CreateCanvas(kObjectName, 1000);
  engine::DontDestroyOnLoad(&canvas->gameObject());
  // A dark band along the bottom edge, under the map's buttons and the level's controls.
  engine::GameObject* band = engine::CreateUiObject("Band", &canvas->transform());
  engine::RectTransform* bandRect = engine::AsRect(band->transform());
  bandRect->SetAnchorMin({0, 0});
  bandRect->SetAnchorMax({1, 0});
  bandRect->SetSizeDelta({0, 110});
  bandRect->SetAnchoredPosition({0, 55});
  auto* shade = band->AddComponent<engine::Image>();
  shade->color = engine::Color(0, 0, 0, 0.7f);
  shade->raycastTarget = false;
  engine::GameObject* line = engine::CreateUiObject("Text", &band->transform());
  engine::RectTransform* rect = engine::AsRect(line->transform());
  rect->SetAnchorMin({0, 0});
  rect->SetAnchorMax({1, 1});
  // With stretched anchors the delta is relative to the band: -40 makes the text 40 units narrower
  // than it.
  rect->SetSizeDelta({-40, 0});
  auto* text = line->AddComponent<engine::Text>();
  text->SetText(kText);
  text->fontSize = 34;
  text->alignment = engine::TextAnchor::MiddleCenter;
  text->color = engine::Color(1.0f, 0.85f, 0.3f, 1.0f);
  text->raycastTarget = false;
  LogData::LogWarning(std::string("Shown: ") + kText);
}

}  // namespace Tobrel::Scripts::CommonUI
