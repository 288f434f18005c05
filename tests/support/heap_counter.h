#pragma once
// Counts the heap allocations of the platform test binary (its operator new is replaced in
// tests/platform/heap_counter.cpp).
namespace testing_support {

/// Counts allocations between Begin and End.
class HeapCounter {
 public:
  static void Begin();  ///< resets the count and starts counting
  static long End();    ///< stops counting and returns the count
};

}  // namespace testing_support
