/*
 * Resolves a slash-separated path to an active object and taps it by queuing pointer input instead
 * of calling the element. Click chains the steps: find the object, lay the interface out, take its
 * centre in screen pixels, then push the events.
 */
#include "engine/ui/UiQuery.h"

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/ui/UiSystem.h"

namespace engine {

namespace {

// Empty parts are dropped, so "/Popups//Menu/" gives the same two parts as "Popups/Menu". The
// views point into path, whose characters must outlive the result.
std::vector<std::string_view> Split(std::string_view path) {
  std::vector<std::string_view> parts;
  while (!path.empty()) {
    size_t slash = path.find('/');
    std::string_view part = path.substr(0, slash);
    if (!part.empty()) parts.push_back(part);
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
  }
  return parts;
}

bool Usable(const GameObject& go) { return go.activeInHierarchy() && !go.IsDestroying(); }

// Depth first, so a name shared by siblings does not hide a match further along.
GameObject* Descend(GameObject& from, const std::vector<std::string_view>& parts, size_t i) {
  if (i == parts.size()) return &from;
  for (Transform* c : from.transform().children()) {
    GameObject& go = c->gameObject();
    if (go.name() == parts[i] && Usable(go))
      if (GameObject* hit = Descend(go, parts, i + 1)) return hit;
  }
  return nullptr;
}

}  // namespace

GameObject* FindByPath(std::string_view path) {
  std::vector<std::string_view> parts = Split(path);
  if (parts.empty()) return nullptr;
  std::vector<Transform*> all = Engine::Current().FindObjectsOfType<Transform>();
  for (Transform* t : all) {
    GameObject& go = t->gameObject();
    if (!t->parent() && go.name() == parts[0] && Usable(go))
      if (GameObject* hit = Descend(go, parts, 1)) return hit;
  }
  // Objects with a parent are tried only after every root has failed, so a full path wins over a
  // partial one.
  for (Transform* t : all) {
    GameObject& go = t->gameObject();
    if (t->parent() && go.name() == parts[0] && Usable(go))
      if (GameObject* hit = Descend(go, parts, 1)) return hit;
  }
  return nullptr;
}

Vector2 ScreenCenterOf(RectTransform& rect) {
  // Changes made since the last layout may have moved the rectangle, so its centre is read only
  // after a new one.
  UiSystem::Get().LayoutNow();
  return RectTransformUtility::ScreenPointOf(rect);
}

void ClickAt(Vector2 screen) {
  InputSystem& in = Engine::Current().input();
  in.Push({InputEvent::Type::PointerMove, screen});
  in.Push({InputEvent::Type::PointerDown, screen});
  in.Push({InputEvent::Type::PointerUp, screen});
}

bool Click(std::string_view path) {
  GameObject* go = FindByPath(path);
  RectTransform* rt = go ? AsRect(go->transform()) : nullptr;
  if (!rt) {
    Log::Warning("Click: no interface element at " + std::string(path));
    return false;
  }
  ClickAt(ScreenCenterOf(*rt));
  return true;
}

}  // namespace engine
