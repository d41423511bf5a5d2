/*
 * Sets its own rectangle to the minimum or preferred size measured for it, one axis per call.
 */
#include "engine/ui/ContentSizeFitter.h"

#include "engine/ui/RectTransform.h"

namespace engine {

void ContentSizeFitter::Fit(int axis) {
  RectTransform* rt = AsRect(transform());
  if (!rt) return;
  // Axis 0 is horizontal, any other value vertical.
  FitMode mode = axis == 0 ? horizontalFit : verticalFit;
  if (mode == FitMode::Unconstrained) return;
  float size =
      mode == FitMode::MinSize ? LayoutUtility::GetMinSize(*rt, axis) : LayoutUtility::GetPreferredSize(*rt, axis);
  rt->SetSizeWithCurrentAnchors(axis == 0 ? RectTransform::Axis::Horizontal : RectTransform::Axis::Vertical, size);
}

}  // namespace engine
