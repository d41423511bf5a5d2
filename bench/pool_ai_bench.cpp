// The pool mode's computer opponent and table, on the shipped "PvsP" scene without a display.
//   ai_decision_ms, ai_allocs_per_decision: the computer's per-frame work while it searches (its
//     analysis, sweep or search step and the visible cue's aim lines), mean over many frames;
//     allocations counted through the global operator new, which also feeds Bullet's memory pool
//     its fresh blocks. Target: under 0.2 ms and none.
//   ai_group_pot_share: over 200 seeded racks, each broken by the person from a point of the head
//     zone drawn from the seed, at the apex give or take 2 degrees, at 80 to 100 power; the groups
//     then given (the computer has the stripes) and the computer left to play one turn: the share
//     of its shots that pot a stripe. ai_break_spread: how far apart the racks' tables are after
//     their breaks (mean distance of a ball from its place after the first rack's break).
//   break_cpu_ms, break_realtime_ratio: the person's break from the head spot at full power,
//     simulated to rest: the CPU time of its fixed steps (the per-step callbacks, the physics step
//     and its contact callbacks; thread CPU time) and simulated seconds per CPU second of them, as
//     physics_bench times the level table's shot. The clock's own cost (break_step_clock_read_us,
//     one read per step) is taken off. break_simulated_s: the break's simulated (game) seconds.
//     break_played_realtime_ratio: seconds of play on a clock at time scale 2 (half the simulated
//     time) per CPU second of the steps.
//   break_sim_ms, break_sim_realtime_ratio: the same break in whole frames with drawing switched
//     off (as the level check plays): the simulation, the game's frame work and interface layout.
//   break_frame_cpu_ms, break_frame_realtime_ratio: the same break in whole frames drawn by the
//     null renderer.
//   POOL_BENCH_QUICK=1: the decision figures only; POOL_BENCH_BREAK_ONLY=1: the break only.
//   POOL_BENCH_SCREENSHOTS=DIR: instead, the first break drawn with the software renderer, a PNG
//     every 10 frames (DIR/break_NNN.png), to compare drawings between builds.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <new>
#include <string>
#include <vector>

#include "engine/core/Core.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Presentation.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/EventSystem.h"
#include "src/poolgame/PoolScene.h"
#include "src/poolgame/Pool_CueController.h"
#include "src/poolgame/Pool_GameManager.h"
#include "src/poolgame/Pool_PositionHandle.h"
#include "src/poolgame/Pool_SpawnBallHandler.h"
#include "src/poolgame/Pool_StaticData.h"
#include "src/poolgame/Pool_UIHandler.h"

namespace {
long gAllocs = 0;
void* Counted(std::size_t n) {
  ++gAllocs;
  return std::malloc(n ? n : 1);
}
}  // namespace

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t n) {
  if (void* p = Counted(n)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t n) { return operator new(n); }
void* operator new(std::size_t n, std::align_val_t a) {
  ++gAllocs;
  const std::size_t align = static_cast<std::size_t>(a);
  if (void* p = std::aligned_alloc(align, (n + align - 1) / align * align)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t n, std::align_val_t a) { return operator new(n, a); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
#pragma GCC diagnostic pop

namespace {

constexpr float kFrame = 1.0f / 60.0f;

double CpuSeconds() {
  timespec ts{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
  return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

// Time inside the fixed steps: opened by the scene's first component's FixedUpdate (the first of
// every step), closed by a system after every other system's step.
// Each step's interval also holds the end of the read that opens it and the start of the one that
// closes it: one read's cost, measured beforehand and taken off every step.
struct StepClock {
  bool armed = false;
  double start = 0;
  double seconds = 0;
  long steps = 0;
  double readCost = 0;  // seconds
} gSteps;

// The least of many back-to-back read pairs: one read's cost inside an interval, without the
// preemptions that a mean would take in.
double ClockReadCost() {
  double best = 1;
  for (int i = 0; i < 2000; ++i) {
    const double a = CpuSeconds(), b = CpuSeconds();
    best = std::min(best, b - a);
  }
  return best;
}

class StepOpen : public engine::Component {
 public:
  void FixedUpdate() override {
    if (gSteps.armed) gSteps.start = CpuSeconds();
  }
};

class StepClose : public engine::System {
 public:
  int Order() const override { return 1 << 20; }
  void FixedStep(float) override {
    if (!gSteps.armed) return;
    gSteps.seconds += CpuSeconds() - gSteps.start;
    ++gSteps.steps;
  }
};

struct Match {
  explicit Match(uint64_t seed, engine::PresentationMode mode = engine::PresentationMode::Null)
      : eng({.seed = seed, .headless = true, .fixedDeltaTime = 0.01f}) {
    engine::StartPresentation(eng, mode);
    eng.GetSystem<StepClose>();
    eng.scenes().Register(PoolScene::kSceneName, [] {
      engine::GameObject::Create("StepClock")->AddComponent<StepOpen>();
      engine::GameObject::Create("EventSystem")->AddComponent<engine::EventSystem>();
      PoolScene::Build();
    });
    eng.scenes().LoadScene(PoolScene::kSceneName);
    eng.RunFrames(2, kFrame);
  }
  ~Match() { engine::StopPresentation(eng); }
  Pool_CueController& cue() { return *Pool_CueController::Instance(); }
  Pool_GameManager& gm() { return Pool_GameManager::Instance(); }
  // Frames until the shot has ended (or the limit); returns the frames run.
  int RunShot(int limit) {
    int n = 0;
    while (n < limit && !cue()._isdatasent) {
      eng.Frame(kFrame);
      ++n;
    }
    while (n < limit && cue()._isdatasent) {
      eng.Frame(kFrame);
      ++n;
    }
    return n;
  }
  void ComputerToShoot() {
    Pool_GameManager& g = gm();
    g.ballsStriked = g.playersHaveTypes = true;
    g.offlinePlayer1OwnSolid = true;
    g.offlinePlayerTurn = 2;
    g.ownSolids = false;
    g.wasFault = false;
    g.faultMessage.clear();
    g.iWon = g.iLost = false;
    cue().ResetRemainingBalls();
    if (auto* ui = Pool_UIHandler::Instance()) ui->resetTimers(2, false);
    cue().StartRotateCue();
  }
  engine::Engine eng;
};

void DecisionTime() {
  Match m(1);
  m.cue().RequestStrike(1, 100);  // break the rack open first
  m.RunShot(6000);
  m.ComputerToShoot();
  m.eng.RunFrames(3, kFrame);
  const int kDecisions = 20000;
  double total = 0;
  long allocs = 0;
  int measured = 0, handOvers = 0;
  for (int i = 0; i < kDecisions; ++i) {
    Pool_CueController& c = m.cue();
    if (c.search == Pool_CueController::Search::Idle) {
      // Keep it searching: a fresh turn start and one frame, outside the measurement.
      c.StartRotateCue();
      c.search = Pool_CueController::Search::Fine;
      m.eng.Frame(kFrame);
    }
    const long a0 = gAllocs;
    const double t0 = CpuSeconds();
    c.DrawTargetLines();
    c.SearchStep();
    const double spent = CpuSeconds() - t0;
    if (c.search == Pool_CueController::Search::Idle) {
      ++handOvers;  // the chosen shot: its tween and delayed strike, once a turn
      continue;
    }
    total += spent;
    allocs += gAllocs - a0;
    ++measured;
  }
  std::printf("ai_decisions: %d\n", measured);
  std::printf("ai_hand_overs: %d\n", handOvers);
  std::printf("ai_decision_ms: %.4f\n", measured ? total * 1e3 / measured : 0.0);
  std::printf("ai_allocs_per_decision: %.4f\n", measured ? static_cast<double>(allocs) / measured : 0.0);
}

// The person's break of rack `seed`: the cue ball in hand somewhere in the head zone, aimed at
// the apex give or take 2 degrees, 80 to 100 power. Its own random source leaves the match's alone.
void SeededBreak(Match& m, uint64_t seed) {
  using SD = Pool_StaticData;
  engine::RandomSource r(seed * 7919 + 17);
  const float margin = 0.3f;
  const engine::Vector3 at{r.Range(SD::kLimitMinX + margin, SD::kLimitHeadMaxX),
                           r.Range(SD::kLimitMinY + margin, SD::kLimitMaxY - margin), SD::kBallZ};
  auto* rb = m.cue().GetComponent<engine::Rigidbody>();
  rb->SetPosition(at);
  rb->SetVelocity({});
  rb->SetAngularVelocity({});
  m.eng.RunFrames(2, kFrame);
  const engine::Vector3 d = engine::Vector3{SD::kRackApexX, SD::kSpotY, SD::kBallZ} - m.cue().transform().position();
  // The visible cue stands behind the ball: angle 180 aims along +x.
  const float aim = std::atan2(-d.y, -d.x) * engine::kRad2Deg + r.Range(-2.0f, 2.0f);
  m.cue().PlaceCueOnBall();
  m.cue().SetCueAngle(aim);
  m.cue().RequestStrike(1, r.Range(80, 101));
}

// Ball positions of the table (entry i ball i), potted balls far away.
std::array<engine::Vector3, 16> Table() {
  std::array<engine::Vector3, 16> out{};
  auto* rack = Pool_SpawnBallHandler::Instance();
  for (size_t i = 0; i < 16; ++i) {
    Pool_PositionHandle* h = rack ? rack->_lockedposition[i].get() : nullptr;
    out[i] = h && h->ballActive ? h->transform().position() : engine::Vector3{100, 100, 0};
  }
  return out;
}

void PotShare() {
  const int kRacks = 200;
  int shots = 0, pots = 0;
  std::array<engine::Vector3, 16> first{};
  double spread = 0;
  for (int seed = 1; seed <= kRacks; ++seed) {
    Match m(static_cast<uint64_t>(seed));
    SeededBreak(m, static_cast<uint64_t>(seed));
    m.RunShot(6000);
    // Ball numbers are dealt at random, so the table is compared as a set of places.
    std::array<engine::Vector3, 16> table = Table();
    if (seed == 1) first = table;
    double sum = 0;
    for (size_t i = 1; i < 16; ++i) {
      float best = 1e9f;
      for (size_t j = 1; j < 16; ++j) best = std::min(best, (table[i] - first[j]).magnitude());
      sum += std::min(best, 10.0f);
    }
    spread += sum / 15;
    if (m.gm().iWon || m.gm().iLost) continue;  // the eight on the break
    int before = m.gm().stripedPoted;
    m.ComputerToShoot();
    if (m.RunShot(6000) >= 6000) continue;
    ++shots;
    if (m.gm().stripedPoted > before) ++pots;
  }
  std::printf("ai_racks: %d\n", kRacks);
  std::printf("ai_shots: %d\n", shots);
  std::printf("ai_group_pot_share: %.3f\n", shots ? static_cast<double>(pots) / shots : 0.0);
  std::printf("ai_break_spread: %.3f\n", spread / kRacks);
}

struct BreakFigures {
  double cpuMs = 0, simulated = 0;  // CPU milliseconds, simulated seconds
  double ratio() const { return simulated / (cpuMs * 1e-3); }
};

enum class Measure { Frames, Undrawn, Steps };

// One break of seed `seed` to rest: whole frames, whole frames without drawing, or its fixed steps alone.
BreakFigures RunBreak(int seed, Measure what) {
  const bool steps = what == Measure::Steps;
  Match m(static_cast<uint64_t>(seed));
  if (what == Measure::Undrawn) engine::RenderSystem::Get().SetDrawing(false);
  Pool_CueController& c = m.cue();
  c.RequestStrike(1, 100);
  const double game0 = engine::Time::time();
  gSteps.seconds = 0;
  gSteps.steps = 0;
  gSteps.armed = steps;
  const double t0 = CpuSeconds();
  m.eng.Frame(kFrame);
  int frames = 1;
  auto moving = [&] {
    auto* rack = Pool_SpawnBallHandler::Instance();
    return rack && rack->AnyBallMoving();
  };
  while (frames < 6000 && moving()) {
    m.eng.Frame(kFrame);
    ++frames;
  }
  const double spent = steps ? gSteps.seconds - gSteps.steps * gSteps.readCost : CpuSeconds() - t0;
  gSteps.armed = false;
  return {spent * 1e3, engine::Time::time() - game0};
}

void BreakTime() {
  gSteps.readCost = ClockReadCost();
  std::vector<double> simulated, cpu, ratio, played, sim, simRatio, frame, frameRatio;
  for (int seed = 1; seed <= 9; ++seed) {
    // The step clock runs in a separate, identical break, so that its reads cost the frames nothing.
    const BreakFigures fixed = RunBreak(seed, Measure::Steps), undrawn = RunBreak(seed, Measure::Undrawn),
                       whole = RunBreak(seed, Measure::Frames);
    simulated.push_back(fixed.simulated);
    cpu.push_back(fixed.cpuMs);
    ratio.push_back(fixed.ratio());
    played.push_back(fixed.ratio() / 2);
    sim.push_back(undrawn.cpuMs);
    simRatio.push_back(undrawn.ratio());
    frame.push_back(whole.cpuMs);
    frameRatio.push_back(whole.ratio());
  }
  auto median = [](std::vector<double>& v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
  };
  std::printf("break_simulated_s: %.2f\n", median(simulated));
  std::printf("break_cpu_ms: %.3f\n", median(cpu));
  std::printf("break_realtime_ratio: %.0f\n", median(ratio));
  std::printf("break_played_realtime_ratio: %.0f\n", median(played));
  std::printf("break_step_clock_read_us: %.3f\n", gSteps.readCost * 1e6);
  std::printf("break_sim_ms: %.3f\n", median(sim));
  std::printf("break_sim_realtime_ratio: %.0f\n", median(simRatio));
  std::printf("break_frame_cpu_ms: %.3f\n", median(frame));
  std::printf("break_frame_realtime_ratio: %.0f\n", median(frameRatio));
}

// The break of RunBreak drawn by the software renderer, a PNG every 10 frames.
void BreakShots(const std::string& dir) {
  Match m(1, engine::PresentationMode::Headless);
  m.cue().RequestStrike(1, 100);
  for (int frame = 0; frame < 400; ++frame) {
    m.eng.Frame(kFrame);
    if (frame % 10 == 0) {
      char name[32];
      std::snprintf(name, sizeof name, "/break_%03d.png", frame);
      engine::RenderSystem::Get().SaveScreenshot(dir + name);
    }
  }
}

}  // namespace

int main() {
  engine::Log::SetStderrLevel(engine::LogLevel::Error);
  if (const char* dir = std::getenv("POOL_BENCH_SCREENSHOTS")) {
    BreakShots(dir);
    return 0;
  }
  if (!std::getenv("POOL_BENCH_BREAK_ONLY")) DecisionTime();
  if (std::getenv("POOL_BENCH_QUICK")) return 0;
  BreakTime();
  if (std::getenv("POOL_BENCH_BREAK_ONLY")) return 0;
  PotShare();
  return 0;
}
