#pragma once
// Start-up data loading, run once per launch before remote configuration and login: notices a
// new application or configuration version, restores the saved configuration ("DefaultData"),
// wipes everything on the very first run, and loads the saved player record ("ServerData") or
// builds a default one. Nothing here stops the launch: failures are logged, recorded and
// answered with defaults.
#include <functional>

#include "engine/core/Core.h"
#include "src/common/ConstantSettings.h"
#include "src/common/SingletonBehaviour.h"

class GameDataHandle : public SingletonBehaviour<GameDataHandle> {
 public:
  ConstantSettings GameConstantData = ConstantSettings::Load();

  static const ConstantSettings& ConstantData();
  static engine::Color PopupClose() { return ConstantData().PopupClose; }
  static engine::Color PopupBG() { return ConstantData().PopupBG; }

  // The whole start-up read; onComplete(true) on success.
  void ReadDefaults(std::function<void(bool)> onComplete);
  // Deletes stored settings and local files and resets the live record (after an account
  // deletion, or when the local save is missing or damaged). The device identity stays.
  void ResetLocalData();

 private:
  void DefaultData(const std::function<void(bool)>& onComplete);
  void GameData();
  void AccessLocalData();
  void ProcessServerData();
  static bool HasReadableSave();
  static void MoveAsideUnreadableSave();
  bool readingDefaults_ = false;
  void DeleteDataFolder();
};
