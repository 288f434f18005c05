#pragma once
// How an ad wrapper writes a failure reported by the ad-mediation SDK: the error code by the SDK's
// name for it, or as a decimal number when it has none, then the SDK's message.
#include <string>

#include "platform/ad_mediation.h"

namespace Orvane {

/// "<code name or number>, and message: <message>".
inline std::string AdErrorText(const platform::ErrorInfo& errorInfo) {
  const char* name = platform::ErrorCodeName(errorInfo.code);
  return (name ? std::string(name) : std::to_string(errorInfo.code)) +
         ", and message: " + errorInfo.message;
}

}  // namespace Orvane
