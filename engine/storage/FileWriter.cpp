/*
 * Queues file writes and carries them out one at a time on a lazily started thread. Write adds or
 * updates an entry, Run takes it, makes the bytes and writes them, and the result waits in
 * completions until RunCompletions calls the callbacks on its caller's thread. One mutex guards
 * the shared state; work wakes the writer, and idle wakes those waiting for a path or for
 * everything.
 */
#include "engine/storage/FileWriter.h"

#include <sys/resource.h>
#include <unistd.h>

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/storage/Files.h"

namespace engine {

struct FileWriter::State {
  struct Entry {
    std::filesystem::path path;
    Content content;
    std::vector<Done> done;
  };
  struct Completion {
    std::vector<Done> done;
    bool ok;
    std::string error;
  };

  std::mutex mutex;
  std::condition_variable work;
  std::condition_variable idle;
  std::deque<Entry> queue;
  // The path being written has already left the queue, so it is kept here for Busy to count it.
  std::optional<std::filesystem::path> running;
  std::vector<Completion> completions;
  bool stop = false;
  long writes = 0;
  std::thread thread;

  // A null path asks about any write at all. The caller must hold mutex.
  bool Busy(const std::filesystem::path* path) const {
    if (!path) return !queue.empty() || running.has_value();
    if (running && *running == *path) return true;
    for (const auto& e : queue)
      if (e.path == *path) return true;
    return false;
  }

  void Run() {
    // Background work: a lower priority keeps its wake-up from preempting the main thread.
    ::setpriority(PRIO_PROCESS, static_cast<id_t>(::gettid()), 10);
    std::unique_lock lock(mutex);
    while (true) {
      work.wait(lock, [this] { return stop || !queue.empty(); });
      // Stop alone does not end the loop: entries still queued are written first.
      if (queue.empty()) return;  // stopping, nothing left
      Entry entry = std::move(queue.front());
      queue.pop_front();
      running = entry.path;
      // Content and disk work run unlocked, so Write does not block on them. A new write of the
      // same path now gets its own entry, because this one is no longer in the queue.
      lock.unlock();

      std::string error;
      bool ok = false;
      // An exception leaving the thread function would terminate the program, so it becomes a
      // failed result instead.
      try {
        std::optional<std::string> bytes = entry.content ? entry.content(&error) : std::optional<std::string>();
        if (bytes) {
          FileError fileError;
          ok = Files::WriteAtomic(entry.path, *bytes, &fileError);
          if (!ok) error = fileError.message;
        } else if (error.empty()) {
          error = "nothing to write";
        }
      } catch (const std::exception& e) {
        error = e.what();
      }
      entry.content = nullptr;  // frees what the content owned outside the lock

      lock.lock();
      // These updates share one locked section, so a waiter that sees the path idle also finds its
      // completion queued.
      running.reset();
      ++writes;
      if (!entry.done.empty()) completions.push_back({std::move(entry.done), ok, std::move(error)});
      idle.notify_all();
    }
  }
};

FileWriter& FileWriter::Current() {
  static FileWriter writer;
  return writer;
}

FileWriter::FileWriter() : state_(new State) {}

FileWriter::~FileWriter() {
  {
    // Setting stop under the mutex keeps the writer from missing it between testing its condition
    // and going to sleep.
    std::lock_guard lock(state_->mutex);
    state_->stop = true;
  }
  state_->work.notify_all();
  if (state_->thread.joinable()) state_->thread.join();
  delete state_;
}

void FileWriter::Write(std::filesystem::path path, Content content, Done done) {
  if (Engine* engine = Engine::TryCurrent()) engine->GetSystem<FileWriterSystem>();
  {
    std::lock_guard lock(state_->mutex);
    // The thread holds the State pointer rather than this, since Fork may give the writer another
    // State.
    if (!state_->thread.joinable()) state_->thread = std::thread([s = state_] { s->Run(); });
    State::Entry* waiting = nullptr;
    for (auto& e : state_->queue)
      if (e.path == path) waiting = &e;
    // The waiting entry keeps its place and its callbacks. Saving A, B, A while all wait leaves A
    // (newest content) then B, and both of A's callbacks get the result of the single write.
    if (waiting) {
      waiting->content = std::move(content);
    } else {
      state_->queue.push_back({std::move(path), std::move(content), {}});
      waiting = &state_->queue.back();
    }
    if (done) waiting->done.push_back(std::move(done));
  }
  state_->work.notify_one();
}

bool FileWriter::IsPending(const std::filesystem::path& path) {
  std::lock_guard lock(state_->mutex);
  return state_->Busy(&path);
}

void FileWriter::Wait(const std::filesystem::path& path) {
  std::unique_lock lock(state_->mutex);
  state_->idle.wait(lock, [&] { return !state_->Busy(&path); });
}

void FileWriter::WaitAll() {
  std::unique_lock lock(state_->mutex);
  state_->idle.wait(lock, [&] { return !state_->Busy(nullptr); });
}

int FileWriter::Fork() {
  std::unique_lock lock(state_->mutex);
  // The lock is kept from here through fork, so the queue is empty and the writer is not inside a
  // locked section when the process is copied.
  state_->idle.wait(lock, [&] { return !state_->Busy(nullptr); });
  const pid_t pid = ::fork();
  if (pid != 0) return pid;
  // The child: the old state's thread does not run here and its lock and conditions may hold
  // waiters that never wake, so it is left untouched (leaked) for a fresh one.
  State* fresh = new State;
  // Completions not yet run are copied by fork, so parent and child each run their own set.
  fresh->completions = std::move(state_->completions);
  fresh->writes = state_->writes;
  state_ = fresh;
  (void)lock.release();
  return 0;
}

void FileWriter::Flush() {
  WaitAll();
  RunCompletions();
}

void FileWriter::RunCompletions() {
  std::vector<State::Completion> ready;
  {
    std::lock_guard lock(state_->mutex);
    // Taking the list out lets callbacks run without the lock, so they may call Write themselves.
    // Results that arrive meanwhile wait for the next call.
    ready.swap(state_->completions);
  }
  for (auto& c : ready)
    for (auto& done : c.done)
      if (done) done(c.ok, c.error);
}

long FileWriter::WritesDone() {
  std::lock_guard lock(state_->mutex);
  return state_->writes;
}

FileWriterSystem::~FileWriterSystem() { FileWriter::Current().Flush(); }

void FileWriterSystem::BeginFrame() { FileWriter::Current().RunCompletions(); }

}  // namespace engine
