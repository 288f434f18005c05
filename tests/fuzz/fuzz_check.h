#pragma once
// What the fuzz targets share: a check that aborts with its message when a property fails (the
// fuzzer then keeps the input that broke it).
#include <cstdio>
#include <cstdlib>

namespace catbox_fuzz {

/// Stops the run with `what` when `holds` is false.
inline void Check(bool holds, const char* what) {
  if (holds) return;
  std::fprintf(stderr, "property failed: %s\n", what);
  std::abort();
}

}  // namespace catbox_fuzz
