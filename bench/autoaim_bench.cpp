// Auto-aim over a full table: 17 object balls and the cue ball on the classic table with its six
// pockets, every candidate's two sphere casts real. Target: under 0.5 ms a search, and no heap
// allocation once the search's buffers have grown (allocs_per_call, counted through the global
// operator new and Bullet's allocator).
#include <benchmark/benchmark.h>

#include <LinearMath/btAlignedAllocator.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <new>
#include <vector>

#include "engine/core/Core.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "src/levelgame/flow/Kelvra_StaticData.h"
#include "src/levelgame/flow/LevelLibrary.h"
#include "src/levelgame/table/AutoAim.h"
#include "src/levelgame/table/Kelvra_Pots.h"
#include "src/levelgame/table/Kelvra_TableHandler.h"
#include "src/levelgame/table/TableBuilder.h"

namespace {
// Times one auto-aim search over a crowded table and counts the heap allocations it makes. The
// global operators and Bullet's hooks both go through one counter, which the benchmark reads
// before and after each search. Set-up builds the first table template, records its pockets, and
// places every ball twice: as a physics object for the casts and as an entry in the search's
// input. The two must agree in position, scale and layer.
long gAllocs = 0;
void* Counted(std::size_t n) {
  ++gAllocs;
  // malloc(0) may return null, which operator new would take for a failure, so at least one byte
  // is requested.
  return std::malloc(n ? n : 1);
}
void* BulletAlloc(std::size_t n) { return Counted(n); }
void BulletFree(void* p) { std::free(p); }
}  // namespace

// Replacing the global operators is the point: new and delete are malloc and free here.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t n) {
  if (void* p = Counted(n)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t n) { return operator new(n); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
#pragma GCC diagnostic pop

namespace {

using engine::Vector3;

void BM_AutoAimFullTable(benchmark::State& state) {
  // Set before the engine exists, so that Bullet's allocations during set-up use these functions
  // too.
  btAlignedAllocSetCustom(&BulletAlloc, &BulletFree);
  engine::Engine eng({.seed = 1, .headless = true, .fixedDeltaTime = 0.01f});
  LevelLibrary library;
  // The assets are found from the path this source was compiled under: two parents up from
  // bench/autoaim_bench.cpp, then assets.
  library.LoadFrom(std::filesystem::path(__FILE__).parent_path().parent_path() / "assets");
  if (library.Tables().empty()) {
    state.SkipWithError("no table template");
    return;
  }
  auto* table = TableBuilder::Build(library.Tables()[0], nullptr)->GetComponent<Kelvra_TableHandler>();
  std::vector<AutoAim::Pocket> pockets;
  for (auto& ref : table->AllPots) {
    Kelvra_Pots* pot = ref.get();
    AutoAim::Pocket p;
    p.object = &pot->gameObject();
    p.position = pot->transform().position();
    // The aiming point is halfway between the two transforms: x values of 2.0 and 3.0 give 2.5.
    p.point = (pot->OG->position() + pot->CenterOfPots->position()) * 0.5f;
    // Without a sphere collider the pocket keeps its default trigger radius.
    if (auto* trigger = pot->GetComponent<engine::SphereCollider>()) p.triggerRadius = trigger->worldRadius();
    pockets.push_back(p);
  }
  std::array<std::uint8_t, 6> order{0, 1, 2, 3, 4, 5};
  const float s = Kelvra_StaticData::kBallScale;
  auto place = [&](Vector3 at, const char* tag, int layer) {
    engine::GameObject* go = engine::GameObject::Create(tag);
    go->SetTag(tag);
    go->SetLayer(layer);
    go->transform().SetPosition(at);
    go->transform().SetLocalScale({s, s, s});
    go->AddComponent<engine::SphereCollider>();
    // Kinematic bodies aren't moved by gravity or contacts, so the colliders stay at the positions
    // given to the search.
    go->AddComponent<engine::Rigidbody>()->SetIsKinematic(true);
  };
  AutoAim::Cue cue;
  cue.position = {0, -2.5f, -0.28f};
  place(cue.position, "WhiteBall", Kelvra_StaticData::kCueBallLayer);
  std::vector<AutoAim::Ball> balls;
  for (int i = 0; i < 17; ++i) {
    // Rows of five, 0.8 apart across and 1.1 apart up, with i / 5 as integer division: ball 16 is
    // column 1 of row 3, at x = -0.8 and y = 2.3.
    const Vector3 at{-1.6f + 0.8f * static_cast<float>(i % 5), -1.0f + 1.1f * static_cast<float>(i / 5), -0.28f};
    const int layer = Kelvra_StaticData::kFirstObjectBallLayer + i;
    place(at, "Ball1", layer);
    AutoAim::Ball b;
    b.position = at;
    b.scaleX = s;
    b.layer = layer;
    b.pockets = order;
    balls.push_back(b);
  }
  eng.Frame(1.0f / 60);

  AutoAim aim;
  aim.Search(cue, balls, pockets, {});  // the buffers grow once
  long allocs = 0;
  std::size_t candidates = 0;
  for (auto _ : state) {
    const long before = gAllocs;
    Vector3 p = aim.Search(cue, balls, pockets, {});
    // Only the difference across the search is added, so allocations made elsewhere in the loop
    // don't count.
    allocs += gAllocs - before;
    candidates = aim.AllCollisionPointWithTouch().size();
    benchmark::DoNotOptimize(p);
  }
  // An average over all iterations: 2 allocations in 1000 searches show as 0.002, so a rare one
  // still shows up.
  state.counters["allocs_per_call"] = static_cast<double>(allocs) / static_cast<double>(state.iterations());
  state.counters["candidates"] = static_cast<double>(candidates);
  btAlignedAllocSetCustom(nullptr, nullptr);
}
// Reported in microseconds, so the 0.5 ms target reads as 500.
BENCHMARK(BM_AutoAimFullTable)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
