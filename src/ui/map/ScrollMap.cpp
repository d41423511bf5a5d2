/*
 * Listens for the current level's position while enabled and scrolls the content there.
 * Subscribing and unsubscribing use the same owner, so a disabled map no longer reacts.
 */
#include "src/ui/map/ScrollMap.h"

#include "engine/render/Screen.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "src/ui/map/MapManager.h"

namespace Tobrel::Scripts::Map {

int ScrollMap::ScreenRatio(int width, int height) { return width == 0 ? 0 : height / width; }

void ScrollMap::OnEnable() {
  MapManager::OnLastLevelPosition.Subscribe(this, [this](engine::Vector2 p) { JumpTo(p); });
}

void ScrollMap::OnDisable() { MapManager::OnLastLevelPosition.Unsubscribe(this); }

void ScrollMap::JumpTo(engine::Vector2 point) {
  engine::ScrollRect* view = scrollRect.get();
  engine::RectTransform* content = view ? view->content.get() : nullptr;
  if (!content) return;
  engine::Transform& space = view->transform();
  const float a = space.InverseTransformPoint(content->position()).y;
  const float b = space.InverseTransformPoint({point.x, point.y, 0}).y;
  const int k = ScreenRatio(engine::Screen::width(), engine::Screen::height());
  // Both heights are in the view's space, so a - b is minus the point's height above the content's
  // pivot. For a height of 1520 on a 1080 x 1920 screen, k is 1 and the offset is -520, which puts
  // the point 1000 units above the view's bottom.
  content->SetAnchoredPosition({0, a - b + static_cast<float>(k) * 1000.0f});
}

}  // namespace Tobrel::Scripts::Map
