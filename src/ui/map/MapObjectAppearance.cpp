/*
 * Each frame converts the decoration's position to screen coordinates through the root canvas and,
 * once that point is inside the screen, starts the clip and sets isVisible, which makes later
 * updates return at once. Without an animator or a parent canvas nothing plays.
 */
#include "src/ui/map/MapObjectAppearance.h"

#include "engine/anim/Animator.h"
#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace Tobrel::Scripts::Map {

void MapObjectAppearance::Awake() {
  rect = engine::AsRect(transform());
  animator = GetComponent<engine::Animator>();
  if (engine::Canvas* canvas = GetComponentInParent<engine::Canvas>()) root = canvas->rootCanvas();
}

void MapObjectAppearance::Update() {
  if (!animator || isVisible || !root) return;
  const engine::Vector2 screen = root->WorldToScreen(transform().position());
  const float w = static_cast<float>(engine::Screen::width());
  const float h = static_cast<float>(engine::Screen::height());
  if (screen.x < 0 || screen.x > w || screen.y < 0 || screen.y > h) return;
  isVisible = true;
  animator->Play("appear");
}

}  // namespace Tobrel::Scripts::Map
