#pragma once
// How long the start-up takes: from the process start to the first frame in which the map's Play
// button takes a tap. Each frame counts as long as it ran or as the frame time the engine was
// given, whichever is longer (a fixed-step headless run thus counts like a 60 Hz window). With
// the game's log on, that moment is logged once.
#include <chrono>

class StartupTiming {
 public:
  using Clock = std::chrono::steady_clock;
  // The launch's fixed waits (0.5 s, 1 s, 1 s) and the bar's last 0.75 s tween.
  static constexpr double kLaunchWaitsMs = 3250;
  // The advertising start's fixed wait between the consent and the service start.
  static constexpr double kAdvertStartWaitMs = 1000;
  static constexpr double kFixedWaitsMs = kLaunchWaitsMs + kAdvertStartWaitMs;

  explicit StartupTiming(Clock::time_point processStart) : start_(processStart) { current_ = this; }
  ~StartupTiming() {
    if (current_ == this) current_ = nullptr;
  }
  StartupTiming(const StartupTiming&) = delete;
  StartupTiming& operator=(const StartupTiming&) = delete;
  // The launch sequence starts now (after the advertising service has started); no effect
  // without a running timing.
  static void MarkSequenceStart();
  // Before a frame runs.
  void BeforeFrame();
  // After it, with the frame time (seconds) the engine advanced by.
  void AfterFrame(double frameTimeSeconds);
  bool ready() const { return ready_; }
  // Milliseconds to the ready frame (valid once ready()).
  double readyMs() const { return readyMs_; }

  // The map is the active scene and a tap on its Play button would reach the button and act.
  static bool MapPlayTakesTap();

 private:
  Clock::time_point start_;
  Clock::time_point frameStart_;
  double elapsedMs_ = -1;  // through the end of the last frame
  bool ready_ = false;
  double readyMs_ = 0;
  double sequenceMs_ = -1;
  static inline StartupTiming* current_ = nullptr;
};
