/*
 * Echoes log entries, stores them, or both, until Take hands the stored ones over.
 */
#include "platform/headless/log_collector.h"

#include <utility>

namespace headless {

void LogCollector::Write(const platform::LogEntry& entry) {
  if (echo_) {
    std::fprintf(echo_, "[%s] %s\n", platform::Log::TypeName(entry.type), entry.message.c_str());
    std::fflush(echo_);
  }
  if (keep_) entries_.push_back(entry);
}

std::vector<platform::LogEntry> LogCollector::Take() {
  std::vector<platform::LogEntry> out = std::move(entries_);
  // A moved-from vector's contents are unspecified; clearing guarantees an empty start.
  entries_.clear();
  return out;
}

}  // namespace headless
