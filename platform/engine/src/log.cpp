#include "platform/log.h"

#include <algorithm>
#include <mutex>

#include "platform/time.h"
#include "platform/utf8.h"

namespace platform {

namespace {

// Worker threads of the services layer log too, so the sink list and the sinks' writes are
// serialised. Never freed, so that entries written during process exit still find it.
struct Sinks {
  std::mutex mutex;
  std::vector<LogSink*> list;
};

Sinks& sinks() {
  static auto* s = new Sinks();
  return *s;
}

void Write(LogType type, std::string_view message) {
  Sinks& s = sinks();
  std::lock_guard lock(s.mutex);
  if (s.list.empty()) return;
  // Entries end up in JSON dumps: a stray byte (from a file name, say) is repaired here.
  const LogEntry entry{type,
                       utf8::IsValid(message) ? std::string(message) : utf8::Repaired(message),
                       Time::timeAsDouble()};
  for (LogSink* sink : s.list) sink->Write(entry);
}

}  // namespace

bool CaptureSink::Contains(std::string_view text, LogType type) const {
  return std::any_of(entries.begin(), entries.end(), [&](const LogEntry& e) {
    return e.type == type && e.message.find(text) != std::string::npos;
  });
}

bool CaptureSink::Contains(std::string_view text) const {
  return std::any_of(entries.begin(), entries.end(),
                     [&](const LogEntry& e) { return e.message.find(text) != std::string::npos; });
}

void Log::Info(std::string_view message) { Write(LogType::Info, message); }

void Log::Warning(std::string_view message) { Write(LogType::Warning, message); }

void Log::Error(std::string_view message) { Write(LogType::Error, message); }

void Log::Exception(std::string_view message) { Write(LogType::Exception, message); }

void Log::AddSink(LogSink* sink) {
  Sinks& s = sinks();
  std::lock_guard lock(s.mutex);
  if (sink && std::find(s.list.begin(), s.list.end(), sink) == s.list.end()) s.list.push_back(sink);
}

void Log::RemoveSink(LogSink* sink) {
  Sinks& s = sinks();
  std::lock_guard lock(s.mutex);
  s.list.erase(std::remove(s.list.begin(), s.list.end(), sink), s.list.end());
}

const char* Log::TypeName(LogType type) {
  switch (type) {
    case LogType::Info:
      return "info";
    case LogType::Warning:
      return "warning";
    case LogType::Error:
      return "error";
    case LogType::Exception:
      return "exception";
  }
  return "info";
}

}  // namespace platform
