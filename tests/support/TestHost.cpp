#include "support/TestHost.h"

#include <chrono>
#include <thread>

#include "engine/net/HttpClient.h"

namespace testsupport {

TestHost::TestHost(TestHostOptions options) : options_(options) {
  if (options_.dataDir.empty()) {
    temp_ = std::make_unique<TempDir>("fennick-host");
    dataDir_ = temp_->str();
  } else {
    dataDir_ = options_.dataDir;
  }
  engine::EngineConfig cfg;
  cfg.seed = options_.seed;
  cfg.headless = true;
  cfg.fixedDeltaTime = options_.fixedDeltaTime;
  engine_ = std::make_unique<engine::Engine>(cfg);
}

TestHost::~TestHost() { engine_.reset(); }

void TestHost::RunFrames(int n) { engine_->RunFrames(n, options_.frameTime); }

bool TestHost::RunUntil(const std::function<bool()>& pred, int maxFrames) {
  for (int i = 0; i < maxFrames; ++i) {
    if (pred()) return true;
    engine_->Frame(options_.frameTime);
    // Frames run far faster than real time: while a request is out, give the loopback server's
    // threads a moment, so a loaded machine's answer is not beaten by a game-time time-out.
    if (engine::HttpClient::Current().ActiveCount() > 0) std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return pred();
}

void TestHost::PointerDown(engine::Vector2 p) { engine_->input().Push({engine::InputEvent::Type::PointerDown, p}); }
void TestHost::PointerMove(engine::Vector2 p) { engine_->input().Push({engine::InputEvent::Type::PointerMove, p}); }
void TestHost::PointerUp(engine::Vector2 p) { engine_->input().Push({engine::InputEvent::Type::PointerUp, p}); }
void TestHost::Key(engine::Key k, bool down) {
  engine::InputEvent e{down ? engine::InputEvent::Type::KeyDown : engine::InputEvent::Type::KeyUp};
  e.key = k;
  engine_->input().Push(e);
}

void TestHost::DragScreen(engine::Vector2 from, engine::Vector2 to, int frames) {
  PointerDown(from);
  RunFrames(1);
  for (int i = 1; i <= frames; ++i) {
    PointerMove(engine::Vector2::Lerp(from, to, static_cast<float>(i) / static_cast<float>(frames)));
    RunFrames(1);
  }
  PointerUp(to);
  RunFrames(1);
}

}  // namespace testsupport
