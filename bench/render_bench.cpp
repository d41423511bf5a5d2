// render_bench: the cost of a frame (update, layout and drawing) on each screen a new player sees,
// with the software renderer at 540x960, as `fennick --headless` draws it. The shipped game runs
// from its launch: the launch screen, the level start popup the map opens, the map, a level, the
// win popup and the fail popup. Prints `scene NAME frame_ms X` (median) per screen; then the same
// walk with the null renderer (the CPU a frame costs without pixels), `scene NAME null_frame_ms X`,
// `null_slowest_single_frame_ms` (any one frame, scene loads included), the same in the thread's CPU
// time `null_slowest_single_frame_cpu_ms`, and `null_worst_frame_ms: X`;
// then `slowest_single_frame_ms` and last `worst_frame_ms: X` (the largest of the medians).
//   --frames N        frames measured per screen (default 180)
//   --null            only the null renderer's walk (printed as the software one is)
//   --screenshots DIR a PNG of each screen (NAME.png) at the end of its measurement
//   --width, --height another frame size (540x960 unless given)
//   --trace-ms X      each frame of at least X ms of CPU on stderr: number, scene, CPU and wall ms,
//                     page faults, its start and end in monotonic seconds (for `perf script --time`
//                     over `perf record -k CLOCK_MONOTONIC`)
//   --perf-control FD --perf-frames A [--perf-frames-to B]  perf records only frames A..B (perf
//                     acts on the commands a little late: the time window above is exact)
#include <sys/resource.h>
#include <time.h>
#include <unistd.h>

#include <CLI/CLI.hpp>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Core.h"
#include "engine/crypto/CipherSettings.h"
#include "engine/platform/UrlOpener.h"
#include "engine/render/Presentation.h"
#include "engine/render/RenderSystem.h"
#include "engine/storage/DataFolder.h"
#include "engine/storage/SettingsStore.h"
#include "engine/ui/UiQuery.h"
#include "src/common/LogData.h"
#include "src/levelgame/flow/LevelFlowHooks.h"
#include "src/startup/DirectStart.h"
#include "src/startup/GameComposition.h"
#include "src/startup/GameLaunchHandle.h"
#include "src/startup/ProcessConfig.h"
#include "src/ui/DashboardUI.h"
#include "src/ui/MenuManager.h"
#include "src/ui/MenuPlay.h"

namespace {

using Clock = std::chrono::steady_clock;
using Tobrel::Scripts::CommonUI::DashboardUI;
using Tobrel::Scripts::CommonUI::MenuManager;
using Tobrel::Scripts::CommonUI::Popups::MenuPlay;

constexpr float kFrame = 1.0f / 60.0f;
// Diagnostics of single frames: a line on stderr for each frame that took at least cpuMs of CPU
// (off below 0), and perf's control descriptor, sent "enable" and "disable" around frames
// perfFrom..perfTo (for `perf record -D -1 --control fd:N`).
struct Trace {
  double cpuMs = -1;
  int perfFd = -1;
  int perfFrom = 0, perfTo = 0;
} trace;

void Mark(int fd, const std::string& text) {
  if (write(fd, text.data(), text.size()) < 0) return;  // fd -1: only strace sees it
}

struct Bench {
  engine::Engine& eng;
  std::string shots;
  const char* label = "frame_ms";
  double worst = 0;
  double slowest = 0;  // any single frame of the run, scene changes included
  std::string slowestScene;
  double slowestCpu = 0;  // the same in the thread's CPU time (waits on the disk left out)
  std::string slowestCpuScene;
  bool failed = false;
  int frame = 0;  // frames run so far

  static double CpuMs() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) * 1e3 + static_cast<double>(ts.tv_nsec) / 1e6;
  }
  double Frame() {
    const int n = frame + 1;
    rusage r0{};
    if (trace.cpuMs >= 0) {
      getrusage(RUSAGE_THREAD, &r0);
      Mark(-1, "frame " + std::to_string(n) + " begins");  // shows in strace
    }
    const bool profiled = trace.perfFd >= 0 && n >= trace.perfFrom && n <= trace.perfTo;
    if (profiled) Mark(trace.perfFd, "enable\n");
    auto t0 = Clock::now();
    const double c0 = CpuMs();
    eng.Frame(kFrame);
    const double cpu = CpuMs() - c0;
    const auto t1 = Clock::now();
    const double ms = std::chrono::duration<double, std::milli>(t1 - t0).count();
    if (profiled) Mark(trace.perfFd, "disable\n");
    frame = n;
    if (trace.cpuMs >= 0 && cpu >= trace.cpuMs) {
      rusage r1{};
      getrusage(RUSAGE_THREAD, &r1);
      // Monotonic seconds, as `perf record -k CLOCK_MONOTONIC` stamps its samples.
      auto seconds = [](Clock::time_point t) { return std::chrono::duration<double>(t.time_since_epoch()).count(); };
      std::fprintf(stderr, "frame %d scene %s cpu_ms %.2f wall_ms %.2f minflt %ld majflt %ld from %.6f to %.6f\n", n,
                   Scene().c_str(), cpu, ms, r1.ru_minflt - r0.ru_minflt, r1.ru_majflt - r0.ru_majflt, seconds(t0),
                   seconds(t1));
    }
    if (ms > slowest) slowest = ms, slowestScene = Scene();
    if (cpu > slowestCpu) slowestCpu = cpu, slowestCpuScene = Scene();
    return ms;
  }
  void Run(int frames) {
    for (int i = 0; i < frames; ++i) Frame();
  }
  bool RunUntil(const std::function<bool()>& pred, int maxFrames, const char* what) {
    for (int i = 0; i < maxFrames; ++i) {
      if (pred()) return true;
      Frame();
    }
    if (pred()) return true;
    std::fprintf(stderr, "render_bench: %s did not happen\n", what);
    failed = true;
    return false;
  }
  // Taps the element again every few frames (a tap while the game is busy is dropped) until pred.
  bool TapUntil(const char* path, const std::function<bool()>& pred, int maxFrames, const char* what) {
    for (int i = 0; i < maxFrames; i += 20) {
      if (pred()) return true;
      engine::Click(path);
      for (int k = 0; k < 20 && !pred(); ++k) Frame();
    }
    return RunUntil(pred, 1, what);
  }
  void Measure(const char* name, int frames) {
    std::vector<double> ms;
    ms.reserve(static_cast<size_t>(frames));
    for (int i = 0; i < frames; ++i) ms.push_back(Frame());
    std::nth_element(ms.begin(), ms.begin() + static_cast<long>(ms.size() / 2), ms.end());
    const double median = ms[ms.size() / 2];
    worst = std::max(worst, median);
    std::printf("scene %s %s %.2f\n", name, label, median);
    std::fflush(stdout);
    if (!shots.empty())
      engine::RenderSystem::Get().SaveScreenshot(
          (std::filesystem::path(shots) / (std::string(name) + ".png")).string());
  }
  std::string Scene() { return eng.scenes().activeScene().name; }
};

MenuManager* Menu() { return MenuManager::Instance(); }

bool MenuPlayOpen() {
  MenuManager* m = Menu();
  return m && m->GetPopupOpened<MenuPlay>() && !Tobrel::ProcessConfig::IsPopupProcessing;
}

struct Pass {
  bool ok = false;
  double worst = 0;
  double slowest = 0;
  std::string slowestScene;
  double slowestCpu = 0;
  std::string slowestCpuScene;
};

// One walk through the screens on a fresh data folder; `label` names the printed figure.
Pass RunPass(bool null, int width, int height, int frames, const std::string& shots, const char* label) {
  std::string pattern = (std::filesystem::temp_directory_path() / "fennick-render-bench-XXXXXX").string();
  if (!mkdtemp(pattern.data())) return {};
  const std::filesystem::path root = pattern;
  if (!engine::DataFolder::Set(root / "data")) return {};
  engine::SettingsStore::Open(engine::DataFolder::Path());
  engine::CipherSettings::SetCurrent(engine::CipherSettings::Load());

  Pass out;
  {
    engine::Engine eng({.seed = 1, .headless = true});
    engine::StartPresentation(eng, null ? engine::PresentationMode::Null : engine::PresentationMode::Headless, width,
                              height);
    GameComposition::Compose();
    GameLaunchHandle::AutoEnter = true;  // as a headless run enters, also with the null renderer
    DirectStart::LoadScene("launch");    // built before the first frame, as the game starts
    Bench b{eng, shots, label};

    b.Run(30);
    b.Measure("launch", std::min(frames, 120));  // the launch's waits last about 200 frames

    b.RunUntil([&] { return b.Scene() == "map" && DashboardUI::Instance(); }, 1200, "the map");
    b.RunUntil(MenuPlayOpen, 600, "the level start popup");
    b.Run(60);
    b.Measure("level_start", frames);

    b.TapUntil(
        "Popups/MenuPlay/Panel/CloseBtn", [] { return !Menu()->GetPopupOpened<MenuPlay>(); }, 600,
        "the level start popup's close");
    b.Run(90);
    b.Measure("map", frames);

    b.TapUntil("Dashboard/BottomBar/PlayBtn", MenuPlayOpen, 600, "the level start popup from Play");
    b.Run(30);
    b.TapUntil(
        "Popups/MenuPlay/Panel/PlayBtn", [&] { return b.Scene() == "game"; }, 600, "the level");
    b.Run(150);
    b.Measure("game", frames);

    if (LevelFlowHooks::ShowWinPopup) LevelFlowHooks::ShowWinPopup(3, 4500);
    b.Run(10);
    b.Measure("win", std::max(frames, 360));  // the character, the stars and the count-up

    Menu()->CloseAllPopups();
    b.Run(90);
    if (LevelFlowHooks::ShowMenuFail) LevelFlowHooks::ShowMenuFail();
    b.Run(30);
    b.Measure("fail", frames);

    out = {!b.failed, b.worst, b.slowest, b.slowestScene, b.slowestCpu, b.slowestCpuScene};
    engine::StopPresentation(eng);
  }
  std::error_code ec;
  std::filesystem::remove_all(root, ec);
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App app{"render_bench: frame cost per screen with the software renderer"};
  int frames = 180;
  bool null = false;
  std::string shots;
  int width = 540, height = 960;
  app.add_option("--width", width, "Frame width in pixels (other window shapes)")->check(CLI::PositiveNumber);
  app.add_option("--height", height, "Frame height in pixels")->check(CLI::PositiveNumber);
  app.add_option("--frames", frames, "Frames measured per screen")->check(CLI::PositiveNumber);
  app.add_flag("--null", null, "Only the null renderer (by default the software pass is followed by a null one)");
  app.add_option("--trace-ms", trace.cpuMs, "Print every frame that takes at least this much CPU (ms) to stderr");
  app.add_option("--perf-control", trace.perfFd, "perf's control descriptor (perf record -D -1 --control fd:N)");
  app.add_option("--perf-frames", trace.perfFrom, "First frame perf records (with --perf-control)");
  app.add_option("--perf-frames-to", trace.perfTo, "Last frame perf records (default: the first)");
  app.add_option("--screenshots", shots, "Folder for a PNG of each screen");
  CLI11_PARSE(app, argc, argv);
  if (trace.perfTo < trace.perfFrom) trace.perfTo = trace.perfFrom;

  engine::Log::SetStderrLevel(engine::LogLevel::Error);
  engine::UrlOpener::SetLauncher([](const std::string&) { return true; });
  LogData::IsLogEnable = false;
  if (!shots.empty()) std::filesystem::create_directories(shots);

  int rc = 0;
  if (!null) {
    const Pass soft = RunPass(false, width, height, frames, shots, "frame_ms");
    const Pass nul = RunPass(true, width, height, frames, "", "null_frame_ms");
    if (!soft.ok || !nul.ok) rc = 1;
    std::printf("null_slowest_single_frame_ms %.2f (scene %s once it ran)\n", nul.slowest, nul.slowestScene.c_str());
    std::printf("null_slowest_single_frame_cpu_ms %.2f (scene %s once it ran)\n", nul.slowestCpu,
                nul.slowestCpuScene.c_str());
    std::printf("null_worst_frame_ms: %.2f\n", nul.worst);
    std::printf("slowest_single_frame_ms %.2f (scene %s once it ran)\n", soft.slowest, soft.slowestScene.c_str());
    std::printf("worst_frame_ms: %.2f\n", soft.worst);
  } else {
    const Pass nul = RunPass(true, width, height, frames, shots, "frame_ms");
    if (!nul.ok) rc = 1;
    std::printf("slowest_single_frame_ms %.2f (scene %s once it ran)\n", nul.slowest, nul.slowestScene.c_str());
    std::printf("slowest_single_frame_cpu_ms %.2f (scene %s once it ran)\n", nul.slowestCpu,
                nul.slowestCpuScene.c_str());
    std::printf("worst_frame_ms: %.2f\n", nul.worst);
  }
  return rc;
}
