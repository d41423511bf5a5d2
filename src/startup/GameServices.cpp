/*
 * Puts the session's long-lived components in place on demand, so that several scenes can call it
 * from their builds. A component with an Instance() accessor is created on an object of its own
 * only while that accessor returns null, which keeps a later call from adding a second one. The
 * popup and session setup and the closing calls have no such test.
 */
#include "src/startup/GameServices.h"

#include "engine/core/Core.h"
#include "src/backend/EventQueue.h"
#include "src/backend/ServerDataConfig.h"
#include "src/levelgame/flow/LevelLibrary.h"
#include "src/playerdata/GameDataHandle.h"
#include "src/playerdata/UserDataHandle.h"
#include "src/playerdata/UserLifeHandle.h"
#include "src/playerdata/UserScoreHandle.h"
#include "src/services/FirebaseConfig.h"
#include "src/services/PlayGamesSignIn.h"
#include "src/services/ads/AdvertHooks.h"
#include "src/services/store/StorePurchases.h"
#include "src/startup/SessionObjects.h"
#include "src/ui/BackgroundConfig.h"
#include "src/ui/MenuPopups.h"
#include "src/ui/RewardHandler.h"

namespace {

template <class T>
T* Persistent(const char* name) {
  engine::GameObject* go = engine::GameObject::Create(name);
  T* component = go->AddComponent<T>();
  // Tested after AddComponent because the object may by then be marked for destruction or have
  // gained a parent; only a live root object is kept across scene loads.
  if (!go->IsDestroying() && !go->transform().parent()) engine::DontDestroyOnLoad(go);
  return component;
}

}  // namespace

void EnsureGameServices() {
  EnsureSessionObjects();
  RegisterMenuPopups();
  if (!FirebaseConfig::Instance()) Persistent<FirebaseConfig>("FirebaseConfig");
  if (!GameDataHandle::Instance()) Persistent<GameDataHandle>("GameDataHandle");
  if (!Tobrel::UserDataHandle::Instance()) Persistent<Tobrel::UserDataHandle>("UserDataHandle");
  if (!ServerDataConfig::Instance()) Persistent<ServerDataConfig>("ServerDataConfig");
  if (!PlayGamesSignIn::Instance()) Persistent<PlayGamesSignIn>("PlayGamesSignIn");
  if (!UserLifeHandle::Instance()) Persistent<UserLifeHandle>("UserLifeHandle");
  if (!UserScoreHandle::Instance()) Persistent<UserScoreHandle>("UserScoreHandle");
  if (!Veskato::Demo::BackgroundConfig::Instance()) Persistent<Veskato::Demo::BackgroundConfig>("BackgroundConfig");
  // From here on the calls run on each pass, so a call added to this tail must tolerate being
  // repeated.
  Tobrel::Scripts::CommonUI::RewardHandler::Create();
  LevelLibrary::Shared().Publish();
  InstallMenuPopupHooks();
  InstallAdvertising();
  StorePurchases::Ensure();
  EnsureEventQueues();
}
