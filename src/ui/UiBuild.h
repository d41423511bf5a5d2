#pragma once
// Small builders for screens and popup templates made in code: labels, icons and buttons placed
// in canvas units inside their parent's rectangle.
#include <string>
#include <string_view>

#include "engine/core/Core.h"

namespace engine {
class Button;
class Image;
class RectTransform;
class Text;
}  // namespace engine

namespace UiBuild {

engine::RectTransform& Rect(engine::GameObject* go);
// Anchors and offsets so that the rectangle fills its parent.
void Stretch(engine::RectTransform& rect);
// A plain interface object at `pos` (anchored position) of `size`.
engine::GameObject* Node(engine::Transform& parent, std::string name, engine::Vector2 pos, engine::Vector2 size);
engine::Text* Label(engine::Transform& parent, std::string name, std::string text, float fontSize, engine::Vector2 pos,
                    engine::Vector2 size, engine::Color color = engine::Color::white());
// An image of a catalogue sprite (none when the catalogue lacks it).
engine::Image* Icon(engine::Transform& parent, std::string name, std::string_view sprite, engine::Vector2 pos,
                    engine::Vector2 size, engine::Color color = engine::Color::white());
// The game's button on `go`: it swallows repeated taps for a moment and gives a press animation.
engine::Button* PressableButton(engine::GameObject& go);
// A sliced "Button" image with a pressable button and, when `label` is not empty, a child "Label".
engine::Button* TextButton(engine::Transform& parent, std::string name, std::string label, engine::Vector2 pos,
                           engine::Vector2 size, engine::Color color);
// The child text of a button made by TextButton (or null).
engine::Text* ButtonLabel(engine::Button* button);
// The component T on the object at `path` below `root`, or null.
template <class T>
T* Find(engine::Transform& root, std::string_view path) {
  engine::Transform* t = root.Find(path);
  return t ? t->gameObject().GetComponent<T>() : nullptr;
}

}  // namespace UiBuild
