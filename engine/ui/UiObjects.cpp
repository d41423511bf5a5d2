/*
 * Assembles interface objects from their components; a canvas made here also gets the
 * GraphicRaycaster without which UiSystem reports no hits on its graphics.
 */
#include "engine/ui/UiObjects.h"

#include <memory>

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/RectTransform.h"

namespace engine {

GameObject* CreateUiObject(std::string name, Transform* parent) {
  return GameObject::Create(std::move(name), parent, std::make_unique<RectTransform>());
}

Canvas* CreateCanvas(std::string name, int sortingOrder, Transform* parent) {
  GameObject* go = CreateUiObject(std::move(name), parent);
  Canvas* c = go->AddComponent<Canvas>();
  c->sortingOrder = sortingOrder;
  go->AddComponent<GraphicRaycaster>();
  return c;
}

EventSystem* CreateEventSystem(std::string name) {
  return GameObject::Create(std::move(name))->AddComponent<EventSystem>();
}

// A second call on the same object adds no second canvas or raycaster, but it does overwrite the
// sorting layer and order set before.
Canvas* AddOverrideCanvas(GameObject& go, std::string sortingLayer, int sortingOrder) {
  Canvas* c = go.GetOrAddComponent<Canvas>();
  c->overrideSorting = true;
  c->sortingLayerName = std::move(sortingLayer);
  c->sortingOrder = sortingOrder;
  go.GetOrAddComponent<GraphicRaycaster>();
  return c;
}

}  // namespace engine
