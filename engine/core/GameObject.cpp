/*
 * Builds game objects and carries active-state changes down the hierarchy. Create hands ownership
 * to the engine and registers the transform as a component. Attach and PropagateActive share one
 * life cycle: Awake runs once, when the object is first found active in the hierarchy, then
 * OnEnable and NotifyEnabled, with enabledCalled_ pairing OnEnable with OnDisable. Both check the
 * active state again after Awake, because that callback may switch the object off.
 */
#include "engine/core/GameObject.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace engine {

GameObject::GameObject(std::string name, std::unique_ptr<Transform> transform) : name_(std::move(name)) {
  transform_ = transform.get();
  transform->gameObject_ = this;
  components_.push_back(std::move(transform));
}

GameObject::~GameObject() = default;

GameObject* GameObject::Create(std::string name, Transform* parent) {
  return Create(std::move(name), parent, std::make_unique<Transform>());
}

GameObject* GameObject::Create(std::string name, Transform* parent, std::unique_ptr<Transform> transform) {
  Engine& e = Engine::Current();
  auto go = std::unique_ptr<GameObject>(new GameObject(std::move(name), std::move(transform)));
  GameObject* raw = go.get();
  raw->scene_ = parent ? parent->gameObject().scene_ : e.scenes().activeScene().handle;
  e.RegisterObject(std::move(go));
  e.Register(raw->transform_);
  // The transform bypasses Attach and is skipped by PropagateActive, so it is marked as awake and
  // started here.
  raw->transform_->awoken_ = raw->transform_->started_ = true;
  if (parent) raw->transform_->SetParent(parent, false);
  return raw;
}

void GameObject::SetLayer(int layer) {
  if (layer < 0 || layer > 31) {
    Log::Error("GameObject::SetLayer: layer out of range 0..31 on " + name_);
    return;
  }
  if (layer_ != layer) {
    layer_ = layer;
    ++layerVersion_;
    ++layerStamp_;
  }
}

bool GameObject::activeInHierarchy() const {
  // The cached answer holds until some object's flag or parent changes; the walk up then refreshes
  // the ancestors it visits, stopping at one that is off by itself.
  if (activeStamp_ == hierarchyStamp_) return activeCached_;
  bool on = activeSelf_;
  if (on)
    if (const Transform* p = transform_->parent()) on = p->gameObject().activeInHierarchy();
  activeCached_ = on;
  activeStamp_ = hierarchyStamp_;
  return on;
}

void GameObject::SetActive(bool on) {
  if (activeSelf_ == on) return;
  // Read before the flag flips: PropagateActive compares the old state with the new one and stops
  // if they agree.
  bool was = activeInHierarchy();
  activeSelf_ = on;
  // Must come before PropagateActive, which would otherwise read the stale cached state.
  NoteHierarchyChange();
  PropagateActive(was);
}

void GameObject::PropagateActive(bool wasActive) {
  bool now = activeInHierarchy();
  if (wasActive == now) return;
  Engine::NoteAppearance();
  Engine& e = Engine::Current();
  // Index loops: callbacks may add components.
  for (size_t i = 0; i < components_.size(); ++i) {
    Component* c = components_[i].get();
    if (c->IsDestroying() || c == transform_) continue;
    if (now) {
      if (!c->awoken_) {
        c->awoken_ = true;
        c->Awake();
      }
      if (c->enabled_ && !c->enabledCalled_ && activeInHierarchy()) {
        c->enabledCalled_ = true;
        c->OnEnable();
        e.NotifyEnabled(c);
      }
    } else {
      if (c->enabledCalled_) {
        c->enabledCalled_ = false;
        c->OnDisable();
      }
      e.StopRoutines(c);
    }
  }
  // A copy, since callbacks may reparent children during the loop.
  std::vector<Transform*> kids = transform_->children();
  for (Transform* k : kids) {
    GameObject& g = k->gameObject();
    // A child that is off by itself stays inactive whatever its parent does.
    if (g.activeSelf_ && !g.IsDestroying()) g.PropagateActive(wasActive);
  }
}

void GameObject::Attach(std::unique_ptr<Component> c) {
  Engine& e = Engine::Current();
  Component* raw = c.get();
  raw->gameObject_ = this;
  components_.push_back(std::move(c));
  e.Register(raw);
  // Awake then waits until PropagateActive finds the object active.
  if (!activeInHierarchy()) return;
  raw->awoken_ = true;
  raw->Awake();
  if (raw->enabled_ && !raw->enabledCalled_ && !raw->IsDestroying() && activeInHierarchy()) {
    raw->enabledCalled_ = true;
    raw->OnEnable();
    e.NotifyEnabled(raw);
  }
}

}  // namespace engine
