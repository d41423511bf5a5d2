#include "FlowWorld.h"

#include <algorithm>

#include "engine/audio/AudioSystem.h"
#include "engine/crypto/CipherSettings.h"
#include "engine/platform/DeviceInfo.h"
#include "engine/platform/PlatformServices.h"
#include "engine/platform/Reachability.h"
#include "engine/render/Camera.h"
#include "engine/render/Presentation.h"
#include "engine/storage/DataFolder.h"
#include "engine/storage/SettingsStore.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiQuery.h"
#include "src/backend/APIManager.h"
#include "src/common/AssetPath.h"
#include "src/common/InputController.h"
#include "src/common/LogData.h"
#include "src/common/StaticData.h"
#include "src/common/TimeHelper.h"
#include "src/levelgame/flow/Kelvra_GameHandler.h"
#include "src/levelgame/flow/Kelvra_LevelHandler.h"
#include "src/levelgame/flow/Kelvra_UIHandler.h"
#include "src/levelgame/flow/LevelFlowHooks.h"
#include "src/levelgame/flow/LevelFlowObjects.h"
#include "src/levelgame/flow/LevelScene.h"
#include "src/levelgame/flow/ShotHooks.h"
#include "src/levelgame/flow/TutorialManager.h"
#include "src/levelgame/table/Kelvra_PowerHandle.h"
#include "src/levelgame/table/Kelvra_SliderSequence.h"
#include "src/playerdata/FileHandler.h"
#include "src/playerdata/ServerDataExtension.h"
#include "src/playerdata/ServerDataJson.h"
#include "src/playerdata/TrustedClockPlugin.h"
#include "src/playerdata/UserDataHandle.h"
#include "src/services/FirebaseData.h"
#include "src/services/store/StorePurchases.h"
#include "src/levelgame/flow/FirstBallColour.h"
#include "src/startup/AdsStartup.h"
#include "src/startup/GameComposition.h"
#include "src/startup/GameLaunchHandle.h"
#include "src/startup/GameServices.h"
#include "src/startup/ProcessConfig.h"
#include "src/startup/SceneChangeHooks.h"
#include "src/ui/MenuManager.h"
#include "src/ui/PopupHooks.h"
#include "src/ui/TournamentHooks.h"
#include "src/ui/TournamentManager.h"

namespace flowtest {

namespace {
// Statics outlive scenes and tests in the same process, so a value left by one test would steer
// the next. This runs at both ends of a world, and overrides such as AutoEnter must therefore be
// set after the world is constructed.
void ResetStatics() {
  Tobrel::ProcessConfig::ResetFlags();
  InputController::CanInput = true;
  PopupHooks::Reset();
  SceneChangeHooks::Reset();
  LevelFlowHooks::Reset();
  ShotHooks::Reset();
  TournamentHooks::Reset();
  Tobrel::Scripts::CommonUI::TournamentManager::ResetStatics();
  APIManager::isLevelPlayed = false;
  GameLaunchHandle::AutoEnter.reset();
  AdsStartup::SetCurrent(nullptr);
  Kelvra_UIHandler::isGameRestart = false;
  LevelHandle::FirstBallColour::Clear();
  FirebaseData::ResetToBuiltIn();
  StorePurchases::SetService(nullptr);
}
}  // namespace

FlowWorld::FlowWorld(FlowOptions options) {
  ResetStatics();
  LogData::IsLogEnable = true;
  engine::Log::SetStderrLevel(engine::LogLevel::Error);
  // The sink writes into this object's logs_, so the destructor has to remove it before the
  // members go.
  sink_ = engine::Log::AddSink([this](engine::LogLevel, std::string_view line) { logs_.emplace_back(line); });
  std::string identity = options.identityFile;
  if (identity.empty()) {
    // Kept as a member so that the folder lasts as long as the session. A caller that passes its
    // own file can give two sessions in a row the same identity.
    identityDir_ = std::make_unique<testsupport::TempDir>("fennick-flow-id");
    identity = (identityDir_->path() / "device-id").string();
  }
  engine::DeviceInfo::SetIdentityFile(identity);
  engine::CipherSettings::SetCurrent(engine::CipherSettings::Shipped());
  engine::PlatformServices::Reset();
  analytics_ = std::make_shared<engine::LocalAnalyticsSink>();
  analytics_->SetFileEnabled(false);
  engine::PlatformServices::SetAnalytics(analytics_);
  clock_ = *DateTime::FromParts(2030, 1, 1, 12, 0, 0, DateTimeKind::Utc);
  // The callback reads clock_ through this object on each call and nothing advances it, so game
  // time based on it stands still at noon UTC. The destructor replaces the callback before clock_
  // is gone.
  TrustedClockPlugin::SetDeviceClock([this] { return clock_; });
  engine::Reachability::SetOverride(options.online);
  SetAssetRoot(std::string(FENNICK_SOURCE_DIR) + "/assets");

  testsupport::TestHostOptions hostOptions;
  hostOptions.dataDir = options.dataDir;
  host_ = std::make_unique<testsupport::TestHost>(hostOptions);
  // The path comes from the host, not from the options, because an empty option means a temporary
  // folder that is known only once the host exists.
  engine::DataFolder::Set(host_->dataDir());
  engine::SettingsStore::Open(host_->dataDir());
  engine::StartPresentation(engine(),
                            options.render ? engine::PresentationMode::Headless : engine::PresentationMode::Null);

  // Composed last, when storage, clock, platform services and presentation are all in place.
  GameComposition::Compose();
}

FlowWorld::~FlowWorld() {
  // Presentation is stopped first because it needs the engine, which goes away with the host. The
  // statics are reset after that, when nothing running in the host can set them again, and the
  // sink stays until then so that shutdown lines still have a live list to go to.
  engine::StopPresentation(engine());
  host_.reset();
  engine::Log::RemoveSink(sink_);
  ResetStatics();
  TrustedClockPlugin::SetDeviceClock({});
  engine::Reachability::SetOverride(std::nullopt);
  engine::PlatformServices::Reset();
  engine::DeviceInfo::SetIdentityFile({});
  engine::SettingsStore::Open({});
  SetAssetRoot({});
  LogData::IsLogEnable = false;
}

void FlowWorld::Load(const std::string& scene) {
  engine().scenes().LoadScene(scene);
  host_->RunFrames(1);
  // A level takes input once its set-up and entry are over, and its life after half a second.
  if (scene == "game")
    host_->RunUntil(
        [] {
          auto* level = Kelvra_LevelHandler::HasInstance() ? Kelvra_LevelHandler::Instance() : nullptr;
          auto* game = Kelvra_GameHandler::Instance();
          return level && level->is_game_configure && InputController::CanInput && game && game->isLivesDeduct;
        },
        1200);
}

bool FlowWorld::RunUntil(const std::function<bool()>& pred, int maxFrames) { return host_->RunUntil(pred, maxFrames); }

// Sixty frames make a second. Adding a half rounds to the nearest frame, so a product that lands
// just under a whole number does not lose one: 0.7 s gives 42 frames.
void FlowWorld::RunSeconds(float seconds) { host_->RunFrames(static_cast<int>(seconds * 60.0f + 0.5f)); }

bool FlowWorld::Tap(const std::string& path) {
  // True means the click found its element, not that the game acted on it. A refused click runs no
  // frames.
  if (!engine::Click(path)) return false;
  host_->RunFrames(2);
  return true;
}

bool FlowWorld::Exists(const std::string& path) { return engine::FindByPath(path) != nullptr; }

// A popup that is closing is neither open nor gone: IsOpen and IsGone both answer false until it
// leaves the stack. Stack entries can be null and are skipped.
bool FlowWorld::IsOpen(const char* popupClass) {
  auto* menu = Tobrel::Scripts::CommonUI::MenuManager::Instance();
  if (!menu) return false;
  for (auto& p : menu->popupStack)
    if (p && p->gameObject().name() == popupClass && !p->IsClosing()) return true;
  return false;
}

bool FlowWorld::IsGone(const char* popupClass) {
  auto* menu = Tobrel::Scripts::CommonUI::MenuManager::Instance();
  if (!menu) return true;
  for (auto& p : menu->popupStack)
    if (p && p->gameObject().name() == popupClass) return false;
  return true;
}

void FlowWorld::FinishOpening() {
  // Gives up silently after 120 frames, so callers check the popup themselves. With nothing
  // opening it costs little more than the one frame below.
  host_->RunUntil([] { return !Tobrel::ProcessConfig::IsPopupProcessing; }, 120);
  host_->RunFrames(1);
}

void FlowWorld::EnterLevel(int level, bool tutorialDone) {
  StartGameAt(level, 500, 5);
  // StartGameAt marks the lesson as done, so this has to come after it, and before the scene that
  // reads it is loaded.
  Record()->CurrentData.IsTutorialComplete = tutorialDone;
  Load("game");
  RunSeconds(0.6f);
}

void FlowWorld::StartGameAt(int level, int coins, int lives) {
  EnsureGameServices();
  auto* owner = Tobrel::UserDataHandle::Instance();
  // The defaults come first so that the values set below have the last word. OnDataReceive is
  // called only when the record is complete.
  owner->UserData.AddDefault();
  owner->UserData.CurrentData.CurrentLevelIndex = level;
  owner->UserData.CurrentData.TotalCoins = coins;
  owner->UserData.CurrentData.TotalLives = lives;
  // A refill period that has just started: no life comes back while the clock stands still.
  owner->UserData.CurrentData.LivesExpirationTime = TimeHelper::CurrentTime();
  owner->UserData.CurrentData.IsTutorialComplete = true;
  owner->UserData.CurrentData.IsUndoTutorialComplete = true;
  owner->OnDataReceive();
  host_->RunFrames(1);
}

ServerData* FlowWorld::Record() {
  auto* owner = Tobrel::UserDataHandle::Instance();
  // Points at the live record, not a copy: writing through it changes the session at once but does
  // not announce the change as OnDataReceive would.
  return owner ? &owner->UserData : nullptr;
}

std::optional<ServerData> FlowWorld::SavedRecord() const {
  auto text = Tobrel::Demo::FileHandler::ReadFile(StaticData::ServerData);
  if (!text || text->empty()) return std::nullopt;
  return RecordJson::ReadServerData(*text);
}

bool FlowWorld::HasLog(const std::string& text) const {
  // Matches part of a line, over everything logged since the world was built. A text logged
  // earlier satisfies a later check too.
  return std::any_of(logs_.begin(), logs_.end(),
                     [&](const std::string& l) { return l.find(text) != std::string::npos; });
}

int FlowWorld::CountEvents(const std::string& name) const {
  return static_cast<int>(analytics_->EventsNamed(name).size());
}

std::optional<std::string> FlowWorld::EventParam(const std::string& name, const std::string& key) const {
  auto events = analytics_->EventsNamed(name);
  if (events.empty()) return std::nullopt;
  // The latest event of that name answers, so after two losses this gives the parameter of the
  // second.
  return events.back().Param(key);
}

std::vector<FlowWorld::Sound> FlowWorld::Sounds() const {
  const auto& audio = engine::AudioSystem::Get();
  std::vector<Sound> out;
  for (size_t i = 0; i < audio.playLog().size(); ++i) out.push_back({audio.playLog()[i], audio.playTimes()[i]});
  return out;
}

int FlowWorld::CountSounds(const std::string& name) const {
  auto all = Sounds();
  return static_cast<int>(std::count_if(all.begin(), all.end(), [&](const Sound& s) { return s.name == name; }));
}

bool FlowWorld::WindowShown(const std::string& popupClass) {
  if (engine::Resources::Exists("Popups/" + popupClass)) return IsOpen(popupClass.c_str());
  if (!IsOpen("MessagePopup")) return false;
  auto* body = engine::FindByPath("Popups/MessagePopup/Panel/Body");
  auto* text = body ? body->GetComponent<engine::Text>() : nullptr;
  // The message popup serves other texts as well, so it stands for the window only when its body
  // holds the "not available" text.
  return text && text->text == Tobrel::Scripts::CommonUI::MenuManager::kNotAvailableText;
}

bool FlowWorld::CloseWindow(const std::string& popupClass) {
  std::string name = engine::Resources::Exists("Popups/" + popupClass) ? popupClass : "MessagePopup";
  FinishOpening();
  // A close tapped while the game is busy is dropped: tap again, as a player would.
  for (int tries = 0; tries < 10; ++tries) {
    // A tap that finds no button may mean an earlier one has worked in the meantime, so the answer
    // is whether the window is gone.
    if (!Tap("Popups/" + name + "/Panel/CloseBtn")) return IsGone(name.c_str());
    if (RunUntil([&] { return IsGone(name.c_str()); }, 30)) {
      RunSeconds(0.5f);  // the dimmer clears and lets taps through again
      return true;
    }
  }
  return false;
}

bool FlowWorld::DragStrip(float units) {
  auto* strip = Kelvra_SliderSequence::Instance();
  if (!strip || !strip->gameObject().activeInHierarchy()) return false;
  auto* rect = static_cast<engine::RectTransform*>(&strip->transform());
  const engine::Vector2 from = engine::ScreenCenterOf(*rect);
  const float scale = strip->sliderCanvas ? strip->sliderCanvas->scaleFactor() : 1.0f;
  // Converts canvas units to screen pixels: 20 units at a scale of 1.5 move the pointer 30 pixels.
  // The eight moves below, one per frame, make it a drag and not a jump.
  const engine::Vector2 to{from.x, from.y + units * scale};
  host_->PointerDown(from);
  host_->RunFrames(1);
  for (int i = 1; i <= 8; ++i) {
    host_->PointerMove(engine::Vector2::Lerp(from, to, static_cast<float>(i) / 8.0f));
    host_->RunFrames(1);
  }
  host_->PointerUp(to);
  host_->RunFrames(2);
  return true;
}

bool FlowWorld::PlayLevelToWin(const std::function<void()>& beforeShot, int shots) {
  host_->RunFrames(60);
  if (TutorialManager::Instance() && TutorialManager::tutorialStep == TutorialStep::Welcome &&
      !ServerDataExtension::IsTutorialComplete()) {
    Tap("TutorialCanvas/Welcome");
    if (TutorialManager::tutorialStep == TutorialStep::Drag) DragStrip(20);
    RunUntil([] { return TutorialManager::tutorialStep == TutorialStep::Shoot; }, 240);
    host_->RunFrames(30);
  }
  if (beforeShot) beforeShot();
  auto screenOf = [](engine::Vector3 w) {
    engine::Vector3 s = engine::Camera::main()->WorldToScreenPoint(w);
    return engine::Vector2{s.x, s.y};
  };
  // The lesson's shot may miss (the lesson holds the cue); the next turn aims at a ball again.
  for (int shot = 0; shot < shots && !IsOpen("MenuWin"); ++shot) {
    auto* power = Kelvra_PowerHandle::Instance();
    // A stick that does not open within 600 frames, ten seconds, ends the attempt, and the return
    // value then reports that there was no win.
    if (!power || !RunUntil([&] { return power->IsOpen && InputController::CanInput; }, 600)) break;
    host_->RunFrames(30);
    const engine::Vector3 knob = power->cue->transform().position();
    const engine::Vector3 end = power->posEnd->transform().position();
    // Pulls the knob 60 % of the way to the end stop, along y only: from 0 towards -2 it is
    // released at -1.2. Both positions are read again for each shot.
    host_->DragScreen(screenOf(knob), screenOf({knob.x, knob.y + (end.y - knob.y) * 0.6f, knob.z}), 20);
    // Waits for the stick to close before waiting for it to open again. Without this step the
    // stick, still open from the pull, would satisfy the next wait at once and the loop would
    // shoot again before the turn was played out.
    RunUntil([&] { return IsOpen("MenuWin") || !power->IsOpen; }, 600);
    RunUntil([&] { return IsOpen("MenuWin") || power->IsOpen; }, 1800);
  }
  return IsOpen("MenuWin");
}

}  // namespace flowtest
