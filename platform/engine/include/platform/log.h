#pragma once
// The engine log: information, warning, error and exception entries, sent to every installed sink.
// Front ends install a sink that prints; tests install a capture sink.
#include <string>
#include <string_view>
#include <vector>

namespace platform {

enum class LogType { Info, Warning, Error, Exception };

/// One log entry with the game time at which it was written.
struct LogEntry {
  LogType type;
  std::string message;
  double time;
};

/// Receives log entries; installed with Log::AddSink.
class LogSink {
 public:
  virtual ~LogSink() = default;
  virtual void Write(const LogEntry& entry) = 0;
};

/// Keeps every entry it receives; for tests and the headless dump.
class CaptureSink : public LogSink {
 public:
  void Write(const LogEntry& entry) override { entries.push_back(entry); }
  /// True when some entry of the given type contains `text`.
  bool Contains(std::string_view text, LogType type) const;
  /// True when some entry of any type contains `text`.
  bool Contains(std::string_view text) const;
  std::vector<LogEntry> entries;
};

class Log {
 public:
  static void Info(std::string_view message);       ///< writes an information entry
  static void Warning(std::string_view message);    ///< writes a warning entry
  static void Error(std::string_view message);      ///< writes an error entry
  static void Exception(std::string_view message);  ///< writes an exception entry
  static void AddSink(LogSink* sink);               ///< starts sending entries to `sink`
  static void RemoveSink(LogSink* sink);            ///< stops sending entries to `sink`
  static const char* TypeName(LogType type);        ///< "info", "warning", "error", "exception"
};

}  // namespace platform
