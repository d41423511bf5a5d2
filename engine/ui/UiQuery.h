#pragma once
// Finding and tapping interface elements by path, for tests and tools.
// A path is object names joined by '/', starting at a root object ("Popups/MenuPlay/PlayBtn");
// when no root has the first name, it may start at any active object of that name. Active objects only.
#include <string_view>

#include "engine/core/Math.h"

namespace engine {

class GameObject;
class RectTransform;

GameObject* FindByPath(std::string_view path);
// Centre of the rectangle in screen pixels (origin bottom-left), after laying the interface out.
Vector2 ScreenCenterOf(RectTransform& rect);
// Queues a pointer move, down and up at the element's centre; the next frame delivers them through
// the event system's raycast, so an element covered by another or under a blocking group is not clicked.
// False (and a logged warning) when the path finds no element with a RectTransform.
bool Click(std::string_view path);
// The same at a screen point.
void ClickAt(Vector2 screen);

}  // namespace engine
