/*
 * Plays a short marker animation that recolours and then hides its own object. Awake registers
 * handlers under the names that the clip of AddDefaultAnimation fires, so both places must use the
 * same strings. OnTap does not activate the object itself.
 */
#include "src/levelgame/table/Kelvra_TapParticle.h"

#include "engine/anim/Animator.h"
#include "engine/render/SpriteRenderer.h"
#include "src/levelgame/table/Kelvra_CueController.h"

void Kelvra_TapParticle::Awake() {
  if (!animator) animator = GetComponent<engine::Animator>();
  if (!sprite) sprite = GetComponent<engine::SpriteRenderer>();
  if (animator) {
    animator->RegisterEvent(
        "SetColor", [this] { SetColor(); }, this);
    animator->RegisterEvent(
        "Disable", [this] { Disable(); }, this);
  }
}

void Kelvra_TapParticle::OnEnable() {
  // IsExtraBalls is read when the turn starts, so it may be set after enabling.
  Kelvra_CueController::OnTurnStart.Subscribe(this, [this] {
    if (IsExtraBalls) gameObject().SetActive(false);
  });
}

void Kelvra_TapParticle::OnDisable() { Kelvra_CueController::OnTurnStart.Unsubscribe(this); }

void Kelvra_TapParticle::OnTap() {
  // An earlier run may have left SaveColor here.
  if (sprite) sprite->color = engine::Color::white();
  if (animator) {
    animator->SetTrigger("IsOpen");
    // Starting at time 0 lets a second tap restart a running animation.
    animator->Play("IsOpen", 0.0f);
  }
}

void Kelvra_TapParticle::SetColor() {
  if (sprite) sprite->color = SaveColor;
}

void Kelvra_TapParticle::Disable() { gameObject().SetActive(false); }

void Kelvra_TapParticle::AddDefaultAnimation(engine::Animator& a) {
  engine::AnimationClip clip("IsOpen", 0.6f);
  clip.Scale(0, {0.3f, 0.3f, 1}).Scale(0.15f, {0.55f, 0.55f, 1}, engine::Ease::OutQuad).Scale(0.6f, {0.5f, 0.5f, 1});
  clip.Event(0.15f, "SetColor");
  clip.Event(0.6f, "Disable");
  a.AddClip(std::move(clip));
}
