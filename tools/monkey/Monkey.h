#pragma once
// A seeded random player over a MonkeyWorld: taps on the elements that would take one, taps on
// the table, pulls of the power stick, drags, the back key and waits, all as pointer and key
// events through the engine's input, one frame at a time. It looks at the game every few frames
// and stops at a dead end or at a log line naming a missing popup template or scene (or, told to keep
// going, notes each such line once and plays on). The same seed on the same game gives the same
// inputs and the same outcome.
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "engine/core/Input.h"
#include "engine/core/Math.h"
#include "tools/monkey/DeadEndDetector.h"
#include "tools/monkey/MonkeyWorld.h"

namespace monkey {

class Monkey {
 public:
  static constexpr int kLookEveryFrames = 6;
  static constexpr size_t kInputLines = 20;

  enum class Outcome { Clean, DeadEnd, Missing, Quit };

  Monkey(MonkeyWorld& world, uint64_t seed);

  // Notes each missing popup template or scene once and plays on; only a dead end stops the run.
  void SetKeepGoing(bool on) { keepGoing_ = on; }

  // Plays for `seconds` of game time from now; stops early at a failure or when the game quits.
  Outcome Run(double seconds);

  // One block per failure: what happened, the scene, the popup stack, what was under way, the last
  // inputs and log lines. Empty for a clean run.
  const std::string& report() const { return report_; }
  // Game time of the dead end or the last failure (seconds since the world started).
  double failedAt() const { return failedAt_; }
  int inputs() const { return inputCount_; }
  // A hash of every input given, to compare runs.
  uint64_t digest() const { return digest_; }
  const DeadEndDetector& detector() const { return detector_; }
  // Every scene that was active at some frame, in the order first seen.
  const std::vector<std::string>& scenesSeen() const { return scenesSeen_; }

 private:
  enum Action { TapElement, TapTable, Pull, Drag, Back, Wait, kActions };

  // One frame, a look every kLookEveryFrames; false once the run must stop or probe the back key.
  bool Step();
  bool Steps(int frames);
  bool Interrupted() const;
  void Act();
  void Tap(engine::Vector2 at, const std::string& what);
  void PullStick(engine::Vector2 knob, engine::Vector2 fullPull);
  void DragPointer(engine::Vector2 from, engine::Vector2 to, int frames, const std::string& what);
  void PressBack(const char* what);
  void ProbeBack();
  void Fail(Outcome outcome, const std::string& why);
  void CheckMissing();
  void Note(const std::string& input);
  std::vector<std::string> scenesSeen_;
  void Push(engine::InputEvent::Type type, engine::Vector2 at);
  void Release();

  uint64_t Next();
  int Int(int lo, int hi);  // lo..hi inclusive
  float Real(float lo, float hi);
  engine::Vector2 ScreenPoint();

  MonkeyWorld& world_;
  uint64_t rng_;
  uint64_t seed_;
  int64_t frames_ = 0;
  DeadEndDetector detector_;
  double endAt_ = 0;
  bool stop_ = false;
  bool keepGoing_ = false;
  size_t missingSeen_ = 0;
  std::vector<std::string> missingNoted_;
  Outcome outcome_ = Outcome::Clean;
  std::string report_;
  double failedAt_ = 0;
  bool pointerDown_ = false;
  engine::Vector2 pointer_{};
  std::deque<std::string> lastInputs_;
  int inputCount_ = 0;
  uint64_t digest_ = 1469598103934665603ull;
};

}  // namespace monkey
