#pragma once
// The engine: owns objects, scenes, time, input, schedulers and systems, and runs the frame.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <typeindex>
#include <vector>

#include "engine/core/ComponentCast.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Random.h"
#include "engine/core/Routine.h"
#include "engine/core/Scene.h"
#include "engine/core/System.h"
#include "engine/core/Time.h"

namespace engine {

// Thread-safe queue of actions run on the main thread, drained at the start of each frame in the
// order queued. An action queued while the queue drains runs in the same drain (up to kMaxRounds
// rounds of such actions; the rest wait for the next frame); EnqueueNextFrame always waits for the
// next frame's drain.
class MainThreadDispatcher {
 public:
  static constexpr int kMaxRounds = 8;
  void Enqueue(std::function<void()> fn);
  void EnqueueNextFrame(std::function<void()> fn);
  void Drain();
  size_t Pending();

 private:
  std::mutex mutex_;
  std::vector<std::function<void()>> queue_;
  std::vector<std::function<void()>> nextFrame_;
};

struct EngineConfig {
  uint64_t seed = 1;
  bool headless = true;
  float fixedDeltaTime = 0.02f;
};

class Engine {
 public:
  explicit Engine(EngineConfig config = {});
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  // The engine of this process. Only one exists at a time.
  static Engine& Current();
  static Engine* TryCurrent();
  // Grows whenever a component may have become findable or lost (registered, its object made
  // active or inactive in the hierarchy, a new engine): a search of the components stays valid
  // while it is unchanged.
  static std::uint64_t AppearanceStamp() { return appearanceStamp_; }
  static void NoteAppearance() { ++appearanceStamp_; }

  // One frame of dt seconds of unscaled time:
  //   1. dispatcher actions, then input events folded into InputSystem (press/release latched);
  //   2. fixed steps on scaled time (at most 8): pending Starts, FixedUpdate in creation order,
  //      systems' FixedStep (physics simulate, then its contact and trigger callbacks), input step latch cleared;
  //   3. pending Starts;  4. Update;  5. routines (at most one resume each), then due delayed calls;
  //   6. systems' Animate (tweens, then animators);  7. LateUpdate;  8. systems' Layout then Render;
  //   9. deferred destruction, then a requested scene load.
  // Reads: queued input, time scale, fixed step. Writes: TimeState, every object's state.
  void Frame(float dt);
  void RunFrames(int n, float dt);

  TimeState& timeState() { return time_; }
  InputSystem& input() { return input_; }
  RandomSource& random() { return random_; }
  MainThreadDispatcher& dispatcher() { return dispatcher_; }
  SceneManager& scenes() { return scenes_; }
  const EngineConfig& config() const { return config_; }
  bool headless() const { return config_.headless; }

  // Systems are created on first use and run in their phase's order.
  template <class T>
  T& GetSystem() {
    auto it = systemIndex_.find(std::type_index(typeid(T)));
    if (it != systemIndex_.end()) return *static_cast<T*>(it->second);
    auto s = std::make_unique<T>();
    T* raw = s.get();
    AddSystem(std::type_index(typeid(T)), std::move(s));
    return *raw;
  }
  template <class T>
  T* FindSystem() {
    auto it = systemIndex_.find(std::type_index(typeid(T)));
    return it == systemIndex_.end() ? nullptr : static_cast<T*>(it->second);
  }

  // Objects.
  void Destroy(Object* obj, float delay = 0, bool realtime = false);
  void DestroyImmediate(GameObject* go);
  void DontDestroyOnLoad(GameObject* go);
  const std::vector<Component*>& components() const { return components_; }
  std::vector<GameObject*> RootObjects(int sceneHandle) const;
  template <class T>
  T* FindObjectOfType(bool includeInactive = false) const {
    for (Component* c : components_)
      if (auto* t = ComponentCast<T>(c))
        if (!c->IsDestroying() && (includeInactive || c->gameObject().activeInHierarchy())) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
    std::vector<T*> out;
    for (Component* c : components_)
      if (auto* t = ComponentCast<T>(c))
        if (!c->IsDestroying() && (includeInactive || c->gameObject().activeInHierarchy())) out.push_back(t);
    return out;
  }
  GameObject* Find(std::string_view nameOrPath) const;  // active objects only; "a/b" is a path from a root

  // Routines and delayed calls (used through Component).
  RoutineHandle StartRoutine(Component* owner, Routine r);
  void StopRoutine(const RoutineHandle& h);
  void StopRoutines(const Component* owner);
  void AddInvoke(Component* owner, std::string name, float delay, float period, bool realtime, std::function<void()> fn);
  void CancelInvokes(const Component* owner, std::string_view name, bool all);
  bool HasInvoke(const Component* owner, std::string_view name, bool any) const;

  // Application events from the window (or tests).
  void SetPaused(bool paused);
  void SetFocus(bool focused);
  void Quit() { quitRequested_ = true; }
  bool quitRequested() const { return quitRequested_; }

  // Called by GameObject/Component internals.
  void Register(Component* c);
  void RegisterObject(std::unique_ptr<GameObject> go);
  void NotifyEnabled(Component* c);

 private:
  static inline std::uint64_t appearanceStamp_ = 1;
  friend class SceneManager;
  struct RoutineEntry;
  struct InvokeEntry;
  void AddSystem(std::type_index type, std::unique_ptr<System> s);
  const std::vector<System*>& Snapshot();
  void RunPendingStarts();
  void ResumeRoutines();
  void RunInvokes();
  void ProcessDestroyQueue();
  void FreeObject(GameObject* go);
  void ForgetComponent(Component* c);
  void DestroySceneObjects(int sceneHandle);

  EngineConfig config_;
  TimeState time_;
  InputSystem input_;
  RandomSource random_;
  MainThreadDispatcher dispatcher_;
  SceneManager scenes_;
  double accumulator_ = 0;
  bool quitRequested_ = false;
  uint64_t nextCreationId_ = 0;

  std::vector<std::unique_ptr<GameObject>> objects_;  // creation order; empty once freed
  std::vector<Component*> components_;  // creation order; null once freed
  bool componentsFreed_ = false, objectsFreed_ = false;  // lists to close up
  std::vector<std::uint32_t> classOf_;  // beside components_: each one's class index
  // By class index: the hooks (kNoFixedUpdate...) a class showed it leaves at the default, which
  // does nothing; the loops skip them for every component of that class without touching it.
  std::vector<uint8_t> defaultHooks_;
  static constexpr uint8_t kNoFixedUpdate = 1, kNoUpdate = 2, kNoLateUpdate = 4;
  void NoteDefaultHooks(const Component& c);
  // Indices into components_ of those whose class may have the hook `bit`, in creation order;
  // found again only after components came or went or a class showed a default.
  const std::vector<std::uint32_t>& MayHave(int list, uint8_t bit);
  struct HookList {
    std::vector<std::uint32_t> at;
    uint64_t stamp = ~0ull;
  };
  HookList hookLists_[3];
  uint64_t hooksStamp_ = 0;
  std::vector<Ref<Component>> pendingStart_;
  struct TimedDestroy {
    Ref<Object> obj;
    double at;
    bool realtime;
  };
  std::vector<TimedDestroy> timedDestroy_;
  std::vector<Object*> destroyQueue_;

  std::vector<std::unique_ptr<RoutineEntry>> routines_;
  std::vector<std::unique_ptr<InvokeEntry>> invokes_;
  uint64_t invokeSeq_ = 0;

  std::vector<std::unique_ptr<System>> systems_;
  std::map<std::type_index, System*> systemIndex_;
  std::vector<System*> snapshot_;
};

// Shorthands for the current engine.
void Destroy(Object* obj, float delay = 0);
void DontDestroyOnLoad(GameObject* go);
template <class T>
T* FindObjectOfType(bool includeInactive = false) {
  return Engine::Current().FindObjectOfType<T>(includeInactive);
}
template <class T>
std::vector<T*> FindObjectsOfType(bool includeInactive = false) {
  return Engine::Current().FindObjectsOfType<T>(includeInactive);
}

}  // namespace engine
