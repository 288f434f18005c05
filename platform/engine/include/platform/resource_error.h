#pragma once
// A file that could not be read for want of a system resource (open files, memory): nothing is
// wrong with the file or with what it says, so nothing is set aside, and a later run may read it.
// The front end stops the run with its one message and its own exit status.
#include <stdexcept>
#include <string>

#include "platform/files.h"

namespace platform {

/// Thrown when an authored file cannot be read now because the system ran short of a resource.
class ResourceError : public std::runtime_error {
 public:
  explicit ResourceError(const std::string& what) : std::runtime_error(what) {}
};

/// Throws for an authored file that `read` did not read, with the message `what`: a
/// ResourceError when the system ran short of a resource, a ConfigError otherwise.
[[noreturn]] void RefuseUnread(const FileText& read, const std::string& what);

}  // namespace platform
