/*
 * Builds the pool scene without a display, plays it through pointer input and arranges tables for
 * the computer's turn. The constructor brings up logging, host, settings, presentation and scene
 * in that order, and the destructor takes them down again. The accessors look up the scene's
 * singletons on each call, so they need the scene to be loaded. The helpers then move the game on
 * by running frames or by setting the fields the turn logic reads.
 */
#include "PoolWorld.h"

#include "engine/physics/Rigidbody.h"
#include "engine/render/Presentation.h"
#include "engine/storage/SettingsStore.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"
#include "src/common/LogData.h"
#include "src/poolgame/PoolScene.h"
#include "src/poolgame/Pool_CueController.h"
#include "src/poolgame/Pool_GameManager.h"
#include "src/poolgame/Pool_PositionHandle.h"
#include "src/poolgame/Pool_PowerHandle.h"
#include "src/poolgame/Pool_SpawnBallHandler.h"
#include "src/poolgame/Pool_StaticData.h"
#include "src/poolgame/Pool_UIHandler.h"
#include "src/ui/UiBuild.h"

namespace pooltest {

PoolWorld::PoolWorld(uint64_t seed) {
  LogData::IsLogEnable = true;
  engine::Log::SetStderrLevel(engine::LogLevel::Error);
  // Added before the host exists, so that lines logged during start-up are collected too.
  sink_ = engine::Log::AddSink([this](engine::LogLevel, std::string_view line) { logs.emplace_back(line); });
  testsupport::TestHostOptions options;
  options.seed = seed;
  host_ = std::make_unique<testsupport::TestHost>(options);
  engine::SettingsStore::Open(host_->dataDir());
  engine::StartPresentation(host_->engine(), engine::PresentationMode::Null);
  engine::EventSystem* events = nullptr;
  (void)events;
  auto& scenes = host_->engine().scenes();
  scenes.Register(PoolScene::kSceneName, [] {
    engine::GameObject::Create("EventSystem")->AddComponent<engine::EventSystem>();
    PoolScene::Build();
  });
  scenes.LoadScene(PoolScene::kSceneName);
  host_->RunFrames(2);
}

PoolWorld::~PoolWorld() {
  engine::StopPresentation(host_->engine());
  // The host goes while the sink is still in place, so lines logged during shutdown still reach
  // `logs`. The sink captures this object and has to be removed before the members are destroyed.
  host_.reset();
  engine::SettingsStore::Open({});
  engine::Log::RemoveSink(sink_);
  LogData::IsLogEnable = false;
}

Pool_GameManager& PoolWorld::gm() { return Pool_GameManager::Instance(); }
Pool_CueController& PoolWorld::cue() { return *Pool_CueController::Instance(); }
Pool_UIHandler& PoolWorld::ui() { return *Pool_UIHandler::Instance(); }
Pool_SpawnBallHandler& PoolWorld::rack() { return *Pool_SpawnBallHandler::Instance(); }
Pool_PositionHandle& PoolWorld::ball(int n) {
  return *gm().balls[static_cast<size_t>(n)]->GetComponent<Pool_PositionHandle>();
}

bool PoolWorld::PullAndRelease(float pixels) {
  auto* power = Pool_PowerHandle::Instance();
  if (!power || !power->IsOpen || !power->gameObject().activeInHierarchy()) return false;
  const engine::Vector2 at = engine::RectTransformUtility::ScreenPointOf(UiBuild::Rect(&power->gameObject()));
  host_->PointerDown(at);
  host_->RunFrames(1);
  // The stick did not take the touch. The pointer is lifted again so that it does not stay down
  // for the next try.
  if (!power->isCueTouch) {
    host_->PointerUp(at);
    host_->RunFrames(1);
    return false;
  }
  // The pull is spread over six frames as a drag: 400 pixels move down by about 67 each frame.
  for (int i = 1; i <= 6; ++i) {
    host_->PointerMove({at.x, at.y - pixels * static_cast<float>(i) / 6});
    host_->RunFrames(1);
  }
  host_->PointerUp({at.x, at.y - pixels});
  host_->RunFrames(1);
  return true;
}

// Waits for the strike first and then for its end. The flag is also false before the shot, so
// waiting only for false would return at once. The limit applies to each wait, so both together
// may take twice maxFrames.
bool PoolWorld::RunToNextTurn(int maxFrames) {
  if (!RunUntil([&] { return cue()._isdatasent; }, maxFrames)) return false;
  return RunUntil([&] { return !cue()._isdatasent; }, maxFrames);
}

void PoolWorld::Place(int n, float x, float y) {
  auto* rb = gm().balls[static_cast<size_t>(n)]->GetComponent<engine::Rigidbody>();
  // A ball still rolling would otherwise carry its speed on from the new place.
  rb->SetVelocity({});
  rb->SetAngularVelocity({});
  rb->SetPosition({x, y, Pool_StaticData::kBallZ});
}

void PoolWorld::TakeOff(int n) {
  Pool_PositionHandle& h = ball(n);
  h.poted = true;
  h.DisableBall(h.gameObject().tag());
  cue().RemovePotBall(&h);
}

void PoolWorld::GiveComputerTheTurn(bool personSolids) {
  Pool_GameManager& g = gm();
  g.ballsStriked = true;
  g.playersHaveTypes = true;
  g.offlinePlayer1OwnSolid = personSolids;
  g.offlinePlayerTurn = 2;
  // Holds the group of the side on turn, here the computer: if the person has solids, it is false
  // and the computer plays stripes. The fields are set before StartRotateCue, which begins the
  // turn from them.
  g.ownSolids = !personSolids;
  g.hasCueInHand = false;
  cue().ResetRemainingBalls();
  ui().resetTimers(2, false);
  cue().StartRotateCue();
}

}  // namespace pooltest
