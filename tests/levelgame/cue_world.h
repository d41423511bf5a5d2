/*
 * Builds a playable table without the game scene and drives it with a simulated pointer. SetUp
 * makes the engine, player data, camera, handlers, table and overlap probe; a test then adds
 * balls, calls Ready to show and aim the cue, and shoots with Pull followed by LetGo. AddCueBall
 * has to come before Ready, Pull and AimAt, which use the cue and stick it creates. The balls are
 * shared through the lists of the playing handler, and the host owns the engine in which all of
 * this lives.
 */
#pragma once
// A shot on a real table in a headless engine: the level's physics and time settings, the classic
// table from its shipped template, a camera, a player who finished the tutorial, the turn driver,
// a cue ball with its controller (which builds its cue, aim lines and power stick) and object balls.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Core.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/BallRenderer.h"
#include "engine/render/Camera.h"
#include "engine/render/Presentation.h"
#include "src/levelgame/flow/Kelvra_GameHandler.h"
#include "src/levelgame/flow/Kelvra_PlayingHandler.h"
#include "src/levelgame/flow/Kelvra_StaticData.h"
#include "src/levelgame/flow/Kelvra_TimeManager.h"
#include "src/levelgame/flow/LevelFlowHooks.h"
#include "src/levelgame/flow/LevelLibrary.h"
#include "src/levelgame/flow/ShotHooks.h"
#include "src/levelgame/table/CheckOverlapPosition.h"
#include "src/levelgame/table/Kelvra_CueController.h"
#include "src/levelgame/table/Kelvra_PositionHandle.h"
#include "src/levelgame/table/Kelvra_PowerHandle.h"
#include "src/levelgame/table/Kelvra_TableHandler.h"
#include "src/levelgame/table/TableBuilder.h"
#include "src/levelgame/table/TablePointValidator.h"
#include "src/playerdata/UserDataHandle.h"
#include "support/TestHost.h"

namespace cue_test {

using engine::GameObject;
using engine::Vector2;
using engine::Vector3;
using SD = Kelvra_StaticData;
// The depth at which balls are placed; points on the cloth need the same z when they are converted
// to the screen.
constexpr float kZ = Kelvra_GameHandler::zaxis;

inline const LevelLibrary& Library() {
  // A function-local static is loaded once, on first use, so the tests of one program share the
  // library and do not read the assets again for each table.
  static LevelLibrary library = [] {
    LevelLibrary l;
    l.LoadFrom(std::string(FENNICK_SOURCE_DIR) + "/assets");
    return l;
  }();
  return library;
}

class CueWorld : public ::testing::Test {
 protected:
  void SetUp() override {
    ShotHooks::Reset();
    LevelFlowHooks::Reset();
    // frameTime is read here, so a derived fixture that wants another frame length must set it
    // before calling this SetUp.
    host = std::make_unique<testsupport::TestHost>(
        testsupport::TestHostOptions{.frameTime = frameTime, .fixedDeltaTime = 0.01f});
    engine::StartPresentation(host->engine(), engine::PresentationMode::Null);
    auto* owner = GameObject::Create("UserDataHandle")->AddComponent<Tobrel::UserDataHandle>();
    owner->UserData.CurrentData.CurrentLevelIndex = 3;
    owner->UserData.CurrentData.IsTutorialComplete = true;
    owner->UserData.CurrentData.IsUndoTutorialComplete = true;

    GameObject* cam = GameObject::Create("Main Camera");
    cam->SetTag("MainCamera");
    cam->transform().SetPosition({0, 0, -10});
    camera = cam->AddComponent<engine::Camera>();
    camera->orthographicSize = 5.6f;

    GameObject::Create("TimeManager")->AddComponent<Kelvra_TimeManager>();
    steps = GameObject::Create("Steps")->AddComponent<StepCounter>();
    game = GameObject::Create("GameHandler")->AddComponent<Kelvra_GameHandler>();
    playing = GameObject::Create("PlayingHandler")->AddComponent<Kelvra_PlayingHandler>();
    table = TableBuilder::Build(Library().Tables()[0], nullptr)->GetComponent<Kelvra_TableHandler>();
    playing->SpawnTables = table;
    validator = GameObject::Create("TablePointValidator")->AddComponent<TablePointValidator>();
    // The validator looks at the ball layers and at this table's surface, so the table has to be
    // built before it.
    validator->layerMask = SD::BallLayers();
    validator->tableSurfaceCollider = table->Surface;
    validator->spacing = 0.2f;

    GameObject* probe = GameObject::Create("OverlapSphere");
    // The probe stays inactive until its layer, collider and mask are set, so it does not begin
    // work half configured.
    probe->SetActive(false);
    probe->SetLayer(SD::kProbeLayer);
    probe->transform().SetLocalScale({SD::kBallScale, SD::kBallScale, SD::kBallScale});
    auto* sphere = probe->AddComponent<engine::SphereCollider>();
    sphere->SetIsTrigger(true);
    sphere->SetEnabled(false);
    overlap = probe->AddComponent<CheckOverlapPosition>();
    // The mask takes in every layer but the probe's own, so the probe does not find itself. If
    // that layer were 3, all bits but bit 3 would be set.
    overlap->layermarks = ~(1 << SD::kProbeLayer);
    probe->SetActive(true);
  }

  void TearDown() override {
    // Hooks set by a test may capture the fixture, so they are dropped before the world is taken
    // down. The presentation is stopped while the engine still exists, and the host goes last.
    ShotHooks::Reset();
    engine::StopPresentation(host->engine());
    host.reset();
  }

  // Body, sphere, picture and behaviour of a ball, as the level's template makes them.
  static void MakeBall(GameObject* go) {
    go->transform().SetLocalScale({SD::kBallScale, SD::kBallScale, SD::kBallScale});
    auto* body = go->AddComponent<engine::Rigidbody>();
    body->SetMass(Kelvra_PositionHandle::kDefaultMass);
    body->drag = Kelvra_PositionHandle::kDefaultDrag;
    body->angularDrag = Kelvra_PositionHandle::kDefaultAngularDrag;
    body->sleepThreshold = 0;
    body->maxAngularVelocity = 150;
    auto* sphere = go->AddComponent<engine::SphereCollider>();
    sphere->SetMaterial(SD::BallMaterial());
    go->AddComponent<engine::BallRenderer>();
    go->AddComponent<Kelvra_PositionHandle>();
  }

  // The cue ball with its controller, first of the spawned balls.
  Kelvra_CueController* AddCueBall(Vector2 at) {
    GameObject* go = GameObject::Create("WhiteBall");
    // The object is kept inactive while it is put together and switched on only when the
    // controller has its probe, powers and material. The stick is read from the controller after
    // that.
    go->SetActive(false);
    go->SetTag("WhiteBall");
    go->SetLayer(SD::kCueBallLayer);
    go->transform().SetPosition({at.x, at.y, kZ});
    MakeBall(go);
    cue = go->AddComponent<Kelvra_CueController>();
    cue->OverlapSphere = overlap;
    cue->_cuepower = SD::CuePower;
    cue->_AdditonalPower = SD::AdditonalPower;
    cue->_BallMaterials = SD::BallMaterial();
    go->SetActive(true);
    cueBall = go->GetComponent<Kelvra_PositionHandle>();
    // The cue ball goes to the front even if object balls were added earlier. The body goes to the
    // front of BallRb too, so that one index means the same ball in both lists.
    playing->SpawnBalls.insert(playing->SpawnBalls.begin(), cueBall);
    playing->BallRb.insert(playing->BallRb.begin(), go->GetComponent<engine::Rigidbody>());
    power = cue->ShotPowerIndicator.get();
    return cue;
  }

  Kelvra_PositionHandle* AddBall(Vector2 at, bool obstacle = false) {
    // Counts the object balls so far, leaving out the cue ball if there is one. With the cue ball
    // and one object ball present, 2 - 1 = 1, so the new ball is Ball_2 on the second object
    // layer.
    int index = static_cast<int>(playing->SpawnBalls.size()) - (cue ? 1 : 0);
    GameObject* go = GameObject::Create("Ball_" + std::to_string(index + 1));
    go->SetActive(false);
    go->SetTag("Ball1");
    go->SetLayer(SD::kFirstObjectBallLayer + index);
    go->transform().SetPosition({at.x, at.y, kZ});
    MakeBall(go);
    go->SetActive(true);
    auto* ball = go->GetComponent<Kelvra_PositionHandle>();
    ball->IsObstacleBall = obstacle;
    ball->Potes = table->Pots;
    playing->SpawnBalls.emplace_back(ball);
    playing->BallRb.emplace_back(go->GetComponent<engine::Rigidbody>());
    // An obstacle ball is on the table and in SpawnBalls, but it is no target, so it does not go
    // into RemainingBalls.
    if (!obstacle) playing->RemainingBalls.emplace_back(ball);
    playing->IsBallSpawn = true;
    return ball;
  }

  // The cue ready for a shot: controls shown, pointing at `target`.
  void Ready(Vector3 target) {
    host->RunFrames(2);
    cue->_iscanshowcontroller = true;
    cue->ShowControl();
    // The aim is set twice: once so that the cue slides in along the right line, and again after
    // the slide so that the shot starts from an exact angle.
    AimAt(target);
    host->RunFrames(40);  // the cue's slide-in is over
    AimAt(target);
    host->RunFrames(1);
  }

  void AimAt(Vector3 target) {
    // The helper is moved to the cue ball first, so that the angle is taken from where the ball
    // stands now. The rotation is then copied to the handle at once, without any easing.
    cue->LookAtTargets->SetPosition(cue->transform().position());
    cue->_CueHandle->transform().SetRotation(cue->FindAngle(target)->rotation());
  }

  Vector2 Screen(Vector3 world) const {
    Vector3 s = camera->WorldToScreenPoint(world);
    return {s.x, s.y};
  }

  // Presses the stick's knob, pulls the finger down by `fraction` of the stick and lets go.
  void Pull(float fraction, int frames = 6) {
    Vector3 knob = power->cue->transform().position();
    Vector3 end = power->posEnd->transform().position();
    Vector2 from = Screen(knob);
    // The target height is a share of the way from knob to end: with the knob at 2 and the end at
    // -2, a fraction of 0.5 gives 0. The fraction is not limited, so values outside 0..1 go past
    // the stick's ends.
    Vector2 to = Screen({knob.x, knob.y + (end.y - knob.y) * fraction, knob.z});
    host->PointerDown(from);
    host->RunFrames(1);
    for (int i = 1; i <= frames; ++i) {
      host->PointerMove(Vector2::Lerp(from, to, static_cast<float>(i) / static_cast<float>(frames)));
      host->RunFrames(1);
    }
    // The finger is still down when this returns, so a test can read the force before LetGo ends
    // the pull.
    host->RunFrames(2);
  }
  void LetGo() {
    // Lifts the finger where it is, so the release itself does not change the pull.
    host->PointerUp(host->engine().input().PointerPosition());
    host->RunFrames(1);
  }

  engine::Rigidbody* Body(Kelvra_PositionHandle* b) const { return b->Rb.get(); }
  GameObject* Pocket(const std::string& name) const {
    // Empty entries in the pocket list are skipped, and an unknown name gives null, which the
    // caller has to check.
    for (auto& p : table->Pots)
      if (p && p->name() == name) return p.get();
    return nullptr;
  }

  // Runs frames until `n` more physics steps have run (one per frame when frameTime is kOneStep).
  void RunSteps(int n) {
    int64_t target = steps->count + n;
    // The frame limit keeps a stopped clock from looping forever: for 5 steps at most 60 frames
    // are run, and then it returns without reporting a failure. A frame that runs several physics
    // steps can carry the count past the goal.
    for (int i = 0; i < 10 * n + 10 && steps->count < target; ++i) host->RunFrames(1);
  }

  // A frame of this length runs exactly one physics step at the level's time scale.
  static constexpr float kOneStep = SD::TimeDeltaTime / SD::TimeScale;
  float frameTime = 1.0f / 60.0f;
  std::unique_ptr<testsupport::TestHost> host;
  // Counts physics steps through FixedUpdate, since a rendered frame may run none, one or several
  // of them.
  struct StepCounter : engine::Component {
    int64_t count = 0;
    void FixedUpdate() override { ++count; }
  };
  // These are plain pointers to objects in the host's engine and must not be used once the host is
  // reset. cue, cueBall and power stay null until AddCueBall.
  StepCounter* steps = nullptr;
  engine::Camera* camera = nullptr;
  Kelvra_GameHandler* game = nullptr;
  Kelvra_PlayingHandler* playing = nullptr;
  Kelvra_TableHandler* table = nullptr;
  TablePointValidator* validator = nullptr;
  CheckOverlapPosition* overlap = nullptr;
  Kelvra_CueController* cue = nullptr;
  Kelvra_PositionHandle* cueBall = nullptr;
  Kelvra_PowerHandle* power = nullptr;
};

}  // namespace cue_test
