#pragma once
// Bullet's heap: small blocks come from free lists by size class and go back to them, so the
// broadphase nodes, contact algorithms and manifolds that come and go with every woken or pooled
// body reuse memory instead of touching the system heap. Main thread only, like the world.
#include <cstddef>

namespace platform {

void* BlockAlloc(std::size_t size);  ///< a block of at least `size` bytes, 16-byte aligned
void BlockFree(void* block);         ///< returns a block from BlockAlloc

}  // namespace platform
