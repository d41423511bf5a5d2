#pragma once
// A headless level-scene world for the turn-flow, score and auto-aim tests: an engine, the
// settings store and the save owner on a temporary folder, the input gate, captured log lines,
// and the hooks and statics of the level game reset around each test.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Core.h"
#include "src/levelgame/flow/LevelData.h"
#include "src/playerdata/UserDataHandle.h"
#include "support/TestHost.h"

namespace levelflow_test {

class World {
 public:
  explicit World(float frameTime = 1.0f / 60.0f);
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  testsupport::TestHost& host() { return *host_; }
  Tobrel::UserDataHandle& owner() { return *owner_; }

  // A player at level `number` (tutorials done, three lives) with the shipped levels or `levels`,
  // the session's lives and configuration holders, and the "game" scene registered.
  void PlayerAtLevel(int number, std::vector<std::shared_ptr<const LevelHandle::LevelData>> levels = {});
  // One level of the classic table: the cue ball and target balls where given, three moves.
  static std::shared_ptr<const LevelHandle::LevelData> Layout(engine::Vector3 cue, std::vector<engine::Vector3> balls,
                                                              int moves = 3);

  // The current level's shape for the star thresholds.
  void SetLevelShape(int balls, int moves);
  void SetTutorialComplete(bool done);
  void SetUndoTutorialComplete(bool done);

  bool HasLog(const std::string& text) const;
  int CountLog(const std::string& text) const;
  void ClearLogs() { logs_.clear(); }

  // Creates an object with component T.
  template <class T>
  T* Make(const char* name) {
    return engine::GameObject::Create(name)->AddComponent<T>();
  }

  static void ResetStatics();

 private:
  std::unique_ptr<testsupport::TestHost> host_;
  Tobrel::UserDataHandle* owner_ = nullptr;
  std::vector<std::string> logs_;
  int sink_ = -1;
};

}  // namespace levelflow_test
