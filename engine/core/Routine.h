/*
 * Defines the coroutine type, its promise and the handle used to watch it. Calling a routine
 * creates a suspended frame owned by Routine; Release hands that frame to whoever will resume and
 * destroy it. Each co_await passes through await_transform, which records on the promise what must
 * happen before the next resume. RoutineState is shared, so observers can still ask about a
 * routine after its frame is gone.
 */
#pragma once
// Routines: C++20 coroutines run by the engine once per frame, owned by a component.
//   co_await NextFrame{};  co_await WaitSeconds{0.5f};  co_await WaitRealSeconds{1};
//   co_await WaitUntil{[&]{ return ready; }};  co_await OtherRoutine();  co_await asyncOp;
#include <coroutine>
#include <cstdint>
#include <functional>
#include <memory>
#include <type_traits>

namespace engine {

class Component;

struct RoutineState {
  // done and stopped are separate, but waiters treat either as the end.
  bool done = false;
  bool stopped = false;
  bool finished() const { return done || stopped; }
};

// Observes a started routine.
class RoutineHandle {
 public:
  RoutineHandle() = default;
  explicit RoutineHandle(std::shared_ptr<RoutineState> s) : state_(std::move(s)) {}
  bool IsRunning() const { return state_ && !state_->finished(); }
  // Tells whether the handle refers to a routine at all, which stays true after it ends; use
  // IsRunning for progress.
  explicit operator bool() const { return state_ != nullptr; }
  const std::shared_ptr<RoutineState>& state() const { return state_; }

 private:
  std::shared_ptr<RoutineState> state_;
};

struct NextFrame {};
struct WaitSeconds {  // scaled game time
  float seconds;
};
struct WaitRealSeconds {  // real time
  float seconds;
};
struct WaitUntil {
  std::function<bool()> predicate;
};
struct WaitWhile {
  std::function<bool()> predicate;
};

template <class T>
concept HasIsDone = requires(const T& t) {
  { t.IsDone() } -> std::convertible_to<bool>;
};

class Routine {
 public:
  struct promise_type;
  using Handle = std::coroutine_handle<promise_type>;

  enum class Wait { None, Frame, Scaled, Real, Predicate, Child };

  // With ready true the coroutine does not suspend. Otherwise await_suspend does nothing and
  // control returns to whoever resumed it.
  struct Suspend {
    bool ready = false;
    bool await_ready() const noexcept { return ready; }
    void await_suspend(std::coroutine_handle<>) const noexcept {}
    void await_resume() const noexcept {}
  };

  struct promise_type {
    Wait wait = Wait::None;
    // A deadline on the scaled or the real clock, depending on wait; the two are not comparable.
    double until = 0;
    std::function<bool()> predicate;
    std::shared_ptr<RoutineState> child;
    std::shared_ptr<RoutineState> state = std::make_shared<RoutineState>();
    Component* owner = nullptr;

    Routine get_return_object() { return Routine{Handle::from_promise(*this)}; }
    // No line of the body runs until the first resume, which leaves time to set owner.
    std::suspend_always initial_suspend() noexcept { return {}; }
    // Suspending at the end keeps the frame alive, so the promise stays readable, but the frame
    // must then be destroyed explicitly.
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();

    Suspend await_transform(NextFrame);
    Suspend await_transform(WaitSeconds w);
    Suspend await_transform(WaitRealSeconds w);
    Suspend await_transform(WaitUntil w);
    Suspend await_transform(WaitWhile w);
    Suspend await_transform(Routine r);
    Suspend await_transform(const RoutineHandle& h);
    template <class T>
      requires HasIsDone<T>
    Suspend await_transform(const std::shared_ptr<T>& op) {
      // A null operation counts as finished, so awaiting a failed LoadSceneAsync continues at
      // once.
      if (!op || op->IsDone()) return {true};
      wait = Wait::Predicate;
      // The captured shared_ptr keeps the operation alive for as long as the wait needs it.
      predicate = [op] { return op->IsDone(); };
      return {};
    }
  };

  Routine() = default;
  explicit Routine(Handle h) : h_(h) {}
  Routine(Routine&& o) noexcept : h_(o.h_) { o.h_ = nullptr; }
  Routine& operator=(Routine&& o) noexcept {
    if (this != &o) {
      if (h_) h_.destroy();
      h_ = o.h_;
      o.h_ = nullptr;
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  ~Routine() {
    if (h_) h_.destroy();
  }
  // After this the caller owns the frame and must destroy it; the destructor here no longer will.
  Handle Release() {
    Handle h = h_;
    h_ = nullptr;
    return h;
  }
  explicit operator bool() const { return static_cast<bool>(h_); }

 private:
  Handle h_;
};

}  // namespace engine
