#pragma once
// Layout interfaces: elements report min/preferred/flexible sizes, controllers set rectangles.
// The layout runs four passes per tree: horizontal sizes (children first), horizontal placement
// (parents first), then the same vertically, so heights can depend on widths.
#include "engine/core/Component.h"

namespace engine {

class RectTransform;

class ILayoutElement {
 public:
  virtual ~ILayoutElement() = default;
  virtual void CalculateLayoutInputHorizontal() {}
  virtual void CalculateLayoutInputVertical() {}
  // Negative values mean "no opinion".
  virtual float minWidth() const { return -1; }
  virtual float preferredWidth() const { return -1; }
  virtual float flexibleWidth() const { return -1; }
  virtual float minHeight() const { return -1; }
  virtual float preferredHeight() const { return -1; }
  virtual float flexibleHeight() const { return -1; }
  // Among elements of one object, the highest priority with an opinion wins.
  virtual int layoutPriority() const { return 0; }
};

class ILayoutController {
 public:
  ILayoutController() { ++live_; }
  ILayoutController(const ILayoutController&) { ++live_; }
  ILayoutController& operator=(const ILayoutController&) = default;
  virtual ~ILayoutController() { --live_; }
  virtual void SetLayoutHorizontal() = 0;
  virtual void SetLayoutVertical() = 0;
  // Controllers in existence (any engine, any state). Elements' sizes only serve controllers, so
  // with none the layout passes have nothing to do.
  static int LiveCount() { return live_; }

 private:
  static inline int live_ = 0;
};

// A controller that sizes its own rectangle (runs before the groups of the same object).
class ILayoutSelfController : public ILayoutController {};

// Excludes an element from its parent group or overrides its sizes.
class LayoutElement : public Component, public ILayoutElement {
 public:
  bool ignoreLayout = false;
  float minWidthValue = -1, minHeightValue = -1;
  float preferredWidthValue = -1, preferredHeightValue = -1;
  float flexibleWidthValue = -1, flexibleHeightValue = -1;
  int priority = 1;

  float minWidth() const override { return minWidthValue; }
  float preferredWidth() const override { return preferredWidthValue; }
  float flexibleWidth() const override { return flexibleWidthValue; }
  float minHeight() const override { return minHeightValue; }
  float preferredHeight() const override { return preferredHeightValue; }
  float flexibleHeight() const override { return flexibleHeightValue; }
  int layoutPriority() const override { return priority; }
};

namespace LayoutUtility {
// axis 0 = horizontal, 1 = vertical. Elements of the object's enabled components combined.
float GetMinSize(const RectTransform& rt, int axis);
float GetPreferredSize(const RectTransform& rt, int axis);  // at least the min size
float GetFlexibleSize(const RectTransform& rt, int axis);
// True when an enabled LayoutElement on the object asks to be ignored.
bool IgnoresLayout(const RectTransform& rt);
}  // namespace LayoutUtility

}  // namespace engine
