// The background writer: order, coalescing of bursts, failures reported on the main thread,
// readers that wait for a pending write, and the engine's shutdown waiting for it.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "engine/core/Core.h"
#include "engine/storage/FileWriter.h"
#include "engine/storage/Files.h"
#include "support/TempDir.h"

using engine::Files;
using engine::FileWriter;

namespace {

// The closure owns the text, so the content stays valid after the caller's string is gone. It
// never refuses and leaves the error pointer unused.
FileWriter::Content Text(std::string text) {
  return [text = std::move(text)](std::string*) -> std::optional<std::string> { return text; };
}

}  // namespace

// Saves of one file may be merged into fewer writes, yet each of the 1000 completions must still
// run, in call order.
TEST(FileWriter, BurstEndsWithTheLatestStateAndReportsEverySaveInOrder) {
  testsupport::TempDir dir;
  const auto file = dir.path() / "record";
  FileWriter writer;
  std::vector<int> reported;
  for (int i = 0; i < 1000; ++i)
    writer.Write(file, Text("state " + std::to_string(i)), [&reported, i](bool ok, const std::string& error) {
      EXPECT_TRUE(ok) << error;
      reported.push_back(i);
    });
  // After Flush both the file and the completions are settled, so `reported` can be read without a
  // lock.
  writer.Flush();
  EXPECT_EQ(Files::ReadAll(file).value_or(""), "state 999");
  ASSERT_EQ(reported.size(), 1000u);
  for (int i = 0; i < 1000; ++i) EXPECT_EQ(reported[static_cast<size_t>(i)], i);
  // Only an upper bound can be checked: how many saves are merged depends on how fast the writer
  // keeps up.
  EXPECT_LE(writer.WritesDone(), 1000);
}

TEST(FileWriter, WritesOfDifferentFilesKeepTheirOrderAndALaterOneReplacesAWaitingOne) {
  testsupport::TempDir dir;
  const auto a = dir.path() / "a";
  const auto b = dir.path() / "b";
  FileWriter writer;
  std::vector<std::string> order;
  auto note = [&order](std::string name) {
    return [&order, name](bool, const std::string&) { order.push_back(name); };
  };
  writer.Write(a, Text("a1"), note("a1"));
  writer.Write(b, Text("b1"), note("b1"));
  writer.Write(a, Text("a2"), note("a2"));
  writer.Flush();
  EXPECT_EQ(Files::ReadAll(a).value_or(""), "a2");
  EXPECT_EQ(Files::ReadAll(b).value_or(""), "b1");
  // a1 either ran before a2 arrived (own completion) or was replaced by it (shared completion).
  ASSERT_EQ(order.size(), 3u);
  // Only a1 before a2 is fixed. The place of b1 is left open because it depends on whether a1 was
  // replaced while waiting. A missing a1 would make the first find return end(), which is not less
  // than anything in the range, so the check would fail.
  EXPECT_LT(std::find(order.begin(), order.end(), "a1"), std::find(order.begin(), order.end(), "a2"));
}

// Covers three ways to fail: the content returns nullopt with its own message, the content throws,
// and the target's folder does not exist. An exception must arrive as an ordinary failed
// completion.
TEST(FileWriter, FailuresReachTheCompletionAndLeaveTheFileAlone) {
  testsupport::TempDir dir;
  const auto file = dir.path() / "record";
  // Existing text makes damage visible: a failed write that truncated or replaced the file would
  // no longer read "old" at the end.
  ASSERT_TRUE(Files::WriteAtomic(file, "old"));
  FileWriter writer;
  struct Case {
    const char* name;
    std::filesystem::path path;
    FileWriter::Content content;
  };
  const Case cases[] = {
      {"content refused", file,
       [](std::string* error) -> std::optional<std::string> {
         *error = "no key";
         return std::nullopt;
       }},
      {"content throws", file, [](std::string*) -> std::optional<std::string> { throw std::runtime_error("boom"); }},
      {"missing folder", dir.path() / "missing" / "record", Text("x")},
  };
  for (const auto& c : cases) {
    // Both flags start at the values the checks reject, so a completion that never runs cannot
    // pass.
    bool called = false, ok = true;
    std::string error;
    // The lambda refers to locals of this loop pass, so the Flush below must run it before they go
    // out of scope.
    writer.Write(c.path, c.content, [&](bool o, const std::string& e) {
      called = true;
      ok = o;
      error = e;
    });
    writer.Flush();
    EXPECT_TRUE(called) << c.name;
    EXPECT_FALSE(ok) << c.name;
    EXPECT_FALSE(error.empty()) << c.name;
  }
  EXPECT_EQ(Files::ReadAll(file).value_or(""), "old");
}

TEST(FileWriter, WaitLetsAReaderSeeThePendingWrite) {
  testsupport::TempDir dir;
  const auto file = dir.path() / "record";
  FileWriter writer;
  // The 20 ms sleep keeps the write unfinished long enough for IsPending to see it right after the
  // call.
  writer.Write(file, [](std::string*) -> std::optional<std::string> {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    return std::string("new");
  });
  EXPECT_TRUE(writer.IsPending(file));
  EXPECT_FALSE(writer.IsPending(dir.path() / "other"));
  writer.Wait(file);
  EXPECT_FALSE(writer.IsPending(file));
  EXPECT_EQ(Files::ReadAll(file).value_or(""), "new");
}

// Completions run on the main thread in the frame; the engine's end waits for what is pending.
TEST(FileWriter, EngineRunsCompletionsEachFrameAndWaitsAtShutdown) {
  testsupport::TempDir dir;
  const auto file = dir.path() / "record";
  bool done = false;
  {
    engine::Engine engine;
    FileWriter::Current().Write(file, Text("first"), [&](bool ok, const std::string&) { done = ok; });
    // Waiting finishes the write but does not run its completion; that happens in Frame, so `done`
    // is still false here.
    FileWriter::Current().WaitAll();
    EXPECT_FALSE(done);
    engine.Frame(1.0f / 60);
    EXPECT_TRUE(done);
    // Reset so that a true value after the block can come only from the second write.
    done = false;
    FileWriter::Current().Write(
        file,
        [](std::string*) -> std::optional<std::string> {
          std::this_thread::sleep_for(std::chrono::milliseconds(30));
          return std::string("last");
        },
        [&](bool ok, const std::string&) { done = ok; });
  }
  // The engine was destroyed at the end of the block without another Frame, so its shutdown had to
  // wait out the 30 ms write and run the completion itself.
  EXPECT_TRUE(done);
  EXPECT_EQ(Files::ReadAll(file).value_or(""), "last");
}
