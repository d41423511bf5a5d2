#pragma once
// A grid layout whose cells are then placed along a cubic Bezier curve through the first four
// control points (local space of the group), each turned along the curve.
#include <vector>

#include "engine/core/Math.h"
#include "engine/ui/GridLayoutGroup.h"

namespace Tobrel::Scripts::CommonUI {

class BezierGridLayout : public engine::GridLayoutGroup {
 public:
  std::vector<engine::Vector3> controlPoints;

  void CalculateLayoutInputHorizontal() override;
  void CalculateLayoutInputVertical() override;
  void SetLayoutHorizontal() override;
  void SetLayoutVertical() override;

  // Point of the curve at t (0..1 along the first four control points).
  static engine::Vector3 Evaluate(const std::vector<engine::Vector3>& p, float t);
  // Curve parameter of cell i of n.
  float CellParameter(int i, int n) const;

 private:
  void PlaceAlongCurve();
};

}  // namespace Tobrel::Scripts::CommonUI
