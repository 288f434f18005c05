#pragma once
// The services layer's one logger: a line per message, prefixed with its tag, written only when
// the settings' log level reaches the message's threshold. The level is read from
// ZelkitSettings::Instance() afresh on every call; with no settings asset found the code default
// (Warning) applies.
#include <concepts>
#include <string>
#include <string_view>

#include "services/core/log_level.h"

namespace Orvane {

class ZelkitLogger {
 public:
  static constexpr const char* ZELKIT_TAG = "[ZELKIT]";
  static constexpr const char* ERROR_TAG = "[ERROR]";
  static constexpr const char* WARN_TAG = "[WARN]";
  static constexpr const char* INFO_TAG = "[INFO]";

  /// Writes "[ZELKIT][INFO] " + message to the information log when the level is 4 or more.
  static void Info(std::string_view message);
  /// Writes "[ZELKIT][WARN] " + message to the warning log when the level is 2 or more.
  static void Warn(std::string_view message);
  /// Writes "[ZELKIT][ERROR] " + message to the error log when the level is 1 or more.
  static void Error(std::string_view message);
  /// Writes "[ZELKIT][ERROR] " + the object's text form (its ToString()) to the error log when
  /// the level is 1 or more; for the error objects SDKs hand back.
  template <class T>
  requires requires(const T& t) {
    { t.ToString() } -> std::convertible_to<std::string>;
  }
  static void Error(const T& error) { ErrorObject(error.ToString()); }

  /// The level the settings give now (Warning, the code default, with no settings asset found).
  static LogLevel Level();
  /// Writes "[ZELKIT][ERROR] " + message to the error log when `level` is 1 or more. For a worker
  /// thread: the settings lookup belongs to the main thread, which reads `level` beforehand.
  static void Error(std::string_view message, LogLevel level);

 private:
  static void ErrorObject(const std::string& text);
};

}  // namespace Orvane
