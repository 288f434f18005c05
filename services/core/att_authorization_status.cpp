/*
 * Turns a tracking status into readable text through a switch over its enumerators.
 */
#include "services/core/att_authorization_status.h"

namespace Orvane {

std::string AttAuthorizationStatusName(AttAuthorizationStatus status) {
  switch (status) {
    case AttAuthorizationStatus::NotDetermined:
      return "NotDetermined";
    case AttAuthorizationStatus::Restricted:
      return "Restricted";
    case AttAuthorizationStatus::Denied:
      return "Denied";
    case AttAuthorizationStatus::Authorized:
      return "Authorized";
  }
  // Reached only by a number cast to the enum that matches no enumerator: 7 gives "7".
  return std::to_string(static_cast<std::int32_t>(status));
}

}  // namespace Orvane
