/*
 * Resets the level game's global hooks and statics, then starts a headless engine with its
 * settings and save owner on the host's data folder, and undoes this when the world ends.
 * PlayerAtLevel has to run before the level scene is loaded, because it fills the save data and
 * registers that scene. Layout builds levels to pass to it. Captured log lines collect in the
 * world, where HasLog and CountLog search them. Much of this state is global, so two worlds must
 * not be alive at once.
 */
#include "turn_world.h"

#include <algorithm>

#include "engine/render/Presentation.h"
#include "engine/storage/DataFolder.h"
#include "engine/storage/SettingsStore.h"
#include "src/common/AssetPath.h"
#include "src/common/InputController.h"
#include "src/common/LogData.h"
#include "src/levelgame/flow/Kelvra_LevelHandler.h"
#include "src/levelgame/flow/Kelvra_UIHandler.h"
#include "src/levelgame/flow/LevelFlowHooks.h"
#include "src/levelgame/flow/LevelLibrary.h"
#include "src/levelgame/flow/LevelScene.h"
#include "src/levelgame/flow/ShotHooks.h"
#include "src/playerdata/ServerDataExtension.h"
#include "src/playerdata/UserLifeHandle.h"
#include "src/services/FirebaseConfig.h"
#include "src/services/FirebaseData.h"
#include "src/services/ads/AdvertFrontDoor.h"

namespace levelflow_test {

// Runs at both ends of a world. A static hook that tests set must also be cleared here, or it
// carries over into the next test of the same process, perhaps with captures of a destroyed
// fixture.
void World::ResetStatics() {
  ShotHooks::Reset();
  LevelFlowHooks::Reset();
  ServerDataExtension::CurrentLevelShape = nullptr;
  Kelvra_UIHandler::isGameRestart = false;
  Kelvra_LevelHandler::IsReplay = nullptr;
  AdvertFrontDoor::SetCurrent(nullptr);
  FirebaseData::ResetToBuiltIn();
}

World::World(float frameTime) {
  ResetStatics();
  LogData::IsLogEnable = true;
  engine::Log::SetStderrLevel(engine::LogLevel::Error);
  // Added before the host exists, so lines logged during start-up are kept too. The view is copied
  // into an owned string, and the captured this is why the destructor must remove the sink.
  sink_ = engine::Log::AddSink([this](engine::LogLevel, std::string_view line) { logs_.emplace_back(line); });
  testsupport::TestHostOptions options;
  options.frameTime = frameTime;
  host_ = std::make_unique<testsupport::TestHost>(options);
  engine::DataFolder::Set(host_->dataDir());
  engine::SettingsStore::Open(host_->dataDir());
  engine::StartPresentation(host_->engine(), engine::PresentationMode::Null);
  owner_ = Make<Tobrel::UserDataHandle>("UserDataHandle");
  Make<InputController>("InputController");
}

World::~World() {
  // Presentation stops while its engine still exists. The sink goes only after the host, so lines
  // logged during teardown still reach a live list.
  engine::StopPresentation(host_->engine());
  host_.reset();
  engine::Log::RemoveSink(sink_);
  engine::SettingsStore::Open({});
  ResetStatics();
}

void World::PlayerAtLevel(int number, std::vector<std::shared_ptr<const LevelHandle::LevelData>> levels) {
  SetAssetRoot(std::string(FENNICK_SOURCE_DIR) + "/assets");
  auto& data = owner_->UserData.CurrentData;
  data.CurrentLevelIndex = number;
  data.IsTutorialComplete = true;
  data.IsUndoTutorialComplete = true;
  data.TotalLives = 3;
  // An empty list selects the shipped levels.
  owner_->Level = levels.empty() ? LevelLibrary::Shared().Levels() : std::move(levels);
  // Objects of the whole session: they outlive the scene loads.
  engine::DontDestroyOnLoad(&Make<UserLifeHandle>("UserLifeHandle")->gameObject());
  engine::DontDestroyOnLoad(&Make<FirebaseConfig>("FirebaseConfig")->gameObject());
  host_->engine().scenes().Register(LevelScene::kSceneName, &LevelScene::Build);
}

std::shared_ptr<const LevelHandle::LevelData> World::Layout(engine::Vector3 cue, std::vector<engine::Vector3> balls,
                                                            int moves) {
  // Set here as well as in PlayerAtLevel, since a Layout passed as an argument to that call is
  // evaluated before its body runs.
  SetAssetRoot(std::string(FENNICK_SOURCE_DIR) + "/assets");
  // Copies the first shipped level, so the shared library stays unchanged. The library must not be
  // empty.
  auto level = std::make_shared<LevelHandle::LevelData>(*LevelLibrary::Shared().Levels().front());
  level->Moves = moves;
  level->TableData = LevelHandle::TableData{};
  level->WhiteBall.Position = cue;
  level->WhiteBall.IsRotationFixed = false;
  // One default ball for each position: two positions give two balls. The count is read before the
  // vector is moved away below.
  level->BallData.Balls.assign(balls.size(), LevelHandle::TableBall{});
  level->PositionData.positionType = LevelHandle::PositionType::Static;
  level->PositionData.FixedPosition = std::move(balls);
  return level;
}

void World::SetLevelShape(int balls, int moves) {
  // Captures by value, so the hook stays valid after this call returns. It lasts until
  // ResetStatics.
  ServerDataExtension::CurrentLevelShape = [balls, moves] {
    return std::optional<ServerDataExtension::LevelShape>(ServerDataExtension::LevelShape{balls, moves});
  };
}

void World::SetTutorialComplete(bool done) { ServerDataExtension::SetTutorialComplete(done); }
void World::SetUndoTutorialComplete(bool done) { ServerDataExtension::SetUndoTutorialComplete(done); }

bool World::HasLog(const std::string& text) const { return CountLog(text) > 0; }

// Counts lines, not occurrences: a line holding the text twice counts once. The match is a
// case-sensitive substring search.
int World::CountLog(const std::string& text) const {
  return static_cast<int>(
      std::count_if(logs_.begin(), logs_.end(), [&](const std::string& l) { return l.find(text) != std::string::npos; }));
}

}  // namespace levelflow_test
