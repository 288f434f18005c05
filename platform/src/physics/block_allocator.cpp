/*
 * Serves small blocks from free lists, one per size class, and larger ones straight from operator
 * new. A header in front of each block records its class, so BlockFree finds the right list
 * without being told the size. Chunks are never given back to the system.
 */
#include "physics/block_allocator.h"

#include <array>
#include <cstdint>
#include <new>

namespace platform {

namespace {

constexpr std::size_t kHeader = 16;  // keeps blocks 16-byte aligned
constexpr std::size_t kGranule = 16;
constexpr std::size_t kClasses = 32;  // blocks up to 512 bytes are recycled
constexpr std::size_t kLarge = kClasses;
constexpr std::size_t kBlocksPerChunk = 32;

struct FreeBlock {
  FreeBlock* next;
};

// Never destroyed: blocks may still be freed during static destruction.
std::array<FreeBlock*, kClasses>& FreeLists() {
  static auto* lists = new std::array<FreeBlock*, kClasses>{};
  return *lists;
}

std::size_t& ClassOf(void* raw) { return *static_cast<std::size_t*>(raw); }

void Refill(std::size_t cls) {
  // Class 1 holds 32 bytes, so its stride is 48 and its chunk takes 1536 bytes.
  const std::size_t stride = kHeader + (cls + 1) * kGranule;
  auto* chunk = static_cast<unsigned char*>(::operator new(stride* kBlocksPerChunk));
  FreeBlock*& head = FreeLists()[cls];
  for (std::size_t i = 0; i < kBlocksPerChunk; ++i) {
    unsigned char* raw = chunk + i * stride;
    ClassOf(raw) = cls;
    auto* block = reinterpret_cast<FreeBlock*>(raw + kHeader);
    block->next = head;
    head = block;
  }
}

}  // namespace

void* BlockAlloc(std::size_t size) {
  // Rounds up in steps of 16: sizes 1 to 16 give class 0, 17 gives 1, 512 gives 31, and 513 gives
  // 32, which is too large to recycle. Zero is taken apart because size - 1 would wrap.
  const std::size_t cls = size == 0 ? 0 : (size - 1) / kGranule;
  if (cls >= kClasses) {
    auto* raw = static_cast<unsigned char*>(::operator new(kHeader + size));
    ClassOf(raw) = kLarge;
    return raw + kHeader;
  }
  FreeBlock*& head = FreeLists()[cls];
  if (!head) Refill(cls);
  FreeBlock* block = head;
  head = block->next;
  return block;
}

void BlockFree(void* block) {
  if (!block) return;
  unsigned char* raw = static_cast<unsigned char*>(block) - kHeader;
  const std::size_t cls = ClassOf(raw);
  if (cls == kLarge) {
    ::operator delete(raw);
    return;
  }
  // The link overwrites the start of the caller's data but not the header, so the class survives
  // until the next use.
  auto* free = static_cast<FreeBlock*>(block);
  FreeBlock*& head = FreeLists()[cls];
  free->next = head;
  head = free;
}

}  // namespace platform
