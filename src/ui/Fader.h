#pragma once
// The full-screen dimmer behind the popups. Its alpha moves towards 0.8 while fading in and towards
// 0 otherwise, by the frame's real time / fadeTime (a full swing takes 0.4 s); it catches touches
// only while it shows at all, so the scene behind an open popup cannot be touched.
#include "engine/core/Core.h"

namespace engine {
class Image;
}

namespace Tobrel::Scripts::CommonUI {

class Fader : public engine::Component {
 public:
  engine::Ref<engine::Image> fader;
  bool fadeIn = false;
  float fadeTime = 0.5f;
  float currentAlpha = 0;
  float minValue = 0;
  float maxValue = 0.8f;

  void FadeIn();
  void FadeOut();
  // Starts fully dimmed and fades out.
  void FadeAfterLoadingScene();
  bool IsFaded() const;

  void Awake() override;
  void Update() override;

 private:
  void Apply();
};

}  // namespace Tobrel::Scripts::CommonUI
