/*
 * Records load requests and carries them out later, when ApplyPendingLoad is called, so running
 * code does not lose its scene midway. Synchronous requests share one slot, while asynchronous
 * ones queue and advance one at a time through AdvanceAsync. Both end in DoLoad, which announces
 * the unload, destroys the old objects, then builds the new scene and announces it.
 */
#include "engine/core/Scene.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace engine {

SceneManager::SceneManager(Engine& engine) : engine_(engine) {}

void SceneManager::Register(std::string name, std::function<void()> build) {
  for (auto& e : entries_)
    if (e.name == name) {
      // Replacing in place keeps the scene's build index stable.
      e.build = std::move(build);
      return;
    }
  entries_.push_back({std::move(name), std::move(build)});
}

bool SceneManager::Exists(std::string_view name) const { return BuildIndexOf(name) >= 0; }

int SceneManager::BuildIndexOf(std::string_view name) const {
  for (size_t i = 0; i < entries_.size(); ++i)
    if (entries_[i].name == name) return static_cast<int>(i);
  return -1;
}

std::string SceneManager::NameOf(int buildIndex) const {
  if (buildIndex < 0 || buildIndex >= static_cast<int>(entries_.size())) return {};
  return entries_[static_cast<size_t>(buildIndex)].name;
}

int SceneManager::CreateEmptyActive(std::string name) {
  // Index -1 marks a scene that has no registered entry.
  active_ = {nextHandle_++, std::move(name), -1};
  return active_.handle;
}

bool SceneManager::LoadScene(std::string_view name) {
  if (!Exists(name)) {
    Log::Error("SceneManager: no scene named '" + std::string(name) + "'");
    return false;
  }
  // A second request before the load is applied overwrites the first, so the last one wins.
  pendingSync_ = std::string(name);
  return true;
}

bool SceneManager::LoadScene(int buildIndex) {
  std::string name = NameOf(buildIndex);
  if (name.empty()) {
    Log::Error("SceneManager: no scene at build index " + std::to_string(buildIndex));
    return false;
  }
  return LoadScene(name);
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(std::string_view name) {
  if (!Exists(name)) {
    Log::Error("SceneManager: no scene named '" + std::string(name) + "'");
    return nullptr;
  }
  // A load held before its activation would block every later one for good: a new load replaces
  // it, and it ends cancelled, its scene not loaded.
  std::erase_if(async_, [](const std::shared_ptr<AsyncOperation>& queued) {
    if (queued->allowSceneActivation) return false;
    // Marking it done releases anything waiting on it; completed is not called for a cancelled
    // load.
    queued->done_ = queued->cancelled_ = true;
    return true;
  });
  auto op = std::make_shared<AsyncOperation>();
  op->scene = std::string(name);
  async_.push_back(op);
  return op;
}

void SceneManager::AdvanceAsync() {
  // The first queued load advances; the scene is built at the frame end once progress holds 0.9 and activation is allowed.
  if (async_.empty()) return;
  auto& op = async_.front();
  // Takes three calls to reach the hold point: 0.3, 0.6, 0.9.
  if (op->progress_ < 0.9f) op->progress_ = std::min(0.9f, op->progress_ + 0.3f);
}

void SceneManager::ApplyPendingLoad() {
  if (!pendingSync_.empty()) {
    std::string name = std::move(pendingSync_);
    // Emptied before DoLoad, so a LoadScene made by the builder or a listener is kept for a later
    // call.
    pendingSync_.clear();
    DoLoad(name);
    return;
  }
  if (async_.empty()) return;
  auto op = async_.front();
  if (op->progress_ >= 0.9f && op->allowSceneActivation) {
    // Removed before loading, so code run by DoLoad sees a queue without it; the local op keeps
    // the operation alive.
    async_.erase(async_.begin());
    DoLoad(op->scene);
    op->progress_ = 1.0f;
    // Set only after DoLoad returns, so a finished operation that was not cancelled means its
    // builder has run.
    op->done_ = true;
    if (op->completed) op->completed();
  }
}

void SceneManager::DoLoad(const std::string& name) {
  int idx = BuildIndexOf(name);
  if (idx < 0) return;
  // A copy, because active_ is overwritten below while the old handle is still needed for the
  // teardown.
  SceneInfo old = active_;
  sceneUnloaded.Invoke(old);
  // Systems drop what they hold of the old scene before its objects go.
  for (auto& s : engine_.systems_) s->SceneUnloading(old.handle);
  engine_.DestroySceneObjects(old.handle);
  // Switched before the builder runs, so activeScene already reports the new scene while its
  // objects are created.
  active_ = {nextHandle_++, name, idx};
  // Copied out because a builder that registers scenes could reallocate entries_ and destroy the
  // function while it runs.
  auto build = entries_[static_cast<size_t>(idx)].build;
  if (build) build();
  Log::Info("Scene loaded: " + name);
  sceneLoaded.Invoke(active_);
}

}  // namespace engine
