#include "src/levelgame/flow/LevelScene.h"

#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/BallRenderer.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "src/common/Extends.h"
#include "src/levelgame/flow/Dunmere_BallInHand.h"
#include "src/levelgame/flow/Kelvra_GameHandler.h"
#include "src/levelgame/flow/Kelvra_LevelHandler.h"
#include "src/levelgame/flow/Kelvra_PlayingHandler.h"
#include "src/levelgame/flow/Kelvra_ProjectManager.h"
#include "src/levelgame/flow/Kelvra_StaticData.h"
#include "src/levelgame/flow/Kelvra_TimeManager.h"
#include "src/levelgame/flow/Kelvra_LightingManager.h"
#include "src/levelgame/flow/Kelvra_UndoHandler.h"
#include "src/levelgame/flow/OneBallGameHandle.h"
#include "src/levelgame/flow/kelvra_demo.h"
#include "engine/render/SpriteRenderer.h"
#include "src/levelgame/flow/LevelFlowObjects.h"
#include "src/levelgame/flow/LevelLibrary.h"
#include "src/levelgame/table/CheckOverlapPosition.h"
#include "src/levelgame/table/CueAimControls.h"
#include "src/levelgame/table/DontGoThroughThings.h"
#include "src/levelgame/table/Kelvra_CueController.h"
#include "src/levelgame/table/Kelvra_PositionHandle.h"
#include "src/levelgame/table/Kelvra_PowerHandle.h"
#include "src/levelgame/table/Kelvra_ShadowHandle.h"
#include "src/levelgame/table/TableBuilder.h"
#include "src/levelgame/table/TablePointValidator.h"

using engine::GameObject;

namespace {

using SD = Kelvra_StaticData;

// A ball this still (mass-normalised kinetic energy; about 0.0014 units/s) is stopped: the cloth's
// rolling resistance takes more than that in one step. After 0.4 s so still it sleeps, and the
// physics skips it until a ball touches it or something pushes it.
constexpr float kBallSleepEnergy = 1e-6f;

// Body, sphere, picture and the three ball components, added in the order they look each other up.
void MakeBall(GameObject* go, const char* texture) {
  go->transform().SetLocalScale({SD::kBallScale, SD::kBallScale, SD::kBallScale});
  auto* body = go->AddComponent<engine::Rigidbody>();
  body->SetMass(Kelvra_PositionHandle::kDefaultMass);
  body->drag = Kelvra_PositionHandle::kDefaultDrag;
  body->angularDrag = Kelvra_PositionHandle::kDefaultAngularDrag;
  body->sleepThreshold = kBallSleepEnergy;
  body->maxAngularVelocity = 150;
  auto* sphere = go->AddComponent<engine::SphereCollider>();
  sphere->SetRadius(0.5f);
  sphere->SetMaterial(SD::BallMaterial());
  auto* renderer = go->AddComponent<engine::BallRenderer>();
  renderer->sortingLayerName = TableBuilder::kSortingLayer;
  if (auto* rs = engine::RenderSystem::TryGet()) renderer->SetTexture("_MainTex", rs->sprites().Get(texture));
  go->AddComponent<Kelvra_PositionHandle>();
  auto* shadow = go->AddComponent<Kelvra_ShadowHandle>();
  shadow->shadowTemplate = &Kelvra_ShadowHandle::MakeShadow;
  shadow->projectorTemplate = &Kelvra_ShadowHandle::MakeProjector;
  auto* guard = go->AddComponent<DontGoThroughThings>();
  guard->layerMask = 1 << SD::kCushionLayer;
}

GameObject* Singleton(const char* name) { return GameObject::Create(name); }

}  // namespace

GameObject* LevelScene::MakeObjectBall(engine::Transform* parent) {
  GameObject* go = GameObject::Create("Ball", parent);
  go->SetActive(false);  // its components wake together, with everything in place
  MakeBall(go, "Ball1");
  go->SetActive(true);
  return go;
}

void LevelScene::Build() {
  LevelLibrary& library = LevelLibrary::Shared();
  library.Publish();
  TableBuilder::EnsureSortingLayer();

  GameObject* cameraObject = GameObject::Create("Main Camera");
  cameraObject->SetTag("MainCamera");
  cameraObject->transform().SetPosition({0, 0, -10});
  auto* camera = cameraObject->AddComponent<engine::Camera>();
  camera->orthographicSize = kCameraSize;
  camera->backgroundColor = {0.07f, 0.08f, 0.11f, 1};

  Singleton("ProjectManager")->AddComponent<Kelvra_ProjectManager>();
  Singleton("TimeManager")->AddComponent<Kelvra_TimeManager>();
  auto* game = Singleton("GameHandler")->AddComponent<Kelvra_GameHandler>();
  game->main_camera = camera;
  Veskato::Extends::CameraProvider = [] {
    auto* handler = Kelvra_GameHandler::Instance();
    return handler && handler->main_camera ? handler->main_camera.get() : engine::Camera::main();
  };
  Singleton("PlayingHandler")->AddComponent<Kelvra_PlayingHandler>();
  auto* validator = Singleton("TablePointValidator")->AddComponent<TablePointValidator>();
  validator->layerMask = SD::BallLayers();
  validator->potDetectionLayerMask = SD::BallLayers() | (1 << SD::kCushionLayer) | (1 << SD::kPocketLayer);

  // The cue ball's placement probe: a trigger sphere a little wider than the ball (so that it
  // reaches into the cloth the ball rests on), off until it tests a spot.
  GameObject* probe = GameObject::Create("OverlapSphere");
  probe->SetActive(false);
  probe->SetLayer(SD::kProbeLayer);
  probe->transform().SetLocalScale({kProbeScale, kProbeScale, kProbeScale});
  auto* probeSphere = probe->AddComponent<engine::SphereCollider>();
  probeSphere->SetIsTrigger(true);
  probeSphere->SetEnabled(false);
  auto* overlap = probe->AddComponent<CheckOverlapPosition>();
  overlap->layermarks = ~(1 << SD::kProbeLayer);
  probe->SetActive(true);

  // The cue ball stands in the scene, hidden until the level shows it.
  GameObject* cue = GameObject::Create("WhiteBall");
  cue->SetActive(false);
  cue->SetTag("WhiteBall");
  cue->SetLayer(SD::kCueBallLayer);
  MakeBall(cue, "Ball0");
  auto* controller = cue->AddComponent<Kelvra_CueController>();
  controller->OverlapSphere = overlap;
  controller->_cuepower = SD::CuePower;
  controller->_AdditonalPower = SD::AdditonalPower;
  controller->_BallMaterials = SD::BallMaterial();
  cue->transform().SetPosition({0, 0, Kelvra_GameHandler::zaxis});
  cue->SetActive(true);
  if (controller->ShotPowerIndicator) controller->ShotPowerIndicator->_Cuepower = SD::StickCuePower;
  // The in-hand spot test sees everything but the placement probes (and the cue ball itself).
  auto* spotTest = cue->AddComponent<Dunmere_BallInHand>();
  spotTest->white_ball = controller;
  spotTest->radius = controller->radius;
  spotTest->layers = ~(1 << SD::kProbeLayer);
  kelvra_demo::Build();  // catches balls falling beneath the table

  LevelFlowObjects::Build();  // the interface handler, score and streak the set-up reports to
  CueAimControls::Build();    // spin, fine-aim strip, ring and swipe

  // Undo (the cue ball is its first ball; the set-up adds the object balls), one-ball levels and
  // the lightning strike's marker.
  auto* undo = Singleton("UndoHandler")->AddComponent<Kelvra_UndoHandler>();
  undo->Ball.emplace_back(cue->GetComponent<Kelvra_PositionHandle>());
  if (controller->_CueHandle) undo->Stick = &controller->_CueHandle->transform();
  Singleton("OneBallGameHandle")->AddComponent<OneBallGameHandle>();
  GameObject* strike = GameObject::Create("LightningStrikes");
  auto* lightning = strike->AddComponent<Kelvra_LightingManager>();
  GameObject* effect = GameObject::Create("StrikeEffect", &strike->transform());
  effect->SetActive(false);
  effect->transform().SetLocalScale({4, 4, 1});
  auto* flash = effect->AddComponent<engine::SpriteRenderer>();
  flash->sortingLayerName = TableBuilder::kSortingLayer;
  flash->sortingOrder = 60;
  if (auto* rs = engine::RenderSystem::TryGet()) flash->sprite = rs->sprites().Get("Glow");
  flash->color = {0.75f, 0.85f, 1, 0.7f};
  lightning->StrikeEffect = effect;

  GameObject* tableParent = GameObject::Create("Tables");
  GameObject* levelObject = GameObject::Create("LevelHandler");
  levelObject->SetActive(false);
  auto* level = levelObject->AddComponent<Kelvra_LevelHandler>();
  level->_TableTransform = &tableParent->transform();
  level->CurrentTextureData = library.Textures();
  level->Prefabs.Ball = &LevelScene::MakeObjectBall;
  level->Prefabs.WhiteBall = cue;
  level->WallObstacle = &TableBuilder::MakeWallObstacle;
  for (const TableTemplate& t : library.Tables())
    level->Prefabs.Tables.push_back([&t](engine::Transform* parent) { return TableBuilder::Build(t, parent); });
  levelObject->SetActive(true);  // lays the level out
}
