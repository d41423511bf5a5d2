/*
 * Turns a drag on the endless strip into a slow turn of the cue. A press stores the content's
 * position and the cue's angle, the scroll moves the content, OnDrag measures how far it has gone,
 * and LateUpdate sets the angle from the stored start and that distance. Working from the start
 * values keeps rounding from adding up over a long drag. In the other direction, FollowCue moves
 * the content after the cue, and the hooks set in Start let other code ask for a drag or drive
 * that following.
 */
#include "src/levelgame/table/Kelvra_SliderSequence.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/render/Camera.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiObjects.h"
#include "src/levelgame/flow/ShotHooks.h"
#include "src/levelgame/table/Kelvra_CueController.h"
#include "src/playerdata/ServerDataExtension.h"
#include "src/ui/UI_MagneticInfiniteScroll.h"
#include "src/ui/UiBuild.h"

using engine::Vector2;
using engine::Vector3;

namespace {

// Pointer movement in the drag axes, as the cue's drag rotation reads them.
constexpr float kAxisPerPixel = 0.1f;
constexpr float kReferenceWidth = 540;
constexpr float kItemSpacing = 60;
constexpr int kItems = 17;

// fmod keeps the sign of its input, so a negative angle needs one more turn: -30 becomes 330.
float Angle360(const engine::Transform& t) {
  float z = t.rotation().eulerAngles().z;
  z = std::fmod(z, 360.0f);
  return z < 0 ? z + 360 : z;
}

}  // namespace

Kelvra_SliderSequence* Kelvra_SliderSequence::Instance() {
  if (!instance_) instance_ = engine::FindObjectOfType<Kelvra_SliderSequence>(true);
  return instance_.get();
}

void Kelvra_SliderSequence::Awake() {
  if (!instance_) instance_ = this;
}

void Kelvra_SliderSequence::OnDestroy() {
  if (instance_.get() == this) instance_.reset();
}

void Kelvra_SliderSequence::Start() {
  if (sliderCanvas)
    sliderCanvas->sortingOrder = ServerDataExtension::IsTutorialComplete() ? kCanvasOrder : kCanvasOrderTutorial;
  // A cue transform assigned beforehand is kept; the controller's handle is the fallback.
  if (!_stickrotation)
    if (auto* cue = Kelvra_CueController::Instance(); cue && cue->_CueHandle)
      _stickrotation = &cue->_CueHandle->transform();
  // The hooks look the strip up when they are called and do not capture this component, so they
  // answer false or do nothing once no strip exists.
  ShotHooks::IsStripDragged = [] {
    auto* s = Instance();
    return s && s->IsMouseDrag;
  };
  ShotHooks::StripFollowCue = [](float z, float stepTime) {
    if (auto* s = Instance()) s->FollowCue(z, stepTime);
  };
}

bool Kelvra_SliderSequence::Blocked() {
  auto* cue = Kelvra_CueController::Instance();
  return (cue && cue->_isspinsaw) || ShotHooks::Ask(ShotHooks::IsLightingSelected, false) ||
         Kelvra_CueController::IsPointerOverUIObject();
}

// Position and angle are stored together because they form one reference: the aim during the drag
// is this angle plus the turn for the distance from this position.
void Kelvra_SliderSequence::OnPointerDown(engine::PointerEventData& e) {
  store_anchored_position = content ? content->anchoredPosition().y : 0;
  store_rotation_eularangles = _stickrotation ? Angle360(*_stickrotation) : 0;
  oldMousePosition = e.position;
}

void Kelvra_SliderSequence::OnDrag(engine::PointerEventData&) {
  bool tutorialDone = ServerDataExtension::IsTutorialComplete();
  if (!tutorialDone && ShotHooks::Step() == ShotHooks::kShoot) return;
  if (Blocked()) {
    ResetDragState();
    return;
  }
  float y = content ? content->anchoredPosition().y : 0;
  // The move is start minus current, so content going from y = 100 to 150 gives -50. Changes of
  // 0.01 units or less are dropped, which also keeps the tutorial from advancing on a press
  // without movement.
  if (std::fabs(store_anchored_position - y - current_move_anchored_position) > 0.01f) {
    current_move_anchored_position = store_anchored_position - y;
    if (!tutorialDone && ShotHooks::Step() == 1 /* Drag */) ShotHooks::Call(ShotHooks::AimScreen);
  }
  // Raised after the move has been refreshed, so LateUpdate does not turn the cue by the distance
  // of an earlier drag.
  IsMouseDrag = true;
}

void Kelvra_SliderSequence::OnPointerUp(engine::PointerEventData&) { ResetDragState(); }

// Ends a drag on release and also when something blocks it midway. The sound is muted and not
// stopped, so the loop can be raised again by the next drag.
void Kelvra_SliderSequence::ResetDragState() {
  IsMouseDrag = IsSliderDrag = false;
  if (auto* cue = Kelvra_CueController::Instance()) cue->FadeOutRotator();
  if (AudioSource) AudioSource->volume = 0;
}

void Kelvra_SliderSequence::InfiniteDrag() {
  if (InfiniteScroll) InfiniteScroll->Drag();
}

// The target is 10 units per degree. For z = 36 the target is 360; from y = 300 with a step of
// 0.02 s the share is 0.2 and y becomes 312. The clamp keeps steps longer than 0.1 s from
// overshooting.
void Kelvra_SliderSequence::FollowCue(float z, float stepTime) {
  if (content) {
    Vector2 p = content->anchoredPosition();
    float f = std::clamp(stepTime * 10, 0.0f, 1.0f);
    content->SetAnchoredPosition({p.x, p.y + (z * kFollowUnitsPerDegree - p.y) * f});
  }
  InfiniteDrag();
}

void Kelvra_SliderSequence::LateUpdate() {
  if (!IsMouseDrag) return;
  auto* cue = Kelvra_CueController::Instance();
  if (Blocked()) {
    ResetDragState();
    return;
  }
  bool tutorialDone = ServerDataExtension::IsTutorialComplete();
  int step = ShotHooks::Step();
  if (AudioSource) {
    engine::Camera* cam = engine::Camera::main();
    // Scaling by the view's width makes the sound react alike at different resolutions. On a view
    // 1080 pixels wide the factor is 0.05, so a move of 10 pixels counts as 0.5 and gives a pitch
    // of 1.25; the pitch cannot exceed 1.75.
    float perPixel = kAxisPerPixel * (cam && cam->pixelWidth() > 0 ? kReferenceWidth / cam->pixelWidth() : 1.0f);
    Vector2 d = engine::Input::mouseDelta();
    float ax = std::fabs(d.x * perPixel), ay = std::fabs(d.y * perPixel);
    if ((ax > 0.01f || ay > 0.01f) && (tutorialDone || step == ShotHooks::kAim)) {
      AudioSource->volume = 0.5f;
      AudioSource->pitch = std::min(std::max(ax, ay), 1.0f) + 0.75f;
      if (!AudioSource->isPlaying()) AudioSource->Play();
    } else {
      AudioSource->volume = 0;
    }
  }
  // Runs once per drag. A tween or automatic move still turning the cue is ended here, as it would
  // compete with the angle written below.
  if (!IsSliderDrag) {
    IsSliderDrag = true;
    if (cue && cue->_CueHandle) engine::Tweens::Kill(&cue->_CueHandle->transform());
    if (cue) cue->ismoving = false;
  }
  // The pointer is compared with the place of the press, so holding still does not fade the ring
  // in.
  if (cue && (engine::Input::mousePosition() - oldMousePosition).sqrMagnitude() >= 1e-10f && !cue->IsRotatorOn)
    cue->FadeInRotator();
  // In the tutorial's shooting step the aim stays as it is, even if a drag was already under way.
  if (step == ShotHooks::kShoot) return;
  float per = tutorialDone ? kUnitsPerDegree : kUnitsPerDegreeTutorial;
  // The minus sign undoes the start-minus-current order of OnDrag. From 90 degrees a move of -100
  // gives 92 at 50 units per degree, and 91 at the tutorial's 100.
  if (_stickrotation)
    _stickrotation->SetRotation(
        engine::Quaternion::Euler(0, 0, store_rotation_eularangles - current_move_anchored_position / per));
}

Kelvra_SliderSequence* Kelvra_SliderSequence::Build() {
  engine::Canvas* canvas = engine::CreateCanvas("SliderCanvas", kCanvasOrder);
  engine::GameObject* strip = UiBuild::Node(canvas->transform(), "FineAimStrip", {-60, -80}, {110, 880});
  engine::RectTransform& rect = UiBuild::Rect(strip);
  rect.SetAnchorMin({1, 0.5f});
  rect.SetAnchorMax({1, 0.5f});
  auto* back = strip->AddComponent<engine::Image>();
  back->color = {0.05f, 0.06f, 0.09f, 0.55f};
  back->raycastTarget = true;
  strip->AddComponent<engine::RectMask2D>();
  engine::GameObject* contentObject = UiBuild::Node(strip->transform(), "Content", {0, 0}, {110, 0});
  // The 17 notches are centred on zero and run from y = -480 to 480, past both ends of the 880
  // high strip. Each fourth one is wider and brighter, among them the middle one, i = 8 at y = 0.
  for (int i = 0; i < kItems; ++i) {
    float y = (static_cast<float>(i) - (kItems - 1) / 2.0f) * kItemSpacing;
    bool major = i % 4 == 0;
    UiBuild::Icon(contentObject->transform(), "Notch" + std::to_string(i), "Square", {0, y}, {major ? 80.0f : 50.0f, 8},
                  {1, 1, 1, major ? 0.7f : 0.4f});
  }
  engine::GameObject* pivot = UiBuild::Node(strip->transform(), "Pivot", {0, 0}, {110, 4});
  UiBuild::Icon(strip->transform(), "Centre", "Square", {0, 0}, {110, 4}, {1, 0.85f, 0.3f, 0.9f});
  // The scroll first: a drag moves the content before the strip reads it.
  auto* scroll = strip->AddComponent<UI_MagneticInfiniteScroll>();
  scroll->vertical = true;
  scroll->content = &UiBuild::Rect(contentObject);
  scroll->pivot = &UiBuild::Rect(pivot);
  scroll->itemSpacing = kItemSpacing;
  auto* slider = strip->AddComponent<Kelvra_SliderSequence>();
  slider->content = scroll->content;
  slider->InfiniteScroll = scroll;
  slider->sliderCanvas = canvas;
  auto* sound = strip->AddComponent<engine::AudioSource>();
  sound->clip = "SFX_BallTap";
  sound->loop = true;
  // Starts silent; LateUpdate raises the volume while the pointer moves in a drag.
  sound->volume = 0;
  slider->AudioSource = sound;
  return slider;
}
