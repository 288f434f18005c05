#pragma once
// Captured log entries, filtered by the text they hold.
#include <string>
#include <vector>

#include "platform/log.h"

namespace testing_support {

/// The entries of `log` whose message contains `text`, in order.
inline std::vector<platform::LogEntry> EntriesContaining(const platform::CaptureSink& log,
                                                         const std::string& text) {
  std::vector<platform::LogEntry> out;
  for (const auto& e : log.entries)
    if (e.message.find(text) != std::string::npos) out.push_back(e);
  return out;
}

}  // namespace testing_support
