/*
 * Drives the program frame by frame and owns its objects, systems, routines and delayed calls.
 * Frame advances the clocks, then runs queued actions, fixed steps, Start and Update, routines and
 * delayed calls, LateUpdate, layout and rendering, and last the destruction and scene load.
 * Components sit in one list by slot, with classOf_ beside it; defaultHooks_ records which classes
 * lack a hook so the loops can pass them by. Destroy only marks and queues: ProcessDestroyQueue
 * does the freeing, and weak tokens tell routines and delayed calls that their owner is gone.
 */
#include "engine/core/Engine.h"

#include <algorithm>
#include <cmath>

#include "engine/core/ComponentCast.h"
#include "engine/core/Log.h"

namespace engine {

namespace {
Engine* gCurrent = nullptr;
constexpr int kMaxStepsPerFrame = 8;
}  // namespace

// One started coroutine. owner is compared as an address, while ownerToken tells whether it still
// lives; running guards the coroutine frame from being destroyed while its own code is on the call
// stack.
struct Engine::RoutineEntry {
  Routine::Handle handle;
  Component* owner = nullptr;
  std::weak_ptr<LifeToken> ownerToken;
  std::shared_ptr<RoutineState> state;
  int64_t lastFrame = -1;
  bool running = false;
};

struct Engine::InvokeEntry {
  Component* owner = nullptr;
  std::weak_ptr<LifeToken> ownerToken;
  std::string name;
  double due = 0;
  float period = -1;
  bool realtime = false;
  uint64_t seq = 0;
  bool cancelled = false;
  std::function<void()> fn;
};

void MainThreadDispatcher::Enqueue(std::function<void()> fn) {
  std::lock_guard lock(mutex_);
  queue_.push_back(std::move(fn));
}

// Differs from Enqueue for calls made while Drain runs: those go to the next Drain, whereas
// Enqueue's may still run in this one.
void MainThreadDispatcher::EnqueueNextFrame(std::function<void()> fn) {
  std::lock_guard lock(mutex_);
  nextFrame_.push_back(std::move(fn));
}

// Runs the queued functions with the lock released, so they may enqueue more. Such additions run
// in further rounds, up to kMaxRounds; what is left then stays in queue_ for the next Drain, so
// functions that keep re-queueing themselves cannot hold up the frame for ever.
void MainThreadDispatcher::Drain() {
  std::vector<std::function<void()>> run;
  {
    // What was held for this frame runs first, then what came since.
    std::lock_guard lock(mutex_);
    run.swap(nextFrame_);
    run.insert(run.end(), std::make_move_iterator(queue_.begin()), std::make_move_iterator(queue_.end()));
    queue_.clear();
  }
  for (int round = 0; !run.empty(); ++round) {
    for (auto& fn : run) fn();
    run.clear();
    if (round + 1 >= kMaxRounds) break;
    std::lock_guard lock(mutex_);
    run.swap(queue_);
  }
}

size_t MainThreadDispatcher::Pending() {
  std::lock_guard lock(mutex_);
  return queue_.size() + nextFrame_.size();
}

Engine::Engine(EngineConfig config) : config_(config), random_(config.seed), scenes_(*this) {
  if (gCurrent) Log::Error("Engine: a second engine was created while one exists; the new one becomes current");
  gCurrent = this;
  NoteAppearance();
  time_.fixedDeltaTime = config.fixedDeltaTime;
  scenes_.CreateEmptyActive("Untitled");
}

// gCurrent is cleared last, so OnDisable and OnDestroy can still reach the engine and its systems.
// Destroying the roots covers their children too.
Engine::~Engine() {
  // Free every object with its callbacks, then the systems.
  for (auto& go : objects_)
    if (go && !go->transform().parent()) Destroy(go.get());
  ProcessDestroyQueue();
  objects_.clear();
  for (auto& r : routines_)
    if (r->handle) r->handle.destroy();
  routines_.clear();
  invokes_.clear();
  systems_.clear();
  systemIndex_.clear();
  if (gCurrent == this) gCurrent = nullptr;
}

Engine& Engine::Current() {
  if (!gCurrent) {
    Log::Error("Engine::Current: no engine exists");
    std::abort();
  }
  return *gCurrent;
}

Engine* Engine::TryCurrent() { return gCurrent; }

void Engine::AddSystem(std::type_index type, std::unique_ptr<System> s) {
  systemIndex_[type] = s.get();
  systems_.push_back(std::move(s));
  std::stable_sort(systems_.begin(), systems_.end(), [](auto& a, auto& b) { return a->Order() < b->Order(); });
}

void Engine::RegisterObject(std::unique_ptr<GameObject> go) {
  go->engineSlot_ = objects_.size();
  objects_.push_back(std::move(go));
}

// A freed component's entry empties at once (the loops skip it); the list closes up at the end of
// ProcessDestroyQueue.
void Engine::ForgetComponent(Component* c) {
  const size_t i = c->engineSlot_;
  if (i < components_.size() && components_[i] == c) {
    components_[i] = nullptr;
    componentsFreed_ = true;
  }
}

// Gives the component its creation number, class number and slot. components_ and classOf_ must
// grow and shrink together, since the loops read a component's class by its slot. Raising
// hooksStamp_ makes MayHave rebuild its lists with the new slot.
void Engine::Register(Component* c) {
  c->creationId_ = ++nextCreationId_;
  c->classIndex_ = cast_detail::ClassIndex(typeid(*c));
  c->engineSlot_ = components_.size();
  components_.push_back(c);
  classOf_.push_back(c->classIndex_);
  if (defaultHooks_.size() <= c->classIndex_) defaultHooks_.resize(c->classIndex_ + 1, 0);
  // An object's transform takes no part in the lifecycle, so its class's hooks would never be
  // seen running: they are the defaults (transform classes have none of their own).
  if (c->gameObject_ && &c->gameObject_->transform() == c)
    defaultHooks_[c->classIndex_] = kNoFixedUpdate | kNoUpdate | kNoLateUpdate;
  ++hooksStamp_;
  NoteAppearance();
}

// Called after a hook has run: if the base version answered, its flag becomes a bit for the whole
// class, and nothing here clears that bit again. An override must therefore not call the base
// FixedUpdate, Update or LateUpdate, or its whole class would be skipped.
void Engine::NoteDefaultHooks(const Component& c) {
  uint8_t& hooks = defaultHooks_[c.classIndex_];
  const uint8_t now = hooks | (c.noFixedUpdate_ ? kNoFixedUpdate : 0) | (c.noUpdate_ ? kNoUpdate : 0) |
                      (c.noLateUpdate_ ? kNoLateUpdate : 0);
  if (now != hooks) ++hooksStamp_;
  hooks = now;
}

// Returns the slots whose class may still have the hook, rebuilt just when hooksStamp_ has moved.
// The answer can be out of date within a loop, so callers check the slot and the class's bit
// again.
const std::vector<std::uint32_t>& Engine::MayHave(int list, uint8_t bit) {
  HookList& l = hookLists_[list];
  if (l.stamp != hooksStamp_) {
    l.at.clear();
    for (size_t i = 0; i < components_.size(); ++i)
      if (!(defaultHooks_[classOf_[i]] & bit)) l.at.push_back(static_cast<std::uint32_t>(i));
    l.stamp = hooksStamp_;
  }
  return l.at;
}

void Engine::NotifyEnabled(Component* c) {
  if (!c->started_) pendingStart_.emplace_back(c);
}

// Systems made during a phase run from the next phase on; the list may be re-sorted meanwhile.
const std::vector<System*>& Engine::Snapshot() {
  snapshot_.clear();
  for (auto& sys : systems_) snapshot_.push_back(sys.get());
  return snapshot_;
}

void Engine::RunFrames(int n, float dt) {
  for (int i = 0; i < n && !quitRequested_; ++i) Frame(dt);
}

// Takes the queue by swap, so components enabled by a Start wait for the next call. One that was
// disabled meanwhile is dropped here and queued again when SetEnabled turns it back on.
void Engine::RunPendingStarts() {
  if (pendingStart_.empty()) return;
  std::vector<Ref<Component>> list;
  list.swap(pendingStart_);
  for (auto& r : list) {
    Component* c = r.get();
    if (!c || c->IsDestroying() || c->started_ || !c->enabledCalled_) continue;
    c->started_ = true;
    c->Start();
  }
}

void Engine::Frame(float dt) {
  dt = std::max(0.0f, dt);
  TimeState& t = time_;
  t.frameCount++;
  t.unscaledDeltaTime = dt;
  t.unscaledTime += dt;
  t.realtimeSinceStartup += dt;
  float scaled = dt * t.timeScale;
  t.deltaTime = scaled;
  t.time += scaled;
  // Moves a fifth of the way to the new value: 0.02 followed by 0.03 gives 0.016 + 0.006 = 0.022.
  // The first frame has no past value and takes its own.
  t.smoothDeltaTime = t.frameCount == 1 ? scaled : t.smoothDeltaTime * 0.8f + scaled * 0.2f;

  // 1. Main-thread actions, input, per-frame polls.
  dispatcher_.Drain();
  input_.BeginFrame();
  for (System* sys : Snapshot()) sys->BeginFrame();

  // 2. Fixed steps.
  if (t.timeScale > 0) {
    // Steps of 0.02 in a frame of 0.05 run twice and leave 0.01 for the next frame. The 1e-7 lets
    // a sum that rounding left a hair short still count as a full step.
    accumulator_ += scaled;
    int steps = 0;
    const double fixed = t.fixedDeltaTime;
    while (accumulator_ + 1e-7 >= fixed && steps < kMaxStepsPerFrame) {
      RunPendingStarts();
      t.inFixedStep = true;
      t.fixedTime += fixed;
      t.deltaTime = t.fixedDeltaTime;
      const std::vector<std::uint32_t>& due = MayHave(0, kNoFixedUpdate);
      for (size_t k = 0, n = due.size(); k < n; ++k) {
        const size_t i = due[k];
        if (i >= components_.size()) break;  // freed at once by a hook
        // Once the first component of a class has answered with the default, the rest of that
        // class is skipped in this same pass.
        if (defaultHooks_[classOf_[i]] & kNoFixedUpdate) continue;
        Component* c = components_[i];
        if (c && c->started_ && c->enabledCalled_ && !c->IsDestroying()) {
          c->FixedUpdate();
          // Freeing is deferred to the frame's end: c is still valid here.
          NoteDefaultHooks(*c);
        }
      }
      for (System* sys : Snapshot()) sys->FixedStep(t.fixedDeltaTime);
      t.inFixedStep = false;
      input_.EndFixedStep();
      accumulator_ -= fixed;
      ++steps;
    }
    // After 8 steps the remaining whole steps are dropped: at 0.02 a step, a frame of 0.35 runs
    // 0.16, leaves 0.19, and fmod keeps 0.01.
    if (steps == kMaxStepsPerFrame && accumulator_ >= fixed) accumulator_ = std::fmod(accumulator_, fixed);
    t.deltaTime = scaled;
  }

  // 3-4. Starts, Update.
  RunPendingStarts();
  const std::vector<std::uint32_t>& updates = MayHave(1, kNoUpdate);
  for (size_t k = 0, n = updates.size(); k < n; ++k) {
    const size_t i = updates[k];
    if (i >= components_.size()) break;  // freed at once by a hook
    if (defaultHooks_[classOf_[i]] & kNoUpdate) continue;
    Component* c = components_[i];
    if (c && c->started_ && c->enabledCalled_ && !c->IsDestroying()) {
      c->Update();
      NoteDefaultHooks(*c);
    }
  }

  // 5. Routines, delayed calls, scene load progress.
  ResumeRoutines();
  RunInvokes();
  scenes_.AdvanceAsync();

  // 6. Tweens, animators.
  for (System* sys : Snapshot()) sys->Animate(scaled, dt);

  // 7. LateUpdate.
  const std::vector<std::uint32_t>& lates = MayHave(2, kNoLateUpdate);
  for (size_t k = 0, n = lates.size(); k < n; ++k) {
    const size_t i = lates[k];
    if (i >= components_.size()) break;  // freed at once by a hook
    if (defaultHooks_[classOf_[i]] & kNoLateUpdate) continue;
    Component* c = components_[i];
    if (c && c->started_ && c->enabledCalled_ && !c->IsDestroying()) {
      c->LateUpdate();
      NoteDefaultHooks(*c);
    }
  }

  // 8. Layout, rendering.
  for (System* sys : Snapshot()) sys->Layout();
  for (System* sys : Snapshot()) sys->Render();

  // 9. Destruction, scene load.
  for (auto& td : timedDestroy_) {
    // An entry at 12 goes in the first frame whose clock reaches 12. Destroy is called without a
    // delay here, so it queues the object and leaves timedDestroy_ unchanged during the loop.
    double now = td.realtime ? t.realtimeSinceStartup : t.time;
    if (td.obj && td.at <= now) {
      Destroy(td.obj.get());
      td.obj.reset();
    }
  }
  std::erase_if(timedDestroy_, [](const TimedDestroy& d) { return !d.obj; });
  ProcessDestroyQueue();
  scenes_.ApplyPendingLoad();
  for (System* sys : Snapshot()) sys->EndFrame();
}

// ---- Objects ----

void Engine::Destroy(Object* obj, float delay, bool realtime) {
  if (!obj || obj->destroying_) return;
  if (delay > 0) {
    double now = realtime ? time_.realtimeSinceStartup : time_.time;
    timedDestroy_.push_back({Ref<Object>(obj), now + delay, realtime});
    return;
  }
  if (auto* c = dynamic_cast<Component*>(obj)) {
    if (c == &c->gameObject().transform()) {
      Log::Error("Destroy: a Transform cannot be destroyed alone; destroy its object");
      return;
    }
  }
  // Marks the object and everything below it at once, so the loops stop calling them this frame,
  // but queues just the top; FreeObject reaches the children from there.
  std::vector<Object*> stack{obj};
  while (!stack.empty()) {
    Object* o = stack.back();
    stack.pop_back();
    o->destroying_ = true;
    if (auto* go = dynamic_cast<GameObject*>(o)) {
      for (auto& c : go->components_) c->destroying_ = true;
      for (Transform* k : go->transform().children()) stack.push_back(&k->gameObject());
    }
  }
  destroyQueue_.push_back(obj);
}

void Engine::DestroyImmediate(GameObject* go) {
  if (!go) return;
  Destroy(go);
  ProcessDestroyQueue();
}

void Engine::DontDestroyOnLoad(GameObject* go) {
  if (!go) return;
  if (go->transform().parent()) {
    Log::Warning("DontDestroyOnLoad only works for root objects: " + go->name());
    return;
  }
  Transform::SetSceneOf(*go, SceneManager::kPersistentHandle);
}

// Tears down one object and its subtree: OnDisable for its enabled components, then OnDestroy,
// both from last to first, then the links and tokens. The caller must not use go after this call.
void Engine::FreeObject(GameObject* go) {
  // Children first keeps parents valid while their children tear down.
  std::vector<Transform*> kids = go->transform().children();
  // Works on a copy, as each child erases itself from children_ when it is freed.
  for (Transform* k : kids) FreeObject(&k->gameObject());
  for (size_t i = go->components_.size(); i-- > 0;) {
    Component* c = go->components_[i].get();
    if (c->enabledCalled_) {
      c->enabledCalled_ = false;
      c->OnDisable();
    }
  }
  for (size_t i = go->components_.size(); i-- > 0;) {
    Component* c = go->components_[i].get();
    if (c->awoken_ && c != go->transform_) c->OnDestroy();
    StopRoutines(c);
    CancelInvokes(c, {}, true);
  }
  if (Transform* p = go->transform().parent()) std::erase(p->children_, &go->transform());
  go->transform_->parent_ = nullptr;
  GameObject::NoteHierarchyChange();
  for (auto& c : go->components_) {
    ForgetComponent(c.get());
    c->ReleaseToken();
  }
  go->ReleaseToken();
  // The entry empties now (loops over the objects skip empty ones); the list closes up later.
  const size_t slot = go->engineSlot_;
  if (slot < objects_.size() && objects_[slot].get() == go) {
    std::unique_ptr<GameObject> hold = std::move(objects_[slot]);
    objectsFreed_ = true;
  }
}

// Repeats until the queue stays empty, since OnDisable and OnDestroy may queue more. Afterwards it
// closes the gaps in the lists and sweeps finished routines and cancelled calls.
void Engine::ProcessDestroyQueue() {
  while (!destroyQueue_.empty()) {
    std::vector<Object*> q;
    q.swap(destroyQueue_);
    // A queued object may already have been freed with its parent: check against live tokens.
    std::vector<std::pair<Object*, std::weak_ptr<LifeToken>>> live;
    for (Object* o : q) live.emplace_back(o, o->Token());
    for (auto& [o, tok] : live) {
      if (tok.expired()) continue;
      if (auto* go = dynamic_cast<GameObject*>(o)) {
        FreeObject(go);
      } else if (auto* c = dynamic_cast<Component*>(o)) {
        if (c->enabledCalled_) {
          c->enabledCalled_ = false;
          c->OnDisable();
        }
        if (c->awoken_) c->OnDestroy();
        StopRoutines(c);
        CancelInvokes(c, {}, true);
        ForgetComponent(c);
        c->ReleaseToken();
        auto& list = c->gameObject().components_;
        auto jt = std::find_if(list.begin(), list.end(), [c](auto& p) { return p.get() == c; });
        if (jt != list.end()) {
          std::unique_ptr<Component> hold = std::move(*jt);
          list.erase(jt);
        }
      }
    }
  }
  // Freed components leave both lists together; the kept ones learn their new places.
  if (componentsFreed_) {
    componentsFreed_ = false;
    // [A, empty, B] becomes [A, B], with B's slot going from 2 to 1. The order is kept, and with
    // it the order of updates; the stamp moves because the lists of MayHave hold old slots.
    size_t kept = 0;
    for (size_t i = 0; i < components_.size(); ++i) {
      if (!components_[i]) continue;
      components_[kept] = components_[i];
      components_[kept]->engineSlot_ = kept;
      classOf_[kept] = classOf_[i];
      ++kept;
    }
    if (kept != components_.size()) ++hooksStamp_;
    components_.resize(kept);
    classOf_.resize(kept);
  }
  if (objectsFreed_) {
    objectsFreed_ = false;
    size_t kept = 0;
    for (size_t i = 0; i < objects_.size(); ++i) {
      if (!objects_[i]) continue;
      if (kept != i) objects_[kept] = std::move(objects_[i]);
      objects_[kept]->engineSlot_ = kept;
      ++kept;
    }
    objects_.resize(kept);
  }
  std::erase_if(routines_, [](const std::unique_ptr<RoutineEntry>& r) {
    if (r->running || !r->state->finished()) return false;
    if (r->handle) r->handle.destroy();
    return true;
  });
  std::erase_if(invokes_, [](const std::unique_ptr<InvokeEntry>& e) { return e->cancelled; });
}

void Engine::DestroySceneObjects(int sceneHandle) {
  for (auto& go : objects_)
    if (go && go->scene_ == sceneHandle && !go->transform().parent()) Destroy(go.get());
  ProcessDestroyQueue();
}

std::vector<GameObject*> Engine::RootObjects(int sceneHandle) const {
  std::vector<GameObject*> out;
  for (auto& go : objects_)
    if (go && go->scene_ == sceneHandle && !go->transform().parent() && !go->IsDestroying()) out.push_back(go.get());
  return out;
}

// A plain name matches an active object at any depth, the first in list order. With "A/B/C", A
// must be a root and "B/C" is looked up below it; if that fails, the next root named A is tried.
GameObject* Engine::Find(std::string_view path) const {
  size_t slash = path.find('/');
  std::string_view head = path.substr(0, slash);
  for (auto& go : objects_) {
    if (!go || go->IsDestroying() || !go->activeInHierarchy()) continue;
    if (slash == std::string_view::npos) {
      if (go->name() == path) return go.get();
    } else if (!go->transform().parent() && go->name() == head) {
      Transform* t = go->transform().Find(path.substr(slash + 1));
      if (t && t->gameObject().activeInHierarchy()) return &t->gameObject();
    }
  }
  return nullptr;
}

// ---- Routines ----

RoutineHandle Engine::StartRoutine(Component* owner, Routine r) {
  if (!r) return {};
  if (!owner || owner->IsDestroying() || !owner->gameObject().activeInHierarchy()) {
    Log::Warning("StartCoroutine: the object is inactive or destroyed; the routine does not run");
    return {};
  }
  auto entry = std::make_unique<RoutineEntry>();
  entry->handle = r.Release();
  entry->owner = owner;
  entry->ownerToken = owner->Token();
  entry->handle.promise().owner = owner;
  entry->state = entry->handle.promise().state;
  // Counts the first run as this frame's, so ResumeRoutines leaves the routine alone until the
  // next frame.
  entry->lastFrame = time_.frameCount;
  RoutineHandle h(entry->state);
  // routines_ may move its entries when the routine starts another, so the entry is held by its
  // own address, which stays the same.
  RoutineEntry* raw = entry.get();
  routines_.push_back(std::move(entry));
  // Runs at once up to its first wait.
  raw->running = true;
  raw->handle.resume();
  raw->running = false;
  if (raw->handle.done()) raw->state->done = true;
  return h;
}

// Just marks the state: a routine that stops itself runs on to its next wait, and the coroutine
// frame is destroyed in a later sweep.
void Engine::StopRoutine(const RoutineHandle& h) {
  if (h.state()) h.state()->stopped = true;
}

void Engine::StopRoutines(const Component* owner) {
  for (auto& r : routines_)
    if (r->owner == owner) r->state->stopped = true;
}

void Engine::ResumeRoutines() {
  // Goes by index because a resumed routine may start others and grow the list.
  for (size_t i = 0; i < routines_.size(); ++i) {
    RoutineEntry* r = routines_[i].get();
    if (r->state->finished() || r->running) continue;
    if (r->ownerToken.expired()) {
      r->state->stopped = true;
      continue;
    }
    if (r->lastFrame == time_.frameCount) continue;
    auto& p = r->handle.promise();
    bool ready = false;
    switch (p.wait) {
      case Routine::Wait::None:
      case Routine::Wait::Frame: ready = true; break;
      case Routine::Wait::Scaled: ready = time_.time >= p.until; break;
      case Routine::Wait::Real: ready = time_.realtimeSinceStartup >= p.until; break;
      case Routine::Wait::Predicate: ready = !p.predicate || p.predicate(); break;
      case Routine::Wait::Child: ready = !p.child || p.child->finished(); break;
    }
    if (!ready || r->state->finished()) continue;
    // Cleared before resuming, as the routine's next wait fills these in again while it runs.
    p.wait = Routine::Wait::None;
    p.predicate = nullptr;
    p.child.reset();
    r->lastFrame = time_.frameCount;
    r->running = true;
    r->handle.resume();
    r->running = false;
    if (r->handle.done()) r->state->done = true;
  }
  std::erase_if(routines_, [](const std::unique_ptr<RoutineEntry>& r) {
    if (r->running || !r->state->finished()) return false;
    r->handle.destroy();
    return true;
  });
}

// ---- Delayed calls ----

void Engine::AddInvoke(Component* owner, std::string name, float delay, float period, bool realtime,
                       std::function<void()> fn) {
  if (!owner || owner->IsDestroying()) return;
  auto e = std::make_unique<InvokeEntry>();
  e->owner = owner;
  e->ownerToken = owner->Token();
  e->name = std::move(name);
  e->realtime = realtime;
  e->due = (realtime ? time_.realtimeSinceStartup : time_.time) + std::max(0.0f, delay);
  e->period = period;
  e->seq = ++invokeSeq_;
  e->fn = std::move(fn);
  invokes_.push_back(std::move(e));
}

void Engine::CancelInvokes(const Component* owner, std::string_view name, bool all) {
  for (auto& e : invokes_)
    if (e->owner == owner && (all || e->name == name)) e->cancelled = true;
}

bool Engine::HasInvoke(const Component* owner, std::string_view name, bool any) const {
  for (auto& e : invokes_)
    if (!e->cancelled && e->owner == owner && !e->ownerToken.expired() && (any || e->name == name)) return true;
  return false;
}

// Gathers the due calls first and then runs them by due time, ties in the order they were made.
// Calls added by a callback are not in that list and run in the next frame at the earliest, even
// with no delay.
void Engine::RunInvokes() {
  std::vector<InvokeEntry*> due;
  for (auto& e : invokes_) {
    if (e->cancelled) continue;
    if (e->ownerToken.expired()) {
      e->cancelled = true;
      continue;
    }
    double now = e->realtime ? time_.realtimeSinceStartup : time_.time;
    if (e->due <= now) due.push_back(e.get());
  }
  std::sort(due.begin(), due.end(), [](auto* a, auto* b) { return a->due != b->due ? a->due < b->due : a->seq < b->seq; });
  for (InvokeEntry* e : due) {
    if (e->cancelled || e->ownerToken.expired() || e->owner->IsDestroying()) continue;
    if (e->period > 0) {
      // Period 0.1, due at 1.0: at 1.05 the next is 1.1, which keeps the rhythm; at 1.35, 1.1 has
      // passed, so it becomes 1.45 and the missed calls are dropped.
      e->due += e->period;
      double now = e->realtime ? time_.realtimeSinceStartup : time_.time;
      if (e->due <= now) e->due = now + e->period;  // one call per frame at most
    } else {
      // Marked before the call, so IsInvoking does not count it inside the callback, which may ask
      // for the same name again.
      e->cancelled = true;
    }
    // The copy keeps the function alive while it runs, even if its entry is erased meanwhile.
    auto fn = e->fn;
    fn();
  }
  std::erase_if(invokes_, [](const std::unique_ptr<InvokeEntry>& e) { return e->cancelled; });
}

// ---- Application ----

void Engine::SetPaused(bool paused) {
  // The count is taken first, so components added by a callback are not told; disabled ones are
  // passed by too.
  size_t n = components_.size();
  for (size_t i = 0; i < n; ++i)
    if (Component* c = components_[i]; c && c->enabledCalled_ && !c->IsDestroying()) c->OnApplicationPause(paused);
}

void Engine::SetFocus(bool focused) {
  size_t n = components_.size();
  for (size_t i = 0; i < n; ++i)
    if (Component* c = components_[i]; c && c->enabledCalled_ && !c->IsDestroying()) c->OnApplicationFocus(focused);
}

void Destroy(Object* obj, float delay) { Engine::Current().Destroy(obj, delay); }
void DontDestroyOnLoad(GameObject* go) { Engine::Current().DontDestroyOnLoad(go); }

}  // namespace engine
