#pragma once
// Alpha and input switches for an element and everything below it.
#include "engine/core/Component.h"

namespace engine {

class Transform;

class CanvasGroup : public Component {
 public:
  float alpha = 1;             // 0..1, multiplied down the hierarchy
  bool interactable = true;    // off: buttons, sliders and scroll views below do not react
  bool blocksRaycasts = true;  // off: nothing below is hit by the pointer (it passes through)
  bool ignoreParentGroups = false;

  // Combined state of the enabled groups on t and its ancestors (stopping after one that ignores its parents).
  struct State {
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;
  };
  static State Combined(const Transform& t);
};

}  // namespace engine
