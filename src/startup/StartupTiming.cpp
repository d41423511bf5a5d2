/*
 * Keeps a running start-up time that advances once per frame, and tests after each frame whether
 * the map can be played. BeforeFrame must precede AfterFrame, which measures from the stamp it
 * sets. The launch reaches the running instance through a static pointer to mark its own start.
 */
#include "src/startup/StartupTiming.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "engine/core/Core.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiQuery.h"
#include "engine/ui/UiSystem.h"
#include "src/common/LogData.h"
#include "src/startup/ProcessConfig.h"
#include "src/ui/DashboardUI.h"

void StartupTiming::MarkSequenceStart() {
  // A negative value means unmarked, so a repeated mark keeps the first time.
  if (StartupTiming* t = current_; t && t->sequenceMs_ < 0) {
    const double inFrame = std::chrono::duration<double, std::milli>(Clock::now() - t->frameStart_).count();
    // The running total ends at the last finished frame, so the part of the current frame already
    // spent is added.
    t->sequenceMs_ = std::max(0.0, t->elapsedMs_) + inFrame;
  }
}

void StartupTiming::BeforeFrame() {
  frameStart_ = Clock::now();
  // The first frame alone takes in the time since the process start; later ones build on the
  // total.
  if (elapsedMs_ < 0) elapsedMs_ = std::chrono::duration<double, std::milli>(frameStart_ - start_).count();
}

void StartupTiming::AfterFrame(double frameTimeSeconds) {
  const double ranMs = std::chrono::duration<double, std::milli>(Clock::now() - frameStart_).count();
  // With a 16.7 ms frame time, a frame that ran 5 ms counts 16.7 and one that ran 40 ms counts 40.
  elapsedMs_ += std::max(ranMs, frameTimeSeconds * 1000.0);
  if (ready_ || !MapPlayTakesTap()) return;
  ready_ = true;
  readyMs_ = elapsedMs_;
  char line[240];
  std::snprintf(line, sizeof line,
                "[Startup] The map's Play takes a tap after %.1f ms (%.1f ms beyond the fixed waits); the launch "
                "sequence started at %.1f ms",
                readyMs_, readyMs_ - kFixedWaitsMs, sequenceMs_);
  LogData::Log(line);
}

bool StartupTiming::MapPlayTakesTap() {
  engine::Engine& eng = engine::Engine::Current();
  if (eng.scenes().activeScene().name != "map") return false;
  auto* dashboard = Tobrel::Scripts::CommonUI::DashboardUI::Instance();
  engine::Button* play = dashboard ? dashboard->PlayBtn.get() : nullptr;
  if (!play || !play->gameObject().activeInHierarchy() || !play->IsInteractable()) return false;
  if (Tobrel::ProcessConfig::InProcess(false)) return false;
  engine::UiSystem* ui = engine::UiSystem::Find();
  engine::EventSystem* events = ui ? ui->currentEventSystem() : nullptr;
  if (!events || !events->isActiveAndEnabled()) return false;
  auto* rect = engine::AsRect(play->transform());
  if (!rect) return false;
  // The topmost element under the button's centre is the button or a child of it.
  engine::GameObject* hit = ui->Raycast(engine::ScreenCenterOf(*rect)).gameObject.get();
  // Climbs from the element hit to the root, so a label inside the button counts, while an element
  // covering it, or no hit, gives false.
  for (engine::Transform* t = hit ? &hit->transform() : nullptr; t; t = t->parent())
    if (t == &play->transform()) return true;
  return false;
}
