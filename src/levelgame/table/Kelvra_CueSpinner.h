#pragma once
// The small button that opens the spin selector; while the selector is open the interface's hit
// testers are off, so the touches meant for the selector stay with it.
#include "engine/core/Core.h"
#include "engine/ui/EventHandlers.h"

namespace engine {
class Animator;
class GraphicRaycaster;
struct Sprite;
}  // namespace engine

class Kelvra_CueSpinner : public engine::Component, public engine::IPointerDownHandler {
 public:
  engine::Ref<engine::GameObject> bigCueSpin, blackRect;
  engine::Ref<engine::Animator> anim, anim2;
  const engine::Sprite* _Sprites = nullptr;  // not read
  engine::Ref<engine::GraphicRaycaster> canvas_raycaster, canvas_slider_raycaster;
  bool _iscueshowopen = false;  // not read

  void setraycaster(bool enable);
  // Opens the selector, unless something of the shot forbids it.
  void Open();
  void OnPointerDown(engine::PointerEventData& e) override;
  void Start() override;
};
