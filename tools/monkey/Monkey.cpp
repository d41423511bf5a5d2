/*
 * Plays the game with random input from one seeded generator until time runs out, the game quits
 * or a failure stops it. Run alternates between a random action and, when the detector asks for
 * it, a press of the back key. Each frame passes through Step, whose false result travels up
 * through the gesture loops and ends them early. A gesture cut short still lifts the pointer. The
 * order of the random draws is what a seed replays, so adding, removing or moving a draw changes
 * the actions after it.
 */
#include "tools/monkey/Monkey.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>
#include <vector>

#include "engine/ui/UiSystem.h"
#include "src/common/InputController.h"
#include "tools/monkey/CrashReport.h"
#include "tools/monkey/GameProbe.h"

namespace monkey {

namespace {

using Type = engine::InputEvent::Type;

// Relative weights of the actions when each is possible.
constexpr int kWeightTapElement = 40;
constexpr int kWeightPull = 30;
constexpr int kWeightTapTable = 10;
constexpr int kWeightDrag = 8;
constexpr int kWeightBack = 4;
constexpr int kWeightWait = 8;
constexpr int kProbeFrames = 60;  // how long the back key's effect is awaited

// This text goes into the notes and so into the digest; another format gives other digests for the
// same play.
std::string Point(engine::Vector2 p) {
  char buf[48];
  std::snprintf(buf, sizeof(buf), "(%.0f, %.0f)", p.x, p.y);
  return buf;
}

}  // namespace

// The seed is kept apart from rng_, which moves on with each draw, so that a report can name it.
Monkey::Monkey(MonkeyWorld& world, uint64_t seed) : world_(world), rng_(seed), seed_(seed) {}

uint64_t Monkey::Next() {
  // splitmix64: the same numbers on every platform.
  uint64_t z = (rng_ += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

// Needs lo <= hi; Int(0, -1) would divide by zero, so the list of targets must not be empty when
// one is picked. Int(3, 30) has 28 values: a draw of 58 leaves 2 and gives 5.
int Monkey::Int(int lo, int hi) { return lo + static_cast<int>(Next() % static_cast<uint64_t>(hi - lo + 1)); }

// Uses the top 24 bits, which a float holds exactly, as a fraction from 0 to just under 1. Half of
// that range gives 0.525 for Real(0.05, 1).
float Monkey::Real(float lo, float hi) {
  return lo + (hi - lo) * static_cast<float>(Next() >> 40) / static_cast<float>(1ull << 24);
}

engine::Vector2 Monkey::ScreenPoint() {
  engine::Vector2 size = engine::UiSystem::Get().screenSize();
  // Braces evaluate from left to right, so x takes the first draw and y the second with every
  // compiler.
  return {std::floor(Real(0, size.x)), std::floor(Real(0, size.y))};
}

Monkey::Outcome Monkey::Run(double seconds) {
  endAt_ = world_.now() + seconds;
  stop_ = false;
  detector_.Reset(world_.now());
  // A first look before any input gives the detector something to compare later looks with.
  detector_.Observe(world_.now(), Look());
  while (!stop_) {
    if (detector_.WantsBackProbe(world_.now()))
      ProbeBack();
    else
      Act();
  }
  return outcome_;
}

// A wish to probe ends the current gesture but not the run; only stop_ ends that.
bool Monkey::Interrupted() const { return stop_ || detector_.WantsBackProbe(world_.now()); }

bool Monkey::Step() {
  world_.Frame();
  ++frames_;
  const std::string& scene = world_.engine().scenes().activeScene().name;
  if (!scene.empty() && std::find(scenesSeen_.begin(), scenesSeen_.end(), scene) == scenesSeen_.end())
    scenesSeen_.push_back(scene);
  // After a stop, Release and PressBack may still step: the frame runs so that their event is
  // delivered, but nothing more is judged.
  if (stop_) return false;
  // Comes before the quit check, so a missing line logged in the frame that quits is still
  // recorded.
  CheckMissing();
  if (stop_) return false;
  if (world_.engine().quitRequested()) {
    // Replaces only Clean, so a missing template noted earlier stays the outcome.
    if (outcome_ == Outcome::Clean) outcome_ = Outcome::Quit;
    stop_ = true;
  } else {
    if (frames_ % kLookEveryFrames == 0) detector_.Observe(world_.now(), Look());
    if (world_.now() >= endAt_) stop_ = true;
  }
  return !Interrupted();
}

bool Monkey::Steps(int frames) {
  for (int i = 0; i < frames; ++i)
    if (!Step()) return false;
  return true;
}

// Only queues the event; a Step must follow for the game to act on it. The position is remembered
// for Release.
void Monkey::Push(engine::InputEvent::Type type, engine::Vector2 at) {
  world_.engine().input().Push({type, at});
  if (type == Type::PointerDown) pointerDown_ = true;
  if (type == Type::PointerUp) pointerDown_ = false;
  pointer_ = at;
}

// Does nothing when the pointer is up, so gestures can call it at every end. Without it, a press
// from an interrupted gesture would carry over into the next action.
void Monkey::Release() {
  if (!pointerDown_) return;
  Push(Type::PointerUp, pointer_);
  Step();
}

// Called before the events are pushed, so the last line of a report is the input being played when
// the failure came. The time stamp is hashed too: equal digests mean equal inputs at equal times.
void Monkey::Note(const std::string& input) {
  char stamp[32];
  std::snprintf(stamp, sizeof(stamp), "%8.2f s  ", world_.now());
  std::string line = stamp + input;
  lastInputs_.push_back(line);
  if (lastInputs_.size() > kInputLines) lastInputs_.pop_front();
  CrashReport::Record(line);
  for (unsigned char c : line) digest_ = (digest_ ^ c) * 1099511628211ull;
  ++inputCount_;
}

void Monkey::Act() {
  std::vector<TapTarget> targets = TapTargets();
  std::optional<StickPull> stick = PowerStick();
  int weights[kActions] = {};
  weights[TapElement] = targets.empty() ? 0 : kWeightTapElement;
  weights[Pull] = stick ? kWeightPull : 0;
  weights[TapTable] = kWeightTapTable;
  weights[Drag] = kWeightDrag;
  weights[Back] = kWeightBack;
  weights[Wait] = kWeightWait;
  int total = 0;
  for (int w : weights) total += w;
  // Walks the weights in enum order. With all actions possible they are 40, 10, 30, 8, 4 and 8,
  // total 100: a pick of 55 drops to 15, then to 5, which is below 30 and means Pull. A weight of
  // zero is stepped over, and pick stays below the total, so the walk ends inside the array.
  int pick = Int(0, total - 1), action = 0;
  while (pick >= weights[action]) pick -= weights[action++];

  switch (action) {
    case TapElement: {
      const TapTarget& t = targets[static_cast<size_t>(Int(0, static_cast<int>(targets.size()) - 1))];
      Tap(t.screen, t.path);
      break;
    }
    case Pull:
      PullStick(stick->knob, stick->fullPull);
      break;
    case TapTable:
      Tap(ScreenPoint(), "the screen");
      break;
    case Drag: {
      engine::Vector2 from = ScreenPoint(), to = ScreenPoint();
      int frames = Int(5, 40);
      DragPointer(from, to, frames,
                  "drag " + Point(from) + " to " + Point(to) + " over " + std::to_string(frames) + " frames");
      break;
    }
    case Back:
      PressBack("back key");
      break;
    default: {
      int frames = Int(10, 180);
      char what[32];
      std::snprintf(what, sizeof(what), "wait %.2f s", frames * MonkeyWorld::kFrameSeconds);
      Note(what);
      Steps(frames);
      break;
    }
  }
  // Gives the game time to answer before the next choice.
  Steps(Int(3, 30));
}

void Monkey::Tap(engine::Vector2 at, const std::string& what) {
  Note("tap " + what + " at " + Point(at));
  Push(Type::PointerMove, at);
  Push(Type::PointerDown, at);
  // The press is held for one to six frames in all.
  if (Step()) Steps(Int(0, 5));
  Release();
}

void Monkey::PullStick(engine::Vector2 knob, engine::Vector2 fullPull) {
  float share = Real(0.05f, 1.0f);
  int frames = Int(8, 40);
  bool cancel = Int(0, 9) == 0;
  char what[96];
  std::snprintf(what, sizeof(what), "pull the power stick from %s to %.0f%% over %d frames%s", Point(knob).c_str(),
                share * 100, frames, cancel ? ", then back" : "");
  Note(what);
  // With the knob at y = 400, the full pull at 200 and a share of 0.5, the pull ends at 300.
  engine::Vector2 to = knob + (fullPull - knob) * share;
  Push(Type::PointerMove, knob);
  Push(Type::PointerDown, knob);
  bool going = Step();
  // Starts at 1 because the press already happened at the knob; the last step lands on the end
  // point.
  for (int i = 1; going && i <= frames; ++i) {
    Push(Type::PointerMove, engine::Vector2::Lerp(knob, to, static_cast<float>(i) / static_cast<float>(frames)));
    going = Step();
  }
  if (going) going = Steps(Int(0, 15));
  for (int i = 1; going && cancel && i <= 5; ++i) {
    Push(Type::PointerMove, engine::Vector2::Lerp(to, knob, static_cast<float>(i) / 5.0f));
    going = Step();
  }
  Release();
}

void Monkey::DragPointer(engine::Vector2 from, engine::Vector2 to, int frames, const std::string& what) {
  Note(what);
  Push(Type::PointerMove, from);
  Push(Type::PointerDown, from);
  bool going = Step();
  for (int i = 1; going && i <= frames; ++i) {
    Push(Type::PointerMove, engine::Vector2::Lerp(from, to, static_cast<float>(i) / static_cast<float>(frames)));
    going = Step();
  }
  Release();
}

// Down and up go into separate frames. The results of Step are ignored so that the key is lifted
// even when the run is interrupted.
void Monkey::PressBack(const char* what) {
  Note(what);
  engine::InputEvent down{Type::KeyDown};
  down.key = engine::Key::Escape;
  world_.engine().input().Push(down);
  Step();
  engine::InputEvent up{Type::KeyUp};
  up.key = engine::Key::Escape;
  world_.engine().input().Push(up);
  Step();
}

void Monkey::ProbeBack() {
  const std::string before = Screen();
  PressBack("back key (dead-end check)");
  // Ignores Step's result, which stays false as long as the detector wants the probe; only a stop
  // ends the wait.
  for (int i = 0; i < kProbeFrames && !stop_; ++i) Step();
  if (stop_) return;
  // The screen text can stay the same while a button becomes tappable, so new places for input
  // count as a change too.
  bool changed = Screen() != before || !TapTargets().empty() || PowerStick().has_value();
  detector_.BackProbed(world_.now(), changed);
  if (detector_.deadEnd()) Fail(Outcome::DeadEnd, detector_.reason());
}

void Monkey::CheckMissing() {
  const std::vector<std::string>& lines = world_.missing();
  // missingSeen_ is a position in the world's growing list, so each line is examined once. Repeats
  // of a text are then skipped: a popup missing three times gives one block.
  for (; missingSeen_ < lines.size() && !stop_; ++missingSeen_) {
    const std::string& line = lines[missingSeen_];
    if (std::find(missingNoted_.begin(), missingNoted_.end(), line) != missingNoted_.end()) continue;
    missingNoted_.push_back(line);
    Fail(Outcome::Missing, line);
  }
}

void Monkey::Fail(Outcome outcome, const std::string& why) {
  if (stop_) return;
  // Kept going past a missing template or scene: noted, the run goes on.
  stop_ = outcome == Outcome::DeadEnd || !keepGoing_;
  // A dead end is final, and a later failure cannot replace it.
  if (outcome_ != Outcome::DeadEnd) outcome_ = outcome;
  failedAt_ = world_.now();
  char head[160];
  std::snprintf(head, sizeof(head), "monkey: %s at %.2f s of game time (seed %llu)\n",
                outcome == Outcome::DeadEnd ? "dead end" : "missing popup template or scene", failedAt_,
                static_cast<unsigned long long>(seed_));
  std::string pending = Pending();
  report_ += head;
  report_ += "  why: " + why + "\n";
  report_ += "  scene: " + world_.engine().scenes().activeScene().name + "\n";
  report_ += "  popup stack: " + PopupStack() + "\n";
  report_ += std::string("  input: ") + (InputController::CanInput ? "on" : "off") + "\n";
  report_ += "  under way: " + (pending.empty() ? std::string("nothing") : pending) + "\n";
  report_ += "  last " + std::to_string(lastInputs_.size()) + " inputs:\n";
  for (const std::string& line : lastInputs_) report_ += "    " + line + "\n";
  report_ += "  last log lines:\n";
  for (const std::string& line : world_.recentLog()) report_ += "    " + line + "\n";
}

}  // namespace monkey
