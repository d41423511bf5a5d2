#pragma once
// A headless engine for tests: null renderer and audio, fixed frame time, seeded random,
// scripted input, a temporary data folder.
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Core.h"
#include "support/TempDir.h"

namespace testsupport {

struct TestHostOptions {
  uint64_t seed = 1;
  float frameTime = 1.0f / 60.0f;
  float fixedDeltaTime = 0.02f;
  std::string dataDir;  // empty: a fresh temporary folder
};

class TestHost {
 public:
  explicit TestHost(TestHostOptions options = {});
  ~TestHost();

  engine::Engine& engine() { return *engine_; }
  const std::string& dataDir() const { return dataDir_; }
  float frameTime() const { return options_.frameTime; }

  void RunFrames(int n);
  // Runs frames until pred is true (checked before each frame); false when maxFrames ran out.
  bool RunUntil(const std::function<bool()>& pred, int maxFrames);

  // Pointer input in screen pixels (origin bottom-left), delivered at the next frame.
  void PointerDown(engine::Vector2 screen);
  void PointerMove(engine::Vector2 screen);
  void PointerUp(engine::Vector2 screen);
  void Key(engine::Key k, bool down);
  // Down, moves over `frames` frames, up.
  void DragScreen(engine::Vector2 from, engine::Vector2 to, int frames);

 private:
  TestHostOptions options_;
  std::unique_ptr<TempDir> temp_;
  std::string dataDir_;
  std::unique_ptr<engine::Engine> engine_;
};

}  // namespace testsupport
