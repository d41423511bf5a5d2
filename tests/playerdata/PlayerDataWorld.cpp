/*
 * Builds a complete game world by pointing process-wide engine and game settings at fakes and
 * temporary folders, then creating the components that use them. The constructor sets up logging,
 * identity, cipher, analytics, configuration, clock and reachability first, then starts the host,
 * opens storage in its data folder and adds the components last. The destructor removes the host
 * first and the settings afterwards. As these settings belong to the whole process, two Worlds
 * must not overlap. Tests drive the world through events and frames and judge it by the saved
 * record, log lines and analytics events.
 */
#include "PlayerDataWorld.h"

#include <algorithm>

#include "engine/crypto/CipherSettings.h"
#include "engine/platform/DeviceInfo.h"
#include "engine/platform/PlatformServices.h"
#include "engine/platform/Reachability.h"
#include "engine/storage/DataFolder.h"
#include "engine/storage/SettingsStore.h"
#include "src/common/LogData.h"
#include "src/common/StaticData.h"
#include "src/playerdata/FileHandler.h"
#include "src/playerdata/ServerDataJson.h"
#include "src/playerdata/TrustedClockPlugin.h"

namespace playerdata_test {

World::World(WorldOptions options) {
  LogData::IsLogEnable = true;
  engine::Log::SetStderrLevel(engine::LogLevel::Error);
  // The sink holds a pointer to this object, so the destructor has to remove it.
  sink_ = engine::Log::AddSink([this](engine::LogLevel, std::string_view line) { logs_.emplace_back(line); });
  if (options.identityFile.empty()) {
    identityDir_ = std::make_unique<testsupport::TempDir>("fennick-identity");
    identityFile_ = (identityDir_->path() / "device-id").string();
  } else {
    identityFile_ = options.identityFile;
  }
  engine::DeviceInfo::SetIdentityFile(identityFile_);
  engine::CipherSettings::SetCurrent(engine::CipherSettings::Shipped());
  engine::PlatformServices::Reset();
  analytics_ = std::make_shared<engine::LocalAnalyticsSink>();
  analytics_->SetFileEnabled(false);
  engine::PlatformServices::SetAnalytics(analytics_);
  FirebaseData::ResetToBuiltIn();

  clockNow = *DateTime::FromParts(2030, 1, 1, 12, 0, 0, DateTimeKind::Utc);
  TrustedClockPlugin::SetDeviceClock([this] { return clockNow; });
  engine::Reachability::SetOverride(options.online);

  testsupport::TestHostOptions hostOptions;
  hostOptions.dataDir = options.dataDir;
  host_ = std::make_unique<testsupport::TestHost>(hostOptions);
  // The folder is known only once the host exists, as an empty option makes the host choose a
  // temporary one.
  engine::DataFolder::Set(host_->dataDir());
  engine::SettingsStore::Open(host_->dataDir());

  firebase_ = engine::GameObject::Create("FirebaseConfig")->AddComponent<FirebaseConfig>();
  owner_ = engine::GameObject::Create("UserDataHandle")->AddComponent<Tobrel::UserDataHandle>();
  config_ = engine::GameObject::Create("ServerDataConfig")->AddComponent<ServerDataConfig>();
  config_->UserData = owner_;
  // Has to come before the first frame, so that the client already has its address when that frame
  // runs.
  if (!options.localBackend.empty()) config_->UseBackend({options.localBackend, ""});
  if (options.buildIdentity) host_->RunFrames(1);
}

World::~World() {
  // The host goes first, while the clock, log sink and stores that its objects may still use are
  // in place.
  host_.reset();
  engine::Log::RemoveSink(sink_);
  TrustedClockPlugin::SetDeviceClock({});
  engine::Reachability::SetOverride(std::nullopt);
  engine::PlatformServices::Reset();
  engine::DeviceInfo::SetIdentityFile({});
  engine::SettingsStore::Open({});
  FirebaseData::ResetToBuiltIn();
}

void World::StartGame() { owner_->OnDataReceive(); }

void World::SetOnline(bool online) { engine::Reachability::SetOverride(online); }

std::optional<ServerData> World::SavedRecord() const {
  auto text = Tobrel::Demo::FileHandler::ReadFile(StaticData::ServerData);
  // No record, an unreadable file and an empty one all give nullopt, so a test that needs the
  // reason must read the file itself.
  if (!text || text->empty()) return std::nullopt;
  return RecordJson::ReadServerData(*text);
}

std::vector<std::string> World::EventNames() const { return analytics_->EventNames(); }

bool World::HasLog(const std::string& text) const {
  return std::any_of(logs_.begin(), logs_.end(), [&](const std::string& l) { return l.find(text) != std::string::npos; });
}

bool World::RunUntil(const std::function<bool()>& pred, int maxFrames) { return host_->RunUntil(pred, maxFrames); }

// Gives plain JSON, not the encrypted form found on disk.
std::string RecordAtLevel(int level, int coins) {
  ServerData record;
  record.AddDefault();
  record.CurrentData.CurrentLevelIndex = level;
  record.CurrentData.TotalCoins = coins;
  return RecordJson::Write(record);
}

}  // namespace playerdata_test
