/*
 * Lets the base grid do each of its four layout passes and then overwrites the cells' positions
 * and rotations with points on the curve. Each cell's index becomes a curve parameter from the
 * alignment, padding and cell step, and the curve is evaluated there.
 */
#include "src/ui/BezierGridLayout.h"

#include "engine/ui/RectTransform.h"

namespace Tobrel::Scripts::CommonUI {

using engine::TextAnchor;
using engine::Vector3;

void BezierGridLayout::CalculateLayoutInputHorizontal() {
  GridLayoutGroup::CalculateLayoutInputHorizontal();
  // Must follow the base pass, so that the curve has the last word on the positions.
  PlaceAlongCurve();
}
void BezierGridLayout::CalculateLayoutInputVertical() {
  GridLayoutGroup::CalculateLayoutInputVertical();
  PlaceAlongCurve();
}
void BezierGridLayout::SetLayoutHorizontal() {
  GridLayoutGroup::SetLayoutHorizontal();
  PlaceAlongCurve();
}
void BezierGridLayout::SetLayoutVertical() {
  GridLayoutGroup::SetLayoutVertical();
  PlaceAlongCurve();
}

Vector3 BezierGridLayout::Evaluate(const std::vector<Vector3>& p, float t) {
  float u = 1 - t;
  // Cubic Bernstein weights; at t = 0.5 they are 1/8, 3/8, 3/8 and 1/8. The list must hold at
  // least four points, which PlaceAlongCurve checks.
  return p[0] * (u * u * u) + p[1] * (3 * u * u * t) + p[2] * (3 * u * t * t) + p[3] * (t * t * t);
}

float BezierGridLayout::CellParameter(int i, int n) const {
  float width = rectTransform() ? rectTransform()->rect().width - padding.horizontal() : 0;
  if (width <= 0) return 0;
  float a = 0;
  switch (childAlignment) {
    case TextAnchor::UpperCenter:
    case TextAnchor::MiddleCenter:
    case TextAnchor::LowerCenter:
      // A single cell sits at the middle; four cells start at 0.125.
      a = n < 2 ? 0.5f : 0.5f / static_cast<float>(n);
      break;
    case TextAnchor::UpperRight:
    case TextAnchor::MiddleRight:
    case TextAnchor::LowerRight:
      a = 1;
      break;
    default:
      a = 0;
      break;
  }
  // With width 400, no padding, step 100 and four centred cells, the parameters are 0.125, 0.375,
  // 0.625 and 0.875.
  return padding.left / width + a + static_cast<float>(i) * (cellSize.x + spacing.x) / width;
}

void BezierGridLayout::PlaceAlongCurve() {
  const auto& cells = rectChildren();
  // Without four points the cells stay as the base grid left them.
  if (controlPoints.size() < 4 || cells.empty()) return;
  if (!rectTransform() || rectTransform()->rect().width - padding.horizontal() <= 0) return;
  const int n = static_cast<int>(cells.size());
  for (int i = 0; i < n; ++i) {
    float t = CellParameter(i, n);
    Vector3 at = Evaluate(controlPoints, t);
    // The direction comes from a second point slightly further along, not from a derivative.
    Vector3 ahead = Evaluate(controlPoints, t + 0.01f);
    Vector3 d = ahead - at;
    engine::RectTransform* cell = cells[static_cast<size_t>(i)];
    cell->SetLocalPosition(at);
    // The right axis along the curve; a vanishing tangent leaves no turn.
    if (d.magnitude() < 0.00001f)
      cell->SetLocalRotation(engine::Quaternion::identity());
    else
      cell->SetLocalRotation(engine::Quaternion::FromToRotation(Vector3::right(), d.normalized()));
  }
}

}  // namespace Tobrel::Scripts::CommonUI
