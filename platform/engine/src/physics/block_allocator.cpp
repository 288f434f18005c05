/*
 * Hands out memory blocks from one linked free list per size class. A 16-byte header before each
 * block holds its class, which is how BlockFree finds the right list from the pointer alone. An
 * empty list is refilled from the system heap and its chunks are kept for reuse, while requests
 * above the largest class go to the heap and back directly. The lists and the growth counter are
 * shared without a lock.
 */
#include "physics/block_allocator.h"

#include <algorithm>
#include <array>
#include <bit>
#include <new>

namespace platform {

namespace {

constexpr std::size_t kHeader = 16;  // keeps blocks 16-byte aligned
constexpr std::size_t kGranule = 16;
constexpr std::size_t kSmallClasses = 32;  // 16 to 512 bytes
constexpr std::size_t kSmallest = 1024;    // the first power-of-two class
constexpr std::size_t kLargeClasses = 15;  // 1 KiB to 16 MiB
constexpr std::size_t kClasses = kSmallClasses + kLargeClasses;
constexpr std::size_t kHuge = kClasses;  // larger still: straight from the heap and back
constexpr std::size_t kBlocksPerChunk = 32;

// The link lies in the free block's own first bytes, which the caller overwrites once the block is
// in use.
struct FreeBlock {
  FreeBlock* next;
};

// Never destroyed: blocks may still be freed during static destruction.
std::array<FreeBlock*, kClasses>& FreeLists() {
  static auto* lists = new std::array<FreeBlock*, kClasses>{};
  return *lists;
}

std::uint64_t growths = 0;

std::size_t& ClassOf(void* raw) { return *static_cast<std::size_t*>(raw); }

// Sizes 1 to 16 give class 0, 17 gives 1 and 512 gives 31. 600 is raised to 1024, class 32; 3000
// rounds up to 4096, four times the smallest, so class 34. Size 0 still gets a real block.
std::size_t ClassFor(std::size_t size) {
  if (size <= kSmallClasses * kGranule) return size == 0 ? 0 : (size - 1) / kGranule;
  const std::size_t rounded = std::bit_ceil(std::max(size, kSmallest));
  const std::size_t cls =
      kSmallClasses + static_cast<std::size_t>(std::countr_zero(rounded / kSmallest));
  return cls < kClasses ? cls : kHuge;
}

// The inverse of ClassFor: class 31 holds 512 bytes, class 34 holds 1024 << 2 = 4096.
std::size_t BlockSize(std::size_t cls) {
  return cls < kSmallClasses ? (cls + 1) * kGranule : kSmallest << (cls - kSmallClasses);
}

void Refill(std::size_t cls) {
  ++growths;
  const std::size_t stride = kHeader + BlockSize(cls);
  const std::size_t count = cls < kSmallClasses ? kBlocksPerChunk : 1;
  auto* chunk = static_cast<unsigned char*>(::operator new(stride* count));
  FreeBlock*& head = FreeLists()[cls];
  for (std::size_t i = 0; i < count; ++i) {
    unsigned char* raw = chunk + i * stride;
    // Written once per block; it survives reuse because callers only get the address past the
    // header.
    ClassOf(raw) = cls;
    auto* block = reinterpret_cast<FreeBlock*>(raw + kHeader);
    block->next = head;
    head = block;
  }
}

}  // namespace

void* BlockAlloc(std::size_t size) {
  const std::size_t cls = ClassFor(size);
  if (cls == kHuge) {
    ++growths;
    auto* raw = static_cast<unsigned char*>(::operator new(kHeader + size));
    ClassOf(raw) = kHuge;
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
  // The block must come from BlockAlloc, as the class is read from the 16 bytes in front of it.
  unsigned char* raw = static_cast<unsigned char*>(block) - kHeader;
  const std::size_t cls = ClassOf(raw);
  if (cls == kHuge) {
    ::operator delete(raw);
    return;
  }
  auto* free = static_cast<FreeBlock*>(block);
  FreeBlock*& head = FreeLists()[cls];
  // Pushed at the head, so the block freed last is handed out first.
  free->next = head;
  head = free;
}

std::uint64_t BlockGrowths() { return growths; }

void NoteHeapGrowth() { ++growths; }

}  // namespace platform
