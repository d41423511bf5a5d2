#pragma once
// A one-line notice that floats up from its place and is hidden (booster uses, undo, account
// deletion). A new notice replaces the running one and rises from the start again.
#include <string>

#include "engine/core/Core.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"

namespace engine {
class RectTransform;
class Text;
}  // namespace engine

class FloatingTextController : public engine::Component {
 public:
  static constexpr float kRise = 100;  // canvas units

  static FloatingTextController* Instance() { return instance_.get(); }

  engine::Ref<engine::RectTransform> panel;  // the message panel
  engine::Ref<engine::Text> floatingText;
  float floatingTextDelay = 1;  // seconds of real time
  engine::Ease floatingTextEasing = engine::Ease::OutQuart;
  float defaultFloatingTextWidth = 0;
  engine::Vector2 defaultFloatingTextPosition;
  engine::Tween floatingTextTweenCase;

  void SpawnFloatingText(const std::string& text);

  // A panel with its text under `parent`, hidden, and its controller.
  static FloatingTextController* Build(engine::Transform* parent);

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  void RememberDefaults();
  bool remembered_ = false;
  static inline engine::Ref<FloatingTextController> instance_;
};
