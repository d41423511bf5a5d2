/*
 * Passes each request for a remote value straight to the configuration holder, so callers need not
 * know its records.
 */
#include "src/playerdata/RemoteValues.h"

#include "engine/core/Engine.h"
#include "src/services/FirebaseConfig.h"
#include "src/services/FirebaseData.h"

// The engine test comes first, so the started flag is not asked for without an engine.
bool RemoteValues::IsGameStarted() { return engine::Engine::TryCurrent() && FirebaseConfig::IsGameStarted(); }
int RemoteValues::InitialLives() { return FirebaseData::MAX_LIVES(); }
int RemoteValues::InitialCoins() { return FirebaseData::ConstantData().InitialCoins; }
int RemoteValues::RefillLifeSecond() { return FirebaseData::GetLifeData(true); }
float RemoteValues::DataVersion() { return FirebaseData::GetDataVersion(); }
std::string RemoteValues::ConfigJson() { return FirebaseData::ToJson(FirebaseData::Data()); }

bool RemoteValues::LoadConfigJson(std::string_view text, std::string* error) {
  // The text is parsed completely before anything is replaced, so a failed read leaves the current
  // configuration in place.
  auto data = FirebaseData::FromJson(text, error);
  if (!data) return false;
  FirebaseData::SetData(*data);
  return true;
}
