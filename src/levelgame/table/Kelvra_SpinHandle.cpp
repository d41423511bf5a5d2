/*
 * Lets the player choose the cue ball's spin by dragging a marker on an enlarged ball. Update
 * finds a press on the touch area, DragTo turns the finger's travel into a marker position, a
 * smaller preview dot and the strike offset stored in the cue controller, and the release closes
 * the selector. Whether it is open is held in the controller's _isspinsaw, which the fine-aim
 * strip also reads to block itself. The grow and shrink clips made in Build call back into this
 * component by event name to switch the touch collider, so those names must match the ones
 * registered in Start.
 */
#include "src/levelgame/table/Kelvra_SpinHandle.h"

#include <array>
#include <cmath>

#include "engine/anim/Animator.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SpriteCatalogue.h"
#include "engine/render/SpriteRenderer.h"
#include "src/levelgame/flow/ShotHooks.h"
#include "src/levelgame/table/Kelvra_CueController.h"
#include "src/levelgame/table/Kelvra_CueSpinner.h"
#include "src/levelgame/table/TableBuilder.h"

using engine::GameObject;
using engine::Vector2;
using engine::Vector3;

namespace {

constexpr float kSelectorZ = -8.0f;         // in front of the cue and the ring
constexpr float kBallRadius = 2.75f;        // the big cue ball's picture: the marker's travel and its rim
constexpr Vector3 kPreviewAt{0, -4.1f, 0};  // the small ball with the spin dot, below the big one
constexpr int kOrder = 500;                 // above the table, its balls and the cue
constexpr int kTouchLayer = 5;              // with the power stick's touch area: never hit by table touches
constexpr float kFade = 0.2f;

Kelvra_CueController* Cue() { return Kelvra_CueController::Instance(); }

engine::SpriteRenderer* Picture(GameObject* go, const char* sprite, engine::Color colour, int order) {
  auto* r = go->AddComponent<engine::SpriteRenderer>();
  if (auto* rs = engine::RenderSystem::TryGet()) r->sprite = rs->sprites().Get(sprite);
  r->color = colour;
  r->sortingLayerName = TableBuilder::kSortingLayer;
  r->sortingOrder = order;
  return r;
}

GameObject* Child(const char* name, GameObject* parent, Vector3 local, float scale) {
  GameObject* go = GameObject::Create(name, &parent->transform());
  go->transform().SetLocalPosition(local);
  go->transform().SetLocalScale({scale, scale, 1});
  return go;
}

}  // namespace

Kelvra_SpinHandle* Kelvra_SpinHandle::Instance() {
  if (!instance_) instance_ = engine::FindObjectOfType<Kelvra_SpinHandle>(true);
  return instance_.get();
}

void Kelvra_SpinHandle::Awake() {
  if (!instance_) instance_ = this;
}

void Kelvra_SpinHandle::OnDestroy() {
  if (instance_.get() == this) instance_.reset();
}

// The rest positions are read before any drag; resetPositions returns to them, and DragTo measures
// the spin from the dot's rest position.
void Kelvra_SpinHandle::Start() {
  if (circle2) initialPosStart = circle2->localPosition();
  if (circle1) localPosInit = circle1->localPosition();
  if (CueBallSpinAnimator) {
    CueBallSpinAnimator->RegisterEvent(
        "enableCollider", [this] { enableCollider(); }, this);
    CueBallSpinAnimator->RegisterEvent(
        "disableCollider", [this] { disableCollider(); }, this);
  }
  // Both hooks look up the instance at the call, so without a selector the spin reads as zero and
  // a reset does nothing.
  ShotHooks::OffsetSpin = [] {
    auto* s = Instance();
    return s ? Vector2{s->offsetSpin.x, s->offsetSpin.y} : Vector2{};
  };
  ShotHooks::ResetSpin = [] {
    if (auto* s = Instance()) s->resetPositions();
  };
}

bool Kelvra_SpinHandle::IsOpen() const {
  auto* cue = Cue();
  return cue && cue->_isspinsaw;
}

// Puts the marker and dot back where Start found them and clears the spin, but leaves the record
// of the last press and drag in place.
void Kelvra_SpinHandle::resetPositions() {
  if (circle1) circle1->SetLocalPosition(localPosInit);
  if (circle2) circle2->SetLocalPosition(initialPosStart);
  offsetSpin = {};
  offsetdistance = 0;
  if (auto* cue = Cue()) cue->_trickshotposition = {};
}

// Goes further than resetPositions: the stored touch points are cleared too, and marker and dot go
// to their parents' origins, not to the recorded rest positions.
void Kelvra_SpinHandle::ResetData() {
  offsetdistance = 0;
  offsetSpin = MouseDownPosition = MouseOverPosition = pos = offset_when_aimball_closed = {};
  dist = 0;
  if (circle1) circle1->SetLocalPosition({});
  if (circle2) circle2->SetLocalPosition({});
  if (auto* cue = Cue()) cue->_trickshotposition = {};
  _isforwarded = false;
}

void Kelvra_SpinHandle::enableCollider() {
  if (coll) coll->SetEnabled(true);
}

// Runs from the first moment of the shrink clip. Equal press and drag points mean a tap without
// movement, which closes the selector with no spin; after a real drag the chosen spin stays.
// Clearing firstTouchDone makes the next press record the marker's position afresh.
void Kelvra_SpinHandle::disableCollider() {
  if (coll) coll->SetEnabled(false);
  if (MouseDownPosition.x == MouseOverPosition.x && MouseDownPosition.y == MouseOverPosition.y) {
    offsetdistance = 0;
    offsetSpin = MouseDownPosition = MouseOverPosition = pos = offset_when_aimball_closed = MouseOffset = {};
    dist = 0;
    if (auto* cue = Cue()) cue->_trickshotposition = {};
    _isforwarded = false;
  }
  firstTouchDone = false;
}

void Kelvra_SpinHandle::changePositionOpponent(Vector3 position) {
  if (circle1) circle1->SetLocalPosition(position);
  if (circle2) circle2->SetLocalPosition(position);
}

Vector3 Kelvra_SpinHandle::TouchWorld() const {
  Vector2 s = engine::Input::mousePosition();
  engine::Camera* cam = engine::Camera::main();
  // Without a camera the pixel position is passed on unchanged. Depth is dropped in both cases
  // because the drag works in x and y.
  Vector3 w = cam ? cam->ScreenToWorldPoint({s.x, s.y, 0}) : Vector3{s.x, s.y, 0};
  return {w.x, w.y, 0};
}

// The ray is limited to the collider's own layer and has to include triggers, since the touch area
// is one. Up to 8 hits are searched for this collider, and a disabled collider rejects the press
// at once, so a closed selector does not react.
bool Kelvra_SpinHandle::HitsTouchArea(Vector2 screen) const {
  engine::Camera* cam = engine::Camera::main();
  if (!cam || !coll || !coll->isActiveAndEnabled()) return false;
  std::array<engine::RaycastHit, 8> hits{};
  int n = engine::Physics::RaycastAll(cam->ScreenPointToRay(screen), hits, engine::Physics::kInfinity,
                                      1 << coll->gameObject().layer(), engine::QueryTriggerInteraction::Collide);
  for (int i = 0; i < n; ++i)
    if (hits[static_cast<size_t>(i)].collider == coll.get()) return true;
  return false;
}

void Kelvra_SpinHandle::Update() {
  // The touch area's pointer events: a press on it, then the release wherever the finger is.
  if (engine::Input::GetMouseButtonDown() && HitsTouchArea(engine::Input::mousePosition())) {
    pressed_ = true;
    OnSelectorDown(TouchWorld());
  }
  auto* cue = Cue();
  // This also runs in the frame of the press, with no travel yet. It sets the drag point equal to
  // the press point, which is how disableCollider recognises a tap. It stands before the release
  // check, so the finger's last position still counts.
  if (cue && cue->_isservicestart && mouseDown && firstTouchDone) DragTo(TouchWorld());
  if (pressed_ && engine::Input::GetMouseButtonUp()) {
    pressed_ = false;
    OnSelectorUp();
  }
}

void Kelvra_SpinHandle::OnSelectorDown(Vector3 world) {
  auto* cue = Cue();
  if (!cue || !cue->_isservicestart) return;
  // Recorded once per opening: the marker's world position and the dot's local one form the pair
  // from which DragTo scales the preview.
  if (!firstTouchDone) {
    firstTouchDone = true;
    if (circle1) initialPos = circle1->position();
    if (circle2) initialPosCircle2 = circle2->localPosition();
  }
  // Recorded at the first press of this component's life and kept, so the travel limit stays about
  // the same centre even when a later opening starts with the marker off centre.
  if (!fT) {
    fT = true;
    if (circle1) centerStart = circle1->position();
  }
  MouseDownPosition = {world.x, world.y, 0};
  mouseDown = true;
}

// Marker and dot are worked out from the press, not from the previous frame. With centre and rest
// at zero, a finger moved by (3, 4) has travelled 5, so the marker is held at (1.56, 2.08).
// Divided by 2.5, the dot lies at (0.624, 0.832), 1.04 from its rest.
void Kelvra_SpinHandle::DragTo(Vector3 p) {
  p.z = 0;
  MouseOverPosition = p;
  Vector3 t = p - MouseDownPosition + offset_when_aimball_closed;
  dist = Vector2::Distance({MouseDownPosition.x, MouseDownPosition.y}, {p.x, p.y});
  if (dist > kMaxTravel) {
    // Held on the circle of 2.6 about the selector's centre, towards the finger.
    Vector2 d{t.x - centerStart.x, t.y - centerStart.y};
    float length = d.magnitude();
    // A length close to zero has no usable direction; the marker then stays at the centre and the
    // division is avoided.
    d = length > 1e-5f ? d / length : Vector2{};
    t = {centerStart.x + d.x * kMaxTravel, centerStart.y + d.y * kMaxTravel, 0};
  }
  pos = t;
  if (circle1) circle1->SetLocalPosition({t.x, t.y, 0});
  // Taking the start pair into account keeps the dot in step after reopening. With the marker left
  // at x = 1 and the dot at 0.4, a marker back at 0 gives (0 - 1) / 2.5 + 0.4 = 0.
  Vector3 dot{(t.x - initialPos.x) / kDotRatio + initialPosCircle2.x,
              (t.y - initialPos.y) / kDotRatio + initialPosCircle2.y, initialPosCircle2.z};
  if (circle2) circle2->SetLocalPosition(dot);
  offsetSpin = dot - initialPosStart;
  offsetdistance = offsetSpin.magnitude();
  // The sideways part decides, with a wider limit for larger spins. An offset of (0.7, 0) is 0.7
  // long and fails the limit of 0.6; (0.7, 0.5) is about 0.86 long and passes the limit of 1.
  _isforwarded = std::fabs(offsetSpin.x) < (offsetdistance < 0.75f ? 0.6f : 1.0f);
  // The sideways spin goes into y and the vertical spin into z, with x left at zero. Code reading
  // _trickshotposition relies on this order.
  if (auto* cue = Cue()) cue->_trickshotposition = {0, offsetSpin.x / kStrikeDivisor, offsetSpin.y / kStrikeDivisor};
}

// Does nothing unless the selector is open. The touch collider is switched off here directly, so
// no new press lands during the fade, and the backdrop's box goes too, so that it no longer stands
// in the way of table touches. The spin icon takes presses again.
void Kelvra_SpinHandle::OnSelectorUp() {
  auto* cue = Cue();
  if (!cue || !cue->_isspinsaw) return;
  mouseDown = false;
  cue->_isspinsaw = false;
  if (CueBallSpinAnimator) CueBallSpinAnimator->Play("CueSpinFadeOut");
  if (Animator) Animator->Play("ChangeAlphaBackwards");
  if (coll) coll->SetEnabled(false);
  if (rectCollider) rectCollider->SetEnabled(false);
  if (icon_cuespin) icon_cuespin->setraycaster(true);
}

Kelvra_SpinHandle* Kelvra_SpinHandle::Build() {
  GameObject* root = GameObject::Create("SpinHandle");
  // The root stays inactive until the parts are linked, because Start reads the marker, the dot
  // and the animator.
  root->SetActive(false);
  root->transform().SetPosition({0, 0, kSelectorZ});
  auto* spin = root->AddComponent<Kelvra_SpinHandle>();

  // The backdrop: dark over the whole view, and solid for the table's touch ray ("blackmask").
  GameObject* back = Child("blackmask", root, {0, 0, 0.05f}, 1);
  back->transform().SetLocalScale({40, 40, 1});
  engine::SpriteRenderer* shade = Picture(back, "Square", {0, 0, 0, 0}, kOrder);
  auto* backBox = back->AddComponent<engine::BoxCollider>();
  backBox->SetSize({1, 1, 0.01f});
  backBox->SetEnabled(false);
  auto* backAnim = back->AddComponent<engine::Animator>();
  // The clips write the backdrop's alpha through this hook. Both use 0.65 as their dark end, so
  // the closing fade starts at the level where the opening one stopped.
  backAnim->SetFloatHook(
      "alpha", [shade](float a) { shade->color.a = a; }, shade);
  engine::AnimationClip in("ChangeAlpha", kFade);
  in.Alpha(0, 0).Alpha(kFade, 0.65f);
  backAnim->AddClip(std::move(in));
  engine::AnimationClip out("ChangeAlphaBackwards", kFade);
  out.Alpha(0, 0.65f).Alpha(kFade, 0);
  backAnim->AddClip(std::move(out));
  spin->blackRect = back;
  spin->rectCollider = backBox;
  spin->Animator = backAnim;

  // The big cue ball with the marker; it grows in when the selector opens.
  GameObject* big = Child("CueBallSpin", root, {}, 0);
  Picture(Child("Ball", big, {}, 2 * kBallRadius), "Circle", {0.96f, 0.96f, 0.93f, 1}, kOrder + 1);
  GameObject* marker = Child("Marker", big, {}, 1);
  Picture(marker, "Ring", {0.9f, 0.15f, 0.15f, 1}, kOrder + 3);
  spin->circle1 = &marker->transform();
  auto* bigAnim = big->AddComponent<engine::Animator>();
  engine::AnimationClip grow("CueSpinFade", kFade);
  // The touch area opens at the end of the growth, when the ball has its full size; the shrink
  // clip closes it at time 0, before the ball starts to get smaller.
  grow.Scale(0, {0, 0, 1}).Scale(kFade, {1, 1, 1}, engine::Ease::OutBack).Event(kFade, "enableCollider");
  bigAnim->AddClip(std::move(grow));
  engine::AnimationClip shrink("CueSpinFadeOut", kFade);
  shrink.Event(0, "disableCollider").Scale(0, {1, 1, 1}).Scale(kFade, {0, 0, 1}, engine::Ease::InQuad);
  bigAnim->AddClip(std::move(shrink));
  spin->CueBallSpinAnimator = bigAnim;

  // The spin as the strike takes it: a dot on a small ball, 1 / 2.5 of the marker's travel.
  GameObject* preview = Child("SpinPreview", big, kPreviewAt, 1);
  // The dot's centre travels at most 2.6 / 2.5 = 1.04, so the scale is 2.08 + 0.2 = 2.28, which
  // leaves a margin of 0.1 on either side.
  Picture(Child("Ball", preview, {}, 2 * kMaxTravel / kDotRatio + 0.2f), "Circle", {0.96f, 0.96f, 0.93f, 1},
          kOrder + 1);
  GameObject* dot = Child("SpinDot", preview, {}, 0.22f);
  Picture(dot, "Circle", {0.9f, 0.15f, 0.15f, 1}, kOrder + 3);
  spin->circle2 = &dot->transform();

  // The touch area: the whole view while the selector is open.
  GameObject* touch = Child("SpinTouch", root, {}, 1);
  touch->SetLayer(kTouchLayer);
  auto* box = touch->AddComponent<engine::BoxCollider>();
  box->SetSize({40, 40, 0.01f});
  box->SetIsTrigger(true);
  // Off until the grow clip's event, so a press before the selector is open is not taken.
  box->SetEnabled(false);
  spin->coll = box;

  root->SetActive(true);
  return spin;
}
