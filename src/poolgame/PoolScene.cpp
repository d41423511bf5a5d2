/*
 * Assembles the pool match scene in code: camera, managers, table, ball spawner, cue ball with its
 * two sticks and aiming lines, and the interface. Build is the entry point and wires the
 * components by storing pointers in their public fields, so objects must exist before those that
 * refer to them. The helpers above it create pictures, colliders and ball bodies from the
 * measurements in Pool_StaticData, which keeps what is drawn and what is hit aligned. Objects
 * whose components need their fields at wake-up are built inactive and switched on last.
 * MakeObjectBall is handed to the spawner as its ball factory.
 */
#include "src/poolgame/PoolScene.h"

#include <vector>

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/BallRenderer.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiObjects.h"
#include "src/levelgame/table/TableBuilder.h"
#include "src/poolgame/Pool_AudioManager.h"
#include "src/poolgame/Pool_CueController.h"
#include "src/poolgame/Pool_GameHandler.h"
#include "src/poolgame/Pool_GlowHandler.h"
#include "src/poolgame/Pool_PositionHandle.h"
#include "src/poolgame/Pool_PotBallController.h"
#include "src/poolgame/Pool_Pots.h"
#include "src/poolgame/Pool_PowerHandle.h"
#include "src/poolgame/Pool_ProjectManager.h"
#include "src/poolgame/Pool_Rotator.h"
#include "src/poolgame/Pool_SliderSequence.h"
#include "src/poolgame/Pool_SpawnBallHandler.h"
#include "src/poolgame/Pool_SpinHandle.h"
#include "src/poolgame/Pool_StaticData.h"
#include "src/poolgame/Pool_UIHandler.h"
#include "src/ui/UiBuild.h"

using engine::Color;
using engine::GameObject;
using engine::Vector2;
using engine::Vector3;
using SD = Pool_StaticData;

namespace {

constexpr const char* kLayer = "tableLayer";
// Middle of the playing area between the cushion faces; the camera, the cloth and the middle
// pockets are centred on it.
constexpr float kCx = (SD::kCushionLeft + SD::kCushionRight) * 0.5f;
constexpr float kCy = (SD::kCushionBottom + SD::kCushionTop) * 0.5f;

// One friction value serves for both resting and sliding contact.
engine::PhysicMaterial Material(const char* name, float friction, float bounciness,
                                engine::PhysicMaterialCombine bounceCombine) {
  engine::PhysicMaterial m;
  m.name = name;
  m.dynamicFriction = m.staticFriction = friction;
  m.bounciness = bounciness;
  m.bounceCombine = bounceCombine;
  return m;
}
engine::PhysicMaterial BallMaterial() {
  // Two balls average to the same 0.93, so they keep most of their speed when they collide.
  return Material("PoolBall", 0.05f, 0.93f, engine::PhysicMaterialCombine::Average);
}
// What a potted ball takes on in the pocket: it drops and settles without bouncing.
engine::PhysicMaterial PocketMaterial() {
  return Material("PoolPocket", 0.6f, 0, engine::PhysicMaterialCombine::Minimum);
}
engine::PhysicMaterial ClothMaterial() {
  return Material("PoolCloth", 0.35f, 0, engine::PhysicMaterialCombine::Minimum);
}
engine::PhysicMaterial CushionMaterial() {
  return Material("PoolCushion", 0.1f, 0.75f, engine::PhysicMaterialCombine::Maximum);
}

// Orders used on this layer, back to front: 0 rails, 1 cloth, 2 cushions, head string and placing
// zone, 3 holes, glows and ring, 4 ball shadows, 5 balls, 6 aiming lines and markers, 7 cue, 8
// hand marker. A new picture has to fit into this sequence.
engine::SpriteRenderer* Picture(GameObject* go, const char* sprite, Color color, int order) {
  auto* r = go->AddComponent<engine::SpriteRenderer>();
  r->SetSprite(sprite);
  r->color = color;
  r->sortingLayerName = kLayer;
  r->sortingOrder = order;
  return r;
}

// `at` is a world position even when a parent is given, but `size` is a local scale and is
// multiplied by the scale of the parent.
GameObject* Sprite(const char* name, engine::Transform* parent, const char* sprite, Color color, Vector3 at,
                   Vector2 size, int order) {
  GameObject* go = GameObject::Create(name, parent);
  go->transform().SetPosition(at);
  go->transform().SetLocalScale({size.x, size.y, 1});
  Picture(go, sprite, color, order);
  return go;
}

// The size goes to the collider and the object keeps scale 1, so pictures attached as children are
// not stretched by it.
GameObject* Box(const char* name, const char* tag, int layer, Vector3 center, Vector3 size,
                const engine::PhysicMaterial& material, Vector3 euler = {}) {
  GameObject* go = GameObject::Create(name);
  go->SetTag(tag);
  go->SetLayer(layer);
  go->transform().SetPosition(center);
  go->transform().SetEulerAngles(euler);
  auto* box = go->AddComponent<engine::BoxCollider>();
  box->SetSize(size);
  box->SetMaterial(material);
  return go;
}

// Gives an object everything that makes it a ball; number 0 is the cue ball and gets its own
// physics layer. The collider radius of 0.5 is in local units, so the world radius is half of
// kBallScale.
void BallBody(GameObject* go, int textureNumber) {
  go->SetLayer(textureNumber == 0 ? SD::kCueBallLayer : SD::kObjectBallLayer);
  go->transform().SetLocalScale({SD::kBallScale, SD::kBallScale, SD::kBallScale});
  auto* body = go->AddComponent<engine::Rigidbody>();
  body->SetMass(Pool_PositionHandle::kMass);
  body->drag = Pool_PositionHandle::kDrag;
  body->angularDrag = Pool_PositionHandle::kAngularDrag;
  body->sleepThreshold = 0;
  body->maxAngularVelocity = 150;
  body->maxDepenetrationVelocity = 5;
  // Holds the ball in the plane of the table, so collisions cannot lift it towards the camera.
  body->SetConstraints(engine::RigidbodyConstraints::FreezePositionZ);
  auto* sphere = go->AddComponent<engine::SphereCollider>();
  sphere->SetRadius(0.5f);
  sphere->SetMaterial(BallMaterial());
  auto* mesh = go->AddComponent<engine::BallRenderer>();
  mesh->sortingLayerName = kLayer;
  mesh->sortingOrder = 5;
  if (auto* rs = engine::RenderSystem::TryGet()) mesh->SetTexture("_MainTex", rs->sprites().Ball(textureNumber));
  auto* handle = go->AddComponent<Pool_PositionHandle>();
  handle->b_Id = textureNumber;
  handle->pocketMaterial = PocketMaterial();
  // Made without a parent, so it neither rolls nor scales with the ball. The handle gets the
  // pointer because nothing else ties the shadow to its ball.
  GameObject* shadow =
      Sprite("Shadow", nullptr, "Circle", {0, 0, 0, 0.35f}, go->transform().position(), {2 * 0.19f, 2 * 0.19f}, 4);
  handle->shadow = shadow;
}

// Derives the table from the four cushion limits. The camera looks from z -10, so a larger z is
// further back: rails at 0.5, cloth at 0.4, cushion pictures at 0.35, holes at 0.3.
void BuildTable() {
  const float l = SD::kCushionLeft, r = SD::kCushionRight, b = SD::kCushionBottom, t = SD::kCushionTop;
  const float w = r - l, h = t - b;
  Sprite("Rails", nullptr, "Square", Color::FromBytes(92, 52, 28), {kCx, kCy, 0.5f}, {w + 1.1f, h + 1.1f}, 0);
  Sprite("Cloth", nullptr, "Square", Color::FromBytes(22, 112, 64), {kCx, kCy, 0.4f}, {w, h}, 1);
  // kLimitHeadMaxX limits the ball centre. The extra 0.19 is half the width of a ball's shadow, so
  // a ball placed at the limit reaches up to the line.
  Sprite("HeadString", nullptr, "Square", {1, 1, 1, 0.12f}, {SD::kLimitHeadMaxX + 0.19f, kCy, 0.39f}, {0.03f, h}, 2);
  // One unit deep around z 0.45, so the face towards the camera lies at -0.05. It extends one unit
  // past the cushions on every side.
  Box("tablesurface", "table_surface", SD::kClothLayer, {kCx, kCy, 0.45f}, {w + 2, h + 2, 1}, ClothMaterial());
  // Cushions with gaps at the six pockets.
  const float corner = 0.45f, side = 0.36f, thick = 0.4f;
  struct Span {
    float a, b;
  };
  // A horizontal piece covering the x range `s`. The collider reaches from z -1 to 1, while its
  // picture is placed separately at 0.35.
  auto rail = [&](float y, Span s) {
    GameObject* go = Box("Cushion", "bumper", SD::kCushionLayer, {(s.a + s.b) * 0.5f, y, 0}, {s.b - s.a, thick, 2},
                         CushionMaterial());
    Sprite("CushionPicture", &go->transform(), "Square", Color::FromBytes(16, 84, 48), {(s.a + s.b) * 0.5f, y, 0.35f},
           {s.b - s.a, thick}, 2);
  };
  auto column = [&](float x, Span s) {
    GameObject* go = Box("Cushion", "bumper", SD::kCushionLayer, {x, (s.a + s.b) * 0.5f, 0}, {thick, s.b - s.a, 2},
                         CushionMaterial());
    Sprite("CushionPicture", &go->transform(), "Square", Color::FromBytes(16, 84, 48), {x, (s.a + s.b) * 0.5f, 0.35f},
           {thick, s.b - s.a}, 2);
  };
  // Moved outward by half the thickness, so the inner face lies exactly on the limit: a piece
  // centred at t + 0.2 and 0.4 thick starts at t.
  for (float y : {t + thick * 0.5f, b - thick * 0.5f}) {
    rail(y, {l + corner, kCx - side});
    rail(y, {kCx + side, r - corner});
  }
  // The short sides have no middle pocket, so one piece spans from corner gap to corner gap.
  column(l - thick * 0.5f, {b + corner, t - corner});
  column(r + thick * 0.5f, {b + corner, t - corner});
  // Pockets: Pot1..Pot3 along the top, Pot4..Pot6 along the bottom; Pot2 and Pot5 in the middle.
  const Vector2 pockets[6] = {{l - 0.1f, t + 0.1f}, {kCx, t + 0.27f}, {r + 0.1f, t + 0.1f},
                              {l - 0.1f, b - 0.1f}, {kCx, b - 0.27f}, {r + 0.1f, b - 0.1f}};
  for (int i = 0; i < 6; ++i) {
    const std::string tag = "Pot" + std::to_string(i + 1);
    GameObject* pot = GameObject::Create(tag);
    pot->SetTag(tag);
    pot->SetLayer(SD::kPocketLayer);
    pot->transform().SetPosition({pockets[i].x, pockets[i].y, SD::kBallZ});
    auto* trigger = pot->AddComponent<engine::SphereCollider>();
    trigger->SetRadius(0.3f);
    // A trigger reports the ball without pushing it away, so the ball can enter the pocket.
    trigger->SetIsTrigger(true);
    auto* pots = pot->AddComponent<Pool_Pots>();
    Sprite("Hole", &pot->transform(), "Circle", Color::FromBytes(8, 8, 10), {pockets[i].x, pockets[i].y, 0.3f},
           {0.62f, 0.62f}, 3);
    // Slightly nearer the camera than the hole at 0.3. It starts hidden, and Pool_Pots holds the
    // pointer for showing it.
    GameObject* glow = Sprite("Highlight", &pot->transform(), "Glow", {1, 0.9f, 0.35f, 0.9f},
                              {pockets[i].x, pockets[i].y, 0.29f}, {1.1f, 1.1f}, 3);
    glow->SetActive(false);
    pots->highlight = glow;
  }
  // The ball return along the right rail: a floor sloping down toward -y, side walls and a stop.
  const float slope = 3;
  // Where the floor surface should be at the entry point: one ball radius of 0.19 behind the ball
  // centre, plus a gap of 0.005 so that a ball does not start inside the floor.
  const float floorTopAtEntry = SD::kReturnZ + 0.19f + 0.005f;
  const float centreY = -0.6f;
  // The box is placed by its centre but has to fit at the entry, so the height gained between the
  // two is added back. With an entry 2 units from the centre, this is 2 * sin(3°), about 0.105.
  // The further 0.25 in the position is half the box depth.
  const float lift = (SD::kReturnY - centreY) * std::sin(slope * engine::kDeg2Rad);
  Box("ReturnFloor", "return", SD::kPottedLayer, {SD::kReturnX, centreY, floorTopAtEntry + lift + 0.25f},
      {0.5f, 5.0f, 0.5f}, ClothMaterial(), {-slope, 0, 0});
  // Each wall is 0.5 wide and centred 0.45 from the middle, which puts the inner faces at 0.2 on
  // both sides. The channel is 0.4 wide, just enough for a ball 0.38 across, so potted balls line
  // up in single file.
  Box("ReturnWall", "return", SD::kPottedLayer, {SD::kReturnX - 0.45f, centreY, SD::kReturnZ}, {0.5f, 5.0f, 2},
      CushionMaterial());
  Box("ReturnWall", "return", SD::kPottedLayer, {SD::kReturnX + 0.45f, centreY, SD::kReturnZ}, {0.5f, 5.0f, 2},
      CushionMaterial());
  // Its upper face is at y -2.7, before the floor ends near -3.1, so the first ball comes to rest
  // on the floor.
  Box("ReturnStop", "return", SD::kPottedLayer, {SD::kReturnX, -2.85f, SD::kReturnZ}, {1, 0.3f, 2}, CushionMaterial());
}

// Cue pictures, one unit square (stretched by the stick's scale): tip toward -x, then the
// ferrule, the shaft and the butt.
std::vector<const engine::Sprite*> CueTextures() {
  std::vector<const engine::Sprite*> out;
  auto* rs = engine::RenderSystem::TryGet();
  // Without a render system the list is empty and the cue keeps the plain square picture it was
  // created with.
  if (!rs) return out;
  struct Design {
    const char* name;
    Color shaft, butt;
  };
  const Design designs[] = {{"PoolCue0", Color::FromBytes(232, 200, 140), Color::FromBytes(120, 70, 40)},
                            {"PoolCue1", Color::FromBytes(70, 50, 40), Color::FromBytes(20, 20, 24)},
                            {"PoolCue2", Color::FromBytes(200, 210, 225), Color::FromBytes(40, 70, 150)}};
  constexpr int kW = 64, kH = 64;
  for (const Design& d : designs) {
    // Sprites are registered by name, so building the scene again reuses them instead of adding
    // the same picture twice.
    if (const engine::Sprite* have = rs->sprites().Has(d.name) ? rs->sprites().Get(d.name) : nullptr) {
      out.push_back(have);
      continue;
    }
    std::vector<uint8_t> rgba(static_cast<size_t>(kW * kH * 4));
    for (int x = 0; x < kW; ++x) {
      // The columns run along the stick: 0 is the tip, 1 the ferrule, 2 to 39 the shaft, 40 to 63
      // the butt. Stretched to 5.2 units, one column is about 0.08 long.
      const Color c = x < 1 ? Color::FromBytes(70, 120, 200) : x < 2 ? Color::white() : x < 40 ? d.shaft : d.butt;
      for (int y = 0; y < kH; ++y) {
        uint8_t* px = &rgba[static_cast<size_t>((y * kW + x) * 4)];
        px[0] = static_cast<uint8_t>(c.r * 255);
        px[1] = static_cast<uint8_t>(c.g * 255);
        px[2] = static_cast<uint8_t>(c.b * 255);
        px[3] = 255;
      }
    }
    // With kW pixels per unit the sprite is one unit wide, so the scale of the stick is directly
    // its size in the world.
    out.push_back(rs->sprites().Add(d.name, kW, kH, rgba, {}, static_cast<float>(kW)));
  }
  return out;
}

// The computer's probe has its detection point on its axis. An offset would be an aim error;
// on varied tables the computer pots only about one shot in eight, mostly for want of time to
// find a line, so it gets none.
constexpr float kProbeDetectionSide = 0.0f;

// Builds a pivot at the starting place of the cue ball, so turning the pivot swings the stick
// around the ball. Without a picture the stick is still a complete aiming aid, as its detection
// point is always made.
GameObject* CueStick(const char* name, bool visible, float detectionSide = 0) {
  GameObject* pivot = GameObject::Create(name);
  pivot->transform().SetPosition({-3.9f, SD::kSpotY, SD::kBallZ});
  GameObject* detection = GameObject::Create("PositionDetection", &pivot->transform());
  detection->transform().SetLocalPosition({1, detectionSide, 0});
  if (visible) {
    GameObject* stick = GameObject::Create("CuePicture", &pivot->transform());
    // Centred at 2.95 with a length of 5.2, the stick runs from 0.35 to 5.55, which leaves a gap
    // between the ball centre and the tip.
    stick->transform().SetLocalPosition({0.35f + 2.6f, 0, 0});
    stick->transform().SetLocalScale({5.2f, 0.09f, 1});
    Picture(stick, "Square", Color::FromBytes(232, 200, 140), 7);
  }
  // Half a turn points the local +x axis towards world -x, so the stick lies to the left of the
  // ball and aims right, at the rack.
  pivot->transform().SetEulerAngles({0, 0, -180});
  return pivot;
}

engine::LineRenderer* Line(const char* name, engine::Transform* parent) {
  GameObject* go = GameObject::Create(name, parent);
  auto* line = go->AddComponent<engine::LineRenderer>();
  line->SetPositionCount(2);
  line->startWidth = line->endWidth = 0.035f;
  line->sortingLayerName = kLayer;
  line->sortingOrder = 6;
  return line;
}

engine::Text* PanelLabel(engine::Transform& parent, const char* name, std::string text, float size, Vector2 at,
                         Vector2 box) {
  return UiBuild::Label(parent, name, std::move(text), size, at, box);
}

// Creates the canvas and stores its parts in the fields of `ui`. Decorative images switch
// raycastTarget off, so touches on them pass through to whatever lies beneath.
void BuildInterface(Pool_UIHandler* ui, Pool_GameHandler* game) {
  engine::Canvas* canvas = engine::CreateCanvas("PoolCanvas", 10);
  engine::Transform& root = canvas->transform();
  // Player panels with their clocks.
  for (int i = 0; i < 2; ++i) {
    // The two panels mirror each other: index 0 is the player on the left, index 1 the computer on
    // the right. The same index is used in the arrays of `ui`.
    const float x = i == 0 ? -300.0f : 300.0f;
    GameObject* panel = UiBuild::Node(root, i == 0 ? "PlayerPanel" : "ComputerPanel", {x, 760}, {420, 180});
    auto* back = panel->AddComponent<engine::Image>();
    back->color = {0, 0, 0, 0.45f};
    back->raycastTarget = false;
    engine::Image* border = UiBuild::Icon(panel->transform(), "Border", "Square", {0, -86}, {420, 8});
    ui->_PlayerBorder[static_cast<size_t>(i)] = border;
    const size_t side = static_cast<size_t>(i);
    const Vector2 at{i == 0 ? -140.0f : 140.0f, 0};
    engine::Image* clock =
        UiBuild::Icon(panel->transform(), "Clock", "Circle", {i == 0 ? -140.0f : 140.0f, 0}, {120, 120});
    // Filled radially, so the remaining time can be shown by changing the fill amount alone.
    clock->type = engine::Image::Type::Filled;
    clock->fillMethod = engine::Image::FillMethod::Radial360;
    ui->_PlayersTimeHandle[static_cast<size_t>(i)] = clock;
    engine::Image* picture =
        UiBuild::Icon(panel->transform(), "Picture", i == 0 ? "BallIcon0" : "BallIcon8", at, {92, 92}, {1, 1, 1, 1});
    picture->raycastTarget = false;
    ui->_PlayerImage[side] = picture;
    ui->_PlayerName[static_cast<size_t>(i)] =
        PanelLabel(panel->transform(), "Name", i == 0 ? SD::kPlayerName : SD::kComputerName, 48,
                   {i == 0 ? 60.0f : -60.0f, 0}, {260, 80});
  }
  ui->_PrizeText = PanelLabel(root, "PrizeText", "", 40, {0, 880}, {400, 60});
  GameObject* typeIcon = UiBuild::Node(root, "TypesHandle", {0, 760}, {90, 90});
  auto* typeImage = typeIcon->AddComponent<engine::Image>();
  // Looked up with Has first, so a missing sprite leaves a plain image.
  typeImage->sprite = engine::RenderSystem::Get().sprites().Has(ui->_stripes)
                          ? engine::RenderSystem::Get().sprites().Get(ui->_stripes)
                          : nullptr;
  typeImage->raycastTarget = false;
  auto* typeAnimator = typeIcon->AddComponent<engine::Animator>();
  engine::AnimationClip groupShown("BallsMessageAnimation", 0.5f);
  // Pops in: from 0.3 of the size to 1.25 after 0.3 seconds, then back to normal at 0.5.
  groupShown.Scale(0, {0.3f, 0.3f, 1}).Scale(0.3f, {1.25f, 1.25f, 1}, engine::Ease::OutQuad).Scale(0.5f, {1, 1, 1});
  typeAnimator->AddClip(std::move(groupShown));
  typeIcon->SetActive(false);
  ui->_typeshandle = typeIcon;
  ui->_typesImage = typeImage;
  // The potted-ball racks.
  GameObject* ballGui = UiBuild::Node(root, "BallGUI", {0, 620}, {1000, 60});
  auto* racks = ballGui->AddComponent<Pool_PotBallController>();
  racks->parent = &ballGui->transform();
  // Each rack's empty slots, under the ball icons.
  for (int side = 0; side < 2; ++side)
    for (int k = 0; k < 8; ++k) {
      // Positions come from the rack's own start points and step, so the empty slots stay under
      // the icons if the rack layout is changed. Slot 3 lies three steps along x from the first.
      Vector2 slot = side == 0 ? racks->playerSlot0 : racks->computerSlot0;
      slot.x += racks->slotStep * static_cast<float>(k);
      engine::Image* hole = UiBuild::Icon(ballGui->transform(), "Slot", "Pocket", slot, {46, 46}, {1, 1, 1, 1});
      (side == 0 ? ui->_PlayerBlackHoleSprite : ui->_ComputerBlackHoleSprite).push_back(hole);
    }
  // The message bubble.
  GameObject* bubble = UiBuild::Node(root, "MessageBubble", {0, 430}, {900, 130});
  auto* bubbleBack = bubble->AddComponent<engine::Image>();
  bubbleBack->color = {1, 1, 1, 0.92f};
  bubbleBack->raycastTarget = false;
  auto* bubbleAnimator = bubble->AddComponent<engine::Animator>();
  // Faded in and out (a scaled bubble would lay its text out again at every size).
  engine::AnimationClip showBubble("ShowBubble", Pool_UIHandler::kBubbleAnimSeconds);
  showBubble.Alpha(0, 0).Alpha(Pool_UIHandler::kBubbleAnimSeconds, 1, engine::Ease::OutQuad);
  bubbleAnimator->AddClip(std::move(showBubble));
  engine::AnimationClip hideBubble("HideBubble", Pool_UIHandler::kBubbleAnimSeconds);
  // The event sits on the last key, so it fires when the bubble has already faded to nothing.
  hideBubble.Alpha(0, 1)
      .Alpha(Pool_UIHandler::kBubbleAnimSeconds, 0, engine::Ease::InQuad)
      .Event(Pool_UIHandler::kBubbleAnimSeconds, "HideBubble");
  bubbleAnimator->AddClip(std::move(hideBubble));
  bubble->AddComponent<Pool_MessageHandler>();
  ui->_MessageBubbleText = PanelLabel(bubble->transform(), "Text", "", 44, {0, 0}, {860, 120});
  ui->_MessageBubbleText->color = Color::FromBytes(30, 30, 40);
  // Switched off after the clips and the text are in place, so it stays hidden until a message is
  // shown.
  bubble->SetActive(false);
  ui->_MessageBubble = bubble;

  // Power stick: pull the handle down, release to strike.
  GameObject* power = UiBuild::Node(root, "PowerControl", {400, -640}, {160, 560});
  auto* track = power->AddComponent<engine::Image>();
  track->color = {0, 0, 0, 0.4f};
  track->raycastTarget = false;
  // Marks the end of the pull. The handle rests at y 200 and this point is at -200, so the full
  // travel is 400 units.
  GameObject* end = UiBuild::Node(power->transform(), "PosEnd", {0, -200}, {10, 10});
  engine::Image* stick =
      UiBuild::Icon(power->transform(), "Stick", "Square", {0, 200}, {120, 120}, Color::FromBytes(232, 200, 140));
  // The handle itself has to receive the touch; the track behind it does not.
  stick->raycastTarget = true;
  auto* handle = stick->gameObject().AddComponent<Pool_PowerHandle>();
  handle->cue = &stick->transform();
  handle->posEnd = &end->transform();
  handle->controlRoot = power;
  handle->_animation = Pool_PowerHandle::BuildAnimations(*power);
  PanelLabel(power->transform(), "Hint", "PULL", 36, {0, 310}, {160, 50});

  // The fine-aim strip.
  GameObject* strip = UiBuild::Node(root, "FineAim", {-40, -860}, {640, 110});
  auto* stripBack = strip->AddComponent<engine::Image>();
  stripBack->color = {1, 1, 1, 0.15f};
  auto* slider = strip->AddComponent<Pool_SliderSequence>();
  engine::Image* notches = UiBuild::Icon(strip->transform(), "Content", "Square", {0, 0}, {600, 12}, {1, 1, 1, 0.5f});
  slider->content = &notches->transform();
  auto* sliderSound = strip->AddComponent<engine::AudioSource>();
  sliderSound->clip = "SFX_BallTap";
  sliderSound->loop = true;
  // The looping sound starts silent and becomes audible when the volume is raised.
  sliderSound->volume = 0;
  slider->audioSource = sliderSound;

  // Spin: the opener and the pad.
  engine::Button* opener = UiBuild::TextButton(root, "SpinOpener", "SPIN", {-400, -420}, {180, 120}, {1, 1, 1, 1});
  // Under the pad: dims the screen and takes the touches meant for the rest of the interface.
  GameObject* spinBackdrop = UiBuild::Node(root, "SpinBackdrop", {0, 0}, {1080, 1920});
  auto* spinDim = spinBackdrop->AddComponent<engine::Image>();
  spinDim->color = {0, 0, 0, 0.45f};
  spinDim->raycastTarget = true;
  spinBackdrop->SetActive(false);
  GameObject* pad = UiBuild::Node(root, "SpinPad", {-300, -680}, {300, 300});
  auto* padImage = pad->AddComponent<engine::Image>();
  padImage->sprite = engine::RenderSystem::Get().sprites().Get("Ball0");
  auto* spin = pad->AddComponent<Pool_SpinHandle>();
  spin->pad = pad;
  engine::Image* knob = UiBuild::Icon(pad->transform(), "Knob", "Circle", {0, 0}, {50, 50}, {0.9f, 0.2f, 0.2f, 1});
  spin->circle1 = &knob->transform();
  engine::Image* mark = UiBuild::Icon(opener->transform(), "Mark", "Circle", {0, 0}, {20, 20}, {0.9f, 0.2f, 0.2f, 1});
  spin->circle2 = &mark->transform();
  spin->backdrop = spinBackdrop;
  // The opener's own image is optional, while the mark is added in either case.
  if (auto* openerImage = opener->GetComponent<engine::Image>()) spin->openerPictures.push_back(openerImage);
  spin->openerPictures.push_back(mark);
  // Comes after the pad, knob, mark and backdrop have been assigned, and before the pad is hidden.
  spin->BuildAnimations();
  pad->SetActive(false);
  opener->onClick.AddListener(spin, [spin] { spin->Open(); });

  // Leave panel and result panel.
  engine::Button* menu = UiBuild::TextButton(root, "MenuBtn", "II", {460, 900}, {120, 100}, {1, 1, 1, 1});
  menu->onClick.AddListener(ui, [ui] { ui->OpenLeavePanel(); });
  // Builds a hidden full-screen panel with the Restart and Map buttons that the pause and result
  // panels have in common. It returns the title text as well, because the result panel needs to
  // change it later.
  auto panel = [&](const char* name, const char* title) {
    GameObject* p = UiBuild::Node(root, name, {0, 0}, {1080, 1920});
    auto* dim = p->AddComponent<engine::Image>();
    dim->color = {0, 0, 0, 0.7f};
    engine::Text* text = PanelLabel(p->transform(), "StateText", title, 90, {0, 250}, {1000, 160});
    engine::Button* restart =
        UiBuild::TextButton(p->transform(), "Restart", "RESTART", {0, 0}, {420, 130}, {1, 1, 1, 1});
    restart->onClick.AddListener(game, [game] { game->RestartGame(); });
    engine::Button* map = UiBuild::TextButton(p->transform(), "Map", "MAP", {0, -180}, {420, 130}, {1, 1, 1, 1});
    map->onClick.AddListener(game, [game] { game->GoToMap(); });
    p->SetActive(false);
    return std::pair{p, text};
  };
  auto [leave, leaveText] = panel("LeavePanel", "PAUSED");
  // Only the pause panel can be closed to go on playing; it continues the column of buttons 180
  // units below Map.
  engine::Button* resume =
      UiBuild::TextButton(leave->transform(), "Resume", "RESUME", {0, -360}, {420, 130}, {1, 1, 1, 1});
  resume->onClick.AddListener(ui, [ui] { ui->CloseLeavePanel(); });
  ui->_LeavePanel = leave;
  // The information panel: how a match is played; open, it pauses the game like the leave panel.
  engine::Button* info = UiBuild::TextButton(root, "InfoBtn", "i", {330, 900}, {120, 100}, {1, 1, 1, 1});
  info->onClick.AddListener(ui, [ui] { ui->OpenInformationPanel(); });
  GameObject* infoPanel = UiBuild::Node(root, "InformationPanel", {0, 0}, {1080, 1920});
  infoPanel->AddComponent<engine::Image>()->color = {0, 0, 0, 0.8f};
  PanelLabel(infoPanel->transform(), "Title", "HOW TO PLAY", 80, {0, 520}, {1000, 130});
  const char* lines[] = {"Drag on the table or the ring to aim", "Pull the stick down and let go to shoot",
                         "Pot all of your group, then the 8 ball", "Potting the 8 ball early loses the match"};
  // Rows are 110 units apart, at y 340, 230, 120 and 10. The loop bound has to match the number of
  // lines above.
  for (int i = 0; i < 4; ++i)
    PanelLabel(infoPanel->transform(), "Line", lines[i], 44, {0, 340 - 110 * static_cast<float>(i)}, {1000, 90});
  engine::Button* closeInfo =
      UiBuild::TextButton(infoPanel->transform(), "Close", "CLOSE", {0, -300}, {420, 130}, {1, 1, 1, 1});
  closeInfo->onClick.AddListener(ui, [ui] { ui->CloseInformationPanel(); });
  infoPanel->SetActive(false);
  ui->_InformationPanel = infoPanel;
  // Built with an empty title; _StateText keeps the label so that the outcome can be filled in.
  auto [result, resultText] = panel("ResultPanel", "");
  ui->_LevelCompletePanel = result;
  ui->_StateText = resultText;
}

}  // namespace

// A ball leaves here with number 1 as both texture and b_Id, and without a position of its own. A
// caller that wants another number or place has to set it afterwards.
GameObject* PoolScene::MakeObjectBall() {
  GameObject* go = GameObject::Create("Ball");
  go->SetActive(false);  // its components wake together, with everything in place
  BallBody(go, 1);
  go->SetActive(true);
  return go;
}

void PoolScene::Build() {
  // Comes first, because the pictures and renderers created below refer to this sorting layer by
  // name.
  TableBuilder::EnsureSortingLayer();
  GameObject* cameraObject = GameObject::Create("Main Camera");
  cameraObject->SetTag("MainCamera");
  cameraObject->transform().SetPosition({kCx, kCy, -10});
  auto* camera = cameraObject->AddComponent<engine::Camera>();
  camera->orthographicSize = kCameraSize;
  camera->backgroundColor = Color::FromBytes(18, 24, 34);

  GameObject::Create("ProjectManager")->AddComponent<Pool_ProjectManager>();
  auto* audio = GameObject::Create("AudioManager");
  // Inactive while the sound list is assigned, so the manager does not wake up with an empty one.
  audio->SetActive(false);
  audio->AddComponent<Pool_AudioManager>()->sounds = Pool_AudioManager::DefaultSounds();
  audio->SetActive(true);
  // Kept in a variable because the Restart and Map buttons of the interface call it.
  auto* game = GameObject::Create("GameHandler")->AddComponent<Pool_GameHandler>();
  GameObject::Create("GlowHandler")->AddComponent<Pool_GlowHandler>();
  BuildTable();

  auto* spawn = GameObject::Create("SpawnBallHandler")->AddComponent<Pool_SpawnBallHandler>();
  // The spawner receives the function itself and can make as many balls as it needs.
  spawn->_Ball = &PoolScene::MakeObjectBall;
  spawn->apexPosition = {SD::kRackApexX, SD::kSpotY, SD::kBallZ};
  // The same world radius as the ball collider, 0.5 local units times the ball scale; the two must
  // change together.
  spawn->templateRadius = 0.5f * SD::kBallScale;

  GameObject* cue = GameObject::Create("WhiteBall");
  // Stays inactive until the controller has its sticks, lines and markers; the matching
  // SetActive(true) follows after the last assignment.
  cue->SetActive(false);
  cue->SetTag("WhiteBall");
  cue->transform().SetPosition({-3.9f, SD::kSpotY, SD::kBallZ});
  BallBody(cue, 0);
  auto* controller = cue->AddComponent<Pool_CueController>();
  GameObject* visible = CueStick("Cue", true);
  // A second stick without a picture, so the computer can try out directions without moving the
  // cue the player sees.
  GameObject* probe = CueStick("AICue", false, kProbeDetectionSide);
  controller->_CueHandle = &visible->transform();
  controller->_PositionDetection = visible->transform().Find("PositionDetection");
  controller->_CuePicture =
      visible->transform().Find("CuePicture")->gameObject().GetComponent<engine::SpriteRenderer>();
  controller->_CueTextures = CueTextures();
  controller->_AICueHandle = &probe->transform();
  controller->_AIPositionDetection = probe->transform().Find("PositionDetection");
  controller->_layermask = SD::AimMask();
  controller->_layer = SD::PotLineMask();
  // One parent for the three lines, the ghost ball and the cross, so switching it off hides the
  // complete aiming display.
  GameObject* lines = GameObject::Create("TargetLines");
  controller->_TargetLines = lines;
  controller->_line01 = Line("Line01", &lines->transform());
  controller->_line02 = Line("Line02", &lines->transform());
  controller->_line03 = Line("Line03", &lines->transform());
  controller->_circle =
      Sprite("GhostBall", &lines->transform(), "Ring", {1, 1, 1, 0.8f}, {0, 0, -3}, {0.38f, 0.38f}, 6);
  controller->_iswrongdirection =
      Sprite("WrongTarget", &lines->transform(), "Cross", {1, 0.3f, 0.3f, 1}, {0, 0, -3}, {0.38f, 0.38f}, 6);
  controller->_InHandMarker = Sprite("BallHand", nullptr, "Circle", {1, 1, 1, 0.6f}, {}, {0.16f, 0.16f}, 8);
  // The limits apply to the ball centre. Adding 0.38, half on each side, makes the shaded zone
  // cover the whole ball at its edge: limits 2 units apart give a zone 2.38 wide.
  const float zoneW = SD::kLimitHeadMaxX - SD::kLimitMinX + 0.38f, zoneH = SD::kLimitMaxY - SD::kLimitMinY + 0.38f;
  controller->_WhiteBallLimits =
      Sprite("WhiteBallLimit", nullptr, "Square", {1, 1, 1, 0.08f},
             {(SD::kLimitMinX + SD::kLimitHeadMaxX) * 0.5f, (SD::kLimitMinY + SD::kLimitMaxY) * 0.5f, 0.38f},
             {zoneW, zoneH}, 2);
  controller->_WhiteBallLimits->SetTag("WhiteBallLimit");
  // Hidden at the start; the controller holds the pointer for showing it.
  controller->_WhiteBallLimits->SetActive(false);
  spawn->_whiteballs = cue;
  cue->SetActive(true);

  // The ring about the cue ball.
  GameObject* ring = Sprite("CueRotator", nullptr, "Ring", {1, 1, 1, 0.35f}, {-3.9f, SD::kSpotY, -3}, {1.6f, 1.6f}, 3);
  ring->AddComponent<Pool_Rotator>();

  GameObject* uiObject = GameObject::Create("UIHandler");
  auto* ui = uiObject->AddComponent<Pool_UIHandler>();
  // Comes last, as it connects the buttons to the game handler and fills in the fields of `ui`.
  BuildInterface(ui, game);
}
