#pragma once
// Bullet's heap: blocks come from free lists by size class and go back to them, so the broadphase
// nodes, contact algorithms, manifolds and the solver's and tree walks' buffers that come and go
// with every step and every woken or pooled body reuse memory instead of touching the system
// heap. Small blocks come in 16-byte steps, larger ones in powers of two up to 16 MiB. Main thread
// only, like the world.
#include <cstddef>
#include <cstdint>

namespace platform {

void* BlockAlloc(std::size_t size);  ///< a block of at least `size` bytes, 16-byte aligned
void BlockFree(void* block);         ///< returns a block from BlockAlloc
/// How many times the allocator, or another reused buffer of the physics engine, has taken memory
/// from the system heap: it grows only when more blocks of a size, or more touching pairs, are in
/// use at once than ever before.
std::uint64_t BlockGrowths();
/// Counts a growth of one of the physics engine's other reused buffers.
void NoteHeapGrowth();

}  // namespace platform
