#pragma once
// How much the services layer writes. The logger compares the level numerically against each
// message's threshold (information 4, warnings 2, errors 1), so a level is a threshold, not a set
// of bits: a stored 3 lets through what Warning does.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace Orvane {

enum class LogLevel : std::int32_t { None = 0, Error = 1, Warning = 2, Info = 4 };

/// The enumerator name of a level ("Warning"), or its number for a value that names none ("3").
std::string LogLevelName(LogLevel level);
/// The level with the given enumerator name, or none.
std::optional<LogLevel> ParseLogLevel(std::string_view name);

}  // namespace Orvane
