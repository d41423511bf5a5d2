#include "src/ui/Fader.h"

#include <algorithm>

#include "engine/ui/Image.h"

namespace Tobrel::Scripts::CommonUI {

void Fader::Awake() {
  if (!fader) fader = GetComponent<engine::Image>();
}

void Fader::FadeIn() {
  fadeIn = true;
  gameObject().SetActive(true);
}

void Fader::FadeOut() { fadeIn = false; }

void Fader::FadeAfterLoadingScene() {
  currentAlpha = maxValue;
  fadeIn = false;
  Apply();
}

bool Fader::IsFaded() const { return currentAlpha >= maxValue; }

void Fader::Update() {
  // Real time: the dimmer works the same at any time scale (the pool mode runs at 0 and 2).
  float step = fadeTime > 0 ? engine::Time::unscaledDeltaTime() / fadeTime : 1.0f;
  currentAlpha += fadeIn ? step : -step;
  currentAlpha = std::clamp(currentAlpha, minValue, maxValue);
  Apply();
}

void Fader::Apply() {
  engine::Image* image = fader.get();
  if (!image) return;
  image->SetAlpha(currentAlpha);
  image->raycastTarget = currentAlpha > 0;
}

}  // namespace Tobrel::Scripts::CommonUI
