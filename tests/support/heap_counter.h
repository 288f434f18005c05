#pragma once
// Counts the heap allocations of a test or benchmark binary that links
// tests/support/heap_counter.cpp, which replaces its operator new.
namespace testing_support {

/// Counts allocations between Begin and End.
class HeapCounter {
 public:
  static void Begin();  ///< resets the count and starts counting
  static long End();    ///< stops counting and returns the count
};

}  // namespace testing_support
