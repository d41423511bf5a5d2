#include "tools/levelcheck/LevelTrial.h"

#include <filesystem>
#include <string>
#include <system_error>

#include <unistd.h>

#include "engine/core/Core.h"
#include "engine/render/Presentation.h"
#include "engine/storage/DataFolder.h"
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
constexpr int kStrikes = 3;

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
  engine::SettingsStore::Open(dataDir);
  return LevelLibrary::Shared().loaded() && !LevelLibrary::Shared().Levels().empty();
}

void LevelTrial::Finish() {
  engine::SettingsStore::Open({});
  std::error_code ec;
  if (!dataDir.empty()) std::filesystem::remove_all(dataDir, ec);
}

LevelTrialResult LevelTrial::Run(int level, const std::vector<LevelAutoPlayer::Shot>& shots,
                                 const LevelTrialOptions& options) {
  LevelTrialResult result;
  ResetStatics();
  {
    engine::Engine eng({.seed = 1, .headless = true, .fixedDeltaTime = 0.01f});
    engine::StartPresentation(eng, engine::PresentationMode::Null);
    auto* owner = engine::GameObject::Create("UserDataHandle")->AddComponent<Tobrel::UserDataHandle>();
    auto& data = owner->UserData.CurrentData;
    data.CurrentLevelIndex = level;
    data.TotalLives = 5;
    data.IsTutorialComplete = true;
    data.IsUndoTutorialComplete = true;
    // The boosters' first-use tutorials wait for a tap on the booster; these plays skip them.
    data.IsExtraLengthTutorialComplete = data.IsBallInHandTutorialComplete = data.IsLightningStrikeTutorialComplete = true;
    owner->Level = LevelLibrary::Shared().Levels();
    for (const char* name : {"InputController", "UserLifeHandle", "FirebaseConfig"}) {
      engine::GameObject* go = engine::GameObject::Create(name);
      engine::DontDestroyOnLoad(go);
      if (std::string(name) == "InputController") go->AddComponent<InputController>();
      if (std::string(name) == "UserLifeHandle") go->AddComponent<UserLifeHandle>();
      if (std::string(name) == "FirebaseConfig") go->AddComponent<FirebaseConfig>();
    }
    GameComposition::Compose();
    // Boosters the check may use (see LightningTry in main.cpp).
    std::erase_if(data.PowerUpData, [](const auto& p) { return p.PowerUpTypes == PowerUpType::LightningStrike; });
    data.PowerUpData.emplace_back(PowerUpType::LightningStrike, kStrikes, false, 0, "");

    double sim = 0;
    LevelAutoPlayer player([&] {
      eng.Frame(options.frameTime);
      sim += static_cast<double>(options.frameTime) * static_cast<double>(engine::Time::timeScale());
    });
    result.loaded = player.Load(LevelScene::kSceneName, options.frameBudget);
    if (auto* handler = Kelvra_LevelHandler::Instance(); handler && handler->CurrentTableData)
      result.moves = handler->CurrentTableData->Moves;
    else
      result.loaded = false;
    result.state = player.Current();
    for (const auto& shot : shots) {
      if (!result.loaded || result.state.decided) break;
      result.state = player.Play(shot, options.frameBudget);
      result.turns.push_back(result.state);
    }
    if (result.loaded && !result.state.decided) {
      result.candidates = player.AimCandidates();
      if (auto* cue = Kelvra_CueController::Instance()) result.cueBall = cue->transform().position();
      if (auto* driver = Kelvra_PlayingHandler::Instance(); driver && driver->SpawnTables)
        for (const auto& ref : driver->SpawnTables->AllPots)
          if (const Kelvra_Pots* pot = ref.get(); pot && !pot->IsPocketBlock && pot->OG && pot->CenterOfPots)
            result.pockets.push_back((pot->OG->position() + pot->CenterOfPots->position()) * 0.5f);
      if (auto* driver = Kelvra_PlayingHandler::Instance())
        for (const auto& ref : driver->RemainingBalls)
          if (const Kelvra_PositionHandle* ball = ref.get(); ball && ball->IsActivated && !ball->IsBallPoted)
            result.targets.push_back(ball->transform().position());
    }
    result.simSeconds = sim;
    engine::StopPresentation(eng);
  }
  ResetStatics();
  return result;
}
