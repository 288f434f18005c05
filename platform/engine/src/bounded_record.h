#pragma once
// The bound of the front ends' recorders: a record holds at most its capacity, and when full the
// oldest quarter gives way in one step, so keeping the newest entry costs no reallocation and no
// per-entry shifting of the whole record.
#include <algorithm>
#include <cstddef>
#include <vector>

namespace platform {

/// Makes room in `record` for one more entry under `capacity`, counting what gave way.
template <class T>
void MakeRoom(std::vector<T>& record, std::size_t capacity, std::size_t& dropped) {
  if (record.size() < capacity) return;
  const std::size_t gone = std::max<std::size_t>(1, capacity / 4) + (record.size() - capacity);
  record.erase(record.begin(), record.begin() + static_cast<std::ptrdiff_t>(gone));
  dropped += gone;
}

/// The capacity a recorder keeps to (at least 4); entries beyond it give way at once.
template <class T>
std::size_t Bound(std::vector<T>& record, std::size_t capacity, std::size_t& dropped) {
  capacity = std::max<std::size_t>(4, capacity);
  if (record.size() > capacity) {
    const std::size_t gone = record.size() - capacity;
    record.erase(record.begin(), record.begin() + static_cast<std::ptrdiff_t>(gone));
    dropped += gone;
  }
  return capacity;
}

}  // namespace platform
