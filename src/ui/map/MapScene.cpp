/*
 * Assembles the map scene in code: Build makes the camera and the fireflies, then a map canvas and
 * a dashboard canvas, which BuildMap and BuildDashboard fill. Pins, path dots and the avatar all
 * take their coordinates from PinPosition, so they stay aligned when the spacing or the swing
 * changes. The helpers create objects and fill in the public fields of their components. After the
 * build, what stays in use from here is the click handlers and CurrentLevelMarker, which the map
 * manager receives as a function.
 */
#include "src/ui/map/MapScene.h"

#include <cmath>

#include "engine/anim/Animator.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiObjects.h"
#include "src/common/StaticData.h"
#include "src/startup/GameServices.h"
#include "src/ui/DashboardAutoOpen.h"
#include "src/ui/DashboardConfig.h"
#include "src/ui/DashboardScoreHandle.h"
#include "src/ui/DashboardUI.h"
#include "src/ui/TournamentManager.h"
#include "src/ui/MenuFlow.h"
#include "src/ui/UiBuild.h"
#include "src/ui/map/CloudAnimation.h"
#include "src/ui/map/LevelPin.h"
#include "src/ui/map/MapManager.h"
#include "src/ui/map/MapObjectAppearance.h"
#include "src/ui/map/PatrollingParticle.h"
#include "src/ui/map/ScrollMap.h"

namespace {

using engine::Color;
using engine::GameObject;
using engine::Vector2;
namespace Map = Tobrel::Scripts::Map;
namespace CommonUI = Tobrel::Scripts::CommonUI;

// Gives nullptr for an unknown name instead of asking the library for it. Callers store the result
// unchecked, so a missing sprite leaves an image with a null sprite and the build goes on.
const engine::Sprite* SpriteNamed(const char* name) {
  auto& sprites = engine::RenderSystem::Get().sprites();
  return sprites.Has(name) ? sprites.Get(name) : nullptr;
}

// Pin numbers start at 1. The result is measured from the bottom centre of the content: pin 1 is
// at about (157, 200), pin 2 at (195, 530) and pin 4 at (-88, 1190). It fits only rects that went
// through BottomAnchored.
Vector2 PinPosition(int number) {
  // The path swings between the tournament button on the left and the message button on the right.
  const float x = MapScene::kPathSwing * std::sin(static_cast<float>(number) * 0.9f);
  return {x, MapScene::kFirstPinY + static_cast<float>(number - 1) * MapScene::kPinSpacing};
}

// With both anchors on the parent's bottom centre, an anchored position counts up from the
// parent's lower edge, and the size does not follow the parent's.
void BottomAnchored(engine::RectTransform& rect) {
  rect.SetAnchorMin({0.5f, 0});
  rect.SetAnchorMax({0.5f, 0});
}

// The object name "Level_" plus the number is part of the path that tests look up. Renumber and
// the click listener come last, once the base image, label, stars and avatar pivot are assigned.
Map::LevelPin* BuildPin(engine::Transform& grid, int number) {
  GameObject* go = UiBuild::Node(grid, "Level_" + std::to_string(number), PinPosition(number), {170, 170});
  BottomAnchored(UiBuild::Rect(go));
  auto* base = go->AddComponent<engine::Image>();
  base->sprite = SpriteNamed("PinOpen");
  base->color = Color::white();
  auto* button = go->AddComponent<engine::Button>();
  auto* pin = go->AddComponent<Map::LevelPin>();
  pin->LevelBase = base;
  pin->numberLabel = UiBuild::Label(go->transform(), "Number", std::to_string(number), 72, {0, 0}, {170, 170});
  pin->numberLabel->bold = true;
  for (int s = 0; s < 3; ++s) {
    // The stars hang below the pin at x -55, 0 and 55; the middle one is 12 units lower (-112
    // against -100), which makes a shallow arc.
    engine::Image* star =
        UiBuild::Icon(go->transform(), "Star" + std::to_string(s + 1), "StarOutline",
                      {static_cast<float>(s - 1) * 55.0f, -100.0f + (s == 1 ? -12.0f : 0.0f)}, {52, 52});
    pin->Stars.emplace_back(star);
  }
  // The avatar stands above the pin, clear of its number.
  pin->avatarPivot = &UiBuild::Node(go->transform(), "AvatarPivot", {0, 150}, {10, 10})->transform();
  pin->Renumber();
  button->onClick.AddListener(pin, [pin] { pin->MouseDown(); });
  return pin;
}

// Makes a new ring under the given parent at each call; BuildMap passes the function itself as
// circlePrefab. The ring is 230 units wide against a pin's 170, so 30 units show on each side. It
// takes no raycasts, which leaves clicks to the pin, and goes first among its siblings to stay
// behind them.
GameObject* CurrentLevelMarker(engine::Transform* parent) {
  GameObject* go = engine::CreateUiObject("CurrentLevel", parent);
  UiBuild::Rect(go).SetSizeDelta({230, 230});
  BottomAnchored(UiBuild::Rect(go));
  auto* ring = go->AddComponent<engine::Image>();
  ring->sprite = SpriteNamed("PinHalo");
  ring->color = Color::FromBytes(255, 255, 255, 220);
  ring->raycastTarget = false;
  go->transform().SetAsFirstSibling();
  return go;
}

// Trees alternate between x -400 and 400. At 150 wide their inner edge is at 325, while a pin
// reaches at most 200 + 85 = 285, so the two never overlap.
void AddDecoration(engine::Transform& content, int i, float y) {
  const float x = (i % 2 == 0) ? -400.0f : 400.0f;
  GameObject* go = UiBuild::Node(content, "Tree_" + std::to_string(i), {x, y}, {150, 150});
  BottomAnchored(UiBuild::Rect(go));
  auto* image = go->AddComponent<engine::Image>();
  static const char* const kScenery[] = {"Tree", "Pine", "Bush"};
  image->sprite = SpriteNamed(kScenery[i % 3]);
  image->color = Color::white();
  image->raycastTarget = false;
  // The object starts at zero scale and stays unseen until the clip has grown it to full size over
  // 0.4 seconds. The clip's name must match the one MapObjectAppearance plays.
  go->transform().SetLocalScale({0, 0, 1});
  auto* animator = go->AddComponent<engine::Animator>();
  engine::AnimationClip appear("appear", 0.4f);
  appear.Scale(0, {0, 0, 1}, engine::Ease::OutBack).Scale(0.4f, {1, 1, 1});
  animator->AddClip(std::move(appear));
  animator->updateMode = engine::AnimatorUpdateMode::UnscaledTime;
  // Added after the Animator, because MapObjectAppearance looks for that component on the same
  // object in Awake.
  go->AddComponent<Map::MapObjectAppearance>();
}

// Expects at least one pin. Children of the content are created in the order path dots, trees,
// clouds, pins, avatar, and that sibling order sets what lies over what, so moving a block changes
// the layering.
void BuildMap(engine::Canvas& canvas, int pins) {
  // The ground fills the screen; the scrolling view sits between the top bar and the Play row and
  // clips the pins there, so no pin is ever under a bar.
  GameObject* ground = UiBuild::Node(canvas.transform(), "Ground", {0, 0}, {0, 0});
  UiBuild::Stretch(UiBuild::Rect(ground));
  auto* groundImage = ground->AddComponent<engine::Image>();
  groundImage->color = Color::FromBytes(140, 205, 120);
  groundImage->raycastTarget = false;
  GameObject* mapGo = UiBuild::Node(canvas.transform(), "Map", {0, 0}, {0, 0});
  auto& view = UiBuild::Rect(mapGo);
  UiBuild::Stretch(view);
  // On a canvas 1920 units high the insets leave a view of 1920 - 300 - 190 = 1430 units.
  view.SetOffsetMin({0, MapScene::kViewBottom});
  view.SetOffsetMax({0, -MapScene::kViewTop});
  mapGo->AddComponent<engine::RectMask2D>();
  mapGo->AddComponent<engine::Image>()->color = groundImage->color;
  auto* scroll = mapGo->AddComponent<engine::ScrollRect>();
  scroll->horizontal = false;
  scroll->movementType = engine::ScrollRect::MovementType::Clamped;

  // The 700 extra units leave room above the top pin. Ten pins give 200 + 9 * 330 + 700 = 3870, a
  // single pin gives 900.
  const float height = MapScene::kFirstPinY + static_cast<float>(pins - 1) * MapScene::kPinSpacing + 700.0f;
  GameObject* contentGo = UiBuild::Node(mapGo->transform(), "Content", {0, 0}, {1080, height});
  auto& content = UiBuild::Rect(contentGo);
  BottomAnchored(content);
  // With pivot and anchors at the bottom, offset 0 shows the start of the path, and a negative y
  // scrolls up towards higher pins. ScrollMap::JumpTo computes its offset on this basis.
  content.SetPivot({0.5f, 0});
  content.SetAnchoredPosition({0, 0});
  contentGo->AddComponent<engine::Image>()->color = Color::FromBytes(140, 205, 120);
  scroll->content = &content;

  // The path between the pins.
  for (int n = 1; n < pins; ++n) {
    // Three dots on the stretch between the two pins, clear of the lower pin's edge and of the
    // upper pin's stars (which hang below it).
    const Vector2 a = PinPosition(n), b = PinPosition(n + 1);
    // The floor of 1 protects the divisions below from a zero length.
    const float length = std::max(1.0f, (b - a).magnitude());
    // The 110 and 160 units are turned into fractions of the stretch, capped at 0.4 so that from
    // stays below to. Between pins 1 and 2 the length is about 332, so from is 0.33 and to is 0.6,
    // and the dots fall at 0.33, 0.47 and 0.6.
    const float from = std::min(0.4f, 110.0f / length), to = 1 - std::min(0.4f, 160.0f / length);
    for (int d = 1; d < 4; ++d) {
      const float t = from + (to - from) * static_cast<float>(d - 1) / 2.0f;
      const Vector2 p = a * (1 - t) + b * t;
      engine::Image* dot = UiBuild::Icon(content, "Path_" + std::to_string(n) + "_" + std::to_string(d), "PathDot", p,
                                         {34, 34}, Color::white());
      BottomAnchored(*engine::AsRect(dot->transform()));
    }
  }
  // One tree for two pins, rounded down, so a single pin gets none. The 640 step is a little under
  // two pin spacings (660), which keeps the last tree below the content's top.
  for (int i = 0; i < pins / 2; ++i) AddDecoration(content, i, 520.0f + static_cast<float>(i) * 640.0f);
  for (int i = 0; i < 3; ++i) {
    engine::Image* cloud =
        UiBuild::Icon(content, "Cloud_" + std::to_string(i + 1), "Cloud",
                      {-300.0f + 300.0f * static_cast<float>(i), 900.0f + 1800.0f * static_cast<float>(i)}, {360, 200},
                      Color(1, 1, 1, 0.85f));
    BottomAnchored(*engine::AsRect(cloud->transform()));
    // The clouds drift between x -420 and 420; the first and third start to the right, the second
    // to the left.
    auto* drift = cloud->gameObject().AddComponent<Map::CloudAnimation>();
    drift->speed = 40;
    drift->leftThreshold = -420;
    drift->rightThreshold = 420;
    drift->moveRight = i % 2 == 0;
  }

  // Stretched over the whole content, so the grid has the same bottom centre and PinPosition means
  // the same place for a pin in the grid as for a dot or the avatar in the content.
  GameObject* grid = UiBuild::Node(content, "Levels", {0, 0}, {0, 0});
  UiBuild::Stretch(UiBuild::Rect(grid));
  for (int n = 1; n <= pins; ++n) BuildPin(grid->transform(), n);

  engine::Image* avatar =
      UiBuild::Icon(content, "Avatar", "Avatar", PinPosition(1), {120, 120}, Color::white());
  BottomAnchored(*engine::AsRect(avatar->transform()));
  UiBuild::Icon(avatar->transform(), "Face", "Star", {0, 0}, {80, 80}, Color::FromBytes(255, 230, 120));

  // ScrollMap listens to an event of MapManager from OnEnable on, so it is added before the
  // manager that it waits for.
  auto* scrollMap = mapGo->AddComponent<Map::ScrollMap>();
  scrollMap->scrollRect = scroll;

  GameObject* managerGo = engine::GameObject::Create("MapManager");
  auto* manager = managerGo->AddComponent<Map::MapManager>();
  manager->avatar = &avatar->transform();
  manager->levelsGrid = &grid->transform();
  manager->circlePrefab = CurrentLevelMarker;
  // The entries are ordered by state: locked before open, and for stars outline before filled.
  // Keep the sprite, colour and text material lists in the same order.
  manager->LevelBaseSprite = {SpriteNamed("PinLocked"), SpriteNamed("PinOpen")};
  manager->LevelBaseColor = {Color::white(), Color::white()};
  manager->StarSprite = {SpriteNamed("StarOutline"), SpriteNamed("Star")};
  manager->Level_No_Txt_Mat = {"Locked", "Open"};
}

engine::Button* IconButton(engine::Transform& parent, const char* name, const char* sprite, Vector2 pos, Vector2 size) {
  GameObject* go = UiBuild::Node(parent, name, pos, size);
  auto* image = go->AddComponent<engine::Image>();
  image->sprite = SpriteNamed(sprite);
  return UiBuild::PressableButton(*go);
}

// Sliced drawing stretches the middle of the sprite and keeps its rounded ends undistorted at 330
// by 110.
engine::Button* Pill(engine::Transform& parent, const char* name, Vector2 pos) {
  GameObject* go = UiBuild::Node(parent, name, pos, {330, 110});
  auto* image = go->AddComponent<engine::Image>();
  image->sprite = SpriteNamed("Pill");
  image->type = engine::Image::Type::Sliced;
  image->color = Color(0, 0, 0, 0.55f);
  return go->AddComponent<engine::Button>();
}

// The score handle, DashboardUI, DashboardConfig and DashboardAutoOpen all sit on the canvas
// object itself, and the widgets built here are handed to the first two through their fields. The
// label texts "0", "5" and level 1 are starting values.
void BuildDashboard(engine::Canvas& canvas) {
  // Centred 90 units below the top edge and 180 high, the bar ends at 180, inside the 190 that the
  // map view leaves free.
  GameObject* top = UiBuild::Node(canvas.transform(), "TopBar", {0, -90}, {1080, 180});
  auto& topRect = UiBuild::Rect(top);
  topRect.SetAnchorMin({0.5f, 1});
  topRect.SetAnchorMax({0.5f, 1});

  auto* score = canvas.gameObject().AddComponent<Tobrel::DashboardScoreHandle>();
  engine::Button* coinBtn = Pill(top->transform(), "CoinBtn", {-330, 0});
  UiBuild::Icon(coinBtn->transform(), "CoinIcon", "Coin", {-120, 0}, {90, 90});
  score->CoinText = UiBuild::Label(coinBtn->transform(), "CoinText", "0", 52, {20, 0}, {190, 100});
  UiBuild::Icon(coinBtn->transform(), "PlusIcon", "Plus", {130, 0}, {60, 60});
  score->CoinBtn = coinBtn;

  engine::Button* lifeBtn = Pill(top->transform(), "LifeBtn", {40, 0});
  UiBuild::Icon(lifeBtn->transform(), "HeartIcon", "Heart", {-120, 0}, {100, 100});
  score->LivesCountText = UiBuild::Label(lifeBtn->transform(), "LivesCountText", "5", 44, {-120, 0}, {100, 100});
  score->LivesTimerText = UiBuild::Label(lifeBtn->transform(), "LivesTimerText", "", 44, {25, 0}, {190, 100});
  score->LifePlusIcon = &UiBuild::Icon(lifeBtn->transform(), "LifePlusIcon", "Plus", {130, 0}, {60, 60})->gameObject();
  // Shares the position of the plus icon, so the two are meant to be shown in turn. The text is
  // the infinity sign in UTF-8.
  score->LifeInfiniteIcon =
      &UiBuild::Label(lifeBtn->transform(), "LifeInfiniteIcon", "\xE2\x88\x9E", 64, {130, 0}, {70, 70})->gameObject();
  score->LifeBtn = lifeBtn;

  auto* ui = canvas.gameObject().AddComponent<CommonUI::DashboardUI>();
  ui->SettingBtn = IconButton(top->transform(), "SettingBtn", "Settings", {410, 0}, {120, 120});
  // At y -150 this button hangs below the bar, over the map. Its left edge at x 355 still clears
  // the pins, which reach 285.
  engine::Button* message = IconButton(top->transform(), "MessageBtn", "Mail", {410, -150}, {110, 110});
  canvas.gameObject().AddComponent<CommonUI::DashboardConfig>();
  message->onClick.AddListener([] {
    // The instance is looked up at the click, not captured at build time, so a click without a
    // DashboardConfig does nothing.
    if (auto* config = CommonUI::DashboardConfig::Instance()) config->OnMessageBtnClick();
  });

  GameObject* bottom = UiBuild::Node(canvas.transform(), "BottomBar", {0, 170}, {1080, 300});
  BottomAnchored(UiBuild::Rect(bottom));
  // The bar's centre is at 170 and the button's 20 above it, so the 180-high button spans 100 to
  // 280 and stays under the view's lower edge at 300.
  ui->PlayBtn =
      UiBuild::TextButton(bottom->transform(), "PlayBtn", "", {0, 20}, {560, 180}, Color::FromBytes(46, 139, 87));
  ui->PlayBtnText = UiBuild::Label(ui->PlayBtn->transform(), "Label", std::string(StaticData::LevelText) + " 1", 76,
                                   {0, 0}, {560, 180});
  ui->PlayerVsPlayerBtn = UiBuild::TextButton(bottom->transform(), "PlayerVsPlayerBtn", "8-Ball", {390, 20}, {200, 140},
                                              Color::FromBytes(52, 101, 164));
  CommonUI::TournamentManager::Build(top->transform());
  canvas.gameObject().AddComponent<CommonUI::DashboardAutoOpen>();
}

// At 6 particles a second living at most 7 seconds, about 42 are alive at once, so the cap of 60
// is not reached. They appear within radius 3, inside the default boundary of 5 that
// PatrollingParticle uses.
void BuildFireflies() {
  GameObject* go = engine::GameObject::Create("Fireflies");
  auto* fireflies = go->AddComponent<engine::ParticleSystem>();
  fireflies->rateOverTime = 6;
  fireflies->startLifetime = {4, 7};
  fireflies->startSpeed = {0.2f, 0.6f};
  fireflies->startSize = {0.06f, 0.12f};
  fireflies->shape = engine::ParticleShape::Sphere;
  fireflies->shapeRadius = 3;
  fireflies->startColor = Color::FromBytes(255, 240, 150);
  fireflies->maxParticles = 60;
  fireflies->useUnscaledTime = true;
  go->AddComponent<Tobrel::Scripts::Map::PatrollingParticle>()->fireflySystem = fireflies;
}

}  // namespace

void MapScene::Build() {
  EnsureGameServices();
  GameObject* cam = GameObject::Create("Main Camera");
  cam->SetTag("MainCamera");
  auto* camera = cam->AddComponent<engine::Camera>();
  camera->backgroundColor = Color::FromBytes(18, 52, 40);
  cam->transform().SetPosition({0, 0, -10});
  BuildFireflies();

  // Both canvases keep the full 1080-unit width on every window shape (taller windows see more
  // of the path), so nothing at the sides is cut off on narrow screens.
  engine::Canvas* mapCanvas = engine::CreateCanvas("MapCanvas", 0);
  mapCanvas->matchWidthOrHeight = 0;
  // With no levels the map still gets one pin, which the avatar's starting place and the content
  // height rely on.
  BuildMap(*mapCanvas, std::max(1, MenuFlow::LevelCount()));
  // The higher order, 10 against 0, puts the dashboard over the map.
  engine::Canvas* dashboard = engine::CreateCanvas("Dashboard", 10);
  dashboard->matchWidthOrHeight = 0;
  BuildDashboard(*dashboard);
}
