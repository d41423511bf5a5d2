/*
 * Plays a level headless in this process, shot by shot through a LevelSession or as a whole list
 * through Run. Prepare comes first and sets up the data folder, settings and level library. A
 * session then builds an engine, a player record and the game's services, loads the scene and lets
 * a LevelAutoPlayer drive the frames. Much of the game's state is static, so only one session may
 * exist at a time, and each clears that state at both ends.
 */
#include "tools/levelcheck/LevelTrial.h"

#include <unistd.h>

#include <filesystem>
#include <string>
#include <system_error>

#include "engine/core/Core.h"
#include "engine/render/Presentation.h"
#include "engine/render/RenderSystem.h"
#include "engine/storage/DataFolder.h"
#include "engine/storage/FileWriter.h"
#include "engine/storage/SettingsStore.h"
#include "src/common/AssetPath.h"
#include "src/common/InputController.h"
#include "src/levelgame/flow/Kelvra_LevelHandler.h"
#include "src/levelgame/flow/Kelvra_PlayingHandler.h"
#include "src/levelgame/flow/Kelvra_UIHandler.h"
#include "src/levelgame/flow/LevelFlowHooks.h"
#include "src/levelgame/flow/LevelLibrary.h"
#include "src/levelgame/flow/LevelScene.h"
#include "src/levelgame/flow/ShotHooks.h"
#include "src/levelgame/table/Kelvra_CueController.h"
#include "src/levelgame/table/Kelvra_PositionHandle.h"
#include "src/levelgame/table/Kelvra_Pots.h"
#include "src/levelgame/table/Kelvra_TableHandler.h"
#include "src/playerdata/ServerDataExtension.h"
#include "src/playerdata/UserDataHandle.h"
#include "src/playerdata/UserLifeHandle.h"
#include "src/services/FirebaseConfig.h"
#include "src/services/FirebaseData.h"
#include "src/startup/GameComposition.h"
#include "src/startup/ProcessConfig.h"

namespace {

std::filesystem::path dataDir;

// These values outlive an engine. One left over from the last run could change the next, and equal
// seeds and shots would no longer give equal runs.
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

}  // namespace

bool LevelTrial::Prepare(const std::string& assetsRoot) {
  SetAssetRoot(assetsRoot);
  std::error_code ec;
  dataDir = std::filesystem::temp_directory_path(ec) / ("fennick-levelcheck-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dataDir, ec);
  if (ec || !engine::DataFolder::Set(dataDir)) return false;
  // Settings in memory: each forked copy then has its own, where one file would be shared by all.
  engine::SettingsStore::Open({});
  return LevelLibrary::Shared().loaded() && !LevelLibrary::Shared().Levels().empty();
}

// Forked copies share this folder, so call it in the first process once they have ended.
void LevelTrial::Finish() {
  engine::SettingsStore::Open({});
  std::error_code ec;
  if (!dataDir.empty()) std::filesystem::remove_all(dataDir, ec);
}

LevelSession::LevelSession(int level, const LevelTrialOptions& options) : options_(options) {
  ResetStatics();
  engine_ = std::make_unique<engine::Engine>(engine::EngineConfig{
      .seed = static_cast<std::uint64_t>(options.seed), .headless = true, .fixedDeltaTime = 0.01f});
  engine::StartPresentation(*engine_, engine::PresentationMode::Null);
  engine::RenderSystem::Get().SetDrawing(options.draw);
  auto* owner = engine::GameObject::Create("UserDataHandle")->AddComponent<Tobrel::UserDataHandle>();
  auto& data = owner->UserData.CurrentData;
  data.CurrentLevelIndex = level;
  data.TotalLives = 5;
  data.IsTutorialComplete = true;
  data.IsUndoTutorialComplete = true;
  // The boosters' first-use tutorials wait for a tap on the booster; these plays skip them.
  data.IsExtraLengthTutorialComplete = data.IsBallInHandTutorialComplete = data.IsLightningStrikeTutorialComplete =
      true;
  owner->Level = LevelLibrary::Shared().Levels();
  // These objects are marked to survive the scene load further down, so they must exist before it.
  for (const char* name : {"InputController", "UserLifeHandle", "FirebaseConfig"}) {
    engine::GameObject* go = engine::GameObject::Create(name);
    engine::DontDestroyOnLoad(go);
    if (std::string(name) == "InputController") go->AddComponent<InputController>();
    if (std::string(name) == "UserLifeHandle") go->AddComponent<UserLifeHandle>();
    if (std::string(name) == "FirebaseConfig") go->AddComponent<FirebaseConfig>();
  }
  GameComposition::Compose();
  // Boosters the check may use (the lightning strike, the cue ball in hand, undo and the longer
  // aim line, see main.cpp).
  std::erase_if(data.PowerUpData, [](const auto& p) {
    return p.PowerUpTypes == PowerUpType::LightningStrike || p.PowerUpTypes == PowerUpType::CueBallInHand ||
           p.PowerUpTypes == PowerUpType::Undo || p.PowerUpTypes == PowerUpType::ExtraLength;
  });
  data.PowerUpData.emplace_back(PowerUpType::LightningStrike, LevelTrial::kStrikes, false, 0, "");
  data.PowerUpData.emplace_back(PowerUpType::CueBallInHand, LevelTrial::kHands, false, 0, "");
  data.PowerUpData.emplace_back(PowerUpType::Undo, LevelTrial::kUndos, false, 0, "");
  data.PowerUpData.emplace_back(PowerUpType::ExtraLength, LevelTrial::kLengths, false, 0, "");

  engine::Engine* eng = engine_.get();
  // The callback runs one frame and keeps the game clock: 60 frames of 1/60 s add 1 s at time
  // scale 1, 2 s at scale 2. It holds `this` and a raw engine pointer, so the player must not
  // outlive either.
  player_ = std::make_unique<LevelAutoPlayer>([this, eng] {
    eng->Frame(options_.frameTime);
    sim_ += static_cast<double>(options_.frameTime) * static_cast<double>(engine::Time::timeScale());
  });
  loaded_ = player_->Load(LevelScene::kSceneName, options.frameBudget);
  // With no level handler or table the session counts as not loaded, even if the scene did load:
  // Play, Undo and Look then do nothing.
  if (auto* handler = Kelvra_LevelHandler::Instance(); handler && handler->CurrentTableData)
    moves_ = handler->CurrentTableData->Moves;
  else
    loaded_ = false;
  state_ = player_->Current();
}

// The player goes first because its callback points into the engine. Presentation stops while the
// engine still exists, and the statics are cleared last, after anything the teardown may set.
LevelSession::~LevelSession() {
  player_.reset();
  engine::StopPresentation(*engine_);
  engine_.reset();
  ResetStatics();
}

// On a decided or unloaded level the shot is ignored and the last state returned. The reference is
// to state_, so the next Play or Undo changes what it shows.
const LevelAutoPlayer::State& LevelSession::Play(const LevelAutoPlayer::Shot& shot, LevelAutoPlayer::Calm calm) {
  if (loaded_ && !state_.decided)
    state_ = shot.lightning ? player_->Strike(shot.target, options_.frameBudget, calm)
                            : player_->Play(shot, options_.frameBudget, calm);
  return state_;
}

// A refused undo leaves state_ untouched. A successful one does not wind back simSeconds.
bool LevelSession::Undo() {
  if (!loaded_ || state_.decided || !player_->Undo(options_.frameBudget)) return false;
  state_ = player_->Current();
  return true;
}

engine::Vector3 LevelSession::CueBall() const {
  auto* cue = Kelvra_CueController::Instance();
  return cue ? cue->transform().position() : engine::Vector3{};
}

LevelView LevelSession::Look() {
  LevelView view;
  if (!loaded_ || state_.decided) return view;
  view.candidates = player_->AimCandidates();
  view.cueBall = CueBall();
  if (auto* driver = Kelvra_PlayingHandler::Instance(); driver && driver->SpawnTables)
    for (const auto& ref : driver->SpawnTables->AllPots)
      if (const Kelvra_Pots* pot = ref.get(); pot && !pot->IsPocketBlock && pot->OG && pot->CenterOfPots)
        view.pockets.push_back((pot->OG->position() + pot->CenterOfPots->position()) * 0.5f);
  view.targets = Targets();
  auto* cue = Kelvra_CueController::Instance();
  // Used to keep the cue ball out of the object balls; without a cue controller it is null and
  // excludes nothing.
  const Kelvra_PositionHandle* cueBall = cue ? cue->_Kelvra_PositionHandle.get() : nullptr;
  if (auto* driver = Kelvra_PlayingHandler::Instance())
    for (const auto& ref : driver->SpawnBalls)
      if (const Kelvra_PositionHandle* ball = ref.get();
          ball && ball != cueBall && ball->IsActivated && !ball->IsBallPoted)
        view.balls.push_back(ball->transform().position());
  return view;
}

// Keeps the order of RemainingBalls, because TryMany in main.cpp compares the lists from before
// and after a shot index by index.
std::vector<engine::Vector3> LevelSession::Targets() const {
  std::vector<engine::Vector3> out;
  if (auto* driver = Kelvra_PlayingHandler::Instance())
    for (const auto& ref : driver->RemainingBalls)
      if (const Kelvra_PositionHandle* ball = ref.get(); ball && ball->IsActivated && !ball->IsBallPoted)
        out.push_back(ball->transform().position());
  return out;
}

LevelTrialResult LevelTrial::Run(int level, const std::vector<LevelAutoPlayer::Shot>& shots,
                                 const LevelTrialOptions& options) {
  LevelTrialResult result;
  LevelSession session(level, options);
  result.loaded = session.loaded();
  result.moves = session.moves();
  result.state = session.state();
  for (const auto& shot : shots) {
    // Of five shots with the level decided by the third, `turns` gets three states, and the table
    // view below stays empty.
    if (!result.loaded || result.state.decided) break;
    result.state = session.Play(shot);
    result.turns.push_back(result.state);
  }
  if (result.loaded && !result.state.decided) {
    LevelView view = session.Look();
    result.candidates = std::move(view.candidates);
    result.cueBall = view.cueBall;
    result.targets = std::move(view.targets);
    result.pockets = std::move(view.pockets);
  }
  result.simSeconds = session.simSeconds();
  return result;
}

// A forked child has only the calling thread, so the fork goes through the writer, which has a
// thread of its own.
pid_t LevelTrial::Fork() { return engine::FileWriter::Current().Fork(); }
