#pragma once
// Result of an asynchronous platform call. Completed by the service on the main thread; the
// continuation set with Then runs there once. Awaitable from routines (IsDone).
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace engine {

enum class TaskStatus { Pending, Completed, Faulted, Cancelled };

// Value of tasks that carry no result.
struct NoValue {};

template <class T>
class PlatformTask {
 public:
  using Continuation = std::function<void(const PlatformTask&)>;

  TaskStatus Status() const { return status_; }
  bool IsDone() const { return status_ != TaskStatus::Pending; }
  bool IsCompleted() const { return status_ == TaskStatus::Completed; }
  bool IsFaulted() const { return status_ == TaskStatus::Faulted; }
  bool IsCancelled() const { return status_ == TaskStatus::Cancelled; }
  // The value of a completed task; empty otherwise.
  const std::optional<T>& Result() const { return result_; }
  // The reason of a faulted task.
  const std::string& Error() const { return error_; }

  // Runs `fn` once when the task finishes (at once when it already has).
  void Then(Continuation fn) {
    if (IsDone()) {
      fn(*this);
      return;
    }
    continuations_.push_back(std::move(fn));
  }

  // Finishing a task a second time is ignored.
  void Complete(T value) {
    if (IsDone()) return;
    result_ = std::move(value);
    Finish(TaskStatus::Completed);
  }
  void Fault(std::string error) {
    if (IsDone()) return;
    error_ = std::move(error);
    Finish(TaskStatus::Faulted);
  }
  void Cancel() {
    if (IsDone()) return;
    Finish(TaskStatus::Cancelled);
  }

 private:
  void Finish(TaskStatus status) {
    status_ = status;
    auto list = std::move(continuations_);
    continuations_.clear();
    for (auto& fn : list) fn(*this);
  }

  TaskStatus status_ = TaskStatus::Pending;
  std::optional<T> result_;
  std::string error_;
  std::vector<Continuation> continuations_;
};

template <class T>
using TaskPtr = std::shared_ptr<PlatformTask<T>>;

template <class T>
TaskPtr<T> MakeTask() {
  return std::make_shared<PlatformTask<T>>();
}

}  // namespace engine
