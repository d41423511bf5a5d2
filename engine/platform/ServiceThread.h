#pragma once
// A platform stand-in's worker: jobs run on a worker thread, and the answer each returns is run on
// the main thread through the engine's MainThreadDispatcher once its due time (real time, the
// engine's clock) has come. Answers are delivered in order of due time, then of submission, at
// the first dispatcher drain at or after their due time, whatever the worker's speed: the same
// script gives the same frames. Synchronous mode runs the job on the caller's thread instead.
#include <cstddef>
#include <functional>
#include <memory>

namespace engine {

class ServiceThread {
 public:
  using Answer = std::function<void()>;
  using Job = std::function<Answer()>;

  explicit ServiceThread(bool synchronous = false);
  // Stops the worker; answers not yet delivered are dropped.
  ~ServiceThread();
  ServiceThread(const ServiceThread&) = delete;
  ServiceThread& operator=(const ServiceThread&) = delete;

  // Main thread. The answer runs no earlier than `delaySeconds` of real time from now.
  void Submit(double delaySeconds, Job job);
  // Jobs submitted and not yet delivered.
  std::size_t Outstanding() const;
  bool Synchronous() const;

  struct Shared;

 private:
  std::shared_ptr<Shared> shared_;
};

}  // namespace engine
