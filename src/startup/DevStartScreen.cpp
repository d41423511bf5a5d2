/*
 * Builds a plain menu in code: a camera, an event system and a canvas, then a column of buttons
 * that load registered scenes by name. The helpers create a UI object under a parent, place it
 * through its rectangle and return the component the caller needs. Settings, Start and Quit are
 * wired to the game's own menu components, which are added to the canvas object itself.
 */
#include "src/startup/DevStartScreen.h"

#include <string>

#include "engine/core/Core.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SpriteCatalogue.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiObjects.h"
#include "src/levelgame/flow/UIManager.h"
#include "src/ui/MainMenu.h"

using namespace engine;

namespace {

// The cast is unchecked, so pass only objects whose transform is a RectTransform, such as those
// from CreateUiObject.
RectTransform& Rect(GameObject* go) { return static_cast<RectTransform&>(go->transform()); }

Text* AddLabel(GameObject* parent, const std::string& name, const std::string& text, float size, Vector2 pos,
               Vector2 box) {
  GameObject* go = CreateUiObject(name, &parent->transform());
  Rect(go).SetAnchoredPosition(pos);
  Rect(go).SetSizeDelta(box);
  auto* t = go->AddComponent<Text>();
  t->text = text;
  t->fontSize = size;
  t->alignment = TextAnchor::MiddleCenter;
  return t;
}

Button* AddButton(GameObject* parent, const std::string& label, float y) {
  GameObject* go = CreateUiObject(label + "Btn", &parent->transform());
  Rect(go).SetAnchoredPosition({0, y});
  Rect(go).SetSizeDelta({600, 150});
  auto* img = go->AddComponent<Image>();
  img->sprite = RenderSystem::Get().sprites().Get("Button");
  img->type = Image::Type::Sliced;
  img->color = Color::FromBytes(46, 139, 87);
  auto* b = go->AddComponent<Button>();
  AddLabel(go, "Label", label, 56, {0, 0}, {600, 150});
  return b;
}

void AddSceneButton(GameObject* parent, const std::string& label, const std::string& scene, float y) {
  // The scene name is captured by value because the click comes long after the caller's string has
  // gone.
  AddButton(parent, label, y)->onClick.AddListener([scene] { Engine::Current().scenes().LoadScene(scene); });
}

}  // namespace

void BuildDevStartScreen() {
  GameObject* cam = GameObject::Create("Main Camera");
  cam->SetTag("MainCamera");
  auto* camera = cam->AddComponent<Camera>();
  camera->backgroundColor = Color::FromBytes(18, 52, 40);
  cam->transform().SetPosition({0, 0, -10});

  CreateEventSystem();
  Canvas* canvas = CreateCanvas("Canvas");
  GameObject* root = &canvas->gameObject();
  AddLabel(root, "Title", "<b>Fennick</b>", 120, {0, 600}, {1000, 200});
  AddLabel(root, "Subtitle", "developer start", 48, {0, 470}, {1000, 100});

  struct Entry {
    const char* label;
    const char* scene;
  } entries[] = {{"Play", "launch"}, {"Map", "map"}, {"Level", "game"}, {"Pool", "PvsP"}};
  float y = 200;
  for (const Entry& e : entries) {
    // An unregistered scene is skipped before y moves, so the column has no gap. With all four
    // present the buttons sit at 200, 0, -200 and -400, which puts Settings at -600 and Start at
    // -800.
    if (!Engine::Current().scenes().Exists(e.scene)) continue;
    AddSceneButton(root, e.label, e.scene, y);
    y -= 200;
  }
  // The start menu: Settings, and the map through the game's own scene change.
  auto* menu = root->AddComponent<Tobrel::Scripts::CommonUI::MainMenu>();
  menu->settingButton = AddButton(root, "Settings", y);
  menu->playButton = AddButton(root, "Start", y - 200);
  // Quit the program, from the top right corner.
  auto* leave = root->AddComponent<UIManager>();
  Button* quit = AddButton(root, "Quit", 0);
  auto& quitRect = static_cast<RectTransform&>(quit->transform());
  // AddButton fixes the position and size for the column, so both are replaced here.
  quitRect.SetAnchoredPosition({330, 840});
  quitRect.SetSizeDelta({300, 120});
  quit->onClick.AddListener(leave, [leave] { leave->Leave(); });
}
