#pragma once
// Descriptor-level helpers shared by Files and RecordFile.
#include <cstddef>

namespace platform {

/// Writes all of `data` to `fd` at its current offset, retrying short writes; false on error.
bool WriteWhole(int fd, const char* data, std::size_t size);

}  // namespace platform
