/*
 * Turns each co_await operand into a wait record on the promise: a kind plus a deadline, predicate
 * or child state. A ready result lets the routine continue without suspending.
 */
#include "engine/core/Routine.h"

#include <exception>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace engine {

using P = Routine::promise_type;

void P::unhandled_exception() {
  try {
    // Rethrowing is how the active exception gets a type to catch. Since it is swallowed here, the
    // coroutine proceeds to its final suspend point.
    throw;
  } catch (const std::exception& e) {
    Log::Error(std::string("Routine stopped by an exception: ") + e.what());
  } catch (...) {
    Log::Error("Routine stopped by an unknown exception");
  }
}

Routine::Suspend P::await_transform(NextFrame) {
  wait = Wait::Frame;
  return {};
}
Routine::Suspend P::await_transform(WaitSeconds w) {
  wait = Wait::Scaled;
  until = Time::time() + w.seconds;
  return {};
}
Routine::Suspend P::await_transform(WaitRealSeconds w) {
  wait = Wait::Real;
  until = Time::realtimeSinceStartup() + w.seconds;
  return {};
}
Routine::Suspend P::await_transform(WaitUntil w) {
  wait = Wait::Predicate;
  predicate = std::move(w.predicate);
  return {};
}
Routine::Suspend P::await_transform(WaitWhile w) {
  wait = Wait::Predicate;
  predicate = [p = std::move(w.predicate)] { return !p(); };
  return {};
}
Routine::Suspend P::await_transform(Routine r) {
  // The child gets the same owner, so owner must be set before the body first runs. If it has
  // already finished on return, the parent continues at once.
  RoutineHandle h = Engine::Current().StartRoutine(owner, std::move(r));
  if (!h || !h.IsRunning()) return {true};
  wait = Wait::Child;
  child = h.state();
  return {};
}
Routine::Suspend P::await_transform(const RoutineHandle& h) {
  if (!h.IsRunning()) return {true};
  wait = Wait::Child;
  child = h.state();
  return {};
}

}  // namespace engine
