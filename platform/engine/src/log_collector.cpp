/*
 * Echoes each log entry to a stream if one was given and, when keeping is on, stores it until Take
 * empties the store.
 */
#include "platform/backend/log_collector.h"

#include <utility>

#include "bounded_record.h"

namespace platform {

LogCollector::LogCollector(bool keep, std::FILE* echo, std::size_t capacity)
    : keep_(keep), echo_(echo) {
  capacity_ = Bound(entries_, capacity, dropped_);
}

void LogCollector::Write(const LogEntry& entry) {
  if (echo_) {
    std::fprintf(echo_, "[%s] %s\n", Log::TypeName(entry.type), entry.message.c_str());
    // Flushing per entry keeps the echo complete if the process dies right after.
    std::fflush(echo_);
  }
  if (!keep_) return;
  MakeRoom(entries_, capacity_, dropped_);
  entries_.push_back(entry);
}

std::vector<LogEntry> LogCollector::Take() {
  std::vector<LogEntry> out = std::move(entries_);
  // A moved-from vector has an unspecified state; clearing makes it empty for certain.
  entries_.clear();
  return out;
}

std::size_t LogCollector::TakeDropped() { return std::exchange(dropped_, 0); }

}  // namespace platform
