// The cue's scene objects, made when the scene gives none: the cue and its ring, the aim lines and
// ghost ball, the tap marker, the in-hand icon and trigger, and the power control beside the table.
#include <string>

#include "engine/anim/Animator.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SpriteCatalogue.h"
#include "engine/render/SpriteRenderer.h"
#include "src/levelgame/flow/Kelvra_GameHandler.h"
#include "src/levelgame/flow/Kelvra_StaticData.h"
#include "src/levelgame/table/Kelvra_CueController.h"
#include "src/levelgame/table/Kelvra_PowerHandle.h"
#include "src/levelgame/table/Kelvra_TapParticle.h"

using engine::GameObject;
using engine::Vector3;

namespace {

using SD = Kelvra_StaticData;
constexpr const char* kLayer = "tableLayer";
constexpr float kCueTipGap = 0.27f;  // from the ball's centre to the cue's tip
constexpr float kCueLength = 0.8f;   // scale of the 5.12-unit cue picture
constexpr float kPowerZ = -6.0f;

// Gives null when no render system is running, so the rig's objects can still be built, just
// without pictures.
const engine::Sprite* Sprite(const char* name) {
  auto* rs = engine::RenderSystem::TryGet();
  return rs ? rs->sprites().Get(name) : nullptr;
}

engine::SpriteRenderer* Picture(GameObject* go, const char* sprite, engine::Color colour) {
  auto* r = go->AddComponent<engine::SpriteRenderer>();
  r->sprite = Sprite(sprite);
  r->color = colour;
  r->sortingLayerName = kLayer;
  return r;
}

// With a null parent the object becomes a root, and the local position is then its world position.
GameObject* Child(const char* name, GameObject* parent, Vector3 local) {
  GameObject* go = GameObject::Create(name, parent ? &parent->transform() : nullptr);
  go->transform().SetLocalPosition(local);
  return go;
}

// The line's object stands at the depth of its points: renderers sort by their object's depth.
engine::LineRenderer* Line(const char* name, GameObject* parent, float z, float width, engine::Color colour) {
  GameObject* go = Child(name, parent, {0, 0, z});
  auto* l = go->AddComponent<engine::LineRenderer>();
  // Two points make one straight segment; the endpoints are left for later, and only the look is
  // fixed here.
  l->SetPositionCount(2);
  l->startWidth = l->endWidth = width;
  l->startColor = l->endColor = colour;
  l->texture = Sprite("AimLine");
  l->textureMode = engine::LineTextureMode::Tile;
  // Tiling keeps the pattern's size constant as the line changes length: a 1.6-unit line shows the
  // picture ten times.
  l->tileLength = 0.16f;
  l->sortingLayerName = kLayer;
  return l;
}

// The clips open and close the control by scaling x alone, between 0 and 1. BuildPowerControl
// leaves the root at x scale 0, which is where MakeVisible begins, so the opening has no visible
// jump.
engine::Animator* PowerAnimations(GameObject* root) {
  auto* a = root->AddComponent<engine::Animator>();
  engine::AnimationClip show("MakeVisible", 0.25f);
  show.Scale(0, {0, 1, 1}).Scale(0.25f, {1, 1, 1}, engine::Ease::OutBack);
  a->AddClip(std::move(show));
  // Two names share the same closing motion, so a change to it here affects both.
  for (const char* name : {"ShotPowerAnimation", "CueHide"}) {
    engine::AnimationClip hide(name, 0.25f);
    hide.Scale(0, {1, 1, 1}).Scale(0.25f, {0, 1, 1}, engine::Ease::InQuad);
    a->AddClip(std::move(hide));
  }
  engine::AnimationClip idle("Idle", 0.1f);
  idle.Scale(0, {1, 1, 1}).Scale(0.1f, {1, 1, 1});
  a->AddClip(std::move(idle));
  return a;
}

}  // namespace

// Makes the layer masks first, then each object whose field is still empty, so anything the scene
// supplied is kept and a repeated call builds no duplicates. The cue has to come before the power
// control, which borrows its renderer and its move target.
void Kelvra_CueController::BuildRig() {
  Vector3 ball = transform().position();
  int objectBalls = 0;
  // Sets one bit for each layer from the first object-ball layer up to 31; a first layer of 29
  // would set bits 29, 30 and 31. The unsigned shift is there for bit 31, the sign bit of an int.
  for (int l = SD::kFirstObjectBallLayer; l < 32; ++l) objectBalls |= static_cast<int>(1u << l);
  int cushions = 1 << SD::kCushionLayer, pockets = 1 << SD::kPocketLayer;
  everylayermask = ~((1 << SD::kProbeLayer) | (1 << kStickLayer));
  _Layermask = objectBalls | cushions | pockets;
  _BallRayLayerMasks = objectBalls;
  _PotLayerMasks = pockets | cushions;
  pocket_side_layermasks = objectBalls;
  _layermask = objectBalls | cushions;
  // The placement test sees the cloth, cushions, pockets and table features, never a ball.
  layers =
      ~(objectBalls | (1 << SD::kCueBallLayer) | (1 << SD::kAssistLayer) | (1 << SD::kProbeLayer) | (1 << kStickLayer));
  // While the assisted contact lasts the cue ball passes object balls; the snap to the ghost point
  // puts it back in front of the aimed one.
  for (int l = SD::kFirstObjectBallLayer; l < 32; ++l) engine::Physics::IgnoreLayerCollision(SD::kAssistLayer, l, true);
  engine::Physics::IgnoreLayerCollision(kStickLayer, kStickLayer, true);

  if (!LookAtTargets) LookAtTargets = &GameObject::Create("LookAtTargets")->transform();
  if (!temp_position) temp_position = &GameObject::Create("temp_position")->transform();

  if (!_CueHandle) {
    GameObject* handle = GameObject::Create("CueHandle");
    handle->transform().SetPosition({ball.x, ball.y, kCueZ});
    // The cue hangs from a handle standing at the ball, so turning the handle swings the cue round
    // the ball with the tip gap unchanged. At scale 0.8 the 5.12-unit picture is about 4.1 units
    // long.
    GameObject* stick = Child("Cue", handle, {kCueTipGap, 0, 0});
    stick->transform().SetLocalEulerAngles({0, 0, 180});
    stick->transform().SetLocalScale({kCueLength, 1, 1});
    CueRenderer = Picture(stick, "Cue", engine::Color::white());
    CueRenderer->SetEnabled(false);
    // On the cue's axis behind the ball, at the ball's depth: the strike's direction is flat.
    _PositionDetection = &Child("PositionDetection", handle, {1, 0, Kelvra_GameHandler::zaxis - kCueZ})->transform();
    // Lies 2 units behind the cue's rest point, at x 2.27 against 0.27. It is looked up by this
    // name further down, so both strings must change together.
    Child("CueMainMoveTo", handle, {kCueTipGap + 2.0f, 0, 0});
    _CueHandle = handle;
  }
  // Stands outside the block above so that a renderer supplied by the scene has its rest position
  // recorded too.
  if (CueRenderer) cueRestLocal_ = CueRenderer->transform().localPosition();

  if (!_CueRotator) {
    GameObject* ring = GameObject::Create("CueRotator");
    ring->transform().SetPosition({ball.x, ball.y, kRingZ});
    ring->transform().SetLocalScale({1.3f, 1.3f, 1});
    // Alpha 0 keeps the ring invisible, though its object is active, until something raises the
    // alpha.
    CueRotator = Picture(ring, "Ring", {1, 1, 1, 0});
    _CueRotator = ring;
  }

  if (!_TargetLines) {
    GameObject* lines = GameObject::Create("TargetLines");
    _line01 = Line("Line01", lines, kLineZ, 0.03f, _PlayerLineColor);
    _line01->texture = nullptr;  // a plain line from the cue ball to the ghost ball
    _line03 = Line("Line03", lines, kLineZ, 0.03f, {1, 1, 1, 0.8f});
    _DirectionFlow = Line("DirectionFlow", lines, kFlowZ, 0.06f, {1, 1, 1, 0.5f});
    GameObject* ghost = Child("GhostBall", lines, {});
    _circle = Picture(ghost, "Ring", _PlayerCircleColor);
    _circle->drawMode = engine::SpriteDrawMode::Sliced;
    // Twice the radius makes the ghost ring exactly as wide as a ball.
    _circle->size = {2 * SD::kBallRadius, 2 * SD::kBallRadius};
    CircleSprite = Sprite("Ring");
    ObstacleCircleSprite = Sprite("Cross");
    GameObject* wrong = Child("WrongDirection", lines, {0, 0, kCircleZ});
    wrong->transform().SetLocalScale({0.3f, 0.3f, 1});
    Picture(wrong, "Cross", _PlayerCircleColor);
    // Switched off separately from its parent, so turning the whole group on does not reveal the
    // cross.
    wrong->SetActive(false);
    _iswrongdirection = wrong;
    _TargetLines = lines;
    lines->SetActive(false);
  }

  if (!_taponparticle) {
    GameObject* marker = GameObject::Create("TapParticle");
    // Switched off before the picture is attached, so the ring does not show on the table while
    // the marker is put together.
    marker->SetActive(false);
    Picture(marker, "Ring", engine::Color::white());
    Kelvra_TapParticle::AddDefaultAnimation(*marker->AddComponent<engine::Animator>());
    _taponparticle = marker->AddComponent<Kelvra_TapParticle>();
  }

  if (!_CueBallHand) {
    _CueBallHandOffset = {0.3f, -0.3f, 0};
    GameObject* icon = GameObject::Create("CueBallHand");
    GameObject* picture = Child("Icon", icon, {});
    picture->transform().SetLocalScale({0.45f, 0.45f, 1});
    Picture(picture, "Hand", {1, 1, 1, 0.25f});
    // The disc takes the opposite offset to sit on the ball while the hand sits beside it: with
    // the icon at ball + (0.3, -0.3), adding (-0.3, 0.3) lands on the ball's centre.
    GameObject* back = Child("BallInHandBG", icon, {-_CueBallHandOffset.x, -_CueBallHandOffset.y, 0.01f});
    back->transform().SetLocalScale({0.5f, 0.5f, 1});
    BallInHandBG = Picture(back, "Circle", ball_background_positive_color);
    icon->transform().SetPosition({ball.x, ball.y, -1});
    icon->SetActive(false);
    _CueBallHand = icon;
  }
  // A child of the cue ball, so it follows the ball without extra code. It starts disabled and
  // ActiveBallInHand enables it; IsPlacementFree skips it by pointer, as this wide sphere could
  // otherwise count as an obstacle around the ball.
  if (!_isballinhandtriggers) {
    GameObject* inHand = Child("InHandTrigger", &gameObject(), {});
    auto* sphere = inHand->AddComponent<engine::SphereCollider>();
    sphere->SetRadius(1.2f);
    sphere->SetIsTrigger(true);
    sphere->SetEnabled(false);
    _isballinhandtriggers = sphere;
  }

  // An existing control is preferred, and a new one is built when there is none. The cue is linked
  // just when the control has none yet, so links made in the scene survive.
  if (!ShotPowerIndicator) ShotPowerIndicator = Kelvra_PowerHandle::Instance();
  if (!ShotPowerIndicator) ShotPowerIndicator = BuildPowerControl();
  if (ShotPowerIndicator && !ShotPowerIndicator->cueMain && CueRenderer) {
    ShotPowerIndicator->cueMain = &CueRenderer->gameObject();
    ShotPowerIndicator->cueMainRenderer = CueRenderer;
    if (engine::Transform* to = _CueHandle->transform().Find("CueMainMoveTo"))
      ShotPowerIndicator->cueMainMoveTo = &to->gameObject();
  }
}

Kelvra_PowerHandle* Kelvra_CueController::BuildPowerControl() {
  // On the table's left rail, its knob just below the middle pocket; pulling it down the full 4 units
  // gives the strongest shot.
  float x = -2.8f;
  // Follows the visible left edge, so the control stays on screen at other aspect ratios: an edge
  // at -3.1 gives -2.8, the same as the value used when there is no camera.
  if (engine::Camera* cam = engine::Camera::main()) x = cam->WorldViewRect().x + 0.3f;
  GameObject* root = GameObject::Create("ShotPower");
  // Kept inactive while the parts are attached and wired, and activated as the last step, when
  // every reference set here is in place.
  root->SetActive(false);
  root->transform().SetPosition({x, -2.5f, kPowerZ});
  auto* power = root->AddComponent<Kelvra_PowerHandle>();
  power->mainObject = root;
  power->_animation = PowerAnimations(root);
  power->_Cuepower = SD::StickCuePower;

  // Background, tint and arrows stand at z 0.02, 0.015 and 0.01, since equal depths would leave
  // their drawing order open. The pill is turned by 90 degrees, so its 3.6 scale runs vertically
  // and 0.8 across.
  GameObject* back = Child("StickBackground", root, {0, 0, 0.02f});
  back->transform().SetLocalEulerAngles({0, 0, 90});
  back->transform().SetLocalScale({3.6f, 0.8f, 1});
  Picture(back, "Pill", {0.85f, 0.88f, 0.95f, 0.22f});
  GameObject* tint = Child("StickTint", root, {0, 0, 0.015f});
  tint->transform().SetLocalEulerAngles({0, 0, 90});
  tint->transform().SetLocalScale({3.6f, 0.8f, 1});
  // Fully transparent at first, so the tint adds nothing until its colour is changed.
  power->_StickPowerBackgroundColorRenderer = Picture(tint, "Pill", {0, 0, 0, 0});

  GameObject* arrows = Child("Arrows", root, {0, 0, 0.01f});
  // Children are laid out in hundredths of a unit: arrow positions from -160 to 160 become -1.6 to
  // 1.6, 0.8 apart, and an arrow scale of 30 becomes 0.3.
  arrows->transform().SetLocalScale({0.01f, 0.01f, 1});
  for (int i = 0; i < 5; ++i) {
    GameObject* arrow = Child("Arrow", arrows, {0, -160.0f + 80.0f * static_cast<float>(i), 0});
    arrow->transform().SetLocalEulerAngles({0, 0, -90});
    arrow->transform().SetLocalScale({30, 30, 1});
    // Added from the bottom up: index 0 is the lowest arrow and index 4 the highest, which matters
    // to code that lights them in sequence.
    power->_StickPowerBackgroundArrows.emplace_back(Picture(arrow, "Arrow", {1, 1, 1, 0}));
  }
  power->contentarea = &arrows->transform();

  // Knob, grip and touch area all start from the same anchor, so the area that takes the finger
  // lies over the knob that is seen.
  GameObject* knob = Child("StickHandle", root, Kelvra_PowerHandle::kIdleAnchor);
  knob->transform().SetLocalScale({0.55f, 0.55f, 1});
  Picture(knob, "Circle", {0.95f, 0.95f, 0.98f, 1});
  power->_StickHandle = &knob->transform();

  power->cue = Child("Grip", root, Kelvra_PowerHandle::kIdleAnchor);
  power->posEnd = Child("PosEnd", root, {0, -2, 0});
  GameObject* touch = Child("StickTouch", root, Kelvra_PowerHandle::kIdleAnchor);
  // This layer is left out of everylayermask and of the placement mask, so the touch area neither
  // stops rays that use the former nor blocks placing the cue ball. As a trigger it also pushes
  // nothing.
  touch->SetLayer(kStickLayer);
  auto* box = touch->AddComponent<engine::BoxCollider>();
  box->SetSize({1.0f, 1.0f, 0.2f});
  box->SetIsTrigger(true);
  power->touchArea = box;

  root->transform().SetLocalScale({0, 1, 1});  // hidden until the control opens
  root->SetActive(true);
  return power;
}
