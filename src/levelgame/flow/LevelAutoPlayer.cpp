/*
 * Plays a level from outside by calling the handlers behind the game's own controls and running
 * engine frames until a condition holds or a frame budget is spent. Every wait goes through
 * RunUntil, which also counts the frames and remembers a potted cue ball. Ready is the gate that
 * Play, PlaceCueBall, LongerAimLine and Undo check before they act, and WaitReady adds a spell of
 * calm on top of it. The budget applies to each wait, so an action with several waits can run more
 * than maxFrames frames in all.
 */
#include "src/levelgame/flow/LevelAutoPlayer.h"

#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "src/common/InputController.h"
#include "src/levelgame/flow/Kelvra_GameHandler.h"
#include "src/levelgame/flow/Kelvra_LevelHandler.h"
#include "src/levelgame/flow/Kelvra_LightingManager.h"
#include "src/levelgame/flow/Kelvra_PlayingHandler.h"
#include "src/levelgame/flow/Kelvra_UIHandler.h"
#include "src/levelgame/flow/Kelvra_UndoHandler.h"
#include "src/levelgame/flow/PlayingScore.h"
#include "src/levelgame/flow/ScoreManager.h"
#include "src/levelgame/table/AutoAim.h"
#include "src/levelgame/table/Kelvra_CueController.h"
#include "src/levelgame/table/Kelvra_PositionHandle.h"
#include "src/levelgame/table/Kelvra_PowerHandle.h"

// The condition is tested before each frame and once more after the last, so one that already
// holds costs no frame and one met in the last frame still counts. The cue ball flag is sampled
// after every frame and only ever raised here, so a pot the game has cleared again by the end of
// the turn is still reported.
bool LevelAutoPlayer::RunUntil(const std::function<bool()>& done, int maxFrames) {
  for (int i = 0; i < maxFrames; ++i) {
    if (done()) return true;
    frame_();
    ++frames_;
    if (auto* game = Kelvra_GameHandler::HasInstance() ? Kelvra_GameHandler::Instance() : nullptr)
      cuePotted_ = cuePotted_ || game->isWhiteBallPoted;
  }
  return done();
}

// One frame runs before the first readiness test. It is added to frames_ but does not count
// against maxFrames.
bool LevelAutoPlayer::Load(const char* scene, int maxFrames) {
  engine::Engine::Current().scenes().LoadScene(scene);
  frame_();
  ++frames_;
  return WaitReady(maxFrames);
}

// Asks HasInstance first for the handlers so that a mere query does not call Instance on one that
// is absent. A single failed condition makes the table not ready, and no frame is run here.
bool LevelAutoPlayer::Ready() const {
  auto* level = Kelvra_LevelHandler::HasInstance() ? Kelvra_LevelHandler::Instance() : nullptr;
  auto* ui = Kelvra_UIHandler::HasInstance() ? Kelvra_UIHandler::Instance() : nullptr;
  auto* cue = Kelvra_CueController::Instance();
  auto* driver = Kelvra_PlayingHandler::HasInstance() ? Kelvra_PlayingHandler::Instance() : nullptr;
  if (!level || !level->is_game_configure || !ui || ui->IsGameCompleted || !cue || !driver) return false;
  if (!InputController::IsInputEnable() || cue->WhiteRotationupdate || cue->ismoving) return false;
  if (!cue->_isservicestart || !cue->_iscanshowcontroller || cue->_isshouldnot || cue->_isdatasent) return false;
  // With no moves left the table is never ready, so a wait then ends only with the shown result or
  // the spent budget.
  if (ui->MoveCounter <= 0) return false;
  // Every ball at rest, and the cue ball on the table.
  for (const auto& ref : driver->SpawnBalls)
    if (const Kelvra_PositionHandle* ball = ref.get(); ball && ball->IsActivated && Kelvra_PlayingHandler::IsMoving(*ball))
      return false;
  // A cue ball scaled to 0.4 or less does not count as being on the table, even when it is marked
  // as activated.
  const auto* cueBall = cue->_Kelvra_PositionHandle.get();
  return cueBall && cueBall->IsActivated && cue->transform().localScale().x > 0.4f;
}

// Kinematic bodies and balls without a body are passed over, so they cannot hold up the wait. An
// empty ball list counts as asleep, a missing driver does not.
bool LevelAutoPlayer::AllAsleep() const {
  auto* driver = Kelvra_PlayingHandler::HasInstance() ? Kelvra_PlayingHandler::Instance() : nullptr;
  if (!driver) return false;
  for (const auto& ref : driver->SpawnBalls)
    if (const Kelvra_PositionHandle* ball = ref.get(); ball && ball->IsActivated)
      if (const engine::Rigidbody* body = ball->Rb.get(); body && !body->isKinematic() && !body->IsSleeping())
        return false;
  return true;
}

// True means either that a shot may be played or that the result has been shown, so callers tell
// the two apart through Current.
bool LevelAutoPlayer::WaitReady(int maxFrames, Calm calm) {
  auto decided = [] {
    auto* ui = Kelvra_UIHandler::HasInstance() ? Kelvra_UIHandler::Instance() : nullptr;
    return ui && ui->HasShownResult();
  };
  // A moment of calm: the cue's slide-in and the controls' delayed show are over.
  float calmFor = 0;
  return RunUntil(
      [&] {
        if (decided()) return true;
        if (!Ready()) {
          // The calm must be unbroken: one unready frame starts the count again.
          calmFor = 0;
          return false;
        }
        // Unscaled time keeps the wait the same when the game's time scale changes. At 0.25 s a
        // frame the sum goes 0.25, 0.5, 0.75, and the third ready test in a row passes the 0.7
        // limit.
        calmFor += engine::Time::unscaledDeltaTime();
        return calmFor >= kCalmSeconds || (calm == Calm::UntilAsleep && AllAsleep());
      },
      maxFrames);
}

std::vector<engine::Vector3> LevelAutoPlayer::AimCandidates() {
  std::vector<engine::Vector3> out;
  auto* driver = Kelvra_PlayingHandler::Instance();
  if (!driver) return out;
  driver->CheckClosestBalls();
  AutoAim& aim = driver->autoAim();
  aim.CalculateShotDirectionOfAllball({});
  for (const auto& s : aim.AllCollisionPoint()) out.push_back(s.position);
  // The touch shots are sorted in a local copy and appended after the other points, so none of
  // them comes before a point of AllCollisionPoint, however well it ranks.
  std::vector<AutoAimData> touch = aim.AllCollisionPointWithTouch();
  AutoAim::SortShots(touch);
  for (const auto& s : touch) out.push_back(s.position);
  return out;
}

LevelAutoPlayer::State LevelAutoPlayer::Play(const Shot& shot, int maxFrames, Calm calm) {
  auto* cue = Kelvra_CueController::Instance();
  auto* power = Kelvra_PowerHandle::Instance();
  // A refused shot returns the present state and plays nothing. A lightning shot leaves before
  // inHand and longer are looked at, so both are ignored for it.
  if (!cue || !power || !Ready()) return Current();
  if (shot.lightning) return Strike(shot.target, maxFrames, calm);
  if (shot.inHand && !PlaceCueBall(shot.place, maxFrames)) return Current();
  // Cleared after the placement, so that frames run while the ball was dragged cannot count
  // towards this shot.
  cuePotted_ = false;
  // Aim as a tap on the table would, then release the stick with the force.
  if (cue->LookAtTargets) cue->LookAtTargets->SetPosition(cue->transform().position());
  // FindAngle may give null; the cue then keeps its rotation and the shot still goes. The longer
  // line runs frames of its own, so the aim is taken afresh after it. If that booster is refused,
  // the first aim stands.
  if (engine::Transform* aim = cue->FindAngle(shot.target); aim && cue->_CueHandle)
    cue->_CueHandle->transform().SetRotation(aim->rotation());
  // Aimed first, as a player sees the plain line before reaching for the longer one.
  if (shot.longer && LongerAimLine(maxFrames))
    if (engine::Transform* aim = cue->FindAngle(shot.target); aim && cue->_CueHandle)
      cue->_CueHandle->transform().SetRotation(aim->rotation());
  cue->_stepcounter = shot.force;
  power->_CurrentForce = shot.force;
  power->ShootBall();
  // The strike happens in the next physics step; then the turn runs to its end.
  auto decided = [] {
    auto* ui = Kelvra_UIHandler::HasInstance() ? Kelvra_UIHandler::Instance() : nullptr;
    return ui && (ui->HasShownResult() || ui->IsGameCompleted);
  };
  // Waits briefly for a sign that the strike has begun. Without this step the next wait, which
  // ends when _isdatasent is false, could be over before the shot had started.
  RunUntil([&] { return cue->_isdatasent || cue->_isturninprocess || decided(); }, 30);
  RunUntil([&] { return !cue->_isdatasent || decided(); }, maxFrames);
  WaitReady(maxFrames, calm);
  return Current();
}

// Handlers that are absent give false or zero, so this may be called at any time. The won flag is
// read apart from decided, so look at both.
LevelAutoPlayer::State LevelAutoPlayer::Current() const {
  State s;
  auto* ui = Kelvra_UIHandler::HasInstance() ? Kelvra_UIHandler::Instance() : nullptr;
  auto* driver = Kelvra_PlayingHandler::HasInstance() ? Kelvra_PlayingHandler::Instance() : nullptr;
  s.ready = Ready();
  s.decided = ui && ui->HasShownResult();
  s.won = ui && ui->IsPlayerWon;
  s.potted = driver ? static_cast<int>(driver->PotedBalls.size()) : 0;
  s.targets = driver ? driver->GetSpawnBallCount() : 0;
  s.cuePotted = cuePotted_;
  s.movesLeft = ui ? ui->MoveCounter : 0;
  s.score = ScoreManager::Instance() ? ScoreManager::Instance()->PlayerScore : 0;
  s.stars = PlayingScore::Instance() ? PlayingScore::Instance()->StarCount : 0;
  return s;
}

// Does not check Ready itself; Play does so before coming here. Whether the booster was granted
// shows only in IsLightingSelected after the button's call.
LevelAutoPlayer::State LevelAutoPlayer::Strike(engine::Vector3 at, int maxFrames, Calm calm) {
  auto* level = Kelvra_LevelHandler::Instance();
  auto* driver = Kelvra_PlayingHandler::Instance();
  auto* game = Kelvra_GameHandler::Instance();
  engine::Camera* camera = game && game->main_camera ? game->main_camera.get() : engine::Camera::main();
  if (!level || !driver || !camera) return Current();
  cuePotted_ = false;
  level->LightingStrike();
  if (!driver->IsLightingSelected) return Current();
  // The target's own z is replaced by the table plane's, so only its x and y matter.
  engine::Vector3 s = camera->WorldToScreenPoint({at.x, at.y, Kelvra_GameHandler::zaxis});
  driver->LightningTap({s.x, s.y});
  auto* strike = Kelvra_LightingManager::Instance();
  // Done when the selection is dropped and the strike has finished; without a lighting manager the
  // selection alone decides.
  RunUntil([&] { return !driver->IsLightingSelected && !(strike && strike->is_lightning_strikes_activated); },
           maxFrames);
  WaitReady(maxFrames, calm);
  return Current();
}

bool LevelAutoPlayer::PlaceCueBall(engine::Vector3 at, int maxFrames) {
  auto* level = Kelvra_LevelHandler::Instance();
  auto* cue = Kelvra_CueController::Instance();
  auto* game = Kelvra_GameHandler::Instance();
  engine::Camera* camera = game && game->main_camera ? game->main_camera.get() : engine::Camera::main();
  if (!level || !cue || !camera || !Ready()) return false;
  level->BallInHand();
  if (!cue->IsBallInHand) return false;
  auto screen = [camera](engine::Vector3 p) {
    engine::Vector3 s = camera->WorldToScreenPoint({p.x, p.y, Kelvra_GameHandler::zaxis});
    return engine::Vector2{s.x, s.y};
  };
  // Pressed on the ball, held until it may move, dragged there frame by frame, let go.
  cue->OnCueBallDown(screen(cue->transform().position()));
  RunUntil([&] { return cue->current_mouse_down_time > 0; }, 60);
  int dragged = 0;
  // The condition doubles as the action of each frame: tests 1 to 40 send a drag and ask for
  // another frame, and test 41 ends the loop within its budget of 41.
  RunUntil(
      [&] {
        if (dragged++ >= kDragFrames) return true;
        cue->OnCueBallDrag(screen(at));
        return false;
      },
      kDragFrames + 1);
  // Measured before the release, in x and y only: a ball 0.03 from the target counts as placed,
  // one 0.06 away does not. The ball is let go in both cases, so no drag stays open.
  const engine::Vector3 p = cue->transform().position();
  const bool placed = engine::Vector2::Distance({p.x, p.y}, {at.x, at.y}) < 0.05f;
  cue->OnCueBallUp();
  WaitReady(maxFrames);
  return placed && Ready();
}

bool LevelAutoPlayer::LongerAimLine(int maxFrames) {
  auto* level = Kelvra_LevelHandler::Instance();
  auto* cue = Kelvra_CueController::Instance();
  if (!level || !cue || !Ready()) return false;
  // Remembered before the button's call, because afterwards a booster that was already on would
  // look like one just granted.
  const bool already = level->IsLegnthBooster;
  level->UseLegnthBooster();
  if (already || !level->IsLegnthBooster) return false;
  // The wait also ends if the booster is switched off meanwhile, which is why the flags are tested
  // again at the end.
  RunUntil([&] { return cue->is_lengthbooster_animation_played || !level->IsLegnthBooster; }, maxFrames);
  WaitReady(maxFrames);
  return level->IsLegnthBooster && cue->is_lengthbooster_animation_played && Ready();
}

bool LevelAutoPlayer::Undo(int maxFrames) {
  auto* level = Kelvra_LevelHandler::Instance();
  auto* undo = Kelvra_UndoHandler::Instance();
  if (!level || !undo || !Ready()) return false;
  // The snapshot count tells whether the undo was accepted: going from 3 to 2 means it was,
  // staying at 3 means it was refused and there is nothing to wait for.
  const int before = undo->CurrentIndexCount();
  level->Undo();
  if (undo->CurrentIndexCount() >= before) return false;
  RunUntil([&] { return !undo->is_undo_applying; }, maxFrames);
  WaitReady(maxFrames);
  return Ready();
}
