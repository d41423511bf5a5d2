#pragma once
// Bullet's memory: every Bullet allocation of the process is served from size-class free lists,
// so that worlds, pairs, tree nodes and solver arrays reuse blocks freed earlier (by this world or
// a destroyed one) and a warm simulation step never reaches the system allocator.
//
// The pool is installed before main (see PhysicsWorld.cpp). Fresh blocks come from the global
// operator new and are never given back; a program that installs an allocator of its own with
// btAlignedAllocSetCustom must do so before it creates any physics world. Builds with
// AddressSanitizer keep Bullet's default allocator, so that the sanitizer sees every block.
#include <cstddef>
#include <cstdint>

namespace engine::physics_detail {

// Installs the pool as Bullet's allocator (idempotent). False when the build keeps Bullet's own.
bool InstallBulletMemory();

struct BulletMemoryStats {
  int64_t fresh = 0;   // blocks taken from operator new so far (pooled or not)
  int64_t reused = 0;  // allocations served from a free list
  int64_t cached = 0;  // blocks waiting in the free lists now
};
BulletMemoryStats GetBulletMemoryStats();

// The block size an allocation of `size` bytes gets (0 above the largest class: not pooled).
size_t BulletBlockSize(size_t size);

}  // namespace engine::physics_detail
