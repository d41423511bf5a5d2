#pragma once
// Sends a pointer event to the enabled components of an object that implement a handler interface.
#include <vector>

#include "engine/core/GameObject.h"

namespace engine::ExecuteEvents {

template <class H>
bool CanHandle(const GameObject& go) {
  for (auto& c : go.components())
    if (ComponentCast<H>(c.get()) && !c->IsDestroying() && c->isActiveAndEnabled()) return true;
  return false;
}

// Calls f(handler) for every enabled handler component of go; true when there was one.
template <class H, class F>
bool Execute(GameObject* go, F&& f) {
  if (!go || go->IsDestroying() || !go->activeInHierarchy()) return false;
  std::vector<Ref<Component>> targets;
  for (auto& c : go->components())
    if (ComponentCast<H>(c.get()) && !c->IsDestroying() && c->isActiveAndEnabled()) targets.emplace_back(c.get());
  for (auto& t : targets) {
    Component* c = t.get();
    if (c && !c->IsDestroying() && c->isActiveAndEnabled()) f(*ComponentCast<H>(c));
  }
  return !targets.empty();
}

// The object at or above go that handles H; nullptr when none.
template <class H>
GameObject* GetEventHandler(GameObject* go) {
  for (Transform* t = go ? &go->transform() : nullptr; t; t = t->parent())
    if (CanHandle<H>(t->gameObject())) return &t->gameObject();
  return nullptr;
}

// Executes on the first object at or above go that handles H and returns it.
template <class H, class F>
GameObject* ExecuteHierarchy(GameObject* go, F&& f) {
  GameObject* target = GetEventHandler<H>(go);
  if (target) Execute<H>(target, f);
  return target;
}

}  // namespace engine::ExecuteEvents
