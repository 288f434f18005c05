/*
 * Throws ResourceError for a read with status kResource and ConfigError for other statuses.
 */
#include "platform/resource_error.h"

#include "platform/config_error.h"

namespace platform {

void RefuseUnread(const FileText& read, const std::string& what) {
  if (read.status == FileText::Status::kResource) throw ResourceError(what);
  throw ConfigError(what);
}

}  // namespace platform
