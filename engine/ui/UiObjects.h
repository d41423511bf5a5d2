#pragma once
// Creating interface objects: an object with a RectTransform, a screen canvas, an event system.
#include <string>

namespace engine {

class GameObject;
class Transform;
class Canvas;
class EventSystem;

// An object whose transform is a RectTransform (under parent, or a root in the active scene).
GameObject* CreateUiObject(std::string name, Transform* parent = nullptr);
// A screen-overlay canvas with a raycaster (1080x1920 reference, match 0.5).
Canvas* CreateCanvas(std::string name, int sortingOrder = 0, Transform* parent = nullptr);
// An object with an EventSystem.
EventSystem* CreateEventSystem(std::string name = "EventSystem");
// Adds a sorting-override canvas with a raycaster to an element (or returns the one it has).
Canvas* AddOverrideCanvas(GameObject& go, std::string sortingLayer, int sortingOrder);

}  // namespace engine
