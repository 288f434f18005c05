#pragma once
// A front end's log sink: keeps the entries for the script runner's log dump and can echo each
// one to standard error as it is written.
//
// [X] the entries since the last take kept with their type and game time, at most a capacity of
//     them: when full, the oldest quarter gives way and is counted
// [X] optional echo to standard error, one "[type] message" line per entry
// [ ] no colours, no files: a run that wants the log on disk redirects standard error
#include <cstddef>
#include <cstdio>
#include <vector>

#include "platform/log.h"

namespace platform {

class LogCollector : public LogSink {
 public:
  /// A sink that keeps entries when `keep` is set (at most `capacity`, at least 4) and echoes
  /// them to `echo` when not null.
  LogCollector(bool keep, std::FILE* echo, std::size_t capacity = 4096);

  void Write(const LogEntry& entry) override;
  /// The entries written since the previous call (the newest, when some gave way); the
  /// collector starts empty again.
  std::vector<LogEntry> Take();
  /// The count of entries that gave way since the previous call.
  std::size_t TakeDropped();

 private:
  bool keep_;
  std::FILE* echo_;
  std::size_t capacity_;
  std::size_t dropped_ = 0;
  std::vector<LogEntry> entries_;
};

}  // namespace platform
