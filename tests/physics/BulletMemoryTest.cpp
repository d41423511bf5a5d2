// Bullet's blocks come from the physics layer's free lists: a world built again after one was
// destroyed, and every step of its break, take no fresh block.
#include <gtest/gtest.h>

#include "BreakScene.h"
#include "engine/physics/internal/BulletMemory.h"

namespace physics_test {
namespace {

using engine::physics_detail::BulletBlockSize;
using engine::physics_detail::GetBulletMemoryStats;
using engine::physics_detail::InstallBulletMemory;

// Sizes step through powers of two and the midpoints between them: 65 gives 96, 97 gives 128, 129
// gives 192. Zero bytes still get 16, and a request above 2^27 returns 0, so no block size covers
// it.
TEST(BulletMemory, BlockSizesCoverEachRequestWithLittleWaste) {
  struct Case {
    size_t request, block;
  } cases[] = {{0, 16},
               {1, 16},
               {16, 16},
               {17, 32},
               {64, 64},
               {65, 96},
               {96, 96},
               {97, 128},
               {128, 128},
               {129, 192},
               {200, 256},
               {4096, 4096},
               {4097, 6144},
               {size_t(1) << 27, size_t(1) << 27},
               {(size_t(1) << 27) + 1, 0}};
  for (const Case& c : cases) EXPECT_EQ(BulletBlockSize(c.request), c.block) << c.request;
  // The + 1 keeps n growing while a quarter of it rounds down to nothing: 1, 2, 3, 4, 6.
  for (size_t n = 1; n < 100000; n = n * 5 / 4 + 1) {
    size_t b = BulletBlockSize(n);
    EXPECT_GE(b, n);
    EXPECT_LE(b, n < 64 ? n + 15 : n * 3 / 2 + 1) << n;
  }
}

TEST(BulletMemory, ARebuiltWorldAndItsBreakTakeNoFreshBlock) {
  if (!InstallBulletMemory()) GTEST_SKIP() << "this build keeps Bullet's own allocator";
  { BreakScene().Play(3000); }
  // Taken after the first scene is destroyed, so its blocks are already back for reuse.
  const int64_t before = GetBulletMemoryStats().fresh;
  {
    BreakScene scene;
    scene.Play(3000);
    // Staying below the limit shows that the balls came to rest, so the whole break was measured.
    EXPECT_LT(scene.steps, 3000);
  }
  const auto after = GetBulletMemoryStats();
  EXPECT_EQ(after.fresh, before);
  EXPECT_GT(after.reused, 0);
}

}  // namespace
}  // namespace physics_test
