/*
 * Sets up the balls of a match and notices when a shot has come to rest. Awake resets the match
 * record, then Start racks the balls and enters them in it; the parallel arrays share one index, 0
 * for the cue ball and 1 to 15 for the numbered ones. Update waits for _isdatasent, and once no
 * ball moves and no message holds it up, it hands over the turn and clears that flag.
 */
#include "src/poolgame/Pool_SpawnBallHandler.h"

#include "engine/physics/Rigidbody.h"
#include "engine/render/BallRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Screen.h"
#include "src/common/LogData.h"
#include "src/poolgame/Pool_AudioManager.h"
#include "src/poolgame/Pool_CueController.h"
#include "src/poolgame/Pool_GameHandler.h"
#include "src/poolgame/Pool_GameManager.h"
#include "src/poolgame/Pool_PositionHandle.h"
#include "src/poolgame/Pool_UIHandler.h"

namespace {
engine::Ref<Pool_SpawnBallHandler> g_instance;
}

Pool_SpawnBallHandler* Pool_SpawnBallHandler::Instance() {
  if (!g_instance) g_instance = engine::FindObjectOfType<Pool_SpawnBallHandler>(true);
  return g_instance.get();
}

void Pool_SpawnBallHandler::OnDestroy() {
  if (g_instance.get() == this) g_instance.reset();
  engine::Screen::SetNeverSleep(false);  // leaving the match lets the display sleep again
}

std::array<Pool_SpawnBallHandler::Spot, 16> Pool_SpawnBallHandler::DrawRack() {
  // The order matters, as the last entries are reserved by their distance from the end. Ball 1
  // takes {4, 0}, the eight takes {2, 1} in the middle of the third row, and ball 9 takes {4, 3}.
  // {4, 4} is left for one of 10 to 15, so the two back corners hold a solid and a stripe.
  std::vector<Spot> spots = {{0, 0}, {1, 0}, {1, 1}, {2, 0}, {2, 2}, {3, 0}, {3, 1}, {3, 2},
                             {3, 3}, {4, 1}, {4, 2}, {4, 3}, {4, 0}, {4, 4}, {2, 1}};
  std::array<Spot, 16> out{};
  for (int n = 1; n <= 15; ++n) {
    const int left = static_cast<int>(spots.size());
    // For balls 2 to 7 the bound left - 4 keeps the last three entries out of the draw. At ball 8
    // eight spots are left, so its entry is 7, the reserved {2, 1}.
    int entry = engine::Random::Range(0, n < 10 ? left - 4 : left - 1);
    if (n == 1) entry = left - 3;
    if (n == 9) entry = left - 2;
    if (n == 8) entry = left - 1;
    out[static_cast<size_t>(n)] = spots[static_cast<size_t>(entry)];
    // Erasing keeps the order of the rest, on which the counting from the end depends.
    spots.erase(spots.begin() + entry);
  }
  return out;
}

engine::Vector3 Pool_SpawnBallHandler::SpotPosition(Spot s, engine::Vector3 apex, float d) {
  const float row = static_cast<float>(s.row), column = static_cast<float>(s.column);
  // Spots in a row lie 2d apart and each row starts d higher, which centres it on the apex: {2, 1}
  // gives y = apex.y + 2d - 2d. Touching spots of neighbouring rows are about 2.06d apart, so
  // balls of radius d do not overlap.
  return {apex.x + 1.8f * d * row, apex.y + d * row - 2 * d * column, apex.z};
}

void Pool_SpawnBallHandler::Awake() {
  // A new match: the whole record starts afresh, the person's side first against the computer.
  Pool_GameManager& gm = Pool_GameManager::Instance();
  // This has to precede Start, which writes the racked balls into the same record.
  gm.resetAllData();
  gm.roomOwner = true;
  gm.Player_AI = true;
}

void Pool_SpawnBallHandler::Start() {
  engine::Screen::SetNeverSleep(true);
  Rack();
  Pool_GameManager& gm = Pool_GameManager::Instance();
  for (size_t i = 0; i < 16; ++i) gm.balls[i] = _spawnballs[i];
  InvokeRepeating("UpdatePosition", 1, 1, [this] { UpdatePosition(); });
}

void Pool_SpawnBallHandler::Rack() {
  if (_whiteballs) {
    _whiteballs->SetTag("WhiteBall");
    _spawnballs[0] = _whiteballs;
    _ballrenderers[0] = _whiteballs->GetComponent<engine::BallRenderer>();
    _rb[0] = _whiteballs->GetComponent<engine::Rigidbody>();
    _lockedposition[0] = _whiteballs->GetComponent<Pool_PositionHandle>();
    if (_rb[0]) _rb[0]->maxAngularVelocity = 150;
  }
  // Without a ball factory only the cue ball is registered and slots 1 to 15 are not filled.
  if (!_Ball) return;
  const std::array<Spot, 16> spots = DrawRack();
  auto* controller = Pool_CueController::Instance();
  for (int n = 1; n <= 15; ++n) {
    engine::GameObject* ball = _Ball();
    const std::string tag = "Ball" + std::to_string(n);
    ball->SetTag(tag);
    ball->SetName(tag);
    ball->transform().SetPosition(SpotPosition(spots[static_cast<size_t>(n)], apexPosition, templateRadius));
    auto* mesh = ball->GetComponent<engine::BallRenderer>();
    if (auto* rs = engine::RenderSystem::TryGet(); rs && mesh) mesh->SetTexture("_MainTex", rs->sprites().Ball(n));
    auto* handle = ball->GetComponent<Pool_PositionHandle>();
    if (handle) handle->b_Id = n;
    auto* rb = ball->GetComponent<engine::Rigidbody>();
    if (rb) {
      rb->maxAngularVelocity = 150;
      // The body gets the position as well, so that physics starts from the same spot as the
      // transform.
      rb->SetPosition(ball->transform().position());
    }
    if (controller && handle) controller->AddRemainingBall(handle);
    const size_t i = static_cast<size_t>(n);
    _spawnballs[i] = ball;
    _ballrenderers[i] = mesh;
    _rb[i] = rb;
    _lockedposition[i] = handle;
  }
}

void Pool_SpawnBallHandler::UpdatePosition() {
  bool any = false;
  for (size_t i = 0; i < 16; ++i) {
    if (!_spawnballs[i]) continue;
    any = true;
    const engine::Vector3 p = _spawnballs[i]->transform().position();
    // With all sixteen balls present, the first pass appends their positions in order and later
    // passes overwrite them by index.
    if (_tempballposition.size() < 16)
      _tempballposition.push_back(p);
    else
      _tempballposition[i] = p;
  }
  if (!any) LogData::LogError("SpawnBallHandle----> No SpawnBall Available");
}

// The stored handle is used only if it belongs to this very object; otherwise the component is
// looked up, so a wrong index costs time but gives no other ball's handle.
Pool_PositionHandle* Pool_SpawnBallHandler::HandleOf(const engine::Ref<engine::GameObject>& ball, size_t i) {
  engine::GameObject* go = ball.get();
  if (!go) return nullptr;
  if (auto* rack = Instance(); rack && i < rack->_lockedposition.size())
    if (Pool_PositionHandle* h = rack->_lockedposition[i].get(); h && &h->gameObject() == go) return h;
  return go->GetComponent<Pool_PositionHandle>();
}

bool Pool_SpawnBallHandler::AnyBallMoving() const {
  // Balls that are inactive or out of play are passed over, so they cannot hold up the end of the
  // turn.
  for (const auto& handle : _lockedposition)
    if (handle && handle->ballActive && handle->gameObject().activeInHierarchy() && !handle->AtRest()) return true;
  return false;
}

void Pool_SpawnBallHandler::Update() {
  auto* controller = Pool_CueController::Instance();
  auto* handler = Pool_GameHandler::Instance();
  if (!controller) return;
  if (handler && handler->_IsGameCompleted) {
    controller->ShowTargetLines(false);
    return;
  }
  const int count = _counts;
  // The counter runs from 0 to 9, so the check below is made on one frame in ten.
  _counts = (_counts + 1) % 10;
  if (count != 0 || !controller->_isdatasent) return;
  Pool_GameManager& gm = Pool_GameManager::Instance();
  auto* ui = Pool_UIHandler::Instance();
  if (AnyBallMoving() || NoPendingMessages) {
    // A foul is announced while the balls still run.
    if (gm.wasFault && !gm.faultMessage.empty()) {
      if (ui) ui->AddMessage(gm.faultMessage);
      // Emptying the text keeps the next check from announcing the same foul again.
      gm.faultMessage.clear();
    }
    return;
  }
  controller->PlaceCueOnBall();
  controller->setTurnOffline(true);
  Invoke("ShowLines", 0.1f, [] {
    // The controller is fetched again because this runs 0.1 s later, when the pointer held by
    // Update may no longer be valid.
    if (auto* c = Pool_CueController::Instance()) c->ShowTargetLines(true);
    Pool_GameManager& g = Pool_GameManager::Instance();
    if (!g.faultMessage.empty()) {
      if (auto* u = Pool_UIHandler::Instance()) u->AddMessage(g.faultMessage);
      g.faultMessage.clear();
    }
  });
  // Clearing the flag ends the wait; otherwise the turn would be handed over again ten frames
  // later.
  controller->_isdatasent = false;
  controller->StopGlow();
}
