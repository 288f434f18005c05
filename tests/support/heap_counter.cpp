#include "support/heap_counter.h"

#include <atomic>
#include <cstdlib>
#include <new>

// Every heap allocation of the test binary passes through here, so a test can count them.
namespace {
std::atomic<long> allocations{0};
std::atomic<bool> counting{false};
}  // namespace

// The replacements pair malloc with free; GCC cannot see that once they inline into callers.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) {
  if (counting.load(std::memory_order_relaxed)) ++allocations;
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return ::operator new(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
#pragma GCC diagnostic pop

namespace testing_support {

void HeapCounter::Begin() {
  allocations = 0;
  counting = true;
}

long HeapCounter::End() {
  counting = false;
  return allocations.load();
}

}  // namespace testing_support
