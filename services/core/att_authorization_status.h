#pragma once
// The app-tracking authorisation status handed from the consent step to the bootstrap.
#include <cstdint>
#include <string>

namespace Orvane {

enum class AttAuthorizationStatus : std::int32_t {
  NotDetermined = 0,
  Restricted = 1,
  Denied = 2,
  Authorized = 3,
};

/// The enumerator name of a status ("Authorized"), or its number for a value that names none.
std::string AttAuthorizationStatusName(AttAuthorizationStatus status);

}  // namespace Orvane
