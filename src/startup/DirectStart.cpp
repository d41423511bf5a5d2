/*
 * Opens a chosen scene without the launch screen. The launch scene is loaded directly; for another
 * scene a temporary object runs a coroutine that waits for configuration and then login, announces
 * the player data, loads the scene and destroys itself.
 */
#include "src/startup/DirectStart.h"

#include <memory>

#include "engine/core/Core.h"
#include "src/backend/ServerDataConfig.h"
#include "src/common/LogData.h"
#include "src/playerdata/GameDataHandle.h"
#include "src/playerdata/UserDataHandle.h"
#include "src/services/FirebaseConfig.h"
#include "src/startup/GameServices.h"
#include "src/startup/LaunchScene.h"

namespace {

class DirectStartLoader : public engine::Component {
 public:
  std::string scene;
  void Start() override { StartCoroutine(Load()); }

 private:
  engine::Routine Load() {
    if (GameDataHandle* data = GameDataHandle::Instance()) {
      data->ReadDefaults([](bool ok) {
        if (ok) {
          LogData::Log("Default data read successfully.");
        } else {
          LogData::LogError("Failed to read default data.");
        }
      });
    }
    // The flag starts true when there is no configuration service, so the wait below ends at once
    // instead of hanging.
    auto configured = std::make_shared<bool>(FirebaseConfig::Instance() == nullptr);
    if (FirebaseConfig* config = FirebaseConfig::Instance())
      config->Initialize([configured](bool) { *configured = true; });
    // The predicate polls a plain pointer while the coroutine keeps the shared flag alive. The
    // callback holds its own copy, so a late answer still writes to valid memory.
    const bool* configDone = configured.get();
    co_await engine::WaitUntil{[configDone] { return *configDone; }};

    auto loggedIn = std::make_shared<bool>(ServerDataConfig::Instance() == nullptr);
    if (ServerDataConfig* backend = ServerDataConfig::Instance())
      backend->RequestLoginUserData([loggedIn](bool, const std::string&) { *loggedIn = true; });
    const bool* loginDone = loggedIn.get();
    co_await engine::WaitUntil{[loginDone] { return *loginDone; }};
    if (Tobrel::UserDataHandle* owner = Tobrel::UserDataHandle::Instance()) owner->OnDataReceive();

    engine::Engine::Current().scenes().LoadScene(scene);
    // The loader is kept across scene changes, so it has to remove itself.
    engine::Destroy(&gameObject());
  }
};

}  // namespace

void DirectStart::LoadScene(const std::string& scene) {
  engine::Engine& eng = engine::Engine::Current();
  if (scene == LaunchScene::kSceneName) {
    // Built before the first frame, so that its first frame is the launch's own.
    if (eng.scenes().LoadScene(scene)) eng.scenes().ApplyPendingLoad();
    return;
  }
  EnsureGameServices();
  engine::GameObject* go = engine::GameObject::Create("DirectStart");
  engine::DontDestroyOnLoad(go);
  // The name must be in place before Start runs, since Load reads it from the component.
  go->AddComponent<DirectStartLoader>()->scene = scene;
}
