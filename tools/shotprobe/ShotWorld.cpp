/*
 * Plays shots on the game's own table scene without a window and measures what comes of them. A
 * run builds a Session, which owns the engine, sets up a player and composes the game, then steps
 * frames on it. Shot loads a one-off layout, strikes through LevelAutoPlayer and reads the path
 * from an Odometer; PlayTimeline feeds planned pointer events to the input system frame by frame,
 * and Compare sets two such results side by side. LevelTable keeps a Session alive for a caller
 * that steps the frames itself. Sessions share process-wide statics and singletons, so one must be
 * gone before the next is built.
 */
#include "tools/shotprobe/ShotWorld.h"

#include <cmath>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Core.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/Presentation.h"
#include "src/common/InputController.h"
#include "src/levelgame/flow/Kelvra_GameHandler.h"
#include "src/levelgame/flow/Kelvra_LevelHandler.h"
#include "src/levelgame/flow/Kelvra_PlayingHandler.h"
#include "src/levelgame/flow/Kelvra_UIHandler.h"
#include "src/levelgame/flow/LevelAutoPlayer.h"
#include "src/levelgame/flow/LevelFlowHooks.h"
#include "src/levelgame/flow/LevelLibrary.h"
#include "src/levelgame/flow/LevelScene.h"
#include "src/levelgame/flow/ScoreManager.h"
#include "src/levelgame/flow/ShotHooks.h"
#include "src/levelgame/table/Kelvra_CueController.h"
#include "src/levelgame/table/Kelvra_PositionHandle.h"
#include "src/levelgame/table/Kelvra_PowerHandle.h"
#include "src/playerdata/ServerDataExtension.h"
#include "src/playerdata/UserDataHandle.h"
#include "src/playerdata/UserLifeHandle.h"
#include "src/services/FirebaseConfig.h"
#include "src/services/FirebaseData.h"
#include "src/startup/GameComposition.h"
#include "src/startup/ProcessConfig.h"
#include "tools/levelcheck/LevelTrial.h"

namespace shotprobe {

namespace {

using engine::Vector2;
using engine::Vector3;
using LevelList = std::vector<std::shared_ptr<const LevelHandle::LevelData>>;

// Statics outlive the engine, so Session calls this on both ends: at the start to drop what
// earlier code left, at the end so that its own hooks and flags reach nobody else.
void ResetStatics() {
  ShotHooks::Reset();
  LevelFlowHooks::Reset();
  ServerDataExtension::CurrentLevelShape = nullptr;
  Kelvra_UIHandler::isGameRestart = false;
  Kelvra_LevelHandler::IsReplay = nullptr;
  FirebaseData::ResetToBuiltIn();
  // A run ends wherever its level ended, a popup perhaps still opening: the next starts idle.
  using Tobrel::ProcessConfig;
  ProcessConfig::IsAnimationPlaying = ProcessConfig::IsPopupProcessing = ProcessConfig::IsLogging = false;
}

// Adds up the path of its ball, step by step, while the ball is on the table.
class Odometer : public engine::Component {
 public:
  // Starts from the ball's real position; otherwise the first step could add the distance from a
  // default point to the ball.
  void Start() override { last_ = transform().position(); }
  void FixedUpdate() override {
    Vector3 p = transform().position();
    auto* ball = GetComponent<Kelvra_PositionHandle>();
    // Besides the state flags, the ball's depth must lie within 0.5 of the table plane, so a drop
    // below the cloth adds nothing to the path.
    bool onTable = ball && ball->IsActivated && !ball->IsBallPoted && !ball->m_startingpot &&
                   std::fabs(p.z - Kelvra_GameHandler::zaxis) < 0.5f;
    // Measured in x and y alone. last_ moves on even while counting is off, so switching it on
    // later adds no jump from earlier movement.
    if (counting && onTable) distance += Vector2::Distance({p.x, p.y}, {last_.x, last_.y});
    last_ = p;
  }
  bool counting = false;
  float distance = 0;

 private:
  Vector3 last_;
};

// One engine with the player at level `number` of `levels` and the "game" scene loaded.
class Session {
 public:
  // The physics step stays at 0.01 s and the seed at 1 whatever frameTime is, so sessions with
  // different frame times differ only in how game time is cut into frames.
  Session(int number, LevelList levels, float frameTime)
      : engine_({.seed = 1, .headless = true, .fixedDeltaTime = 0.01f}), frameTime_(frameTime) {
    ResetStatics();
    engine::StartPresentation(engine_, engine::PresentationMode::Null);
    auto* owner = engine::GameObject::Create("UserDataHandle")->AddComponent<Tobrel::UserDataHandle>();
    auto& data = owner->UserData.CurrentData;
    data.CurrentLevelIndex = number;
    data.TotalLives = 5;
    data.IsTutorialComplete = true;
    data.IsUndoTutorialComplete = true;
    // The boosters' first-use tutorials wait for a tap on the booster; these plays skip them.
    data.IsExtraLengthTutorialComplete = data.IsBallInHandTutorialComplete = data.IsLightningStrikeTutorialComplete = true;
    owner->Level = std::move(levels);
    // These objects are made before a scene is loaded, so they are marked to survive the load.
    for (const char* name : {"InputController", "UserLifeHandle", "FirebaseConfig"}) {
      engine::GameObject* go = engine::GameObject::Create(name);
      engine::DontDestroyOnLoad(go);
      std::string n = name;
      if (n == "InputController") go->AddComponent<InputController>();
      if (n == "UserLifeHandle") go->AddComponent<UserLifeHandle>();
      if (n == "FirebaseConfig") go->AddComponent<FirebaseConfig>();
    }
    // The shipped composition: the game's scenes, popups and hooks, as the game builds them.
    GameComposition::Compose();
  }
  // The presentation is stopped in the body because engine_ is still alive there; members are
  // destroyed after it.
  ~Session() {
    engine::StopPresentation(engine_);
    ResetStatics();
  }
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  void Frame() {
    engine_.Frame(frameTime_);
    ++frames_;
  }
  engine::Engine& engine() { return engine_; }
  // Multiplies the frame count instead of summing frame times, so rounding does not build up over
  // a long run.
  double Now() const { return static_cast<double>(frames_) * static_cast<double>(frameTime_); }

 private:
  engine::Engine engine_;
  float frameTime_;
  long frames_ = 0;
};

constexpr int kBudget = 20000;

// A one-off level on shipped table `table`: the cue ball and one object ball where given.
LevelList Layout(int table, Vector3 cue, Vector3 ball) {
  // Shipped levels are shared and const, so a copy is changed. Fields not set below keep the first
  // level's values, which requires the library to hold at least one level.
  auto level = std::make_shared<LevelHandle::LevelData>(*LevelLibrary::Shared().Levels().front());
  level->Moves = 9;
  level->TableData = LevelHandle::TableData{};
  level->TableData.TableID = table;
  level->WhiteBall.Position = cue;
  level->WhiteBall.IsRotationFixed = false;
  // One ball here goes with one fixed position below; the two lists must stay the same length.
  level->BallData.Balls.assign(1, LevelHandle::TableBall{});
  level->PositionData.positionType = LevelHandle::PositionType::Static;
  level->PositionData.FixedPosition = {ball};
  return {level};
}

// Strikes the cue ball towards `aim` with the force `pull` of the stick gives, and returns the
// path of the cue ball (or of the object ball) until the turn ends.
float Shot(int table, Vector3 cue, Vector3 ball, Vector3 aim, float pull, bool measureObjectBall) {
  // The session is declared before the player whose callback refers to it, so it outlives the
  // player. A return of -1 means that the scene did not load or the two balls were not there,
  // never a distance.
  Session session(1, Layout(table, cue, ball), 1.0f / 60.0f);
  LevelAutoPlayer player([&] { session.Frame(); });
  if (!player.Load(LevelScene::kSceneName, kBudget)) return -1;
  auto* playing = Kelvra_PlayingHandler::Instance();
  auto* power = Kelvra_PowerHandle::Instance();
  if (!playing || !power || playing->SpawnBalls.size() < 2) return -1;
  // Index 0 of SpawnBalls is the cue ball, and the object balls follow from 1.
  Kelvra_PositionHandle* measured = playing->SpawnBalls[measureObjectBall ? 1 : 0].get();
  auto* odometer = measured->gameObject().AddComponent<Odometer>();
  // One frame runs with counting still off, so the new odometer can take up its starting position
  // before the strike.
  session.Frame();
  odometer->counting = true;
  // The pull goes through the same two conversions as the power stick's, so the measured distance
  // includes the stick's curve.
  float force = Kelvra_PowerHandle::ForceFor(Kelvra_PowerHandle::Precision(pull), power->_Cuepower);
  player.Play({aim, force}, kBudget);
  return odometer->distance;
}

// ---- The pointer timeline ----

struct Stroke {
  double down, reach, up;  // press, end of the movement, release (real seconds)
  Vector2 from, to;        // screen pixels
};

// Without a main camera the result is a default point, so strokes should be planned once the scene
// is up.
Vector2 Screen(Vector3 world) {
  engine::Camera* cam = engine::Camera::main();
  if (!cam) return {};
  Vector3 s = cam->WorldToScreenPoint(world);
  return {s.x, s.y};
}

}  // namespace

bool Prepare(const std::string& assetsRoot) { return LevelTrial::Prepare(assetsRoot); }
void Finish() { LevelTrial::Finish(); }

// `table` serves both as the index into Tables() and as the TableID that Layout writes, so it must
// be valid as both.
float LoneCueBallDistance(int table, float pull) {
  const TableTemplate& t = LevelLibrary::Shared().Tables()[static_cast<size_t>(table)];
  Vector3 cue{0, t.PlayArea.y + 1.0f, 0};
  // The object ball waits in a corner, off the cue ball's line.
  Vector3 ball{t.PlayArea.x + 0.9f, t.PlayArea.yMax() - 1.6f, 0};
  // The aim point shares x = 0 with the cue ball and lies 5 units past the far edge, which makes
  // the line run straight up the table.
  return Shot(table, cue, ball, {0, t.PlayArea.yMax() + 5, 0}, pull, false);
}

float ObjectBallDistance(int table, float pull) {
  const TableTemplate& t = LevelLibrary::Shared().Tables()[static_cast<size_t>(table)];
  Vector3 cue{0, t.PlayArea.y + 1.0f, 0};
  Vector3 ball{0, t.PlayArea.y + 1.6f, 0};
  // Aiming at the object ball's centre, with both balls at x = 0, gives the full, straight hit.
  return Shot(table, cue, ball, ball, pull, true);
}

// Keeps Session, which is local to this source, out of the header.
struct LevelTable::State {
  State(int level, float frameTime) : session(level, LevelLibrary::Shared().Levels(), frameTime) {}
  Session session;
};

// The order matters: the session must exist before beforeLoad can create objects in it, and
// beforeLoad must finish before the scene loads. A failed load leaves ready_ false.
LevelTable::LevelTable(int level, float frameTime, const std::function<void()>& beforeLoad)
    : state_(std::make_unique<State>(level, frameTime)) {
  if (beforeLoad) beforeLoad();
  LevelAutoPlayer player([this] { state_->session.Frame(); });
  ready_ = player.Load(LevelScene::kSceneName, kBudget);
}

// Defined here because unique_ptr needs the complete State to delete it.
LevelTable::~LevelTable() = default;

// Does nothing until both the cue and the power stick exist. If FindAngle returns null, the handle
// keeps its rotation and the strike still goes ahead.
void LevelTable::Strike(Vector3 target, float force) {
  auto* cue = Kelvra_CueController::Instance();
  auto* power = Kelvra_PowerHandle::Instance();
  if (!cue || !power) return;
  if (cue->LookAtTargets) cue->LookAtTargets->SetPosition(cue->transform().position());
  if (engine::Transform* aim = cue->FindAngle(target); aim && cue->_CueHandle)
    cue->_CueHandle->transform().SetRotation(aim->rotation());
  // The force is written to both the cue and the power stick before ShootBall is called.
  cue->_stepcounter = force;
  power->_CurrentForce = force;
  power->ShootBall();
}

void LevelTable::Frame() { state_->session.Frame(); }

engine::Engine& LevelTable::engine() { return state_->session.engine(); }

// Balls that are inactive, potted or hidden are passed over. A ball counts as moving if either its
// motion or its m_BallInMovement flag says so. Without a playing handler the answer is true, so a
// loop waiting for rest ends.
bool LevelTable::AllAtRest() const {
  auto* playing = Kelvra_PlayingHandler::Instance();
  if (!playing) return true;
  for (const auto& ref : playing->SpawnBalls) {
    const Kelvra_PositionHandle* ball = ref.get();
    if (ball && ball->IsActivated && !ball->IsBallPoted && ball->gameObject().activeInHierarchy() &&
        (Kelvra_PlayingHandler::IsMoving(*ball) || ball->m_BallInMovement))
      return false;
  }
  return true;
}

Vector3 LevelTable::FirstTarget() const {
  auto* playing = Kelvra_PlayingHandler::Instance();
  if (!playing || playing->RemainingBalls.empty() || !playing->RemainingBalls.front()) return {};
  return playing->RemainingBalls.front()->transform().position();
}

// Plans the strokes once the scene is up, then pushes at most one pointer event before a frame,
// and reads the result from the handlers when the last shot's time is over.
FrameRun PlayTimeline(int level, int fps) {
  FrameRun run;
  run.fps = fps;
  Session session(level, LevelLibrary::Shared().Levels(), 1.0f / static_cast<float>(fps));
  session.engine().scenes().LoadScene(LevelScene::kSceneName);
  // Times are multiples of 1/6 s, a frame boundary at every rate compared.
  constexpr double kStart = 4.0, kPerShot = 8.0, kSixth = 1.0 / 6.0;
  // One sixth of a second is 5 frames at 30 fps, 10 at 60, 20 at 120 and 24 at 144. Other frame
  // rates may need different stroke times.
  const float pulls[] = {0.45f, 0.6f, 0.35f, 0.75f};
  std::vector<Stroke> strokes;
  size_t next = 0;
  bool planned = false, held = false;
  int shots = 0;
  double end = kStart;
  // Returns false, with nothing added to strokes, while a needed object is missing, so the loop
  // can call it again next frame without duplicating strokes.
  auto plan = [&] {
    auto* playing = Kelvra_PlayingHandler::Instance();
    auto* power = Kelvra_PowerHandle::Instance();
    auto* handler = Kelvra_LevelHandler::Instance();
    if (!playing || !power || !handler || !handler->CurrentTableData || !power->cue || !power->posEnd) return false;
    shots = std::min<int>(4, handler->CurrentTableData->Moves);
    Vector3 knob = power->cue->transform().position();
    Vector3 full = power->posEnd->transform().position();
    for (int i = 0; i < shots; ++i) {
      // Shot 1, for example, has t = 12: tap from 12 to 12.17, drag from 13 to 13.5, pull from 14
      // with release at 15, then 5 s for the balls to roll before shot 2 at 20.
      double t = kStart + kPerShot * i;
      // A tap on a target ball where it started, a short drag on the cloth, the pull and release.
      size_t target = 1 + static_cast<size_t>(i) % (playing->SpawnBalls.size() - 1);
      // The target index cycles through the object balls and skips the cue ball: with 4 balls
      // spawned, shots 0 to 3 tap balls 1, 2, 3 and 1.
      Vector2 ball = Screen(playing->SpawnBalls[target]->transform().position());
      strokes.push_back({t, t, t + kSixth, ball, ball});
      Vector2 cloth = Screen({1.4f, -3.2f, Kelvra_GameHandler::zaxis});
      strokes.push_back(
          {t + 1, t + 1 + 2 * kSixth, t + 1 + 3 * kSixth, cloth, cloth + Vector2{24.0f * (i % 2 ? -1 : 1), 9}});
      float p = pulls[i % 4];
      // Only y moves, by the fraction p of the way to the end stop: with the knob at 0, the stop
      // at -2 and p = 0.45, the drag ends at -0.9.
      Vector2 from = Screen(knob), to = Screen({knob.x, knob.y + (full.y - knob.y) * p, knob.z});
      // The knob reaches its end after a third of a second and is held there for two thirds before
      // release.
      strokes.push_back({t + 2, t + 2 + 2 * kSixth, t + 3, from, to});
    }
    end = kStart + kPerShot * shots;
    return true;
  };
  // The guard ends the run if planning never succeeds; planned then stays false and the run is
  // reported as not loaded.
  for (int guard = 0; guard < 200000; ++guard) {
    double now = session.Now();
    if (!planned && now >= kStart - 1.0) planned = plan();
    // The 1e-9 slack here and below lets a time that rounding leaves just short of a boundary
    // still count as reached.
    if (planned && now >= end - 1e-9) break;
    engine::InputSystem& input = session.engine().input();
    if (next < strokes.size()) {
      const Stroke& s = strokes[next];
      // Press, moves and release form one chain, so a press and its release fall in different
      // frames even for a tap, and the next stroke waits for the release.
      if (!held && now >= s.down - 1e-9) {
        input.Push({engine::InputEvent::Type::PointerDown, s.from});
        held = true;
      } else if (held && now >= s.up - 1e-9) {
        input.Push({engine::InputEvent::Type::PointerUp, s.to});
        held = false;
        ++next;
      } else if (held) {
        // A tap has reach equal to down, so the test avoids dividing by zero. For a pull from 6 to
        // 6.33, the fraction at 6.17 is 0.5; after reach it stays at 1.
        double f = s.reach > s.down ? std::min(1.0, (now - s.down) / (s.reach - s.down)) : 1.0;
        input.Push({engine::InputEvent::Type::PointerMove, Vector2::Lerp(s.from, s.to, static_cast<float>(f))});
      }
    }
    session.Frame();
  }
  auto* playing = Kelvra_PlayingHandler::HasInstance() ? Kelvra_PlayingHandler::Instance() : nullptr;
  auto* ui = Kelvra_UIHandler::HasInstance() ? Kelvra_UIHandler::Instance() : nullptr;
  // When this is false the remaining fields keep their defaults and say nothing about the play.
  run.loaded = planned && playing && ui;
  if (!run.loaded) return run;
  run.potted = static_cast<int>(playing->PotedBalls.size());
  run.score = ScoreManager::Instance() ? ScoreManager::Instance()->PlayerScore : 0;
  run.movesLeft = static_cast<int>(ui->MoveCounter);
  run.won = ui->IsPlayerWon;
  run.decided = ui->HasShownResult();
  if (auto* cue = Kelvra_CueController::Instance()) run.cue = cue->transform().position();
  // A potted cue ball waits beneath the table for its re-spot: where it drifts there is no outcome.
  run.cueOnTable = std::fabs(run.cue.z - Kelvra_GameHandler::zaxis) < 0.5f;
  // Starts past the cue ball, so entry i - 1 of both lists belongs to SpawnBalls[i]. A missing
  // ball still gets an entry, which keeps the lists aligned.
  for (size_t i = 1; i < playing->SpawnBalls.size(); ++i) {
    const Kelvra_PositionHandle* b = playing->SpawnBalls[i].get();
    run.ballPotted.push_back(b && b->IsBallPoted);
    run.balls.push_back(b ? b->transform().position() : Vector3{});
  }
  // If the level or its table is not found, tableLength keeps its default, and Compare derives its
  // tolerance from that.
  if (auto* handler = Kelvra_LevelHandler::Instance(); handler && handler->CurrentTableData)
    if (const TableTemplate* t = LevelLibrary::Shared().Table(handler->CurrentTableData->TableData.TableID))
      run.tableLength = t->PlayArea.height;
  return run;
}

// Collects the differences as a comma-separated text. A load mismatch returns at once, since the
// other fields of an unloaded run hold defaults.
std::string Compare(const FrameRun& a, const FrameRun& b) {
  std::string out;
  auto add = [&](const std::string& s) { out += (out.empty() ? "" : ", ") + s; };
  if (a.loaded != b.loaded) return "not loaded";
  if (a.potted != b.potted) add("potted " + std::to_string(a.potted) + " vs " + std::to_string(b.potted));
  if (a.score != b.score) add("score " + std::to_string(a.score) + " vs " + std::to_string(b.score));
  if (a.movesLeft != b.movesLeft) add("moves left");
  if (a.won != b.won) add("result");
  if (a.ballPotted != b.ballPotted) add("balls potted");
  // On a table 8 units long, balls may end up to 0.04 units apart and still agree.
  float tolerance = 0.005f * a.tableLength;
  auto far = [&](Vector3 p, Vector3 q) { return Vector2::Distance({p.x, p.y}, {q.x, q.y}) > tolerance; };
  if (a.cueOnTable != b.cueOnTable)
    add("cue ball on the table");
  else if (a.cueOnTable && far(a.cue, b.cue))
    add("cue ball position");
  // Balls potted in `a` are skipped, as their resting place is no outcome. The printed number is
  // the ball's index in SpawnBalls.
  for (size_t i = 0; i < a.balls.size() && i < b.balls.size(); ++i)
    if (!a.ballPotted[i] && far(a.balls[i], b.balls[i])) add("ball " + std::to_string(i + 1) + " position");
  return out;
}

}  // namespace shotprobe
