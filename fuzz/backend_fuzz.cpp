// The backend answer handlers (login with its merge, save, purchase, deletion, tournament score)
// fed through a real loopback request. The first byte picks the request and whether the answer
// is encrypted the way the backend encrypts it; the rest is the answer.
#include <chrono>
#include <memory>
#include <thread>

#include "FuzzSupport.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/net/HttpClient.h"
#include "engine/platform/Reachability.h"
#include "src/backend/ServerDataConfig.h"
#include "src/backend/URL.h"
#include "src/levelgame/flow/TournamentScoreUpdate.h"
#include "src/playerdata/ServerDataJson.h"
#include "src/playerdata/UserDataHandle.h"
#include "support/BackendServer.h"

namespace {
using testsupport::BackendServer;

// Never destroyed: the engine would outlive the static events its components leave at exit.
engine::Engine* world = nullptr;
BackendServer* server = nullptr;
Tobrel::UserDataHandle* owner = nullptr;
ServerDataConfig* config = nullptr;
std::string answer;

// Frames until `done` holds (bounded in frames and in real time).
void RunUntil(const std::function<bool()>& done) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  for (int i = 0; i < 2000 && !done() && std::chrono::steady_clock::now() < deadline; ++i) {
    world->Frame(1.0f / 60.0f);
    if (engine::HttpClient::Current().ActiveCount() > 0) std::this_thread::sleep_for(std::chrono::microseconds(100));
  }
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::QuietWorld();
  engine::Reachability::SetOverride(true);
  server = new BackendServer();
  for (const char* path : {"/users/login", "/users/updateUserData", "/users/removeUser", "/analytics/purchaseHistory"})
    server->SetHandler(path, [](const BackendServer::Request&) { return BackendServer::Answer{200, answer}; });
  world = new engine::Engine();
  owner = engine::GameObject::Create("UserDataHandle")->AddComponent<Tobrel::UserDataHandle>();
  config = engine::GameObject::Create("ServerDataConfig")->AddComponent<ServerDataConfig>();
  config->UserData = owner;
  config->UseBackend({server->BaseUrl(), ""});
  world->Frame(1.0f / 60.0f);
  owner->UserData.AddDefault();
  owner->OnDataReceive();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::uint8_t selector = data[0];
  const std::string body(fuzz::Text(data + 1, size - 1));
  answer = (selector & 0x80) && !body.empty() ? server->Encrypt(body) : body;
  bool done = false;
  auto report = [&done](bool, const std::string&) { done = true; };
  switch (selector % 5) {
    case 0:
      config->RequestLoginUserData(report);
      RunUntil([&] { return done && !config->IsRequestInProgress; });
      break;
    case 1:
      owner->UpdateUserData([&done](bool) { done = true; });
      RunUntil([&] { return done || !owner->IsUpdateDataRequest; });
      break;
    case 2:
      config->VerifyPurchase(R"({"PurchaseStoreSpecificID":"fuzz"})", report);
      RunUntil([&] { return done && !config->IsRequestInProgress; });
      break;
    case 3:
      config->DeleteUserData(report);
      RunUntil([&] { return done && !config->IsRequestInProgress; });
      break;
    default: {
      TournamentScoreUpdate update;
      update.Post(URL::UPDATE_SCORE_API(), "fuzz-user", 3, {}, [&done](bool, const std::string&) { done = true; });
      RunUntil([&] { return done; });
      break;
    }
  }
  // Whatever the answer, the live record still writes and reads back.
  if (!RecordJson::ReadServerData(RecordJson::Write(owner->UserData))) __builtin_trap();
  return 0;
}
