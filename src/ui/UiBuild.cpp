/*
 * Creates interface objects in code. Node makes the placed object, and Label, Icon and TextButton
 * start from it and add their components. TextButton takes its behaviour from PressableButton and
 * names its text child "Label", the name by which ButtonLabel finds it again.
 */
#include "src/ui/UiBuild.h"

#include "src/ui/BtnAnimation.h"
#include "src/ui/CustomButton.h"

#include "engine/render/RenderSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiObjects.h"

namespace UiBuild {

using engine::GameObject;

// The object must have a rectangle transform, since the result is dereferenced at once.
engine::RectTransform& Rect(GameObject* go) { return *engine::AsRect(go->transform()); }

// With the anchors in the parent's corners the size delta is measured against the parent's size,
// so zero means exactly as large, also after the parent is resized.
void Stretch(engine::RectTransform& rect) {
  rect.SetAnchorMin({0, 0});
  rect.SetAnchorMax({1, 1});
  rect.SetPivot({0.5f, 0.5f});
  rect.SetAnchoredPosition({0, 0});
  rect.SetSizeDelta({0, 0});
}

GameObject* Node(engine::Transform& parent, std::string name, engine::Vector2 pos, engine::Vector2 size) {
  GameObject* go = engine::CreateUiObject(std::move(name), &parent);
  Rect(go).SetAnchoredPosition(pos);
  Rect(go).SetSizeDelta(size);
  return go;
}

engine::Text* Label(engine::Transform& parent, std::string name, std::string text, float fontSize, engine::Vector2 pos,
                    engine::Vector2 size, engine::Color color) {
  GameObject* go = Node(parent, std::move(name), pos, size);
  auto* label = go->AddComponent<engine::Text>();
  label->text = std::move(text);
  label->fontSize = fontSize;
  label->alignment = engine::TextAnchor::MiddleCenter;
  label->color = color;
  // Keeps the text out of pointer hit tests, so a label lying over a button does not become the
  // target itself.
  label->raycastTarget = false;
  return label;
}

engine::Image* Icon(engine::Transform& parent, std::string name, std::string_view sprite, engine::Vector2 pos,
                    engine::Vector2 size, engine::Color color) {
  GameObject* go = Node(parent, std::move(name), pos, size);
  auto* image = go->AddComponent<engine::Image>();
  auto& sprites = engine::RenderSystem::Get().sprites();
  // Asking Has first turns a name the catalogue lacks into a null sprite; the image component and
  // its colour are set either way.
  image->sprite = sprites.Has(sprite) ? sprites.Get(sprite) : nullptr;
  image->color = color;
  image->raycastTarget = false;
  return image;
}

engine::Button* TextButton(engine::Transform& parent, std::string name, std::string label, engine::Vector2 pos,
                           engine::Vector2 size, engine::Color color) {
  GameObject* go = Node(parent, std::move(name), pos, size);
  auto* image = go->AddComponent<engine::Image>();
  auto& sprites = engine::RenderSystem::Get().sprites();
  image->sprite = sprites.Has("Button") ? sprites.Get("Button") : nullptr;
  image->type = engine::Image::Type::Sliced;
  image->color = color;
  auto* button = PressableButton(*go);
  if (sprites.Has("ButtonPressed")) button->pressedSprite = sprites.Get("ButtonPressed");
  // The label covers the whole button, with a font size of 42% of its height: a height of 100
  // gives 42. An empty label makes no child, and ButtonLabel then returns null.
  if (!label.empty()) Label(go->transform(), "Label", std::move(label), size.y * 0.42f, {0, 0}, size);
  return button;
}

engine::Button* PressableButton(GameObject& go) {
  auto* button = go.AddComponent<Tobrel::Scripts::Gameplay::GUI::CustomButton>();
  go.AddComponent<Tobrel::Demo::BtnAnimation>();
  return button;
}

engine::Text* ButtonLabel(engine::Button* button) {
  return button ? Find<engine::Text>(button->transform(), "Label") : nullptr;
}

}  // namespace UiBuild
