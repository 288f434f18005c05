/*
 * Maps log levels to their names and back; parsing compares against the names that LogLevelName
 * gives, so the two directions agree.
 */
#include "services/core/log_level.h"

namespace Orvane {

std::string LogLevelName(LogLevel level) {
  switch (level) {
    case LogLevel::None:
      return "None";
    case LogLevel::Error:
      return "Error";
    case LogLevel::Warning:
      return "Warning";
    case LogLevel::Info:
      return "Info";
  }
  return std::to_string(static_cast<std::int32_t>(level));
}

// The match is exact: "Warning" is found, while "warning" and "3" give none.
std::optional<LogLevel> ParseLogLevel(std::string_view name) {
  for (LogLevel l : {LogLevel::None, LogLevel::Error, LogLevel::Warning, LogLevel::Info})
    if (name == LogLevelName(l)) return l;
  return std::nullopt;
}

}  // namespace Orvane
