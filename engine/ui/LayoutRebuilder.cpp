/*
 * Answers size queries for an object by combining its layout elements, and drives the layout
 * passes over a tree. Sizes are gathered from the leaves up and rectangles set from the root down,
 * first for widths and then for heights. Marking functions set a flag on groups, which they
 * consume when they next place their children.
 */
#include "engine/ui/LayoutRebuilder.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace LayoutUtility {
namespace {

// Picks one value among the object's live elements: highest priority first, then the larger value
// on a tie. A negative value is skipped whatever its priority, while 0 counts as an answer. With
// 64 at priority 0 and 200 at priority 1 the result is 200; if the latter reports -1, it is 64.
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
  // The minimum may come from a different component than the preferred size, so the two can
  // disagree: minimum 120 and preferred 80 yield 120.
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

bool Live(const Component* c) { return !c->IsDestroying() && c->isActiveAndEnabled(); }

bool Visible(const Transform& t) { return t.gameObject().activeInHierarchy() && !t.gameObject().IsDestroying(); }

// Children first. Index loops: a layout callback may change the lists.
void Inputs(Transform& t, int axis) {
  // An inactive or dying object cuts off its whole subtree, so nothing below it is measured.
  if (!Visible(t)) return;
  for (size_t i = 0; i < t.children().size(); ++i) Inputs(*t.children()[i], axis);
  const auto& cs = t.gameObject().components();
  for (size_t i = 0; i < cs.size(); ++i) {
    Component* c = cs[i].get();
    ILayoutElement* e = ComponentCast<ILayoutElement>(c);
    if (!e || !Live(c)) continue;
    if (axis == 0)
      e->CalculateLayoutInputHorizontal();
    else
      e->CalculateLayoutInputVertical();
  }
}

// Parents first; self controllers before groups.
void Control(Transform& t, int axis) {
  if (!Visible(t)) return;
  const auto& cs = t.gameObject().components();
  // A self controller may change this object's own rectangle, which the groups on the same object
  // read when placing children, so it has to run first.
  for (int selfPass = 1; selfPass >= 0; --selfPass)
    for (size_t i = 0; i < cs.size(); ++i) {
      Component* c = cs[i].get();
      ILayoutController* l = ComponentCast<ILayoutController>(c);
      // Lets a controller through only in the pass matching its kind, so it runs once per axis.
      if (!l || (ComponentCast<ILayoutSelfController>(c) != nullptr) != (selfPass == 1) || !Live(c)) continue;
      if (axis == 0)
        l->SetLayoutHorizontal();
      else
        l->SetLayoutVertical();
    }
  // The children's controllers read rectangles that the loop above may just have set, so
  // descending earlier would use old sizes.
  for (size_t i = 0; i < t.children().size(); ++i) Control(*t.children()[i], axis);
}

// Visits inactive objects as well; their groups keep the mark until they are next laid out.
void MarkAll(Transform& t) {
  for (LayoutGroup* g : t.gameObject().GetComponents<LayoutGroup>()) g->SetDirty();
  for (Transform* c : t.children()) MarkAll(*c);
}

}  // namespace

void Rebuild(RectTransform& root, bool force) {
  if (force) MarkAll(root);
  Inputs(root, 0);
  Control(root, 0);
  // Heights are gathered only after widths are final, since an element's height may depend on its
  // width. Merging the two axes into one pass would measure heights against old widths.
  Inputs(root, 1);
  Control(root, 1);
}

void ForceRebuildLayoutImmediate(RectTransform& root) { Rebuild(root, true); }

// Starts with the object itself and climbs to the root, because a size change can affect the
// groups above it. No layout runs here.
void MarkLayoutForRebuild(RectTransform& rt) {
  for (Transform* p = &rt; p; p = p->parent())
    for (LayoutGroup* g : p->gameObject().GetComponents<LayoutGroup>()) g->SetDirty();
}

}  // namespace LayoutRebuilder

}  // namespace engine
