/*
 * The press tween on this transform doubles as the tap lock, so OnClick runs before OpenURL.
 */
#include "src/common/LinkOpener.h"

#include "engine/tween/TweenSystem.h"
#include "src/common/Extends.h"

void LinkOpener::OnPointerClick(engine::PointerEventData&) { Tap(); }

void LinkOpener::Tap() {
  if (engine::Tweens::IsTweening(&transform())) return;
  Veskato::Extends::OnClick(this, -0.1f);
  Veskato::Extends::OpenURL(URL);
}
