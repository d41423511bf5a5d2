/*
 * Lines children up along a main axis and fits each one separately on the cross axis.
 * CalcAlongAxis combines the sizes from GetChildSizes into stored totals, and SetChildrenAlongAxis
 * divides the real size with the help of those totals. For each axis the Calculate pass must
 * therefore run before the Set pass.
 */
#include "engine/ui/HorizontalOrVerticalLayoutGroup.h"

#include <algorithm>

#include "engine/ui/RectTransform.h"

namespace engine {

// An uncontrolled child reports its current size as both minimum and preferred. Forced expansion
// raises the flexible weight to at least 1 even then, so such a child gets a larger slot but keeps
// its size.
void HorizontalOrVerticalLayoutGroup::GetChildSizes(const RectTransform& child, int axis, float& min, float& preferred,
                                                    float& flexible) const {
  bool control = axis == 0 ? childControlWidth : childControlHeight;
  bool expand = axis == 0 ? childForceExpandWidth : childForceExpandHeight;
  if (!control) {
    min = axis == 0 ? child.sizeDelta().x : child.sizeDelta().y;
    preferred = min;
    flexible = 0;
  } else {
    min = LayoutUtility::GetMinSize(child, axis);
    preferred = LayoutUtility::GetPreferredSize(child, axis);
    flexible = LayoutUtility::GetFlexibleSize(child, axis);
  }
  if (expand) flexible = std::max(flexible, 1.0f);
}

void HorizontalOrVerticalLayoutGroup::CalcAlongAxis(int axis) {
  float pad = axis == 0 ? padding.horizontal() : padding.vertical();
  float totalMin = pad, totalPreferred = pad, totalFlexible = 0;
  // True on the cross axis, meaning the horizontal pass of a column or the vertical pass of a row.
  bool alongOther = vertical_ != (axis == 1);
  const auto& kids = rectChildren();
  for (RectTransform* c : kids) {
    float min, pref, flex;
    GetChildSizes(*c, axis, min, pref, flex);
    if (alongOther) {
      totalMin = std::max(min + pad, totalMin);
      totalPreferred = std::max(pref + pad, totalPreferred);
      totalFlexible = std::max(flex, totalFlexible);
    } else {
      totalMin += min + spacing;
      totalPreferred += pref + spacing;
      totalFlexible += flex;
    }
  }
  if (!alongOther && !kids.empty()) {
    // Every child added one spacing, so the last is removed: widths of 50 and 70 with spacing 10
    // give 130 plus padding.
    totalMin -= spacing;
    totalPreferred -= spacing;
  }
  totalPreferred = std::max(totalMin, totalPreferred);
  SetLayoutInputForAxis(totalMin, totalPreferred, totalFlexible, axis);
}

void HorizontalOrVerticalLayoutGroup::SetChildrenAlongAxis(int axis) {
  RectTransform* rt = rectTransform();
  if (!rt) return;
  float size = axis == 0 ? rt->width() : rt->height();
  bool control = axis == 0 ? childControlWidth : childControlHeight;
  float alignment = GetAlignmentOnAxis(axis);
  bool alongOther = vertical_ != (axis == 1);
  // A copy, so that reversing leaves the group's own child list in order.
  std::vector<RectTransform*> kids = rectChildren();
  if (reverseArrangement) std::reverse(kids.begin(), kids.end());
  BeginPlacement(axis);
  if (alongOther) {
    float inner = size - (axis == 0 ? padding.horizontal() : padding.vertical());
    for (RectTransform* c : kids) {
      float min, pref, flex;
      GetChildSizes(*c, axis, min, pref, flex);
      // A child without flexible weight stops at its preferred size. With inner 180, minimum 50
      // and preferred 100 it gets 100, or 180 when flexible; it never drops below the minimum,
      // even if that overflows.
      float required = Mathf::Clamp(inner, min, flex > 0 ? size : pref);
      float start = GetStartOffset(axis, required);
      if (control) {
        SetChildAlongAxis(*c, axis, start, required);
      } else {
        float own = axis == 0 ? c->sizeDelta().x : c->sizeDelta().y;
        // Shifts the child inside its slot: slot 100, own size 60 and alignment 0.5 move it by 20.
        SetChildAlongAxis(*c, axis, start + (required - own) * alignment);
      }
    }
  } else {
    float pad = axis == 0 ? padding.horizontal() : padding.vertical();
    float pos = axis == 0 ? padding.left : padding.top;
    float flexMultiplier = 0;
    // Space beyond the preferred total is shared by weight: 90 over weights 1 and 2 adds 30 and
    // 60. With no weights the whole line is aligned instead.
    float surplus = size - GetTotalPreferredSize(axis);
    if (surplus > 0) {
      if (GetTotalFlexibleSize(axis) == 0)
        pos = GetStartOffset(axis, GetTotalPreferredSize(axis) - pad);
      else if (GetTotalFlexibleSize(axis) > 0)
        flexMultiplier = surplus / GetTotalFlexibleSize(axis);
    }
    // Places all children at the same fraction between minimum and preferred: totals of 100 and
    // 200 in a size of 150 give 0.5. Equal totals leave it at 0 and avoid a division by zero.
    float minMaxLerp = 0;
    if (GetTotalMinSize(axis) != GetTotalPreferredSize(axis))
      minMaxLerp =
          Mathf::Clamp01((size - GetTotalMinSize(axis)) / (GetTotalPreferredSize(axis) - GetTotalMinSize(axis)));
    for (RectTransform* c : kids) {
      float min, pref, flex;
      GetChildSizes(*c, axis, min, pref, flex);
      float childSize = Mathf::Lerp(min, pref, minMaxLerp) + flex * flexMultiplier;
      if (control) {
        SetChildAlongAxis(*c, axis, pos, childSize);
      } else {
        float own = axis == 0 ? c->sizeDelta().x : c->sizeDelta().y;
        SetChildAlongAxis(*c, axis, pos + (childSize - own) * alignment);
      }
      pos += childSize + spacing;
    }
  }
  CommitPlacement(axis);
}

void HorizontalOrVerticalLayoutGroup::CalculateLayoutInputHorizontal() {
  LayoutGroup::CalculateLayoutInputHorizontal();
  CalcAlongAxis(0);
}

void HorizontalOrVerticalLayoutGroup::CalculateLayoutInputVertical() { CalcAlongAxis(1); }
void HorizontalOrVerticalLayoutGroup::SetLayoutHorizontal() { SetChildrenAlongAxis(0); }
void HorizontalOrVerticalLayoutGroup::SetLayoutVertical() { SetChildrenAlongAxis(1); }

}  // namespace engine
