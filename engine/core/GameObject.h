/*
 * Gives each object its identity, its active state and typed searches over its components and
 * relatives. The object owns its components, with the transform first in the list and also kept as
 * a raw pointer. AddComponent constructs a component, and Attach then takes ownership and runs its
 * first callbacks. Activity in the hierarchy is cached per object against a stamp shared by all
 * objects. The lookups of Component are defined at the end, where GameObject is a complete type.
 */
#pragma once
// A named scene object: tag, layer, active flag, a Transform and owned components.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/ComponentCast.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"

namespace engine {

class Component;
class Transform;
class Engine;

class GameObject : public Object {
 public:
  // Creates an object in the active scene (or under parent, in the parent's scene).
  static GameObject* Create(std::string name, Transform* parent = nullptr);
  // Same, with a transform of a derived type (the interface's RectTransform).
  static GameObject* Create(std::string name, Transform* parent, std::unique_ptr<Transform> transform);
  ~GameObject() override;

  const std::string& name() const { return name_; }
  void SetName(std::string n) { name_ = std::move(n); }
  const std::string& tag() const { return tag_; }
  void SetTag(std::string t) { tag_ = std::move(t); }
  bool CompareTag(std::string_view t) const { return tag_ == t; }
  int layer() const { return layer_; }
  void SetLayer(int layer);  // 0..31
  // Dereferences without a check: the transform passed to Create must not be null.
  Transform& transform() const { return *transform_; }
  int sceneHandle() const { return scene_; }

  bool activeSelf() const { return activeSelf_; }
  // True when this object and all its ancestors have their own flag on.
  bool activeInHierarchy() const;
  // Grows whenever an object's active flag or parent changes: a cached activeInHierarchy holds
  // while it is unchanged.
  static void NoteHierarchyChange() { ++hierarchyStamp_; }
  static std::uint64_t hierarchyStamp() { return hierarchyStamp_; }
  void SetActive(bool on);

  // On an active object, Awake has run by the time this returns, and so has OnEnable if the
  // component is enabled. Values the caller sets on the result come too late for those callbacks;
  // constructor arguments do not.
  template <class T, class... A>
  T* AddComponent(A&&... args) {
    auto c = std::make_unique<T>(std::forward<A>(args)...);
    T* raw = c.get();
    Attach(std::move(c));
    return raw;
  }
  // Returns the first match in the order added, or null; components being destroyed are passed
  // over.
  template <class T>
  T* GetComponent() const {
    for (auto& c : components_)
      if (auto* t = ComponentCast<T>(c.get()); t && !c->IsDestroying()) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> out;
    for (auto& c : components_)
      if (auto* t = ComponentCast<T>(c.get()); t && !c->IsDestroying()) out.push_back(t);
    return out;
  }
  // A component being destroyed does not count as present, so a new one is added beside it.
  template <class T>
  T* GetOrAddComponent() {
    if (T* t = GetComponent<T>()) return t;
    return AddComponent<T>();
  }
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
  template <class T>
  T* GetComponentInParent() const;

  // Adding a component can reallocate this list, so iterators must not be kept across callbacks.
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

  // Layer change listeners (physics refreshes its pairs).
  int layerVersion() const { return layerVersion_; }
  // Grows whenever any object's layer changes.
  static std::uint64_t layerStamp() { return layerStamp_; }

 private:
  friend class Engine;
  friend class Component;
  friend class Transform;
  // Private so that objects come from Create, which also registers them with the engine.
  GameObject(std::string name, std::unique_ptr<Transform> transform);
  void Attach(std::unique_ptr<Component> c);
  void PropagateActive(bool wasActive);
  std::string name_;
  std::string tag_ = "Untagged";
  int layer_ = 0;
  int layerVersion_ = 0;
  bool activeSelf_ = true;
  int scene_ = 0;
  Transform* transform_ = nullptr;
  std::vector<std::unique_ptr<Component>> components_;
  std::size_t engineSlot_ = 0;  // index in the engine's object list
  // One change anywhere makes every object's cached activity stale. It starts at 1 and
  // activeStamp_ at 0, so the first query on a new object computes its answer.
  static inline std::uint64_t hierarchyStamp_ = 1;
  static inline std::uint64_t layerStamp_ = 1;
  mutable std::uint64_t activeStamp_ = 0;  // hierarchyStamp_ when activeCached_ was found
  mutable bool activeCached_ = false;
};

// Depth first, the object itself before its children, stopping at the first match.
template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
  if (includeInactive || activeInHierarchy())
    if (T* t = GetComponent<T>()) return t;
  for (Transform* c : transform_->children())
    if (T* t = c->gameObject().GetComponentInChildren<T>(includeInactive)) return t;
  return nullptr;
}
// Same order as the single search: a root with children A and B, where A has a child C, yields
// matches from the root, A, C, then B.
template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
  std::vector<T*> out;
  if (includeInactive || activeInHierarchy())
    for (T* t : GetComponents<T>()) out.push_back(t);
  for (Transform* c : transform_->children())
    for (T* t : c->gameObject().GetComponentsInChildren<T>(includeInactive)) out.push_back(t);
  return out;
}
// Starts at the object itself and climbs to the root, so the nearest match wins; inactive objects
// are searched too.
template <class T>
T* GameObject::GetComponentInParent() const {
  for (const Transform* t = transform_; t; t = t->parent())
    if (T* c = t->gameObject().GetComponent<T>()) return c;
  return nullptr;
}
// These forward to the owning object, which Attach sets after construction, so they cannot be used
// in a component's constructor.
template <class T>
T* Component::GetComponent() const {
  return gameObject_->template GetComponent<T>();
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
  return gameObject_->template GetComponentInChildren<T>(includeInactive);
}
template <class T>
T* Component::GetComponentInParent() const {
  return gameObject_->template GetComponentInParent<T>();
}
}  // namespace engine
