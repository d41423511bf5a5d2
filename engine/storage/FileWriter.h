#pragma once
// Atomic file writes on one background thread, so a save costs the main thread almost nothing.
//
// Writes are applied in the order they were asked for, each through Files::WriteAtomic (a crash
// at any moment leaves the old or the new file). A write asked for while an earlier write of the
// same path still waits replaces that one's content: a burst of saves costs one write of the
// latest state. The content is made on the writer thread by the given function, so costly work
// (serialising, enciphering) leaves the main thread too; the function must touch only what it
// owns. Nothing on the writer thread logs: completions run on the main thread, once per frame
// (FileWriterSystem, installed by the first Write) and in Flush.
//
// Readers of a written path call Wait(path) first so they see the latest state; the engine's
// shutdown and the data-folder deletion wait for every pending write.
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "engine/core/System.h"

namespace engine {

class FileWriter {
 public:
  // The bytes to write; nothing (with `error` set) to skip the write and report a failure.
  using Content = std::function<std::optional<std::string>(std::string* error)>;
  // Main thread. `ok` false with the error text when the content or the write failed.
  using Done = std::function<void(bool ok, const std::string& error)>;

  static FileWriter& Current();

  FileWriter();
  // Finishes every pending write, then stops the thread (completions left are dropped).
  ~FileWriter();
  FileWriter(const FileWriter&) = delete;
  FileWriter& operator=(const FileWriter&) = delete;

  void Write(std::filesystem::path path, Content content, Done done = {});
  // Whether a write of `path` waits or runs.
  bool IsPending(const std::filesystem::path& path);
  // Blocks until no write of `path` waits or runs. Completions stay queued.
  void Wait(const std::filesystem::path& path);
  // Blocks until every write asked for so far has finished. Completions stay queued.
  void WaitAll();
  // WaitAll, then runs the completions. Main thread.
  void Flush();
  // Runs the completions of finished writes, in order. Main thread.
  void RunCompletions();
  // Writes started on the thread so far (coalesced writes count once).
  long WritesDone();
  // fork() with every write finished and the lock held across it; the child starts from a fresh
  // writer (its first write starts its own thread). Returns as fork() does. Main thread.
  int Fork();

 private:
  struct State;
  State* state_;
};

// Runs the writer's completions at the start of each frame; on engine shutdown waits for every
// pending write.
class FileWriterSystem : public System {
 public:
  ~FileWriterSystem() override;
  int Order() const override { return -90; }
  void BeginFrame() override;
};

}  // namespace engine
