// The remote-configuration apply: server values (one "key=value" per line) applied over the
// built-in record, and the saved configuration file's reader.
#include <map>
#include <memory>

#include "FuzzSupport.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/platform/PlatformServices.h"
#include "engine/platform/RemoteConfigService.h"
#include "src/services/FirebaseConfig.h"
#include "src/services/FirebaseData.h"

namespace {
// Never destroyed: the engine would outlive the static events its components leave at exit.
engine::Engine* world = nullptr;
std::shared_ptr<engine::LocalRemoteConfigService> service;
FirebaseConfig* config = nullptr;
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::QuietWorld();
  world = new engine::Engine();
  service = std::make_shared<engine::LocalRemoteConfigService>();
  engine::PlatformServices::SetRemoteConfig(service);
  config = engine::GameObject::Create("FirebaseConfig")->AddComponent<FirebaseConfig>();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto text = fuzz::Text(data, size);
  FirebaseData::FromJson(text);
  std::map<std::string, std::string> values;
  for (std::size_t at = 0; at < text.size();) {
    auto end = text.find('\n', at);
    if (end == std::string_view::npos) end = text.size();
    const auto line = text.substr(at, end - at);
    const auto eq = line.find('=');
    if (eq != std::string_view::npos) values[std::string(line.substr(0, eq))] = std::string(line.substr(eq + 1));
    at = end + 1;
  }
  FirebaseData::ResetToBuiltIn();
  service->SetServerValues(std::move(values));
  config->ApplyRemoteValues();
  // What was applied is what the next offline start reads back.
  const std::string saved = FirebaseData::ToJson(FirebaseData::Data());
  auto reread = FirebaseData::FromJson(saved);
  if (!reread || FirebaseData::ToJson(*reread) != saved) __builtin_trap();
  return 0;
}
