#include "engine/ui/LayoutRebuilder.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace LayoutUtility {
namespace {

template <class Get>
float Property(const RectTransform& rt, float fallback, Get get) {
  int bestPriority = -1000000;
  float best = fallback;
  bool any = false;
  for (auto& c : rt.gameObject().components()) {
    auto* el = ComponentCast<ILayoutElement>(c.get());
    if (!el || c->IsDestroying() || !c->isActiveAndEnabled()) continue;
    float v = get(*el);
    if (v < 0) continue;
    int p = el->layoutPriority();
    if (!any || p > bestPriority) {
      bestPriority = p;
      best = v;
      any = true;
    } else if (p == bestPriority && v > best) {
      best = v;
    }
  }
  return best;
}

}  // namespace

float GetMinSize(const RectTransform& rt, int axis) {
  return axis == 0 ? Property(rt, 0, [](const ILayoutElement& e) { return e.minWidth(); })
                   : Property(rt, 0, [](const ILayoutElement& e) { return e.minHeight(); });
}

float GetPreferredSize(const RectTransform& rt, int axis) {
  float pref = axis == 0 ? Property(rt, 0, [](const ILayoutElement& e) { return e.preferredWidth(); })
                         : Property(rt, 0, [](const ILayoutElement& e) { return e.preferredHeight(); });
  return std::max(GetMinSize(rt, axis), pref);
}

float GetFlexibleSize(const RectTransform& rt, int axis) {
  return axis == 0 ? Property(rt, 0, [](const ILayoutElement& e) { return e.flexibleWidth(); })
                   : Property(rt, 0, [](const ILayoutElement& e) { return e.flexibleHeight(); });
}

bool IgnoresLayout(const RectTransform& rt) {
  for (LayoutElement* le : rt.gameObject().GetComponents<LayoutElement>())
    if (le->isActiveAndEnabled() && le->ignoreLayout) return true;
  return false;
}

}  // namespace LayoutUtility

namespace LayoutRebuilder {
namespace {

template <class T>
std::vector<T*> Enabled(const GameObject& go) {
  std::vector<T*> out;
  for (auto& c : go.components())
    if (auto* t = ComponentCast<T>(c.get()); t && !c->IsDestroying() && c->isActiveAndEnabled()) out.push_back(t);
  return out;
}

bool Visible(const Transform& t) { return t.gameObject().activeInHierarchy() && !t.gameObject().IsDestroying(); }

// Children first.
void Inputs(Transform& t, int axis) {
  if (!Visible(t)) return;
  std::vector<Transform*> kids = t.children();
  for (Transform* c : kids) Inputs(*c, axis);
  for (ILayoutElement* e : Enabled<ILayoutElement>(t.gameObject())) {
    if (axis == 0)
      e->CalculateLayoutInputHorizontal();
    else
      e->CalculateLayoutInputVertical();
  }
}

// Parents first; self controllers before groups.
void Control(Transform& t, int axis) {
  if (!Visible(t)) return;
  auto controllers = Enabled<ILayoutController>(t.gameObject());
  std::stable_partition(controllers.begin(), controllers.end(),
                        [](ILayoutController* c) { return dynamic_cast<ILayoutSelfController*>(c) != nullptr; });
  for (ILayoutController* c : controllers) {
    if (axis == 0)
      c->SetLayoutHorizontal();
    else
      c->SetLayoutVertical();
  }
  std::vector<Transform*> kids = t.children();
  for (Transform* c : kids) Control(*c, axis);
}

void MarkAll(Transform& t) {
  for (LayoutGroup* g : t.gameObject().GetComponents<LayoutGroup>()) g->SetDirty();
  for (Transform* c : t.children()) MarkAll(*c);
}

}  // namespace

void Rebuild(RectTransform& root, bool force) {
  if (force) MarkAll(root);
  Inputs(root, 0);
  Control(root, 0);
  Inputs(root, 1);
  Control(root, 1);
}

void ForceRebuildLayoutImmediate(RectTransform& root) { Rebuild(root, true); }

void MarkLayoutForRebuild(RectTransform& rt) {
  for (Transform* p = &rt; p; p = p->parent())
    for (LayoutGroup* g : p->gameObject().GetComponents<LayoutGroup>()) g->SetDirty();
}

}  // namespace LayoutRebuilder

}  // namespace engine
