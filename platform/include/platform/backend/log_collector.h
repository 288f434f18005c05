#pragma once
// A front end's log sink: keeps the entries for the script runner's log dump and can echo each
// one to standard error as it is written.
//
// [X] every entry kept with its type and game time until taken
// [X] optional echo to standard error, one "[type] message" line per entry
// [ ] no colours, no files: a run that wants the log on disk redirects standard error
#include <cstdio>
#include <vector>

#include "platform/log.h"

namespace platform {

class LogCollector : public LogSink {
 public:
  /// A sink that keeps entries when `keep` is set and echoes them to `echo` when not null.
  LogCollector(bool keep, std::FILE* echo) : keep_(keep), echo_(echo) {}

  void Write(const LogEntry& entry) override;
  /// The entries written since the previous call; the collector starts empty again.
  std::vector<LogEntry> Take();

 private:
  bool keep_;
  std::FILE* echo_;
  std::vector<LogEntry> entries_;
};

}  // namespace platform
