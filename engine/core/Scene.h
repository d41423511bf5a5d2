#pragma once
// Scenes built by registered functions; loaded by name, also asynchronously.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Event.h"

namespace engine {

class Engine;

struct SceneInfo {
  int handle = 0;
  std::string name;
  int buildIndex = -1;
};

class AsyncOperation {
 public:
  float progress() const { return progress_; }
  bool isDone() const { return done_; }
  bool IsDone() const { return done_; }
  // Done without loading its scene: a later load was asked while this one was held.
  bool cancelled() const { return cancelled_; }
  // While false, progress stops at 0.9 and the scene is not activated.
  bool allowSceneActivation = true;
  std::function<void()> completed;

 private:
  friend class SceneManager;
  float progress_ = 0;
  bool done_ = false;
  bool cancelled_ = false;
  std::string scene;
};

class SceneManager {
 public:
  static constexpr int kPersistentHandle = 1;

  explicit SceneManager(Engine& engine);
  // Build index = registration order.
  void Register(std::string name, std::function<void()> build);
  bool Exists(std::string_view name) const;
  int BuildIndexOf(std::string_view name) const;
  std::string NameOf(int buildIndex) const;

  // Replaces the loaded scenes at the end of this frame. Returns false for an unknown scene.
  bool LoadScene(std::string_view name);
  bool LoadScene(int buildIndex);
  // Progress 0..0.9 over the next frames; then, once activation is allowed, the load happens at a frame end.
  std::shared_ptr<AsyncOperation> LoadSceneAsync(std::string_view name);

  const SceneInfo& activeScene() const { return active_; }
  bool isLoading() const { return pendingSync_.size() > 0 || !async_.empty(); }

  Event<const SceneInfo&> sceneLoaded;
  Event<const SceneInfo&> sceneUnloaded;

  // Engine hooks.
  void AdvanceAsync();
  void ApplyPendingLoad();
  int CreateEmptyActive(std::string name);

 private:
  struct Entry {
    std::string name;
    std::function<void()> build;
  };
  void DoLoad(const std::string& name);
  Engine& engine_;
  std::vector<Entry> entries_;
  SceneInfo active_;
  int nextHandle_ = 2;
  std::string pendingSync_;
  std::vector<std::shared_ptr<AsyncOperation>> async_;
};

}  // namespace engine
