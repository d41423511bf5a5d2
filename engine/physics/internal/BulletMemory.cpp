/*
 * Rounds each request up to a size class and puts a header before the block that records the
 * class, because Release gets nothing but a pointer. Allocate pops the class's list or falls
 * through to Fresh; Release pushes the block back. One mutex guards lists and counters and is not
 * held during operator new.
 */
#include "engine/physics/internal/BulletMemory.h"

#include <LinearMath/btAlignedAllocator.h>

#include <bit>
#include <cstdlib>
#include <mutex>
#include <new>

#if defined(__SANITIZE_ADDRESS__)
#define FENNICK_BULLET_POOL 0
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define FENNICK_BULLET_POOL 0
#endif
#endif
#ifndef FENNICK_BULLET_POOL
#define FENNICK_BULLET_POOL 1
#endif

namespace engine::physics_detail {

namespace {

// Classes: 16, 32, 48, 64, then two per power of two (96, 128, 192, 256, ...) up to 128 MiB.
constexpr int kSmallClasses = 4;
constexpr int kLargestShift = 27;
// 4 + 2 * 21 = 46 lists; the last index, 45, is what ClassOf gives for 2^27 bytes.
[[maybe_unused]] constexpr int kClasses = kSmallClasses + 2 * (kLargestShift - 6);
[[maybe_unused]] constexpr uint32_t kUnpooled = 0xffffffffu;
[[maybe_unused]] constexpr uint64_t kMagic = 0x4b4e4546'6d656d31ull;

// Sits before every block we hand out; keeps the block 16-byte aligned.
struct alignas(16) Header {
  uint64_t magic;
  uint32_t cls;
  uint32_t unused;
};

// Overlays the payload of a free block, so the header before it keeps its class for the next
// owner.
struct FreeBlock {
  FreeBlock* next;
};

// 100 bytes: k = 7, half = 64, and 100 > 96 picks the upper class, 5. Size 0 shares class 0; -1
// means too large to pool.
int ClassOf(size_t size) {
  if (size <= 64) return size == 0 ? 0 : static_cast<int>((size + 15) / 16) - 1;
  int k = std::bit_width(size - 1);  // 2^(k-1) < size <= 2^k
  if (k > kLargestShift) return -1;
  size_t half = size_t(1) << (k - 1);
  return kSmallClasses + 2 * (k - 7) + (size > half + half / 2 ? 1 : 0);
}

// Inverse of ClassOf, giving the class's upper bound: class 5 has j = 1 and half = 64, so 128
// bytes. The two must change together, or blocks come out too small.
size_t ClassSize(int cls) {
  if (cls < kSmallClasses) return size_t(16) * size_t(cls + 1);
  int j = cls - kSmallClasses;
  size_t half = size_t(1) << (7 + j / 2 - 1);
  return j % 2 == 0 ? half + half / 2 : 2 * half;
}

// Constant-initialised, so usable from other static initialisers; never destroyed, so blocks
// freed during exit still find their lists.
std::mutex gLock;
BulletMemoryStats gStats;

#if FENNICK_BULLET_POOL
FreeBlock* gFree[kClasses] = {};

void* Fresh(size_t payload, uint32_t cls) {
  auto* h = static_cast<Header*>(::operator new(sizeof(Header) + payload));
  h->magic = kMagic;
  h->cls = cls;
  h->unused = 0;
  return h + 1;
}

void* Allocate(size_t size) {
  int cls = ClassOf(size);
  if (cls < 0) {
    {
      std::lock_guard lock(gLock);
      ++gStats.fresh;
    }
    return Fresh(size, kUnpooled);
  }
  {
    std::lock_guard lock(gLock);
    if (FreeBlock* b = gFree[cls]) {
      gFree[cls] = b->next;
      ++gStats.reused;
      --gStats.cached;
      return b;
    }
    ++gStats.fresh;
  }
  return Fresh(ClassSize(cls), static_cast<uint32_t>(cls));
}

void Release(void* p) {
  if (!p) return;
  Header* h = static_cast<Header*>(p) - 1;
  if (h->magic != kMagic) {
    // Allocated by Bullet's default allocator before this one was installed.
    std::free(p);
    return;
  }
  if (h->cls == kUnpooled) {
    h->magic = 0;
    ::operator delete(h);
    return;
  }
  std::lock_guard lock(gLock);
  auto* b = static_cast<FreeBlock*>(p);
  b->next = gFree[h->cls];
  gFree[h->cls] = b;
  ++gStats.cached;
}
#endif

}  // namespace

bool InstallBulletMemory() {
#if FENNICK_BULLET_POOL
  // The static's initialiser runs once even with concurrent callers; the comma expression makes
  // its value true.
  static const bool installed = (btAlignedAllocSetCustom(&Allocate, &Release), true);
  return installed;
#else
  return false;
#endif
}

BulletMemoryStats GetBulletMemoryStats() {
  std::lock_guard lock(gLock);
  return gStats;
}

size_t BulletBlockSize(size_t size) {
  int cls = ClassOf(size);
  return cls < 0 ? 0 : ClassSize(cls);
}

}  // namespace engine::physics_detail
