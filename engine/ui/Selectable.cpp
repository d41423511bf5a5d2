/*
 * Decides whether an element may respond, requiring its own switch, its active state and its
 * canvas groups to agree.
 */
#include "engine/ui/Selectable.h"

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"

namespace engine {

bool Selectable::IsInteractable() const {
  return interactable && isActiveAndEnabled() && CanvasGroup::Combined(transform()).interactable;
}

RectTransform* Selectable::rectTransform() const { return AsRect(transform()); }

}  // namespace engine
