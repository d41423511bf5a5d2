#include "engine/platform/ServiceThread.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace engine {

namespace {
// A due answer whose job the worker has not finished yet is waited for this long per drain.
constexpr auto kWorkerWait = std::chrono::seconds(2);
}  // namespace

struct ServiceThread::Shared {
  struct Ticket {
    std::uint64_t seq = 0;
    double due = 0;
    Job job;
    Answer answer;
    bool started = false;
    bool done = false;
  };

  bool synchronous = false;
  mutable std::mutex mutex;
  std::condition_variable workAvailable;
  std::condition_variable workDone;
  std::deque<Ticket> tickets;
  std::uint64_t nextSeq = 0;
  bool stop = false;
  std::thread worker;

  // The pump is a dispatcher action that re-queues itself while tickets are outstanding. Main
  // thread only.
  bool pumpScheduled = false;
  std::uint64_t pumpId = 0;
  Engine* pumpEngine = nullptr;
  std::int64_t pumpFrame = -1;

  void WorkerLoop() {
    std::unique_lock lock(mutex);
    for (;;) {
      workAvailable.wait(lock, [&] {
        return stop || std::any_of(tickets.begin(), tickets.end(), [](const Ticket& t) { return !t.started; });
      });
      if (stop) return;
      auto it = std::find_if(tickets.begin(), tickets.end(), [](const Ticket& t) { return !t.started; });
      it->started = true;
      std::uint64_t seq = it->seq;
      Job job = std::move(it->job);
      lock.unlock();
      Answer answer;
      try {
        answer = job();
      } catch (...) {
        answer = nullptr;
      }
      lock.lock();
      for (auto& t : tickets)
        if (t.seq == seq) {
          t.answer = std::move(answer);
          t.done = true;
        }
      workDone.notify_all();
    }
  }
};

namespace {

void SchedulePump(const std::shared_ptr<ServiceThread::Shared>& shared, bool dueNow = false);

void Pump(const std::weak_ptr<ServiceThread::Shared>& weak, std::uint64_t id) {
  auto shared = weak.lock();
  if (!shared) return;
  // An older pump (left over from a re-scheduling) delivers too; only the latest clears the mark.
  if (id == shared->pumpId) shared->pumpScheduled = false;
  const double now = Time::realtimeSinceStartup();
  std::vector<ServiceThread::Answer> run;
  {
    std::unique_lock lock(shared->mutex);
    for (;;) {
      // The earliest due ticket (ties: the first submitted).
      auto best = shared->tickets.end();
      for (auto it = shared->tickets.begin(); it != shared->tickets.end(); ++it)
        if (it->due <= now && (best == shared->tickets.end() || it->due < best->due)) best = it;
      if (best == shared->tickets.end()) break;
      std::uint64_t seq = best->seq;
      if (!best->done) {
        shared->workDone.wait_for(lock, kWorkerWait, [&] {
          for (auto& t : shared->tickets)
            if (t.seq == seq) return t.done;
          return true;
        });
        best = std::find_if(shared->tickets.begin(), shared->tickets.end(),
                            [&](const ServiceThread::Shared::Ticket& t) { return t.seq == seq; });
        if (best == shared->tickets.end()) continue;
        if (!best->done) {
          Log::Warning("Platform service: a worker answer is late; trying again next frame.");
          break;
        }
      }
      run.push_back(std::move(best->answer));
      shared->tickets.erase(best);
    }
  }
  for (auto& answer : run)
    if (answer) answer();
  // Answers may have submitted more work (and scheduled a pump already).
  bool more = false;
  {
    std::lock_guard lock(shared->mutex);
    more = !shared->tickets.empty();
  }
  if (more) SchedulePump(shared);
}

void SchedulePump(const std::shared_ptr<ServiceThread::Shared>& shared, bool dueNow) {
  Engine* engine = Engine::TryCurrent();
  if (!engine) return;
  if (dueNow) {
    // An answer due at once is delivered at the next drain: this one when asked from an action it
    // runs. The pump scheduled for a later frame (if any) stays.
    std::weak_ptr<ServiceThread::Shared> weak = shared;
    engine->dispatcher().Enqueue([weak] { Pump(weak, 0); });
    return;
  }
  // A pump queued on an engine that is gone (or long ago) will never run. One queued in the last
  // frame runs at this frame's drain.
  const std::int64_t frame = Time::frameCount();
  const bool stale = shared->pumpEngine != engine || frame < shared->pumpFrame || frame > shared->pumpFrame + 1;
  if (shared->pumpScheduled && !stale) return;
  shared->pumpScheduled = true;
  shared->pumpEngine = engine;
  shared->pumpFrame = frame;
  const std::uint64_t id = ++shared->pumpId;
  std::weak_ptr<ServiceThread::Shared> weak = shared;
  // The pump looks again each frame, never twice in one drain.
  engine->dispatcher().EnqueueNextFrame([weak, id] { Pump(weak, id); });
}

}  // namespace

ServiceThread::ServiceThread(bool synchronous) : shared_(std::make_shared<Shared>()) {
  shared_->synchronous = synchronous;
  if (!synchronous) shared_->worker = std::thread([s = shared_.get()] { s->WorkerLoop(); });
}

ServiceThread::~ServiceThread() {
  {
    std::lock_guard lock(shared_->mutex);
    shared_->stop = true;
    shared_->tickets.clear();
  }
  shared_->workAvailable.notify_all();
  if (shared_->worker.joinable()) shared_->worker.join();
}

void ServiceThread::Submit(double delaySeconds, Job job) {
  Shared::Ticket ticket;
  ticket.due = Time::realtimeSinceStartup() + std::max(0.0, delaySeconds);
  if (shared_->synchronous) {
    ticket.started = true;
    ticket.answer = job ? job() : Answer{};
    ticket.done = true;
  } else {
    ticket.job = std::move(job);
  }
  {
    std::lock_guard lock(shared_->mutex);
    ticket.seq = shared_->nextSeq++;
    shared_->tickets.push_back(std::move(ticket));
  }
  shared_->workAvailable.notify_one();
  SchedulePump(shared_, delaySeconds <= 0);
}

std::size_t ServiceThread::Outstanding() const {
  std::lock_guard lock(shared_->mutex);
  return shared_->tickets.size();
}

bool ServiceThread::Synchronous() const { return shared_->synchronous; }

}  // namespace engine
