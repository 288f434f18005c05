/*
 * Echoes log entries to an optional stream and, when keeping is on, stores them in order until
 * Take hands them over.
 */
#include "platform/backend/log_collector.h"

#include <utility>

namespace platform {

void LogCollector::Write(const LogEntry& entry) {
  if (echo_) {
    std::fprintf(echo_, "[%s] %s\n", Log::TypeName(entry.type), entry.message.c_str());
    std::fflush(echo_);
  }
  if (keep_) entries_.push_back(entry);
}

std::vector<LogEntry> LogCollector::Take() {
  std::vector<LogEntry> out = std::move(entries_);
  // A moved-from vector has unspecified contents; clearing makes it empty for the next entries.
  entries_.clear();
  return out;
}

}  // namespace platform
