#pragma once
// A configuration error: something authored (a scene reference, pool key, sound key, resource or
// tuning value) is missing or malformed. Game code never catches it; the front end stops the run
// with its one message and a non-zero exit status.
#include <stdexcept>
#include <string>

namespace platform {

/// Thrown when authored data names something that does not exist or cannot be read.
class ConfigError : public std::runtime_error {
 public:
  explicit ConfigError(const std::string& what) : std::runtime_error(what) {}
};

}  // namespace platform
