/*
 * Folds the enabled groups from an element upwards into one state: alphas multiply, so 0.5 under
 * 0.5 gives 0.25, and one switch that is off turns the result off.
 */
#include "engine/ui/CanvasGroup.h"

#include "engine/core/GameObject.h"

namespace engine {

CanvasGroup::State CanvasGroup::Combined(const Transform& t) {
  State s;
  for (const Transform* p = &t; p; p = p->parent()) {
    bool stop = false;
    for (const auto& owned : p->gameObject().components()) {
      CanvasGroup* g = ComponentCast<CanvasGroup>(owned.get());
      if (!g || g->IsDestroying() || !g->isActiveAndEnabled()) continue;
      s.alpha *= g->alpha;
      s.interactable = s.interactable && g->interactable;
      s.blocksRaycasts = s.blocksRaycasts && g->blocksRaycasts;
      // Only noted here, so the remaining groups on the same object still count.
      stop = stop || g->ignoreParentGroups;
    }
    if (stop) break;
  }
  return s;
}

}  // namespace engine
