/*
 * Declares the layout shared by rows and columns, whose direction two small subclasses fix at
 * construction. The Calculate passes store totals that the Set passes read.
 */
#pragma once
// Children in a row or a column with spacing; sizes from the children's layout sizes when controlled.
#include "engine/ui/LayoutGroup.h"

namespace engine {

class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
 public:
  float spacing = 0;
  // Gives each child a flexible weight of at least 1, so spare width is shared even among children
  // that ask for none.
  bool childForceExpandWidth = true;
  bool childForceExpandHeight = true;
  // When off, a child keeps its own width and is only positioned.
  bool childControlWidth = true;
  bool childControlHeight = true;
  // Affects placement only; the totals do not depend on order.
  bool reverseArrangement = false;

 protected:
  explicit HorizontalOrVerticalLayoutGroup(bool vertical) : vertical_(vertical) {}
  void CalcAlongAxis(int axis);
  void SetChildrenAlongAxis(int axis);

 public:
  void CalculateLayoutInputHorizontal() override;
  void CalculateLayoutInputVertical() override;
  void SetLayoutHorizontal() override;
  void SetLayoutVertical() override;

 private:
  void GetChildSizes(const RectTransform& child, int axis, float& min, float& preferred, float& flexible) const;
  bool vertical_;
};

class HorizontalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
 public:
  HorizontalLayoutGroup() : HorizontalOrVerticalLayoutGroup(false) {}
};

class VerticalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
 public:
  VerticalLayoutGroup() : HorizontalOrVerticalLayoutGroup(true) {}
};

}  // namespace engine
