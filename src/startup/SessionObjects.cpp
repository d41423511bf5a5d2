/*
 * Builds the objects in turn, testing for each one it creates here, so a repeated call adds no
 * second copy.
 */
#include "src/startup/SessionObjects.h"

#include "engine/core/Core.h"
#include "engine/ui/EventSystem.h"
#include "src/backend/APIManager.h"
#include "src/common/InputController.h"
#include "src/startup/ProcessConfig.h"
#include "src/ui/MenuManager.h"
#include "src/ui/PopupTemplate.h"

void EnsureSessionObjects() {
  namespace ui = Tobrel::Scripts::CommonUI;
  // The loading template stands for the whole set: when it exists, the framework popups count as
  // registered.
  if (!engine::Resources::Exists("Popups/Loading")) ui::PopupTemplate::RegisterFrameworkPopups();
  if (!Tobrel::ProcessConfig::Instance())
    engine::GameObject::Create("ProcessConfig")->AddComponent<Tobrel::ProcessConfig>();
  if (!InputController::Instance()) {
    engine::GameObject* go = engine::GameObject::Create("InputController");
    go->AddComponent<engine::EventSystem>();
    go->AddComponent<InputController>();
  }
  ui::MenuManager::Create();
  APIManager::Ensure();
}
